#include "wim_send_thread.h"

#include <QtGlobal>

#include <string>

#include "core/core.h"
#include "core/core_thread_runner.h"
#include "wim_packet.h"

namespace core::wim
{
    namespace
    {
        constexpr int32_t low_queue_priority_limit = 3;

        class core_pause_clock : public wim_send_thread::pause_clock
        {
        public:
            wim_send_thread::clock_type::time_point now() const override { return wim_send_thread::clock_type::now(); }

            void run_later(std::chrono::milliseconds _delay, std::function<void()> _function) override
            {
                // without the core's timers the queue still moves on at the next post or completion
                if (!g_core || g_core->add_single_shot_timer(std::move(_function), _delay.count()) == 0)
                    qWarning("wim_send_thread: no timer for the end of the pause");
            }
        };

        std::string method_of(const wim_packet& _packet)
        {
            return std::string(_packet.get_method());
        }
    } // namespace

    bool wim_send_thread::packet_queue::can_start() const
    {
        if (waiting.empty() || running_methods.size() >= max_parallel)
            return false;
        for (const auto& entry : waiting)
        {
            if (running_methods.count(entry->packet->get_method()) == 0)
                return true;
        }
        return false;
    }

    wim_send_thread::wim_send_thread(std::shared_ptr<pause_clock> _clock)
        : async_executer("wim_send", 3), clock_(_clock ? std::move(_clock) : std::make_shared<core_pause_clock>())
    {
    }

    wim_send_thread::~wim_send_thread() = default;

    void wim_send_thread::complete_later(handler_type _handler, int32_t _result)
    {
        if (_handler)
            post_to_core_thread([handler = std::move(_handler), _result]() { handler(_result); });
    }

    wim_send_thread::packet_queue& wim_send_thread::queue_of(const wim_packet& _packet)
    {
        return _packet.get_priority() < low_queue_priority_limit ? low_queue_ : hi_queue_;
    }

    void wim_send_thread::insert_by_priority(entry_ptr _entry)
    {
        auto& queue = queue_of(*_entry->packet);
        const auto priority = _entry->packet->get_priority();
        auto it = queue.waiting.begin();
        while (it != queue.waiting.end() && (*it)->packet->get_priority() <= priority)
            ++it;
        queue.waiting.insert(it, std::move(_entry));
    }

    void wim_send_thread::post_packet(std::shared_ptr<wim_packet> _packet, handler_type _handler)
    {
        if (!_packet)
        {
            qCritical("post_packet failed. Null packet");
            complete_later(std::move(_handler), dropped_result);
            return;
        }

        if (!_packet->is_valid())
        {
            qCritical("post_packet[%s] failed. Invalid packet", method_of(*_packet).c_str());
            // the requester's chained steps must not wait for an answer that never comes
            complete_later(std::move(_handler), dropped_result);
            return;
        }

        if (!_packet->is_api_version_supported())
        {
            qCritical("post_packet[%s] failed: api version mismatch", method_of(*_packet).c_str());
            complete_later(std::move(_handler), wpie_api_version_mismatch);
            return;
        }

        auto entry = std::make_shared<task_and_params>(task_and_params{std::move(_packet), std::move(_handler)});

        const auto now = clock_->now();
        if (now < postponed_until_)
        {
            const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(postponed_until_ - now);
            qInfo("post_packet[%s] postponed. Timeout remaining: %lld ms", method_of(*entry->packet).c_str(),
                  static_cast<long long>(remaining.count()));
            insert_by_priority(std::move(entry));
            clock_->run_later(remaining,
                              [weak_self = weak_from_this()]()
                              {
                                  if (auto self = weak_self.lock())
                                      self->execute_packet_from_queue();
                              });
            return;
        }

        insert_by_priority(std::move(entry));
        execute_packet_from_queue();
    }

    void wim_send_thread::execute_packet_from_queue()
    {
        if (sending_locked_)
        {
            qWarning("failed to send next packet: sending locked");
            return;
        }

        for (;;)
        {
            packet_queue* queue = nullptr;
            if (hi_queue_.can_start())
                queue = &hi_queue_;
            else if (low_queue_.can_start())
                queue = &low_queue_;
            else
                return;

            auto it = queue->waiting.begin();
            while (queue->running_methods.count((*it)->packet->get_method()) != 0)
                ++it;
            auto entry = *it;
            queue->waiting.erase(it);
            queue->running_methods.insert(entry->packet->get_method());

            auto handlers = run_async_function([entry]() { return entry->packet->execute(); }, entry->packet->get_method());
            handlers->on_result = [weak_self = weak_from_this(), entry, generation = generation_](int32_t _result)
            {
                // a send thread that is gone calls nothing: its session is gone too
                if (auto self = weak_self.lock())
                    self->on_packet_done(entry, _result, generation);
            };
        }
    }

    void wim_send_thread::on_packet_done(const entry_ptr& _entry, int32_t _result, uint64_t _generation)
    {
        const auto& packet = *_entry->packet;
        if (is_network_error(_result) && packet.get_repeat_count() < 2 && !packet.is_stopped())
        {
            qWarning("failed to send packet[%s]: network error", method_of(packet).c_str());
            insert_by_priority(_entry);
        }
        else
        {
            if (_result == wpie_rate_limited)
                postponed_until_ = clock_->now() + rate_limit_pause;
            else if (_result == wpie_request_throttled)
                postponed_until_ = clock_->now() + throttle_pause;

            if (_entry->handler)
                _entry->handler(_result);
        }

        if (_generation == generation_)
            queue_of(packet).running_methods.erase(packet.get_method());
        execute_packet_from_queue();
    }

    void wim_send_thread::set_max_parallel_packets_count(unsigned _count)
    {
        const unsigned low = _count / 2;
        const unsigned hi = _count - low;
        qInfo("Applying new packet queue limits: hi = %d, low = %d", int(hi), int(low));
        hi_queue_.max_parallel = hi;
        low_queue_.max_parallel = low;
    }

    void wim_send_thread::lock_sending()
    {
        sending_locked_ = true;
    }

    void wim_send_thread::unlock_sending()
    {
        sending_locked_ = false;
        execute_packet_from_queue();
    }

    void wim_send_thread::clear()
    {
        ++generation_;
        for (auto* queue : {&hi_queue_, &low_queue_})
        {
            for (auto& entry : queue->waiting)
                complete_later(std::move(entry->handler), dropped_result);
            queue->waiting.clear();
            queue->running_methods.clear();
        }
    }
} // namespace core::wim
