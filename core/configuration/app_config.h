#pragma once

#include <memory>

#include <QMap>
#include <QString>
#include <QVariant>

namespace core::configuration
{
    // The application options of "app.ini". Only the options the core runtime reads so far
    // are kept; the rest of the option set joins them with its own users.
    class app_config
    {
    public:
        // From the file's keys (sections joined to names with "/"); absent keys take their defaults.
        explicit app_config(const QMap<QString, QVariant>& _ini_values);

        // "fulllog": download URLs and other full details appear in the logs.
        bool is_full_log_enabled() const { return full_log_; }

    private:
        bool full_log_ = false;
    };

    // Installs the options of the file as the process-wide set; a missing file leaves the defaults.
    void load_app_config(const QString& _path);

    // Any thread. The set is replaced whole, never changed in place, so a reader keeps the one it
    // got. Null before the first load.
    std::shared_ptr<const app_config> get_app_config();
} // namespace core::configuration
