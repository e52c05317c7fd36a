// Scheduled messages: the chat's copy of the service's queue, kept in step by its version.
#include "im.h"

#include "core/connections/wim/gui_result_completions.h"

#include <QtDebug>

#include "auth_parameters.h"
#include "common.shared/log_categories.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/auto_callback.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/features.h"
#include "events/fetch_event_scheduled_update.h"
#include "packets/scheduled_requests.h"
#include "send_builders.h"

namespace core::wim
{
    namespace im_scheduled_detail
    {
        int64_t scheduled_id_of(const archive::history_message& _message)
        {
            const auto& meta = _message.get_scheduled_meta();
            return meta ? meta->id : -1;
        }

        // Removes the first message with the scheduled id; false when there is none.
        bool remove_scheduled(archive::history_block& _messages, int64_t _id)
        {
            for (auto it = _messages.begin(); it != _messages.end(); ++it)
            {
                if (scheduled_id_of(**it) == _id)
                {
                    _messages.erase(it);
                    return true;
                }
            }
            return false;
        }

        // The answer of the service applied to the stored list; true when the answer lists failed
        // messages that the user has not seen in a list before.
        bool merge_scheduled_answer(archive::scheduled_state& _state, const scheduled_get_history& _answer)
        {
            auto& messages = _state.messages;
            if (_answer.is_deleted_all())
            {
                messages.clear();
            }
            else
            {
                for (const auto id : _answer.get_deleted_ids())
                {
                    if (!remove_scheduled(messages, id))
                        qCWarning(lcScheduled, "message with id=%lld not found", static_cast<long long>(id));
                }
            }
            for (const auto& edited : _answer.get_edited_messages())
            {
                edited->set_scheduled_edited(true);
                remove_scheduled(messages, scheduled_id_of(*edited));
                messages.push_back(edited);
            }
            for (const auto& added : _answer.get_new_messages())
            {
                const auto id = scheduled_id_of(*added);
                const bool present =
                    std::any_of(messages.begin(), messages.end(), [id](const auto& _stored) { return scheduled_id_of(*_stored) == id; });
                if (present)
                    qCCritical(lcScheduled, "message with id=%lld already exists", static_cast<long long>(id));
                else
                    messages.push_back(added);
            }
            const bool got_failed = _state.history_version != "0" && !_answer.get_failed_messages().empty();
            _state.queued_messages_count = uint32_t(std::max(0, _answer.get_queued_messages_count()));
            _state.history_version = _answer.get_history_version();
            return got_failed;
        }
    } // namespace im_scheduled_detail

    using namespace im_scheduled_detail;

