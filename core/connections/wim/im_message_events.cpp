// What the event stream reports about messages and dialogs besides their state: delivery states,
// mentions, reactions, polls, read positions, galleries, hidden chats, threads, tasks, suggestions.

#include "im.h"

#include <algorithm>

#include "active_dialogs.h"
#include "auth_parameters.h"
#include "caches/threads_unread_cache.h"
#include "chat_heads.h"
#include "contacts_cache.h"
#include "core/archive/dlg_state.h"
#include "core/archive/draft.h"
#include "core/archive/gallery_storage.h"
#include "core/archive/local_history.h"
#include "core/archive/message_header.h"
#include "core/archive/poll.h"
#include "core/archive/chat_event_data.h"
#include "core/archive/reactions.h"
#include "core/archive/thread_update.h"
#include "core/async_task.h"
#include "core/auto_callback.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/features.h"
#include "core/smartreply/smartreply_suggest.h"
#include "core/smartreply/suggest_storage.h"
#include "core/tasks/task.h"
#include "core/tasks/task_storage.h"
#include "draft_completion.h"
#include "events/fetch_event_chat_heads.h"
#include "events/fetch_event_draft.h"
#include "events/fetch_event_gallery_notify.h"
#include "events/fetch_event_hidden_chat.h"
#include "events/fetch_event_imstate.h"
#include "events/fetch_event_mention_me.h"
#include "events/fetch_event_poll_update.h"
#include "events/fetch_event_reactions.h"
#include "events/fetch_event_smartreply_suggest.h"
#include "events/fetch_event_task.h"
#include "events/fetch_event_tasks_count.h"
#include "events/fetch_event_thread_update.h"
#include "events/fetch_event_unread_threads_count.h"
#include "friendly_map.h"
#include "log_helpers.h"
#include "session_scheduler.h"

namespace core::wim
{
    namespace message_events_detail
    {
        constexpr std::chrono::milliseconds chat_heads_period{1000};

        void put_one_message(coll_helper& _coll, const archive::history_message& _message, int64_t _time_offset)
        {
            auto array = _coll.get()->create_array();
            coll_helper item(_coll.get()->create_collection(), true);
            _message.serialize(item.get(), _time_offset);
            auto value = _coll.get()->create_value();
            value->set_as_collection(item.get());
            array->push_back(value);
            value->release();
            _coll.set_value_as_array("messages", array);
            array->release();
        }

        template <typename Fill> void put_collections(coll_helper& _coll, const char* _name, size_t _count, Fill _fill)
        {
            auto array = _coll.get()->create_array();
            array->reserve(int32_t(_count));
            for (size_t i = 0; i < _count; ++i)
            {
                coll_helper item(_coll.get()->create_collection(), true);
                if (!_fill(i, item))
                    continue;
                auto value = _coll.get()->create_value();
                value->set_as_collection(item.get());
                array->push_back(value);
                value->release();
            }
            _coll.set_value_as_array(_name, array);
            array->release();
        }

        bool is_deleted_message(const archive::history_message& _message)
        {
            if (_message.is_deleted())
                return true;
            const auto& event = _message.get_chat_event_data();
            return event && event->is_type_deleted();
        }
    } // namespace message_events_detail

    im::chat_heads_flush::~chat_heads_flush()
    {
        if (timer != -1 && timer_owner)
            timer_owner->stop_timer(timer);
    }

