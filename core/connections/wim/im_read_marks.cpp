// Read marks, hidden dialogs and chats hidden on the service.

#include "im.h"

#include <QtGlobal>

#include "active_dialogs.h"
#include "contacts_cache.h"
#include "core/archive/dlg_state.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/auto_callback.h"
#include "core/coll_helper.h"
#include "core/core.h"

namespace core::wim
{
    void im::store_dlg_state(const std::string& _contact, const archive::dlg_state& _state)
    {
        get_archive_face()->set_dlg_state(_contact, _state);
    }

    // The read mark goes to the service only once the archive holds it, so a failed request leaves
    // the local mark moved; the GUI sees the local state whatever the service answers.
    void im::send_read_mark(const std::string& _contact, int64_t _last_read, uint64_t _exclude)
    {
        set_dlg_state_params params;
        params.aimid = _contact;
        params.last_read = _last_read;
        params.exclude = _exclude;
        set_dlg_state(std::move(params))->on_result = [weak = weak_self(), _contact](int32_t)
        {
            if (const auto self = weak.lock())
                self->post_dlg_state_to_gui(_contact, false, true, false);
        };
    }

    void im::set_last_read(const std::string& _contact, int64_t _message, int32_t _keep_mentions)
    {
        const bool keep_mentions = _keep_mentions != 0;
        get_archive_face()->get_dlg_state(_contact)->on_result =
            [weak = weak_self(), _contact, _message, keep_mentions](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            // a cleared history takes no read marks until the service sends a new state
            if (!self || _state.get_skip_read_marks())
                return;
            const bool nothing_unread = !_state.has_unreads() || _state.get_unreads() == 0;
            if (_state.get_yours_last_read() >= _message && nothing_unread && (keep_mentions || _state.get_last_read_mention() >= _message))
                return;

            auto changed = _state;
            changed.set_yours_last_read(_message);
            changed.set_unreads(0);
            if (!keep_mentions)
                changed.set_last_read_mention(_message);
            self->get_archive_face()->set_dlg_state(_contact, changed)->on_result =
                [weak, _contact, keep_mentions](const archive::dlg_state& _stored, const archive::dlg_state_changes&)
            {
                if (const auto self = weak.lock())
                    self->send_read_mark(_contact, _stored.get_yours_last_read(),
                                         keep_mentions ? uint64_t(set_dlg_state_params::exclude_mention) : uint64_t(0));
            };
        };
    }

    void im::set_last_read_mention(const std::string& _contact, int64_t _message)
    {
        get_archive_face()->get_dlg_state(_contact)->on_result = [weak = weak_self(), _contact, _message](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            if (!self || _state.get_skip_read_marks() || _state.get_last_read_mention() >= _message)
                return;

            auto changed = _state;
            changed.set_last_read_mention(_message);
            changed.reset_unread_mention_count();
            changed.reset_unreads();
            self->get_archive_face()->set_dlg_state(_contact, changed)->on_result =
                [weak, _contact](const archive::dlg_state& _stored, const archive::dlg_state_changes&)
            {
                if (const auto self = weak.lock())
                    self->send_read_mark(_contact, _stored.get_last_read_mention(), set_dlg_state_params::exclude_text);
            };
        };
    }

