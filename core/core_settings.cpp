#include "core_settings.h"

#include <QLocale>
#include <QtGlobal>

#include "archive/storage.h"
#include "tools/binary_stream.h"
#include "tools/tlv.h"
#include "tools/tlvpack.h"
#include "utils.h"

namespace core
{
    core_settings::core_settings(std::filesystem::path _file, std::filesystem::path _export_file)
        : file_(std::move(_file)), export_file_(std::move(_export_file))
    {
    }

    bool core_settings::load()
    {
        tools::binary_stream data;
        if (!archive::storage::load_from_file(file_, data, archive::encryption_mode::none, {}))
            return false;

        tools::tlvpack pack;
        if (!pack.unserialize(data))
        {
            qWarning("failed to unserialize %s", file_.string().c_str());
            return false;
        }

        std::map<uint32_t, std::string> values;
        for (auto record = pack.get_first(); record; record = pack.get_next())
            values[record->get_type()] = record->get_value_string();

        std::lock_guard<std::mutex> lock(mutex_);
        values_ = std::move(values);
        return true;
    }

    bool core_settings::save() const
    {
        tools::tlvpack pack;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const auto& [key, value] : values_)
                pack.push_child(tools::tlv(key, value));
        }
        tools::binary_stream data;
        pack.serialize(data);
        std::error_code error;
        std::filesystem::create_directories(file_.parent_path(), error);
        // an empty store is an empty file; the storage writes only content
        const bool saved = data.available() ? archive::storage::save_to_file(file_, data, archive::encryption_mode::none, {})
                                            : tools::save_data_to_file("", 0, file_);
        if (!saved)
        {
            qWarning("failed to save %s", file_.string().c_str());
            return false;
        }
        return true;
    }

    bool core_settings::end_init_default()
    {
        bool changed = false;
        const auto device_id = get_string(core_settings_values::device_id);
        if (!device_id || device_id->size() < 10)
        {
            set_string(core_settings_values::device_id, utils::generate_uuid());
            changed = true;
        }
        if (get_string(core_settings_values::locale).value_or(std::string()).empty())
        {
            set_string(core_settings_values::locale,
                       QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-')).toLower().toStdString());
            changed = true;
        }
        return changed;
    }

    bool core_settings::has_value(core_settings_values _key) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_.count(uint32_t(_key)) != 0;
    }

    void core_settings::remove_value(core_settings_values _key)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        values_.erase(uint32_t(_key));
    }

    void core_settings::set_string(core_settings_values _key, std::string_view _value)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        values_[uint32_t(_key)] = std::string(_value);
    }

    void core_settings::set_bool(core_settings_values _key, bool _value)
    {
        set_string(_key, std::string(1, _value ? '\1' : '\0'));
    }

    void core_settings::set_int64(core_settings_values _key, int64_t _value)
    {
        char bytes[sizeof(int64_t)];
        tools::tlv_detail::put_le<uint64_t>(uint64_t(_value), bytes);
        set_string(_key, std::string_view(bytes, sizeof(bytes)));
    }

    std::optional<std::string> core_settings::get_string(core_settings_values _key) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = values_.find(uint32_t(_key));
        if (it == values_.end())
            return std::nullopt;
        return it->second;
    }

    bool core_settings::get_bool(core_settings_values _key, bool _default) const
    {
        const auto value = get_string(_key);
        return value && !value->empty() ? (*value)[0] != 0 : _default;
    }

    int64_t core_settings::get_int64(core_settings_values _key, int64_t _default) const
    {
        const auto value = get_string(_key);
        if (!value || value->size() < sizeof(int64_t))
            return _default;
        return int64_t(tools::tlv_detail::get_le<uint64_t>(value->data()));
    }
} // namespace core