    void im::post_behind_dlg_states(std::string_view _name, int64_t _seq, coll_helper& _params)
    {
        auto& queue = dlg_state_queue_;
        if (!queue.batch_mode && now() - last_fetch_time_ <= tools::ticks{1'800'000'000})
        {
            post_to_gui(_name, _seq, _params);
            return;
        }
        held_gui_messages_.emplace_back(std::string(_name), _seq, std::make_shared<coll_helper>(_params));
        if (!queue.batch_mode)
        {
            queue.batch_mode = true;
            queue.batch_start = now();
        }
        arm_dlg_state_batch_timer();
    }

    void im::send_held_gui_messages()
    {
        for (auto& [name, seq, params] : std::exchange(held_gui_messages_, {}))
            post_to_gui(name, seq, *params);
    }

    void im::on_event_imstate(fetch_event_imstate* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        const auto face = get_archive_face();
        for (const auto& state : _event->get_states())
        {
            if (state.state == imstate_sent_state::failed)
            {
                face->failed_pending_message(state.send_req_id);
                continue;
            }
            face->update_pending_messages_by_imstate(state.send_req_id, state.hist_msg_id, state.before_hist_msg_id)->on_result =
                [weak = weak_self(), hist = state.hist_msg_id, before = state.before_hist_msg_id](archive::not_sent_message_sptr _pending)
            {
                if (const auto self = weak.lock())
                    self->store_messages_of_imstate(_pending, hist, before);
            };
        }
        face->sync_with_history()->on_result = [_on_complete](int32_t) { _on_complete->callback(0); };
    }

    void im::store_messages_of_imstate(const archive::not_sent_message_sptr& _pending, int64_t _hist_msg_id, int64_t _before_hist_msg_id)
    {
        if (!_pending || !_pending->get_message())
            return;
        auto message = std::make_shared<archive::history_message>(*_pending->get_message());
        message->set_msgid(_hist_msg_id);
        message->set_prev_msgid(_before_hist_msg_id);
        const auto& contact = _pending->get_aimid();

        if (g_core)
        {
            coll_helper coll(g_core->create_collection(), true);
            coll.set_value_as_bool("result", true);
            if (!contact.empty())
                coll.set_value_as_string("contact", contact);
            if (!auth_params_->aimid.empty())
                coll.set_value_as_string("my_aimid", auth_params_->aimid);
            message_events_detail::put_one_message(coll, *message, auth_params_->timeoffset);
            post_to_gui("messages/received/message_status", 0, coll);
        }

        auto block = std::make_shared<archive::history_block>(1, message);
        get_archive_face()->update_history(contact, block, -1, archive::local_history::has_older_message_id::yes)->on_result =
            [weak = weak_self(), contact](std::shared_ptr<archive::headers_list> _headers, const archive::dlg_state& _state,
                                          const archive::dlg_state_changes&, archive::storage::result_type _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (!_result.success)
                write_files_error_in_log("update_history", int32_t(_result.error_code));
            self->update_call_log(contact, _headers, _state.get_del_up_to());
            self->post_outgoing_count_to_gui(contact);
        };
    }

    void im::on_event_mention_me(fetch_event_mention_me* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (const auto& persons = _event->get_persons(); persons && !persons->empty())
            post_friendly_to_gui(friendly_map_->update_persons(persons, friendly_map::source_answer, friendly_map::mode_changed));
        const auto message = _event->get_message();
        if (!message)
        {
            _on_complete->callback(0);
            return;
        }
        get_archive_face()->add_mention(_event->get_aimid(), message)->on_result =
            [weak = weak_self(), _on_complete, contact = _event->get_aimid(), message](int32_t)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (g_core)
            {
                coll_helper coll(g_core->create_collection(), true);
                coll.set_value_as_string("contact", contact);
                coll_helper item(coll.get()->create_collection(), true);
                message->serialize(item.get(), self->auth_params_->timeoffset);
                coll.set_value_as_collection("message", item.get());
                if (!self->auth_params_->aimid.empty())
                    coll.set_value_as_string("my_aimid", self->auth_params_->aimid);
                self->post_behind_dlg_states("mentions/me/received", 0, coll);
            }
            _on_complete->callback(0);
        };
    }

    void im::on_event_reactions(fetch_event_reactions* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        auto list = std::make_shared<archive::reactions_vector>(1, _event->get_reactions());
        const auto& contact = _event->get_reactions().chat_id;
        // the GUI shows them at once; the archive catches up in its own time
        post_reactions_to_gui(0, contact, *list);
        get_archive_face()->insert_reactions(contact, list);
        _on_complete->callback(0);
    }

    void im::on_event_poll_update(fetch_event_poll_update* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (g_core)
        {
            coll_helper coll(g_core->create_collection(), true);
            _event->get_poll().serialize(coll);
            post_to_gui("poll/update", 0, coll);
        }
        _on_complete->callback(0);
    }

    void im::on_event_chat_heads(fetch_event_chat_heads* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        const auto& heads = _event->get_heads();
        if (heads->reset_state)
        {
            pending_chat_heads_.erase(heads->chat_id);
            post_chat_heads_to_gui(*heads);
        }
        else
        {
            auto& pending = pending_chat_heads_[heads->chat_id];
            if (!pending)
                pending = std::make_shared<chat_heads>(*heads);
            else
                pending->merge(*heads);

            auto& flush = chat_heads_flush_;
            if (flush.timer == -1 && scheduler_)
            {
                flush.timer_owner = scheduler_;
                flush.timer = scheduler_->add_timer(
                    [weak = weak_self()]()
                    {
                        if (const auto self = weak.lock())
                            self->on_chat_heads_tick();
                    },
                    message_events_detail::chat_heads_period);
            }
        }
        _on_complete->callback(0);
    }

    void im::on_chat_heads_tick()
    {
        // The pending records stay: a later report is merged into them and the next tick posts them all.
        for (const auto& [chat, heads] : pending_chat_heads_)
            post_chat_heads_to_gui(*heads);
        auto& flush = chat_heads_flush_;
        if (flush.timer != -1 && flush.timer_owner)
            flush.timer_owner->stop_timer(flush.timer);
        flush.timer = -1;
        flush.timer_owner.reset();
    }

    void im::post_chat_heads_to_gui(const chat_heads& _heads)
    {
        if (_heads.persons && !_heads.persons->empty())
            post_friendly_to_gui(friendly_map_->update_persons(_heads.persons, friendly_map::source_answer, friendly_map::mode_changed));
        if (!g_core)
            return;

        std::vector<std::pair<int64_t, const std::vector<std::string>*>> entries;
        for (const auto& [msg_id, people] : _heads.positions)
            if (!people.empty())
                entries.emplace_back(msg_id, &people);

        coll_helper coll(g_core->create_collection(), true);
        if (!_heads.chat_id.empty())
            coll.set_value_as_string("sn", _heads.chat_id);
        coll.set_value_as_bool("reset_state", _heads.reset_state);
        message_events_detail::put_collections(coll, "heads", entries.size(),
                                               [&entries](size_t _i, coll_helper& _item)
                                               {
                                                   _item.set_value_as_int64("msgId", entries[_i].first);
                                                   auto people = _item.get()->create_array();
                                                   for (const auto& aimid : *entries[_i].second)
                                                   {
                                                       auto value = _item.get()->create_value();
                                                       value->set_as_string(aimid.c_str(), int32_t(aimid.size()));
                                                       people->push_back(value);
                                                       value->release();
                                                   }
                                                   _item.set_value_as_array("people", people);
                                                   people->release();
                                                   return true;
                                               });
        post_to_gui("chat/heads", 0, coll);
    }

    void im::on_event_gallery_notify(fetch_event_gallery_notify* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        const auto& contact = _event->get_aimid();
        if (contact.empty())
        {
            _on_complete->callback(0);
            return;
        }
        const auto state = _event->get_gallery().get_gallery_state();
        if (!is_opened_dialog(contact))
        {
            get_archive_face()->set_gallery_state(contact, state, false)->on_result =
                [weak = weak_self(), _on_complete, contact, state](int32_t)
            {
                if (const auto self = weak.lock())
                    self->post_gallery_state_to_gui(contact, state);
                _on_complete->callback(0);
            };
            return;
        }
        get_archive_face()->merge_gallery_from_server(contact, _event->get_gallery(), {}, {})->on_result =
            [weak = weak_self(), _on_complete, contact](const std::vector<archive::gallery_item>& _entries)
        {
            const auto self = weak.lock();
            if (self && g_core)
            {
                coll_helper coll(g_core->create_collection(), true);
                coll.set_value_as_string("aimid", contact);
                message_events_detail::put_collections(coll, "entries", _entries.size(),
                                                       [&_entries](size_t _i, coll_helper& _item)
                                                       {
                                                           _entries[_i].serialize(_item.get());
                                                           return true;
                                                       });
                self->post_to_gui("dialog/gallery/update", 0, coll);
            }
            _on_complete->callback(0);
        };
    }

    void im::post_gallery_state_to_gui(const std::string& _contact, const archive::gallery_state& _state)
    {
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        _state.serialize(coll.get(), _contact);
        post_to_gui("dialog/gallery/state", 0, coll);
    }

    void im::request_gallery_state(const std::string& _aimid)
    {
        get_archive_face()->get_gallery_state(_aimid)->on_result = [weak = weak_self(), _aimid](const archive::gallery_state& _state)
        {
            if (const auto self = weak.lock())
                self->post_gallery_state_to_gui(_aimid, _state);
        };
    }

    void im::on_event_hidden_chat(fetch_event_hidden_chat* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        hide_chat_from_event(_event->get_aimid(), _event->get_last_msgid(), std::move(_on_complete));
    }

    void im::on_event_thread_update(fetch_event_thread_update* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        using topic_type = archive::thread_parent_topic::type;
        const auto& update = _event->get_update();
        const auto& topic = update.get_parent_topic();
        switch (topic.get_type())
        {
        case topic_type::message:
        case topic_type::call:
        {
            const auto& parent = topic.get_type() == topic_type::message ? topic.get_chat_id() : topic.get_conference_id();
            auto updates = std::make_shared<std::vector<archive::thread_update>>(1, update);
            get_archive_face()->insert_thread_updates(parent, updates)->on_result = [weak = weak_self(), _on_complete, updates](int32_t)
            {
                if (const auto self = weak.lock())
                    self->post_thread_updates_to_gui(*updates);
                _on_complete->callback(0);
            };
            return;
        }
        case topic_type::task:
            if (tasks_ && tasks_->apply_thread_update(update) && g_core)
            {
                coll_helper coll(g_core->create_collection(), true);
                tasks_->get(topic.get_task_id()).serialize(coll);
                post_to_gui("task/update", 0, coll);
            }
            _on_complete->callback(0);
            return;
        default:
            // an update of no known kind is neither stored nor shown
            return;
        }
    }

    void im::post_thread_updates_to_gui(const std::vector<archive::thread_update>& _updates)
    {
        if (!features::threads_enabled() || _updates.empty() || !g_core)
            return;
        std::vector<const archive::thread_update*> valid;
        for (const auto& update : _updates)
            if (update.is_valid())
                valid.push_back(&update);
        coll_helper coll(g_core->create_collection(), true);
        message_events_detail::put_collections(coll, "updates", valid.size(),
                                               [&valid](size_t _i, coll_helper& _item)
                                               {
                                                   valid[_i]->serialize(_item);
                                                   return true;
                                               });
        post_to_gui("threads/update", 0, coll);
    }

    void im::on_event_unread_threads_count(fetch_event_unread_threads_count* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (g_core)
        {
            coll_helper coll(g_core->create_collection(), true);
            coll.set_value_as_int("threads", _event->get_unread_threads());
            coll.set_value_as_int("mentions", _event->get_unread_mention_me_threads());
            post_to_gui("threads/unread_count", 0, coll);
        }
        if (threads_unread_)
        {
            threads_unread_->set_unread_count(_event->get_unread_threads());
            threads_unread_->set_unread_mentions_count(_event->get_unread_mention_me_threads());
        }
        _on_complete->callback(0);
    }

    void im::on_event_task(fetch_event_task* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        post_task_update_to_gui(_event->get_task());
        _on_complete->callback(0);
    }

    void im::post_task_update_to_gui(const tasks::task& _task)
    {
        if (!tasks_ || !tasks_->update(_task) || !g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        tasks_->get(_task.id).serialize(coll);
        post_to_gui("task/update", 0, coll);
    }

    void im::on_event_tasks_count(fetch_event_tasks_count* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (g_core)
        {
            coll_helper coll(g_core->create_collection(), true);
            coll.set_value_as_int("counter", _event->get_counter());
            post_to_gui("task/update_counter", 0, coll);
        }
        _on_complete->callback(0);
    }

    void im::on_event_smartreply_suggest(fetch_event_smartreply_suggest* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        show_instant_smartreplies(_event->get_suggests(), std::move(_on_complete));
    }

    void im::on_event_draft(fetch_event_draft* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (const auto& persons = _event->get_persons(); !persons.empty())
        {
            const auto shared = std::make_shared<archive::persons_map::element_type>(persons);
            post_friendly_to_gui(friendly_map_->update_persons(shared, friendly_map::source_answer, friendly_map::mode_changed));
        }
        if (!features::draft_enabled())
        {
            _on_complete->callback(0);
            return;
        }
        const auto& contact = _event->get_contact();
        get_archive_face()->get_draft(contact)->on_result = make_draft_completion<im, archive::draft, archive::thread_parent_topic>(
            weak_self(), _event->get_draft(), contact, _event->get_parent_topic(), _on_complete);
    }

    void im::post_reactions_to_gui(int64_t _seq, const std::string& _contact, const archive::reactions_vector& _reactions)
    {
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        if (!_contact.empty())
            coll.set_value_as_string("contact", _contact);
        message_events_detail::put_collections(coll, "reactions", _reactions.size(),
                                               [&_reactions](size_t _i, coll_helper& _item)
                                               {
                                                   _reactions[_i].serialize(_item.get());
                                                   return true;
                                               });
        post_to_gui("reactions", _seq, coll);
    }

    void im::post_unreads_to_gui(const std::string& _contact, bool _attention, int32_t _unreads, int32_t _unreads_mentions)
    {
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        if (!_contact.empty())
            coll.set_value_as_string("contact", _contact);
        coll.set_value_as_int("unreads", _unreads);
        coll.set_value_as_int("unreads_mentions", _unreads_mentions);
        coll.set_value_as_bool("attention", _attention);
        post_to_gui("unreads", 0, coll);
    }
} // namespace core::wim
