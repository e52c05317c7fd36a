#include "gui_settings.h"

#include <QtGlobal>

#include "archive/storage.h"
#include "async_task.h"
#include "coll_helper.h"
#include "core.h"
#include "tools/binary_stream.h"
#include "tools/tlv.h"
#include "tools/tlvpack.h"

namespace core
{
    namespace
    {
        // One record per value, holding a pack of its name and its bytes.
        constexpr uint32_t value_record = 1;
        constexpr uint32_t name_field = 1;
        constexpr uint32_t bytes_field = 2;

        constexpr int64_t save_period_ms = 10000;

        bool write_file(const std::filesystem::path& _file, const std::string& _content)
        {
            tools::binary_stream data;
            data.write(std::string_view(_content));
            if (_content.empty())
            {
                // an empty store is still a file, so the next start knows it is not the first
                std::error_code error;
                std::filesystem::create_directories(_file.parent_path(), error);
                return tools::save_data_to_file("", 0, _file);
            }
            return archive::storage::save_to_file(_file, data, archive::encryption_mode::none, {});
        }

        bool is_personal_name(std::string_view _name, std::string_view _login)
        {
            constexpr std::string_view personal_prefixes[] = {"login_page", "recents"};
            for (const auto prefix : personal_prefixes)
            {
                if (_name.substr(0, prefix.size()) == prefix)
                    return true;
            }
            return !_login.empty() && _name.substr(0, _login.size()) == _login;
        }
    } // namespace

    gui_settings::gui_settings(std::filesystem::path _file, std::filesystem::path _export_file)
        : file_(std::move(_file)), export_file_(std::move(_export_file))
    {
    }

    gui_settings::~gui_settings()
    {
        if (timer_id_ && g_core)
            g_core->stop_timer(timer_id_);
        if (changed_ && !write_file(file_, serialize_file()))
            qWarning("failed to save %s", file_.string().c_str());
    }

    bool gui_settings::load()
    {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file_, error))
            return false;

        tools::binary_stream data;
        if (std::filesystem::file_size(file_, error) != 0 &&
            !archive::storage::load_from_file(file_, data, archive::encryption_mode::none, {}))
            return false;

        tools::tlvpack pack;
        if (!pack.unserialize(data))
        {
            qWarning("failed to unserialize %s", file_.string().c_str());
            return false;
        }

        for (auto record = pack.get_first(); record; record = pack.get_next())
        {
            if (record->get_type() != value_record)
                continue;
            auto fields = record->get_value_pack();
            const auto name = fields.get_item(name_field);
            const auto bytes = fields.get_item(bytes_field);
            if (name && bytes)
                values_[name->get_value_string()] = bytes->get_value_string();
        }
        return true;
    }

    bool gui_settings::get_value(std::string_view _name, std::string& _value) const
    {
        const auto it = values_.find(_name);
        if (it == values_.end())
            return false;
        _value = it->second;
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
            values_.insert_or_assign(std::string(_name), std::string(_bytes));
        }
        changed_ = true;
    }

    void gui_settings::remove_value(std::string_view _name)
    {
        const auto it = values_.find(_name);
        if (it == values_.end())
            return;
        values_.erase(it);
        changed_ = true;
    }

    std::string gui_settings::serialize_file() const
    {
        tools::tlvpack pack;
        for (const auto& [name, bytes] : values_)
        {
            tools::tlvpack fields;
            fields.push_child(tools::tlv(name_field, name));
            fields.push_child(tools::tlv(bytes_field, bytes));
            pack.push_child(tools::tlv(value_record, fields));
        }
        tools::binary_stream data;
        pack.serialize(data);
        return std::string(data.read_available());
    }

    void gui_settings::save_if_needed(bool _force)
    {
        if (!changed_ && !_force)
            return;
        changed_ = false;

        auto handlers =
            g_core ? g_core->run_async_function([file = file_, content = serialize_file()]() { return write_file(file, content) ? 0 : 1; })
                   : nullptr;
        if (!handlers)
        {
            changed_ = true;
            return;
        }
        handlers->on_result = [weak = weak_from_this(), file = file_](int32_t _error)
        {
            if (_error == 0)
                return;
            qWarning("failed to save %s", file.string().c_str());
            if (const auto self = weak.lock())
                self->mark_changed();
        };
    }

    void gui_settings::start_save()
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

    void gui_settings::serialize(coll_helper& _collection) const
    {
        icollection* target = _collection.get();
        if (!target)
            return;
        iarray* array = target->create_array();
        array->reserve(int32_t(values_.size()));
        for (const auto& [name, bytes] : values_)
        {
            if (bytes.empty())
                continue;
            coll_helper entry(target->create_collection(), true);
            entry.set_value_as_string("name", name);
            istream* stream = target->create_stream();
            stream->write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            entry.set_value_as_stream("value", stream);
            stream->release();
            ivalue* value = target->create_value();
            value->set_as_collection(entry.get());
            array->push_back(value);
            value->release();
        }
        _collection.set_value_as_array("values", array);
        array->release();
    }

    void gui_settings::clear_personal_values(std::string_view _login)
    {
        for (auto it = values_.begin(); it != values_.end();)
        {
            if (is_personal_name(it->first, _login))
            {
                it = values_.erase(it);
                changed_ = true;
            }
            else
            {
                ++it;
            }
        }
    }
} // namespace core
