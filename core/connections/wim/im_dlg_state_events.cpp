// A changed dialog from the event stream: compare with the stored state, store it, tell the GUI,
// store the messages, then decide on a reload, holes or a deletion.

#include "im.h"

#include <QString>
#include <QtGlobal>

#include "active_dialogs.h"
#include "auth_parameters.h"
#include "cl_presence.h"
#include "common.shared/utils/chat_id.h"
#include "core/archive/call_log_cache.h"
#include "core/archive/dlg_state.h"
#include "core/archive/local_history.h"
#include "core/archive/message_header.h"
#include "core/async_task.h"
#include "core/auto_callback.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/features.h"
#include "events/fetch_event_dlg_state.h"
#include "friendly_map.h"
#include "log_helpers.h"
#include "received_senders.h"
#include "wim_contactlist_cache.h"

namespace core::wim
{
    namespace dlg_events_detail
    {
        const char* yes_no(bool _value)
        {
            return _value ? "yes" : "no";
        }

        // The messages of a block as the GUI reads them.
        void put_messages(coll_helper& _coll, const char* _name, const archive::history_block& _messages, int64_t _time_offset)
        {
            auto array = _coll.get()->create_array();
            array->reserve(int32_t(_messages.size()));
            for (const auto& message : _messages)
            {
                if (!message)
                    continue;
                coll_helper item(_coll.get()->create_collection(), true);
                message->serialize(item.get(), _time_offset);
                auto value = _coll.get()->create_value();
                value->set_as_collection(item.get());
                array->push_back(value);
                value->release();
            }
            _coll.set_value_as_array(_name, array);
            array->release();
        }

        const archive::history_message* find_by_id(const archive::history_block& _messages, int64_t _id)
        {
            for (auto it = _messages.rbegin(); it != _messages.rend(); ++it)
                if (*it && (*it)->get_msgid() == _id)
                    return it->get();
            return nullptr;
        }

        // The tail's count, or both lists' when the tail follows right after the intro; -1 when they
        // do not join.
        int64_t contiguous_count(const archive::history_block& _tail, const archive::history_block& _intro)
        {
            if (_tail.empty() || _intro.empty())
                return int64_t(_tail.size());
            if (_tail.front() && _intro.back() && _tail.front()->get_prev_msgid() == _intro.back()->get_msgid())
                return int64_t(_tail.size() + _intro.size());
            return -1;
        }
    } // namespace dlg_events_detail

