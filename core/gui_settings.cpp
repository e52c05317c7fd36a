#include "gui_settings.h"

#include <QtGlobal>

#include <rapidjson/document.h>

#include "archive/storage.h"
#include "async_task.h"
#include "coll_helper.h"
#include "core.h"
#include "tools/tlv.h"
#include "tools/tlvpack.h"

namespace core
{
    namespace
    {
        constexpr uint32_t name_field = 0;
        constexpr uint32_t bytes_field = 1;

        constexpr int64_t save_period_ms = 10000;

        bool write_file(const std::filesystem::path& _file, const std::string& _content)
        {
            if (_content.empty())
            {
                // an empty store is still a file, so the next start finds the store it left
                std::error_code error;
                std::filesystem::create_directories(_file.parent_path(), error);
                return tools::save_data_to_file("", 0, _file);
            }
            tools::binary_stream data;
            data.write(std::string_view(_content));
            return archive::storage::save_to_file(_file, data, archive::encryption_mode::master_key_if_enabled, {});
        }

        tools::binary_stream stream_of(std::string_view _bytes)
        {
            tools::binary_stream stream;
            stream.write(_bytes);
            return stream;
        }

        bool ends_with(std::string_view _text, std::string_view _suffix)
        {
            return _text.size() >= _suffix.size() && _text.substr(_text.size() - _suffix.size()) == _suffix;
        }

        enum class exported_kind
        {
            flag,
            text,
            number,
        };

        struct exported_member
        {
            const char* name;
            exported_kind kind;
        };

        constexpr exported_member exported_members[] = {
            {"show_in_taskbar", exported_kind::flag},
            {"sounds_enabled", exported_kind::flag},
            {"download_files_automatically", exported_kind::flag},
            {"user_download_directory", exported_kind::text},
            {"download_directory_save_as", exported_kind::text},
            {"key1_to_send_message", exported_kind::number},
            {"show_video_and_images", exported_kind::flag},
            {"language", exported_kind::text},
            {"notify_new_messages", exported_kind::flag},
            {"shortcuts_close_action", exported_kind::number},
            {"shortcuts_search_action", exported_kind::number},
        };

        // The stored bytes of an exported member; empty when its JSON type does not fit.
        std::string exported_bytes(const rapidjson::Value& _value, exported_kind _kind)
        {
            switch (_kind)
            {
            case exported_kind::flag:
                if (_value.IsBool())
                    return std::string(1, _value.GetBool() ? '\1' : '\0');
                if (_value.IsInt64())
                    return std::string(1, _value.GetInt64() != 0 ? '\1' : '\0');
                if (_value.IsUint64())
                    return std::string(1, '\1');
                return {};
            case exported_kind::text:
                if (!_value.IsString())
                    return {};
                return std::string(_value.GetString(), _value.GetStringLength()) + '\0';
            case exported_kind::number:
            {
                if (!_value.IsInt())
                    return {};
                char bytes[sizeof(int32_t)];
                tools::tlv_detail::put_le<uint32_t>(uint32_t(_value.GetInt()), bytes);
                return std::string(bytes, sizeof(bytes));
            }
            }
            return {};
        }
    } // namespace

    gui_settings::gui_settings(std::filesystem::path _settings_file, std::filesystem::path _exported_file)
        : settings_file_(std::move(_settings_file)), exported_file_(std::move(_exported_file))
    {
    }

    gui_settings::~gui_settings()
    {
        if (timer_id_ && g_core)
            g_core->stop_timer(timer_id_);
        if (!changed_)
            return;
        tools::binary_stream data;
        serialize(data);
        if (!write_file(settings_file_, std::string(data.read_available())))
            qWarning("failed to save %s", settings_file_.string().c_str());
    }

    bool gui_settings::load()
    {
        qInfo("[gui_settings::load] %s", settings_file_.string().c_str());

        // a store that was empty when saved left an empty file
        std::error_code error;
        if (std::filesystem::is_regular_file(settings_file_, error) && std::filesystem::file_size(settings_file_, error) == 0 && !error)
            return true;

        tools::binary_stream data;
        if (!archive::storage::load_from_file(settings_file_, data, archive::encryption_mode::master_key_if_enabled, {}))
            return import_exported();

        if (!unserialize(data))
        {
            qWarning("[gui_settings::load] failed to unserialize");
            return false;
        }
        return true;
    }

    bool gui_settings::unserialize(tools::binary_stream& _data)
    {
        if (_data.available() == 0)
            return false;
        tools::tlvpack outer;
        if (!outer.unserialize(_data))
            return false;

        for (auto record = outer.get_first(); record; record = outer.get_next())
        {
            tools::binary_stream bytes = record->get_value_stream();
            tools::tlvpack fields;
            if (!fields.unserialize(bytes))
                return false;
            const auto name = fields.get_item(name_field);
            const auto value = fields.get_item(bytes_field);
            if (!name || !value)
                return false;
            values_.insert_or_assign(name->get_value_string(), value->get_value_stream());
        }
        return true;
    }

