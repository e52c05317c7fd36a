#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace core
{
    // Watches the machine's network and tells its observer, after a short settling delay, when it went
    // down, came up or changed its kind.
    class network_change_notifier : public std::enable_shared_from_this<network_change_notifier>
    {
    public:
        enum connection_type : int32_t
        {
            CONNECTION_UNKNOWN = 0,
            CONNECTION_ETHERNET = 1,
            CONNECTION_WIFI = 2,
            CONNECTION_NONE = 3,
        };

        static std::string connection_type_to_string(int32_t _type);

        class network_change_observer
        {
        public:
            virtual ~network_change_observer() = default;
            virtual void on_network_down() = 0;
            virtual void on_network_up() = 0;
            virtual void on_connection_type_changed() = 0;
        };

        // Milliseconds of settling before a change is announced.
        struct change_delays
        {
            int64_t address_delay_offline = 1500;
            int64_t address_delay_online = 1500;
            int64_t type_delay_offline = 1500;
            int64_t type_delay_online = 1000;
        };

        // Timers and the core thread. Every function of it runs on the core thread except post.
        struct scheduler
        {
            std::function<int32_t(std::function<void()>, int64_t)> add_timer;
            std::function<void(int32_t)> stop_timer;
            // Any thread: runs the function later on the core thread.
            std::function<void(std::function<void()>)> post;

            // The core dispatcher's; does nothing while there is none.
            static scheduler core();
        };

        class network_change_calculator;

        // The observer stays registered until the last reference to the result goes.
        static std::shared_ptr<network_change_notifier> create(std::unique_ptr<network_change_observer> _observer);

        virtual ~network_change_notifier();

        virtual int32_t get_current_connection_type() const = 0;
        virtual void start();

        network_change_observer* observer() const { return observer_.get(); }

        // "[network_change_notifier]: %s" at info level.
        static void log_text(std::string_view _text);

    protected:
        network_change_notifier(const change_delays& _delays, scheduler _scheduler, std::unique_ptr<network_change_observer> _observer);

        scheduler scheduler_;
        std::shared_ptr<network_change_calculator> calculator_;
        std::unique_ptr<network_change_observer> observer_;
    };

    // Debounces changes: a burst of them gives one announcement, the chosen delay after the last one.
    class network_change_notifier::network_change_calculator : public std::enable_shared_from_this<network_change_calculator>
    {
    public:
        network_change_calculator(const change_delays& _delays, scheduler _scheduler);
        ~network_change_calculator();

        void set_notifier(std::weak_ptr<network_change_notifier> _notifier) { notifier_ = std::move(_notifier); }
        void set_last_type(int32_t _type) { last_type_ = _type; }
        int32_t last_type() const { return last_type_; }

        void address_changed(int32_t _type);
        void type_changed(int32_t _type);
        void announce();

    private:
        void restart_timer(int64_t _delay);

        change_delays delays_;
        scheduler scheduler_;
        std::weak_ptr<network_change_notifier> notifier_;
        bool have_announced_ = false;
        int32_t last_type_ = CONNECTION_NONE;
        int32_t pending_type_ = CONNECTION_NONE;
        int32_t timer_id_ = -1;
    };

    // The core's observer: drops the open connections of the HTTP transport, as failures when the
    // network went down.
    class network_change_observer : public network_change_notifier::network_change_observer
    {
    public:
        using close_function = std::function<void(bool _as_failure)>;

        // Closes the connections of the curl handler's single instance.
        network_change_observer();
        explicit network_change_observer(close_function _close);

        void on_network_down() override;
        void on_network_up() override;
        void on_connection_type_changed() override;

    private:
        close_function close_;
    };
} // namespace core