    void im::on_event_dlg_state(fetch_event_dlg_state* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        const auto& contact = _event->get_aimid();
        if (const auto& persons = _event->get_persons(); persons && !persons->empty())
            post_friendly_to_gui(friendly_map_->update_persons(persons, friendly_map::source_answer, friendly_map::mode_changed));

        get_archive_face()->get_dlg_state(contact)->on_result = [weak = weak_self(), contact, _on_complete,
                                                                 server = _event->get_dlg_state(), tail = _event->get_messages(),
                                                                 intro = _event->get_intro_messages()](const archive::dlg_state& _local)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            self->on_event_dlg_state_scheduled_notifications(contact, *tail);
            self->on_event_dlg_state_local_state_loaded(_on_complete, contact, _local, server, tail, intro);
        };
        ++dlg_state_events_count_;
    }

    void im::on_event_dlg_state_local_state_loaded(std::shared_ptr<auto_callback> _on_complete, const std::string& _contact,
                                                   const archive::dlg_state& _local, archive::dlg_state _server,
                                                   std::shared_ptr<archive::history_block> _tail,
                                                   std::shared_ptr<archive::history_block> _intro)
    {
        const auto& history_patch = _local.get_history_patch_text();
        const bool patch_changed =
            !_local.is_empty() && !_server.get_patch_version().empty() && _server.get_patch_version() != history_patch;
        const bool del_up_to_changed = _server.get_del_up_to() > _local.get_del_up_to();
        const bool newer_last = _server.get_last_msgid() > 0 && _server.get_last_msgid() > _local.get_last_msgid();

        qDebug("compared stored and incoming dialog states aimid=<%s> last-msg-id=<%lld> dlg-patch=<%s> history-patch=<%s> "
               "patch-changed=<%s> local-del=<%lld> server-del=<%lld> del-up-to-changed=<%s>",
               _contact.c_str(), static_cast<long long>(_server.get_last_msgid()), _server.get_patch_version().c_str(),
               history_patch.c_str(), dlg_events_detail::yes_no(patch_changed), static_cast<long long>(_local.get_del_up_to()),
               static_cast<long long>(_server.get_del_up_to()), dlg_events_detail::yes_no(del_up_to_changed));

        if (!_tail->empty() || !_intro->empty())
            on_event_dlg_state_messages(*_tail, *_intro, _contact, _server);

        if (_local.has_pinned_message() && _local.get_pinned_message().get_msgid() > _server.get_del_up_to())
            _server.set_pinned_message(_local.get_pinned_message());

        // A new chat info version makes the cached avatar stale.
        if (const auto& version = _server.get_info_version(); version && _local.get_info_version() != version)
            refresh_contact_avatar(_contact);

        get_archive_face()->set_dlg_state(_contact, _server)->on_result =
            [weak = weak_self(), _on_complete, _tail, _intro, _contact, patch_changed, del_up_to_changed,
             newer_last](const archive::dlg_state& _stored, const archive::dlg_state_changes&)
        {
            if (const auto self = weak.lock())
                self->on_event_dlg_state_local_state_updated(_on_complete, _tail, _intro, _contact, _stored, patch_changed,
                                                             del_up_to_changed, newer_last);
        };
    }

    void im::on_event_dlg_state_messages(const archive::history_block& _tail, const archive::history_block& _intro,
                                         const std::string& _contact, archive::dlg_state& _server)
    {
        const auto last_id = _server.get_last_msgid();
        const auto* last = dlg_events_detail::find_by_id(_tail, last_id);
        if (!last)
            last = dlg_events_detail::find_by_id(_intro, last_id);
        if (last)
            _server.set_last_message(*last);

        std::vector<std::string> senders;
        for (const auto& message : _tail)
            add_message_sender(message, senders, _contact);
        for (const auto& message : _intro)
            add_message_sender(message, senders, _contact);

        if (g_core)
        {
            coll_helper coll(g_core->create_collection(), true);
            if (!_contact.empty())
                coll.set_value_as_string("aimid", _contact);
            if (!senders.empty())
            {
                auto array = coll.get()->create_array();
                array->reserve(int32_t(senders.size()));
                for (const auto& sender : senders)
                {
                    auto value = coll.get()->create_value();
                    value->set_as_string(sender.c_str(), int32_t(sender.size()));
                    array->push_back(value);
                    value->release();
                }
                coll.set_value_as_array("senders", array);
                array->release();
            }
            post_to_gui("messages/received/senders", 0, coll);
        }

        if (active_dialogs_)
            active_dialogs_->update(active_dialog(_contact));
    }

    void im::on_event_dlg_state_local_state_updated(std::shared_ptr<auto_callback> _on_complete,
                                                    std::shared_ptr<archive::history_block> _tail,
                                                    std::shared_ptr<archive::history_block> _intro, const std::string& _contact,
                                                    const archive::dlg_state& _state, bool _patch_changed, bool _del_up_to_changed,
                                                    bool _newer_last)
    {
        const bool has_messages = !_tail->empty() || !_intro->empty();
        post_dlg_state_to_gui(_contact, false, has_messages || _del_up_to_changed, false);
        update_call_log(_contact, std::make_shared<archive::headers_list>(), _state.get_del_up_to());

        // The partner was seen no later than the message that just came from them.
        if (connection_state_ != 2 && connection_state_ != 3 && features::fetch_hotstart_enabled() &&
            !common::utils::isChat(QString::fromStdString(_contact)) && _state.get_last_msgid() != -1 &&
            !_state.get_last_message().is_outgoing() && contact_list_)
        {
            if (const auto presence = contact_list_->get_presence(_contact))
            {
                const auto& seen = presence->user_state.get_time();
                const auto message_time = _state.get_last_message().get_time();
                if (seen && *seen > 0 && *seen < message_time)
                {
                    presence->user_state = lastseen(presence->user_state.get_state(), message_time);
                    contact_list_->set_changed_status(contactlist::changed_status::presence);
                    post_presence_to_gui(_contact);
                }
            }
        }

        if (contact_list_)
            contact_list_->update_dialog_contact(_contact, _state.get_friendly(), friendly_map_->get_nick(_contact),
                                                 !_state.get_suspicious());

        if (_patch_changed || (_newer_last && !dlg_events_detail::find_by_id(*_tail, _state.get_last_msgid())))
            on_history_patch_version_changed(_contact, _state.get_history_patch_or("none").first);

        if (_del_up_to_changed && !has_messages)
        {
            on_del_up_to_changed(_contact, _state.get_del_up_to(), std::move(_on_complete));
            reset_dlg_state_after_deletion(_contact);
            return;
        }

        get_archive_face()->remove_messages_from_not_sent2(_contact, false, *_tail, *_intro)->on_result =
            [weak = weak_self(), _on_complete, _tail, _intro, _contact, _state, _patch_changed, _del_up_to_changed, _newer_last](int32_t)
        {
            const auto self = weak.lock();
            if (!self)
                return;

            if (self->is_opened_dialog(_contact) && g_core)
            {
                coll_helper coll(g_core->create_collection(), true);
                coll.set_value_as_bool("result", true);
                coll.set_value_as_string("contact", _contact);
                const auto offset = self->auth_params_->timeoffset;
                dlg_events_detail::put_messages(coll, "messages", *_tail, offset);
                dlg_events_detail::put_messages(coll, "intro_messages", *_intro, offset);
                coll.set_value_as_int64("theirs_last_delivered", _state.get_theirs_last_delivered());
                coll.set_value_as_int64("theirs_last_read", _state.get_theirs_last_read());
                coll.set_value_as_int64("last_msg_in_index", _state.get_last_msgid());
                if (!self->auth_params_->aimid.empty())
                    coll.set_value_as_string("my_aimid", self->auth_params_->aimid);
                self->post_to_gui("messages/received/dlg_state", 0, coll);
            }

            const int64_t last_id = _tail->empty() || !_tail->back() ? _state.get_last_msgid() : _tail->back()->get_msgid();
            const auto face = self->get_archive_face();
            face->update_history(_contact, _tail, -1, archive::local_history::has_older_message_id::yes)->on_result =
                [weak, face, _on_complete, _tail, _intro, _contact, _patch_changed, _del_up_to_changed, _newer_last,
                 last_id](std::shared_ptr<archive::headers_list> _tail_headers, const archive::dlg_state&,
                          const archive::dlg_state_changes&, archive::storage::result_type _result)
            {
                if (!_result.success)
                    write_files_error_in_log("update_history", int32_t(_result.error_code));
                face->update_history(_contact, _intro, -1, archive::local_history::has_older_message_id::yes)->on_result =
                    [weak, _on_complete, _tail, _intro, _contact, _patch_changed, _del_up_to_changed, _newer_last, last_id,
                     _tail_headers](std::shared_ptr<archive::headers_list> _headers, const archive::dlg_state& _stored,
                                    const archive::dlg_state_changes&, archive::storage::result_type _result)
                {
                    const auto self = weak.lock();
                    if (!self)
                        return;
                    if (!_result.success)
                        write_files_error_in_log("update_history", int32_t(_result.error_code));
                    // Headers of both stores: a call deleted among the newest messages leaves the log too.
                    auto headers = std::make_shared<archive::headers_list>();
                    if (_tail_headers)
                        headers->insert(headers->end(), _tail_headers->begin(), _tail_headers->end());
                    if (_headers)
                        headers->insert(headers->end(), _headers->begin(), _headers->end());
                    self->update_call_log(_contact, headers, _stored.get_del_up_to());

                    self->on_event_dlg_state_history_updated(_on_complete, _patch_changed, _stored, _contact, last_id,
                                                             dlg_events_detail::contiguous_count(*_tail, *_intro), _del_up_to_changed,
                                                             _newer_last);
                };
            };
        };
    }

    void im::on_event_dlg_state_history_updated(std::shared_ptr<auto_callback> _on_complete, bool _patch_changed,
                                                const archive::dlg_state& _state, const std::string& _contact, int64_t _last_id,
                                                int64_t _count, bool _del_up_to_changed, bool _newer_last)
    {
        get_archive_face()->has_not_sent_messages(_contact, false)->on_result =
            [weak = weak_self(), _on_complete, _patch_changed, del_up_to = _state.get_del_up_to(), _contact, _last_id, _count,
             _del_up_to_changed, _newer_last](bool _has_not_sent)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            const bool brought_news = _count != 0 || _patch_changed || _newer_last;
            if (brought_news && _last_id > 0 && (_has_not_sent || self->is_opened_dialog(_contact)))
            {
                self->download_holes(_contact, _last_id, _count > 0 ? _count + 1 : -1, 0);
                if (_del_up_to_changed)
                    self->on_del_up_to_changed(_contact, del_up_to, _on_complete);
                else
                    _on_complete->callback(0);
                return;
            }
            if (_del_up_to_changed)
            {
                self->on_del_up_to_changed(_contact, del_up_to, _on_complete);
                return;
            }
            self->post_outgoing_count_to_gui(_contact);
            _on_complete->callback(0);
        };
    }

    void im::reset_dlg_state_after_deletion(const std::string& _contact)
    {
        get_archive_face()->get_dlg_state(_contact)->on_result = [weak = weak_self(), _contact](const archive::dlg_state& _stored)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            auto state = _stored;
            const auto& last = state.get_last_message();
            archive::history_message emptied;
            emptied.set_msgid(last.get_msgid());
            emptied.set_prev_msgid(last.get_prev_msgid());
            emptied.set_time(last.get_time());
            emptied.set_internal_id(last.get_internal_id());
            emptied.set_outgoing(last.is_outgoing());
            if (const auto& chat = last.get_chat_data())
                emptied.set_chat_data(*chat);
            state.set_last_message(emptied);
            state.set_unreads(0);
            state.set_attention(false);
            state.set_visible(true);
            self->get_archive_face()->set_dlg_state(_contact, state)->on_result =
                [weak, _contact](const archive::dlg_state&, const archive::dlg_state_changes&)
            {
                if (const auto self = weak.lock())
                    self->post_dlg_state_to_gui(_contact, false, true, true);
            };
        };
    }

    void im::on_del_up_to_changed(const std::string& _contact, int64_t _del_up_to, std::shared_ptr<auto_callback> _on_complete)
    {
        qDebug("requesting history deletion contact=<%s> up-to=<%lld>", _contact.c_str(), static_cast<long long>(_del_up_to));
        get_archive_face()->delete_messages_up_to(_contact, _del_up_to)->on_result =
            [weak = weak_self(), _contact, _del_up_to, _on_complete](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            // the GUI hears of the deletion even when the archive failed; only the completion gets the error
            if (g_core)
            {
                coll_helper coll(g_core->create_collection(), true);
                if (!_contact.empty())
                    coll.set_value_as_string("contact", _contact);
                coll.set_value_as_int64("id", _del_up_to);
                self->post_to_gui("messages/del_up_to", 0, coll);
            }
            if (_on_complete)
                _on_complete->callback(_result);
        };
    }
} // namespace core::wim
