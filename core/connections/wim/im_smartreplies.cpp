// Smart replies: asked for one message, or pushed by the service for the chat's newest message.

#include "im.h"

#include <algorithm>

#include "core/archive/dlg_state.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/auto_callback.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/smartreply/suggest_storage.h"
#include "packets/get_smartreplies.h"

namespace core::wim
{
    void im::get_smartreplies(std::string _contact, int64_t _msgid, std::vector<int32_t> _types)
    {
        auto packet = std::make_shared<wim::get_smartreplies>(build_packet_params(), _contact, _msgid, std::move(_types));
        post_packet(packet)->on_result = [weak = weak_self(), packet](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self || !g_core)
                return;
            coll_helper coll(g_core->create_collection(), true);
            if (!packet->get_contact().empty())
                coll.set_value_as_string("contact", packet->get_contact());
            coll.set_value_as_int64("msgid", packet->get_msg_id());
            if (_result != 0)
                coll.set_value_as_int("error", _result);
            else
                smartreply::serialize_suggests(packet->get_suggests(), coll);
            // the answer is the GUI's to show; the store keeps only what the service pushes
            self->post_to_gui("smartreply/get/result", 0, coll);
        };
    }

    void im::show_instant_smartreplies(std::shared_ptr<smartreply::suggest_vec> _suggests, std::shared_ptr<auto_callback> _on_complete)
    {
        if (!_suggests || _suggests->empty() || _suggests->front().contact.empty())
        {
            if (_on_complete)
                _on_complete->callback(0);
            return;
        }
        const auto contact = _suggests->front().contact;
        const auto msg_id = _suggests->front().msg_id;
        get_archive_face()->get_dlg_state(contact)->on_result =
            [weak = weak_self(), contact, msg_id, _suggests, on_complete = std::move(_on_complete)](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_state.has_last_msgid())
            {
                // a reply of the user's own, or the message itself gone, makes the suggestions stale
                const auto& last = _state.get_last_message();
                const auto last_id = _state.get_last_msgid();
                const auto& event = last.get_chat_event_data();
                const bool answered = last.is_outgoing() && last_id > msg_id;
                const bool gone = last_id == msg_id && (last.is_deleted() || (event && event->is_type_deleted()));
                if (answered || gone)
                {
                    if (on_complete)
                        on_complete->callback(0);
                    return;
                }
            }
            const auto last_id = _state.has_last_msgid() ? _state.get_last_msgid() : -1;
            self->get_archive_face()->filter_deleted_messages(contact, {msg_id})->on_result =
                [weak, contact, msg_id, last_id, _suggests, on_complete](const std::vector<int64_t>& _kept, archive::first_load)
            {
                const auto self = weak.lock();
                if (self && g_core && (std::find(_kept.begin(), _kept.end(), msg_id) != _kept.end() || msg_id > last_id))
                {
                    coll_helper coll(g_core->create_collection(), true);
                    if (!contact.empty())
                        coll.set_value_as_string("contact", contact);
                    smartreply::serialize_suggests(*_suggests, coll);
                    self->post_to_gui("smartreply/suggests/instant", 0, coll);
                    if (self->smartreply_suggests_)
                        self->smartreply_suggests_->add_suggests(*_suggests);
                }
                if (on_complete)
                    on_complete->callback(0);
            };
        };
    }
} // namespace core::wim
