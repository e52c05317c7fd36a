// The pending sender: sends the pending messages of each chat one at a time and applies the answers.
#include "im.h"

#include "core/connections/wim/gui_result_completions.h"

#include <limits>
#include <utility>

#include <QtDebug>

#include "auth_parameters.h"
#include "common.shared/log_categories.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/tasks/task_storage.h"
#include "log_helpers.h"
#include "packets/send_message.h"
#include "send_builders.h"
#include "session_scheduler.h"
#include "wim_contactlist_cache.h"

namespace core::wim
{
    namespace pending_sender_detail
    {
        constexpr tools::ticks retry_pace{10'000'000};
        constexpr auto retry_period = std::chrono::milliseconds(1000);
        constexpr int64_t sender_ticks_per_second = 10'000'000;
        constexpr int32_t message_pending_event = 18001;
        constexpr uint64_t pending_delay_threshold = 5;
        constexpr int32_t status_bad_request = 400;
        constexpr int32_t detail_retry_later = 7;

        // Runs its function when the last share goes, on the core thread.
        class completion_guard
        {
        public:
            explicit completion_guard(std::function<void()> _function) : function_(std::move(_function)) {}
            ~completion_guard()
            {
                if (!function_)
                    return;
                if (g_core && !g_core->is_core_thread())
                    g_core->run_in_core_thread(std::move(function_));
                else
                    function_();
            }
            completion_guard(const completion_guard&) = delete;
            completion_guard& operator=(const completion_guard&) = delete;

        private:
            std::function<void()> function_;
        };

        // The service refused the message for good: sending it again would fail the same way.
        bool is_refusal(const wim::send_message& _packet, int32_t _result)
        {
            if (_result == wim::send_message::error_far_in_future || _result == wim::send_message::error_limit_reached)
                return true;
            if (_packet.get_http_code() != 200)
                return false;
            switch (_packet.get_status_code())
            {
            case status_bad_request:
                return _packet.get_status_detail_code() != detail_retry_later;
            case 460:
            case 462:
            case 600:
            case 601:
            case 602:
            case 603:
            case 606:
                return true;
            default:
                return false;
            }
        }
    } // namespace pending_sender_detail

    using namespace pending_sender_detail;

    im::pending_send_table::~pending_send_table()
    {
        if (!timer_owner)
            return;
        for (auto& [contact, state] : states)
        {
            if (state.timer != -1)
                timer_owner->stop_timer(state.timer);
        }
    }

