#include "network_change_notifier.h"

#include <string>

#include <QtGlobal>

namespace core
{
    std::shared_ptr<network_change_notifier> network_change_notifier::create(std::unique_ptr<network_change_observer> _observer)
    {
        auto notifier = std::make_shared<network_change_notifier>(std::move(_observer));
        log_text("Startup service");
        notifier->start();
        return notifier;
    }

    network_change_notifier::network_change_notifier(std::unique_ptr<network_change_observer> _observer) : observer_(std::move(_observer))
    {
    }

    network_change_notifier::~network_change_notifier() = default;

    void network_change_notifier::start() {}

    void network_change_notifier::log_text(std::string_view _text)
    {
        qInfo("[network_change_notifier]: %s", std::string(_text).c_str());
    }

    void network_change_observer::on_network_down() {}
    void network_change_observer::on_network_up() {}
    void network_change_observer::on_connection_type_changed() {}
} // namespace core
