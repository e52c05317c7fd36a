#include "core_settings.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QtGlobal>

#include <rapidjson/document.h>

#include "archive/storage.h"
#include "common.shared/utils/system_utils.h"
#include "proxy_settings.h"
#include "tools/binary_stream.h"

namespace core
{
    namespace tools
    {
        std::string make_device_id()
        {
            const std::string fingerprint = common::utils::get_machine_fingerprint();
            const std::string hex =
                QCryptographicHash::hash(QByteArray::fromStdString(fingerprint), QCryptographicHash::Sha256).toHex().toStdString();
            return hex.substr(hex.size() - 32);
        }
    } // namespace tools

    namespace
    {
        std::string file_name_of(const std::filesystem::path& _path)
        {
            return _path.filename().string();
        }
    } // namespace

    core_settings::core_settings(std::filesystem::path _settings_file, std::filesystem::path _exported_file)
        : settings_file_(std::move(_settings_file)), exported_file_(std::move(_exported_file))
    {
    }

    bool core_settings::load()
    {
        tools::binary_stream data;
        if (!archive::storage::load_from_file(settings_file_, data, archive::encryption_mode::master_key, {}))
            return import_exported();

        if (!unserialize(data))
        {
            qInfo("failed to unserialize %s", file_name_of(settings_file_).c_str());
            return false;
        }
        return true;
    }

    bool core_settings::import_exported()
    {
        if (exported_file_.empty())
            return false;
        tools::binary_stream data;
        if (!archive::storage::load_from_file(exported_file_, data, archive::encryption_mode::none, {}))
            return false;

        // only a well-formed document counts; nothing of it is taken over
        const std::string text(data.read_available());
        rapidjson::Document document;
        if (document.Parse(text.c_str(), text.size()).HasParseError())
            return false;
        save();
        return true;
    }

    bool core_settings::save()
    {
        tools::binary_stream data;
        serialize(data);
        if (!archive::storage::save_to_file(settings_file_, data, archive::encryption_mode::master_key, {}))
        {
            set_changed(true);
            return false;
        }
        set_changed(false);
        return true;
    }

    bool core_settings::init_default()
    {
        bool changed = false;
        std::string device_id;
        if (!get_bytes(int32_t(core_settings_values::device_id), device_id) || device_id.size() < 10)
        {
            set_value(int32_t(core_settings_values::device_id), tools::make_device_id());
            changed = true;
        }
        if (!value_exists(int32_t(core_settings_values::locale)))
        {
            set_value(int32_t(core_settings_values::locale), QLocale().name().replace(QLatin1Char('_'), QLatin1Char('-')).toLower());
            changed = true;
        }
        return changed;
    }

    std::string core_settings::get_locale() const
    {
        return get_value(int32_t(core_settings_values::locale), std::string());
    }

    void core_settings::set_locale(const std::string& _locale)
    {
        set_value(int32_t(core_settings_values::locale), _locale);
        save();
    }

    bool core_settings::get_locale_changed() const
    {
        return get_value(int32_t(core_settings_values::locale_changed), true);
    }

    void core_settings::set_locale_changed(bool _changed)
    {
        set_value(int32_t(core_settings_values::locale_changed), _changed);
        save();
    }

    proxy_settings core_settings::get_user_proxy_settings() const
    {
        proxy_settings settings;
        const auto stream = get_value(int32_t(core_settings_values::user_proxy), tools::binary_stream());
        settings.unserialize(stream);
        return settings;
    }

    void core_settings::set_user_proxy_settings(const proxy_settings& _settings)
    {
        tools::binary_stream stream;
        _settings.serialize(stream);
        set_value(int32_t(core_settings_values::user_proxy), stream);
        save();
    }

    std::optional<std::string> core_settings::get_string(core_settings_values _id) const
    {
        std::string bytes;
        if (!get_bytes(int32_t(_id), bytes))
            return std::nullopt;
        return bytes;
    }
} // namespace core