    void im::send_pending_messages()
    {
        get_archive_face()->get_pending_contacts()->on_result = [weak = weak_self()](const std::vector<std::string>& _contacts)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            for (const auto& contact : _contacts)
            {
                self->pending_send_state_.states.try_emplace(contact);
                self->send_next_pending_message(contact, false);
            }
        };
    }

    void im::send_next_pending_message(const std::string& _contact, bool _force)
    {
        const auto found = pending_send_state_.states.find(_contact);
        if (found == pending_send_state_.states.end())
            return;
        auto& state = found->second;
        if (state.busy && !_force)
            return;
        state.busy = true;
        if (state.timer != -1 && pending_send_state_.timer_owner)
            pending_send_state_.timer_owner->stop_timer(std::exchange(state.timer, -1));

        get_archive_face()->get_pending_message_by_aimid(_contact)->on_result =
            [weak = weak_self(), _contact](archive::not_sent_message_sptr _message)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            const auto found = self->pending_send_state_.states.find(_contact);
            if (found == self->pending_send_state_.states.end())
                return;
            auto& state = found->second;
            if (!_message)
            {
                state.busy = false;
                return;
            }

            const auto current = self->now();
            const auto since_last_try = current - tools::ticks(_message->get_post_time());
            // a post time in the future (the clock went back) does not hold the message up
            if (since_last_try >= tools::ticks(0) && since_last_try < retry_pace)
            {
                self->pending_send_state_.timer_owner = self->scheduler_;
                state.timer = self->scheduler_->add_timer(
                    [weak, _contact]()
                    {
                        if (const auto self = weak.lock())
                            self->send_next_pending_message(_contact, true);
                    },
                    retry_period);
                return;
            }

            _message->set_post_time(current.count());
            self->get_archive_face()->update_message_post_time(_message->get_message()->get_internal_id(), current.count())->on_result =
                [weak, _contact, _message](int32_t)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                self->send_pending_message_async(0, _message)->on_result = [weak, _contact](int32_t _result)
                {
                    const auto self = weak.lock();
                    if (!self)
                        return;
                    const auto found = self->pending_send_state_.states.find(_contact);
                    if (found == self->pending_send_state_.states.end())
                        return;
                    if (_result == 0)
                        self->send_next_pending_message(_contact, true);
                    else
                        found->second.busy = false;
                };
            };
        };
    }

    std::shared_ptr<async_task_handlers> im::send_pending_message_async(int64_t, const archive::not_sent_message_sptr& _message)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        const auto& message = *_message->get_message();
        const auto request_id = _message->get_internal_id();
        qInfo("for contact: %s; reqId: %s; is_scheduled: %d", _message->get_contact().c_str(), request_id.c_str(),
              int(message.is_scheduled()));

        const auto& sticker = message.get_sticker();
        const auto kind = sticker ? wim::send_message::sticker_kind : 0;
        std::optional<smartreply::marker> smartreply;
        if (const auto& marker = _message->get_smartreply())
        {
            smartreply = smartreply::marker();
            smartreply->msg_id = marker->msgid;
            smartreply->type_ = marker->type;
        }
        auto packet = std::make_shared<wim::send_message>(
            build_packet_params(), message.get_scheduled_meta(), message.get_msgid(), kind, request_id, _message->get_contact(),
            sticker ? sticker->id : message.get_text(), message.get_format().value_or(core::data::format()), message.get_quotes(),
            message.get_mentions(), message.get_description(), message.get_description_format().value_or(core::data::format()),
            message.get_url(), message.get_shared_contact(), message.get_geo(), message.get_poll(), message.get_task(), smartreply,
            _message->get_draft_delete_time());

        post_packet(packet)->on_result = [weak = weak_self(), handlers, packet, _message, request_id](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            // the caller hears the result once every step below has finished
            auto guard = std::make_shared<completion_guard>(
                [weak, handlers, _result]()
                {
                    if (weak.lock() && handlers->on_result)
                        handlers->on_result(_result);
                });

            if (_result == wpie_success)
            {
                self->on_message_sent(_message, packet, guard);
                return;
            }
            if (_result == wim::send_message::error_far_in_future)
                qCCritical(lcScheduled, "msg with reqId=%s failed: far in future", request_id.c_str());
            else if (_result == wim::send_message::error_limit_reached)
                qCCritical(lcScheduled, "msg with reqId=%s failed: limit reached", request_id.c_str());
            if (is_refusal(*packet, _result))
                self->refuse_pending_message(_message);
        };
        return handlers;
    }

    void im::refuse_pending_message(const archive::not_sent_message_sptr& _message)
    {
        // kept, marked and never sent again, so that the user still has the text
        get_archive_face()->refused_pending_message(_message->get_message()->get_internal_id());
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        coll.set_value_as_bool("result", false);
        if (!_message->get_contact().empty())
            coll.set_value_as_string("contact", _message->get_contact());
        if (!auth_params_->aimid.empty())
            coll.set_value_as_string("my_aimid", auth_params_->aimid);
        gui_results::add_messages_array(coll, "messages", {_message->get_message()}, auth_params_->timeoffset);
        post_to_gui("messages/received/message_status", 0, coll);
    }

    void im::on_message_sent(const archive::not_sent_message_sptr& _message, const std::shared_ptr<wim::send_message>& _packet,
                             const std::shared_ptr<void>& _guard)
    {
        const auto& original = *_message->get_message();
        const auto contact = _message->get_contact();

        const auto now_seconds = now().count() / sender_ticks_per_second;
        const auto delay = uint64_t(now_seconds - auth_params_->timeoffset - original.get_time());
        // a message from the future gives a huge unsigned delay: that is no lateness to count
        if (delay > pending_delay_threshold && int64_t(delay) >= 0 && g_core)
            g_core->insert_event(message_pending_event, {{"delay", std::to_string(delay)}});

        auto copy = std::make_shared<archive::history_message>(original);
        if (!_packet->get_poll_id().empty())
            copy->set_poll_id(_packet->get_poll_id());
        if (!_packet->get_task_id().empty())
            copy->set_task_id(_packet->get_task_id());
        if (const auto& task = original.get_task(); task && task->id.empty() && tasks_)
        {
            auto sent = *task;
            sent.id = _packet->get_task_id();
            if (tasks_->update(std::move(sent)))
            {
                coll_helper coll(g_core->create_collection(), true);
                tasks_->get(_packet->get_task_id()).serialize(coll);
                post_to_gui("task/update", 0, coll);
            }
        }

        if (copy->is_scheduled() && !_packet->is_sent_as_regular())
        {
            qCInfo(lcScheduled, "msg with reqId=%s enqueued succesfully", _message->get_internal_id().c_str());
            on_scheduled_message_accepted(_message, _packet, _guard);
            return;
        }

        const bool as_regular = _packet->is_sent_as_regular();
        if (as_regular)
        {
            qCWarning(lcScheduled, "msg with reqId=%s sent as regular", _message->get_internal_id().c_str());
            copy->set_time(copy->get_scheduled_time());
            copy->clear_scheduled();
        }
        copy->set_msgid(_packet->get_hist_msg_id());
        copy->set_prev_msgid(_packet->get_before_hist_msg_id());

        auto block = std::make_shared<archive::history_block>(archive::history_block{copy});
        get_archive_face()->update_history(contact, block, -1, archive::local_history::has_older_message_id::yes)->on_result =
            [weak = weak_self(), contact, copy, _message, as_regular,
             _guard](std::shared_ptr<archive::headers_list> _headers, const archive::dlg_state& _state, const archive::dlg_state_changes&,
                     archive::storage::result_type _stored)
        {
            const auto self = weak.lock();
            if (!self || !g_core)
                return;
            // a sent call message may change what the call log shows
            self->update_call_log(contact, _headers, _state.get_del_up_to());
            coll_helper coll(g_core->create_collection(), true);
            coll.set_value_as_bool("result", true);
            if (!contact.empty())
                coll.set_value_as_string("contact", contact);
            if (!self->auth_params_->aimid.empty())
                coll.set_value_as_string("my_aimid", self->auth_params_->aimid);
            gui_results::add_messages_array(coll, "messages", {copy}, self->auth_params_->timeoffset);
            self->post_to_gui("messages/received/message_status", 0, coll);

            if (!_stored.success)
                write_files_error_in_log("update_history", int32_t(_stored.error_code));

            self->get_archive_face()->remove_messages_from_not_sent(contact, false, copy)->on_result =
                [weak, contact, as_regular, _guard](int32_t)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                self->post_outgoing_count_to_gui(contact);
                if (as_regular)
                    self->post_scheduled_messages_of(0, contact);
            };
        };
    }

    void im::on_scheduled_message_accepted(const archive::not_sent_message_sptr& _message,
                                           const std::shared_ptr<wim::send_message>& _packet, const std::shared_ptr<void>& _guard)
    {
        const auto contact = _message->get_contact();
        get_archive_face()->get_scheduled_state(contact)->on_result =
            [weak = weak_self(), contact, _message, _packet, _guard](archive::scheduled_state _state)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            const auto archive = self->get_archive_face();
            const auto stored_version = scheduled_version_number(_state.history_version);
            const auto answer_version = scheduled_version_number(_packet->get_history_version());
            if (answer_version != stored_version + 1)
            {
                // the local list is behind or ahead: the service's update event brings it in step
                archive->remove_messages_from_not_sent(contact, true, _message->get_message());
                return;
            }

            _state.history_version = _packet->get_history_version();
            _state.queued_messages_count = uint32_t(std::max(0, _packet->get_queued_messages_count()));
            auto queued = std::make_shared<archive::history_message>(*_message->get_message());
            const auto scheduled_id = queued->get_scheduled_meta() ? queued->get_scheduled_meta()->id : -1;
            if (scheduled_id != -1)
            {
                for (auto& stored : _state.messages)
                {
                    if (stored->get_scheduled_meta() && stored->get_scheduled_meta()->id == scheduled_id)
                    {
                        stored = queued;
                        stored->set_scheduled_edited(true);
                        break;
                    }
                }
            }
            else
            {
                queued->set_scheduled_id(_packet->get_scheduled_msg_id());
                _state.messages.push_back(queued);
            }

            archive->set_scheduled_state(contact, _state)->on_result = [weak, contact, _message, _guard]()
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                self->get_archive_face()->remove_messages_from_not_sent(contact, true, _message->get_message())->on_result =
                    [weak, contact, _guard](int32_t)
                {
                    if (const auto self = weak.lock())
                        self->post_scheduled_messages_of(0, contact);
                };
            };
        };
    }

    void im::post_outgoing_count_to_gui(const std::string& _aimid)
    {
        if (!contact_list_ || !contact_list_->exist(_aimid) || !g_core)
            return;
        const auto presence = contact_list_->get_presence(_aimid);
        coll_helper coll(g_core->create_collection(), true);
        if (!_aimid.empty())
            coll.set_value_as_string("aimid", _aimid);
        coll.set_value_as_int("outgoing_count", presence ? presence->outgoing_count : 0);
        post_to_gui("contact/outgoing_count", 0, coll);
    }
} // namespace core::wim
