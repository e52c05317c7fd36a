#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string_view>

#include "core/async_task.h"

namespace core::wim
{
    class wim_packet;

    // The session's request runner: two waiting queues ordered by priority, at most one running
    // request per API method and queue, one repeat after a network error, pauses after rate-limit
    // answers. Queues and limits live on the core thread; the three workers only run execute.
    class wim_send_thread : public async_executer, public std::enable_shared_from_this<wim_send_thread>
    {
    public:
        using clock_type = std::chrono::steady_clock;
        using handler_type = std::function<void(int32_t)>;

        // Time as the pauses see it, and how a start after a pause is scheduled. Tests pass their own.
        class pause_clock
        {
        public:
            virtual ~pause_clock() = default;
            virtual clock_type::time_point now() const = 0;
            // Runs _function on the core thread once _delay has passed.
            virtual void run_later(std::chrono::milliseconds _delay, std::function<void()> _function) = 0;
        };

        struct task_and_params
        {
            std::shared_ptr<wim_packet> packet;
            handler_type handler;
        };

        static constexpr auto rate_limit_pause = std::chrono::seconds(30);
        static constexpr auto throttle_pause = std::chrono::seconds(10);
        // What a request that was never sent (invalid, or cleared from the queue) completes with.
        static constexpr int32_t dropped_result = 60;

        // Without a clock: the steady clock and the core's timers.
        explicit wim_send_thread(std::shared_ptr<pause_clock> _clock = {});
        ~wim_send_thread() override;

        // Core thread, as everything below. The handler runs on the core thread and may be empty.
        void post_packet(std::shared_ptr<wim_packet> _packet, handler_type _handler);
        void execute_packet_from_queue();
        // Splits the count between the queues (hi gets the odd one); takes effect at the next start.
        void set_max_parallel_packets_count(unsigned _count);
        void lock_sending();
        void unlock_sending();
        // Forgets the waiting requests (they complete with dropped_result) and the running methods.
        void clear();

    private:
        using entry_ptr = std::shared_ptr<task_and_params>;

        struct packet_queue
        {
            std::set<std::string_view> running_methods;
            std::list<entry_ptr> waiting;
            unsigned max_parallel = 1;

            bool can_start() const;
        };

        packet_queue& queue_of(const wim_packet& _packet);
        void insert_by_priority(entry_ptr _entry);
        void on_packet_done(const entry_ptr& _entry, int32_t _result, uint64_t _generation);
        static void complete_later(handler_type _handler, int32_t _result);

        bool sending_locked_ = false;
        packet_queue hi_queue_;
        packet_queue low_queue_;
        clock_type::time_point postponed_until_{};
        std::shared_ptr<pause_clock> clock_;
        // Runs started before a clear must not free the method slots of runs started after it.
        uint64_t generation_ = 0;
    };
} // namespace core::wim