    void im::set_last_read_partial(const std::string& _contact, int64_t _message)
    {
        get_archive_face()->get_dlg_state(_contact)->on_result = [weak = weak_self(), _contact, _message](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            if (!self || _state.get_skip_read_marks())
                return;
            const bool counted_unread = _state.has_unreads() && _state.get_unreads() != 0;
            const bool behind = _state.get_last_read_mention() < _message || _state.get_yours_last_read() < _message;
            if (!behind && !(counted_unread && _state.get_yours_last_read() == _message))
                return;

            auto changed = _state;
            changed.set_last_read_mention(_message);
            changed.set_yours_last_read(_message);
            changed.reset_unreads();
            changed.reset_unread_mention_count();
            self->get_archive_face()->set_dlg_state(_contact, changed)->on_result =
                [weak, _contact](const archive::dlg_state& _stored, const archive::dlg_state_changes&)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                if (!_stored.has_unreads() || _stored.get_unreads() == 0)
                    self->post_dlg_state_to_gui(_contact, false, true, false);
                const auto last_read = _stored.get_yours_last_read();
                qInfo("send to server dlgState. Chat %s, last read %lld", _contact.c_str(), static_cast<long long>(last_read));
                self->send_read_mark(_contact, last_read, 0);
            };
        };
    }

    void im::hide_dlg_state(const std::string& _contact)
    {
        get_archive_face()->get_dlg_state(_contact)->on_result = [weak = weak_self(), _contact](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            auto hidden = _state;
            hidden.reset_unreads();
            hidden.set_visible(false);
            self->store_dlg_state(_contact, hidden);
        };
    }

    void im::hide_dialog(const std::string& _contact)
    {
        get_archive_face()->get_dlg_state(_contact)->on_result = [weak = weak_self(), _contact](const archive::dlg_state& _state)
        {
            if (const auto self = weak.lock())
                self->request_hide_chat(_contact, _state.get_last_msgid(), {});
        };
    }

    void im::request_hide_chat(const std::string& _contact, int64_t _last_msg_id, std::function<void(int32_t)> _on_complete)
    {
        hide_chat_on_server(_contact, _last_msg_id)->on_result =
            [weak = weak_self(), _contact, on_complete = std::move(_on_complete)](int32_t _result)
        {
            if (_result == 0)
            {
                if (const auto self = weak.lock())
                {
                    self->remove_from_active_dialogs(_contact);
                    self->unpin_chat(_contact);
                    self->post_active_dialogs_hide(_contact, std::nullopt);
                }
            }
            if (on_complete)
                on_complete(_result);
        };
    }

    void im::hide_chat_from_event(const std::string& _contact, int64_t _last_msg_id, std::shared_ptr<auto_callback> _on_complete)
    {
        // a pinned chat stays where the user put it
        if (favorites_ && favorites_->contains(_contact))
        {
            if (_on_complete)
                _on_complete->callback(0);
            return;
        }
        get_archive_face()->get_dlg_state(_contact)->on_result =
            [weak = weak_self(), _contact, _last_msg_id, on_complete = std::move(_on_complete)](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            if (self && _last_msg_id >= _state.get_last_msgid())
            {
                auto hidden = _state;
                hidden.set_hidden_msgid(_last_msg_id);
                // the event is done only once the chat is gone, so the next event sees it hidden
                self->get_archive_face()->set_dlg_state(_contact, hidden)->on_result =
                    [weak, _contact, on_complete](const archive::dlg_state&, const archive::dlg_state_changes&)
                {
                    const auto self = weak.lock();
                    if (!self)
                    {
                        if (on_complete)
                            on_complete->callback(0);
                        return;
                    }
                    self->remove_from_active_dialogs(_contact);
                    // held states would bring the chat back when they are released
                    auto& held = self->dlg_state_queue_.states;
                    held.erase(
                        std::remove_if(held.begin(), held.end(), [&_contact](const auto& _entry) { return _entry.first == _contact; }),
                        held.end());
                    self->post_active_dialogs_hide(_contact, std::nullopt);
                    if (on_complete)
                        on_complete->callback(0);
                };
                return;
            }
            if (on_complete)
                on_complete->callback(0);
        };
    }

    void im::remove_from_active_dialogs(const std::string& _contact)
    {
        if (active_dialogs_)
            active_dialogs_->remove(_contact);
    }

    void im::post_active_dialogs_hide(const std::string& _contact, std::optional<bool> _close_page)
    {
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        if (!_contact.empty())
            coll.set_value_as_string("contact", _contact);
        if (_close_page)
            coll.set_value_as_bool("close_page", *_close_page);
        post_to_gui("active_dialogs_hide", 0, coll);
    }
} // namespace core::wim

namespace core::wim
{
    void im::remember_created_chat(const std::string& _chat_id)
    {
        if (!_chat_id.empty())
            created_chats_.insert(_chat_id);
    }

    void im::open_created_chat(const std::map<std::string, std::vector<std::string>>& _diff)
    {
        const auto created = _diff.find("created");
        if (created == _diff.end() || created->second.empty())
            return;
        // only the first chat of the list is looked at
        const auto& contact = created->second.front();
        if (created_chats_.erase(contact) == 0 || !g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        if (!contact.empty())
            coll.set_value_as_string("aimId", contact);
        post_to_gui("open_created_chat", 0, coll);
    }
} // namespace core::wim
