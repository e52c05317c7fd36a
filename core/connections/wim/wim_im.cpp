#include "wim_im.h"

#include <QtGlobal>

#include "../../archive/storage.h"
#include "../../async_task.h"
#include "../../tools/binary_stream.h"
#include "../../utils.h"

namespace core::wim
{
    void save_json_to_disk(std::string _json, const std::filesystem::path& _file_name, const std::shared_ptr<async_executer>& _executer,
                           bool _encrypted, std::function<void(int32_t)> _on_written)
    {
        if (!_executer)
        {
            qCritical("Error saving to file %s, no executer", _file_name.u8string().c_str());
            if (_on_written)
                _on_written(-1);
            return;
        }
        auto handlers = _executer->run_async_function(
            [file_name = _file_name, json = std::move(_json), _encrypted]() -> int32_t
            {
                tools::binary_stream data;
                data.write(std::string_view(json));
                const auto mode = _encrypted ? archive::encryption_mode::master_key_if_enabled : archive::encryption_mode::none;
                return archive::storage::save_to_file(file_name, data, mode, std::string()) ? 0 : -1;
            },
            "save_json_to_disk");
        handlers->on_result = std::move(_on_written);
    }

    namespace cache_detail
    {
        void save_to_disk(const std::filesystem::path& _file_name, bool _has_cache, bool _changed,
                          const std::function<std::string()>& _serialize, const std::function<void()>& _clear_changed,
                          const std::shared_ptr<async_executer>& _executer, bool _encrypted, std::function<void()> _on_write_failed)
        {
            if (!_has_cache)
            {
                qCritical("Error saving to file %s, storage is nullptr", _file_name.u8string().c_str());
                return;
            }
            if (!_changed)
                return;

            qInfo("begin save json to disk: %s", _file_name.u8string().c_str());

            auto json = _serialize();
            if (json.empty())
            {
                // The flag stays set, so the next save point tries again.
                qCritical("Error saving to file %s, data is empty", _file_name.u8string().c_str());
                return;
            }

            _clear_changed();
            std::function<void(int32_t)> on_written;
            if (_on_write_failed)
            {
                on_written = [on_failed = std::move(_on_write_failed)](int32_t _result)
                {
                    if (_result != 0)
                        on_failed();
                };
            }
            save_json_to_disk(std::move(json), _file_name, _executer, _encrypted, std::move(on_written));

            qInfo("end save json to disk. %s", qUtf8Printable(utils::get_file_info_text(_file_name)));
        }

        int32_t load_from_disk(const std::filesystem::path& _file_name, const std::function<int32_t(rapidjson::Document&)>& _unserialize)
        {
            tools::binary_stream data;
            if (!archive::storage::load_from_file(_file_name, data, archive::encryption_mode::master_key_if_enabled, std::string()))
                return -1;

            // The zero byte ends the text for the in-place parse.
            data.write("\0", 1);
            char* text = const_cast<char*>(data.read_available().data());

            rapidjson::Document doc;
            if (doc.ParseInsitu(text).HasParseError())
                return -1;
            return _unserialize(doc);
        }
    } // namespace cache_detail
} // namespace core::wim