    std::shared_ptr<async_task_handlers> im::load_scheduled_messages(const std::string& _contact,
                                                                     const std::shared_ptr<archive::scheduled_state>& _state,
                                                                     const std::shared_ptr<archive::history_block>& _pending)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        get_archive_face()->get_scheduled_state(_contact)->on_result =
            [weak = weak_self(), handlers, _contact, _state, _pending](archive::scheduled_state _stored)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            *_state = std::move(_stored);
            self->get_archive_face()->get_not_sent_messages(_contact, true)->on_result =
                [weak, handlers, _pending](std::shared_ptr<archive::history_block> _messages, archive::first_load,
                                           std::shared_ptr<std::vector<std::pair<int64_t, int32_t>>>)
            {
                if (!weak.lock())
                    return;
                if (_messages)
                    *_pending = std::move(*_messages);
                if (handlers->on_result)
                    handlers->on_result(0);
            };
        };
        return handlers;
    }

    void im::post_scheduled_messages_to_gui(int64_t _seq, const std::string& _contact, bool _only_count,
                                            const archive::history_block& _messages, const archive::history_block& _pending,
                                            bool _got_failed)
    {
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        if (!_contact.empty())
            coll.set_value_as_string("contact", _contact);
        if (!auth_params_->aimid.empty())
            coll.set_value_as_string("my_aimid", auth_params_->aimid);
        coll.set_value_as_int("queued_messages_count", int32_t(_messages.size() + _pending.size()));
        coll.set_value_as_bool("only_count", _only_count);
        if (!_only_count)
        {
            gui_results::add_messages_array(coll, "messages", _messages, auth_params_->timeoffset);
            if (!_pending.empty())
                gui_results::add_messages_array(coll, "pending_messages", _pending, auth_params_->timeoffset);
            coll.set_value_as_bool("got_failed_messages", _got_failed);
        }
        post_to_gui("scheduled_messages/data", _seq, coll);
    }

    void im::post_scheduled_messages_of(int64_t _seq, const std::string& _contact, bool _send_pending)
    {
        auto state = std::make_shared<archive::scheduled_state>();
        auto pending = std::make_shared<archive::history_block>();
        load_scheduled_messages(_contact, state, pending)->on_result =
            [weak = weak_self(), _seq, _contact, _send_pending, state, pending](int32_t)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_send_pending)
                self->send_pending_messages();
            self->post_scheduled_messages_to_gui(_seq, _contact, false, state->messages, *pending, false);
        };
    }

    void im::scheduled_messages_get(int64_t _seq, const std::string& _contact, bool _only_count)
    {
        request_scheduled_messages(_seq, _contact, _only_count, true);
    }

    void im::request_scheduled_messages(int64_t _seq, const std::string& _contact, bool _only_count, bool _may_reset)
    {
        qCInfo(lcScheduled, "for contact=%s, seq=%lld, only_count=%d", _contact.c_str(), static_cast<long long>(_seq), int(_only_count));
        auto state = std::make_shared<archive::scheduled_state>();
        auto pending = std::make_shared<archive::history_block>();
        load_scheduled_messages(_contact, state, pending)->on_result =
            [weak = weak_self(), _seq, _contact, _only_count, _may_reset, state, pending](int32_t)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_seq != 0)
                self->post_scheduled_messages_to_gui(_seq, _contact, _only_count, state->messages, *pending, false);
            if (_only_count)
                return;

            auto packet = std::make_shared<scheduled_get_history>(self->build_packet_params(), _contact, state->history_version);
            self->post_packet(packet)->on_result = [weak, _seq, _contact, _may_reset, state, pending, packet](int32_t _result)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                const auto seq = static_cast<long long>(_seq);
                qCInfo(lcScheduled, "packet recv with seq=%lld", seq);
                if (_result == se_wrong_history_version)
                {
                    qCCritical(lcScheduled, "packet with seq=%lld error: wrong local version", seq);
                    if (!_may_reset)
                        return;
                    // "0": never synchronised; the reload asks for the whole list
                    self->get_archive_face()->set_scheduled_state(_contact, archive::scheduled_state())->on_result = [weak, _contact]()
                    {
                        if (const auto self = weak.lock())
                            self->request_scheduled_messages(0, _contact, false, false);
                    };
                    return;
                }
                if (_result == se_invalid_request)
                {
                    qCCritical(lcScheduled, "packet with seq=%lld error: invalid request", seq);
                    return;
                }
                if (_result != 0)
                    return;

                if (scheduled_version_number(packet->get_history_version()) <= scheduled_version_number(state->history_version))
                {
                    qCInfo(lcScheduled, "packet with seq=%lld, versions are the same", seq);
                    self->post_scheduled_messages_to_gui(_seq, _contact, false, state->messages, *pending, false);
                    return;
                }

                const bool got_failed = merge_scheduled_answer(*state, *packet);
                self->get_archive_face()->set_scheduled_state(_contact, *state)->on_result =
                    [weak, _seq, _contact, state, pending, got_failed]()
                {
                    if (const auto self = weak.lock())
                        self->post_scheduled_messages_to_gui(_seq, _contact, false, state->messages, *pending, got_failed);
                };
            };
        };
    }

    void im::scheduled_messages_flush(int64_t _seq, const std::string& _contact, const std::vector<int64_t>& _msg_ids)
    {
        qCInfo(lcScheduled, "packet send with seq=%lld, contact=%s", static_cast<long long>(_seq), _contact.c_str());
        post_packet(std::make_shared<scheduled_message_flush>(build_packet_params(), _contact, _msg_ids))->on_result =
            [_seq](int32_t _result)
        {
            qCInfo(lcScheduled, "packet recv with seq=%lld", static_cast<long long>(_seq));
            if (_result == se_invalid_request)
                qCCritical(lcScheduled, "packet with seq=%lld error: invalid request", static_cast<long long>(_seq));
        };
    }

    void im::scheduled_messages_cancel(int64_t _seq, const std::string& _contact, bool _cancel_all, const std::vector<int64_t>& _msg_ids)
    {
        qCInfo(lcScheduled, "packet send with seq=%lld, contact=%s, cancelAll=%d", static_cast<long long>(_seq), _contact.c_str(),
               int(_cancel_all));
        auto packet = std::make_shared<scheduled_message_cancel>(build_packet_params(), _contact, _cancel_all,
                                                                 _cancel_all ? std::vector<int64_t>() : _msg_ids);
        post_packet(packet)->on_result = [_seq](int32_t _result)
        {
            qCInfo(lcScheduled, "packet recv with seq=%lld", static_cast<long long>(_seq));
            if (_result == se_invalid_request)
                qCCritical(lcScheduled, "packet with seq=%lld error: invalid request", static_cast<long long>(_seq));
        };
    }

    void im::on_event_scheduled_update(fetch_event_scheduled_update* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (!features::scheduled_messages_enabled())
        {
            qCCritical(lcScheduled, "feature is disabled");
            _on_complete->callback(0);
            return;
        }
        const auto contact = _event->get_contact();
        const auto version = _event->get_history_version();
        qCInfo(lcScheduled, "scheduled_update event for contact=%s", contact.c_str());
        get_archive_face()->get_scheduled_state(contact)->on_result =
            [weak = weak_self(), contact, version, _on_complete](archive::scheduled_state _stored)
        {
            if (const auto self = weak.lock())
            {
                if (scheduled_version_number(version) > scheduled_version_number(_stored.history_version))
                    self->scheduled_messages_get(0, contact, false);
                else
                    qCInfo(lcScheduled, "scheduled_update event for contact=%s, versions are the same", contact.c_str());
            }
            _on_complete->callback(0);
        };
    }

    void im::on_event_dlg_state_scheduled_notifications(const std::string& _contact,
                                                        const std::shared_ptr<archive::history_block>& _messages)
    {
        if (!_messages)
            return;
        for (const auto& message : *_messages)
        {
            if (!message->is_sent_from_scheduled())
                continue;
            const auto id = message->get_msgid();
            qCInfo(lcScheduled, "for contact=%s message_id=%lld", _contact.c_str(), static_cast<long long>(id));
            auto ids = std::make_shared<std::vector<int64_t>>(1, id);
            get_archive_face()->get_messages_buddies(_contact, ids)->on_result =
                [weak = weak_self(), _contact, message, id](std::shared_ptr<archive::history_block> _found, archive::first_load,
                                                            std::shared_ptr<std::vector<std::pair<int64_t, int32_t>>> _errors)
            {
                const auto self = weak.lock();
                if (!self || !g_core)
                    return;
                if (_errors)
                {
                    for (const auto& [error_id, error] : *_errors)
                        qCCritical(lcScheduled, "id: %lld error: %d;", static_cast<long long>(error_id), error);
                }
                if (_found && !_found->empty() && _found->front()->get_msgid() == id)
                    return;
                coll_helper coll(g_core->create_collection(), true);
                if (!_contact.empty())
                    coll.set_value_as_string("contact", _contact);
                coll_helper item(g_core->create_collection(), true);
                message->serialize(item.get(), self->auth_params_->timeoffset);
                coll.set_value_as_collection("message", item.get());
                self->post_to_gui("scheduled_messages/sent_successfully", 0, coll);
            };
        }
    }
} // namespace core::wim
