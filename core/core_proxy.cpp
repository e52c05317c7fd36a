#include "core.h"

#include <QtGlobal>

#include "coll_helper.h"
#include "proxy_settings_manager.h"

namespace core
{
    namespace
    {
        std::string proxy_log_text(const proxy_settings& _settings)
        {
            return _settings.use_proxy ? _settings.to_string() : std::string("disabled");
        }
    } // namespace

    proxy_settings core_dispatcher::get_proxy_settings() const
    {
        // transfer threads ask while the stop sequence may drop the manager
        const auto manager = std::atomic_load(&proxy_settings_manager_);
        return manager ? manager->get_current_settings() : proxy_settings{};
    }

    void core_dispatcher::set_user_proxy_settings(const proxy_settings& _settings)
    {
        if (proxy_settings_manager_)
            proxy_settings_manager_->update_settings(_settings);

        const auto current = get_proxy_settings();
        post_proxy_change(current);
        qInfo("Switch to user proxy: %s", proxy_log_text(current).c_str());
    }

    bool core_dispatcher::try_to_apply_alternative_settings()
    {
        if (!proxy_settings_manager_ || !proxy_settings_manager_->try_to_apply_alternative_settings())
            return false;

        const auto current = get_proxy_settings();
        post_proxy_change(current);
        qInfo("Switch to proxy: %s", proxy_log_text(current).c_str());
        return true;
    }

    void core_dispatcher::reset_connections()
    {
        if (const auto reset = links().reset_connections)
            reset();
    }
} // namespace core
