#include "app_config.h"

#include <atomic>

#include <QFileInfo>

#include "common.shared/utils/FileUtils.h"

namespace core::configuration
{
    namespace
    {
        std::shared_ptr<const app_config> g_app_config;

        void install(std::shared_ptr<const app_config> _config)
        {
            std::atomic_store(&g_app_config, std::move(_config));
        }
    } // namespace

    app_config::app_config(const QMap<QString, QVariant>& _ini_values)
        // a text is true unless it is empty, "0" or "false" in any case
        : full_log_(_ini_values.value(QStringLiteral("fulllog"), false).toBool())
    {
    }

    void load_app_config(const QString& _path)
    {
        install(std::make_shared<const app_config>(QMap<QString, QVariant>()));
        if (!QFileInfo::exists(_path))
            return;
        install(std::make_shared<const app_config>(Utils::readIniValues(_path)));
    }

    std::shared_ptr<const app_config> get_app_config()
    {
        return std::atomic_load(&g_app_config);
    }
} // namespace core::configuration