    bool gui_settings::import_exported()
    {
        if (exported_file_.empty())
            return false;
        tools::binary_stream data;
        if (!archive::storage::load_from_file(exported_file_, data, archive::encryption_mode::none, {}))
            return false;

        const std::string text(data.read_available());
        rapidjson::Document document;
        if (document.Parse(text.c_str(), text.size()).HasParseError())
            return false;

        if (document.IsObject())
        {
            for (const auto& member : exported_members)
            {
                const auto it = document.FindMember(member.name);
                if (it == document.MemberEnd())
                    continue;
                const std::string bytes = exported_bytes(it->value, member.kind);
                if (!bytes.empty())
                    values_.insert_or_assign(member.name, stream_of(bytes));
            }
        }
        changed_ = true;
        return true;
    }

    bool gui_settings::get_value(std::string_view _name, tools::binary_stream& _data) const
    {
        const auto it = values_.find(_name);
        if (it == values_.end())
            return false;
        _data = it->second;
        return true;
    }

    bool gui_settings::get_value(std::string_view _name, std::string& _bytes) const
    {
        const auto it = values_.find(_name);
        if (it == values_.end())
            return false;
        _bytes = std::string(it->second.read_available());
        return true;
    }

    void gui_settings::set_value(std::string_view _name, const tools::binary_stream& _data)
    {
        set_value(_name, _data.read_available());
    }

    void gui_settings::set_value(std::string_view _name, std::string_view _bytes)
    {
        if (_bytes.empty())
        {
            const auto it = values_.find(_name);
            if (it != values_.end())
                values_.erase(it);
        }
        else
        {
            values_.insert_or_assign(std::string(_name), stream_of(_bytes));
        }
        changed_ = true;
    }

    void gui_settings::erase(std::string_view _name)
    {
        const auto it = values_.find(_name);
        if (it == values_.end())
            return;
        values_.erase(it);
        changed_ = true;
    }

    void gui_settings::clear_personal(std::string_view _prefix)
    {
        constexpr std::string_view personal_names[] = {"login_page_last_entered_phone", "login_page_last_entered_uin",
                                                       "recents_fs_stickers",           "recents_stickers",
                                                       "statuses_user_statuses",        "show_microphone_request"};
        bool removed = false;
        for (auto it = values_.begin(); it != values_.end();)
        {
            const std::string_view name = it->first;
            bool personal = ends_with(name, "status_duration") || (!_prefix.empty() && name.substr(0, _prefix.size()) == _prefix);
            for (const auto fixed : personal_names)
                personal = personal || name == fixed;
            if (personal)
            {
                it = values_.erase(it);
                removed = true;
            }
            else
            {
                ++it;
            }
        }
        if (removed)
            changed_ = true;
        save_if_needed(false);
    }

    void gui_settings::serialize(tools::binary_stream& _stream) const
    {
        tools::tlvpack outer;
        outer.reserve(values_.size());
        uint32_t position = 0;
        for (const auto& [name, bytes] : values_)
        {
            tools::tlvpack fields;
            fields.push_child(tools::tlv(name_field, name));
            fields.push_child(tools::tlv(bytes_field, bytes));
            outer.push_child(tools::tlv(++position, fields));
        }
        outer.serialize(_stream);
    }

    void gui_settings::save_if_needed(bool _force)
    {
        if (!changed_ && !_force)
            return;
        changed_ = false;

        tools::binary_stream data;
        serialize(data);
        auto handlers = g_core ? g_core->run_async_function(
                                     [file = settings_file_, content = std::string(data.read_available())]()
                                     {
                                         qInfo("[gui_settings::save_if_needed] begin");
                                         const bool saved = write_file(file, content);
                                         qInfo("[gui_settings::save_if_needed] end, %s", file.string().c_str());
                                         return saved ? 0 : 1;
                                     })
                               : nullptr;
        if (!handlers)
        {
            // nothing runs the write: keep the changes for the next save or the end
            changed_ = true;
            return;
        }
        handlers->on_result = [weak = weak_from_this(), file = settings_file_](int32_t _error)
        {
            if (_error == 0)
                return;
            qWarning("failed to save %s", file.string().c_str());
            if (const auto self = weak.lock())
                self->mark_changed();
        };
    }

    void gui_settings::start_save_timer()
    {
        if (!g_core || timer_id_)
            return;
        timer_id_ = g_core->add_timer(
            [weak = weak_from_this()]()
            {
                if (const auto self = weak.lock())
                    self->save_if_needed(false);
            },
            save_period_ms);
    }

    void gui_settings::serialize_to_collection(coll_helper& _collection) const
    {
        icollection* target = _collection.get();
        if (!target)
            return;
        iarray* array = target->create_array();
        array->reserve(int32_t(values_.size()));
        for (const auto& [name, value] : values_)
        {
            const std::string_view bytes = value.read_available();
            if (bytes.empty())
                continue;
            coll_helper entry(target->create_collection(), true);
            if (!name.empty())
                entry.set_value_as_string("name", name);
            istream* stream = target->create_stream();
            stream->write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            entry.set_value_as_stream("value", stream);
            stream->release();
            ivalue* item = target->create_value();
            item->set_as_collection(entry.get());
            array->push_back(item);
            item->release();
        }
        _collection.set_value_as_array("values", array);
        array->release();
    }
} // namespace core
