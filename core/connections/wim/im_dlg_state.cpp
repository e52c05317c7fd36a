// Dialog states on their way to the GUI.

#include "im.h"

#include <QString>

#include "active_dialogs.h"
#include "auth_parameters.h"
#include "common.shared/utils/chat_id.h"
#include "contacts_cache.h"
#include "core/archive/dlg_state.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "fetch_parameters.h"
#include "friendly_map.h"
#include "session_scheduler.h"

namespace core::wim
{
    namespace
    {
        // While the last fetch is this recent, states go to the GUI at once.
        constexpr tools::ticks current_fetch_span{1'800'000'000};
        // A backlog is sent in batches for at most this long.
        constexpr tools::ticks batch_span{600'000'000};
        constexpr std::chrono::milliseconds batch_period{100};

        archive::persons_map persons_of(const archive::dlg_state& _state)
        {
            auto persons = std::make_shared<std::map<std::string, archive::person>>();
            for (const auto& [aimid, friendly] : _state.get_heads())
            {
                if (aimid.empty())
                    continue;
                archive::person p;
                p.friendly = friendly;
                persons->emplace(aimid, std::move(p));
            }
            return persons;
        }
    } // namespace

    im::dlg_state_queue::~dlg_state_queue()
    {
        if (timer != -1 && timer_owner)
            timer_owner->stop_timer(timer);
    }

    std::shared_ptr<async_task_handlers> im::post_dlg_state_to_gui(const std::string& _contact, bool _add_to_active,
                                                                   bool _serialize_message, bool _update_friendly)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        get_archive_face()->get_dlg_state(_contact)->on_result =
            [weak = weak_self(), handlers, _contact, _add_to_active, _serialize_message, _update_friendly](const archive::dlg_state& _state)
        {
            if (const auto self = weak.lock(); self && g_core)
            {
                coll_helper coll(g_core->create_collection(), true);
                coll.set_value_as_string("contact", _contact);
                const auto& aimid = self->auth_params_->aimid;
                if (!aimid.empty())
                    coll.set_value_as_string("my_aimid", aimid);
                coll.set_value_as_bool("is_chat", common::utils::isChat(QString::fromStdString(_contact)));
                if (self->favorites_ && self->favorites_->contains(_contact))
                    coll.set_value_as_int64("pinned_time", self->favorites_->get_time(_contact).value_or(-1));

                if (_add_to_active && self->active_dialogs_ && !self->active_dialogs_->contains(_contact))
                    self->active_dialogs_->update(active_dialog(_contact));

                _state.serialize(coll.get(), self->auth_params_->timeoffset, self->fetch_params_->last_fetch_mark, _serialize_message);

                if (_update_friendly)
                    self->post_friendly_to_gui(self->friendly_map_->update_persons(persons_of(_state), 0, 0));

                self->queue_dlg_state_for_gui(_contact, coll);
            }
            if (handlers->on_result)
                handlers->on_result(0);
        };
        return handlers;
    }

    void im::queue_dlg_state_for_gui(const std::string& _contact, const coll_helper& _collection)
    {
        auto& queue = dlg_state_queue_;
        queue.states.emplace_back(_contact, std::make_shared<coll_helper>(_collection));

        const auto current = now();
        if (!queue.batch_mode)
        {
            if (current - last_fetch_time_ <= current_fetch_span)
            {
                flush_gui_queue();
                return;
            }
            queue.batch_mode = true;
            queue.batch_start = current;
        }

        arm_dlg_state_batch_timer();
    }

    void im::arm_dlg_state_batch_timer()
    {
        auto& queue = dlg_state_queue_;
        if (queue.timer == -1 && scheduler_)
        {
            queue.timer_owner = scheduler_;
            queue.timer = scheduler_->add_timer(
                [weak = weak_self()]()
                {
                    if (const auto self = weak.lock())
                        self->on_dlg_state_batch_tick();
                },
                batch_period);
        }
    }

    void im::on_dlg_state_batch_tick()
    {
        flush_gui_queue();
        auto& queue = dlg_state_queue_;
        if (now() - queue.batch_start > batch_span)
        {
            queue.batch_mode = false;
            if (queue.timer != -1 && queue.timer_owner)
                queue.timer_owner->stop_timer(queue.timer);
            queue.timer = -1;
            queue.timer_owner.reset();
        }
    }

    void im::flush_gui_queue()
    {
        send_dlg_states_to_gui();
        send_held_gui_messages();
    }

    void im::send_dlg_states_to_gui()
    {
        auto states = std::exchange(dlg_state_queue_.states, {});
        if (states.empty() || !g_core)
            return;
        // a signed-out or ending session shows nothing more
        if (!auth_params_ || !auth_params_->is_valid() || ending_session_)
            return;

        coll_helper coll(g_core->create_collection(), true);
        if (!auth_params_->aimid.empty())
            coll.set_value_as_string("my_aimid", auth_params_->aimid);
        auto array = coll.get()->create_array();
        array->reserve(int32_t(states.size()));
        for (const auto& [contact, state] : states)
        {
            auto value = coll.get()->create_value();
            value->set_as_collection(state->get());
            array->push_back(value);
            value->release();
        }
        coll.set_value_as_array("dlg_states", array);
        array->release();
        post_to_gui("dlg_states", 0, coll);
    }
} // namespace core::wim
