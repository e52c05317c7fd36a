#pragma once

#include <memory>
#include <string_view>

namespace core
{
    // Watches the machine's network and tells its observer when it went down, came up or changed
    // its kind. Watching comes with the network layer; for now it only registers the observer.
    class network_change_notifier : public std::enable_shared_from_this<network_change_notifier>
    {
    public:
        class network_change_observer
        {
        public:
            virtual ~network_change_observer() = default;
            virtual void on_network_down() = 0;
            virtual void on_network_up() = 0;
            virtual void on_connection_type_changed() = 0;
        };

        // The observer stays registered until the last reference to the result goes.
        static std::shared_ptr<network_change_notifier> create(std::unique_ptr<network_change_observer> _observer);

        explicit network_change_notifier(std::unique_ptr<network_change_observer> _observer);
        virtual ~network_change_notifier();

        virtual void start();

        // "[network_change_notifier]: %s" at info level.
        static void log_text(std::string_view _text);

    private:
        std::unique_ptr<network_change_observer> observer_;
    };

    // The core's observer: drops the open connections of the HTTP transport (once it exists).
    class network_change_observer : public network_change_notifier::network_change_observer
    {
    public:
        void on_network_down() override;
        void on_network_up() override;
        void on_connection_type_changed() override;
    };
} // namespace core
