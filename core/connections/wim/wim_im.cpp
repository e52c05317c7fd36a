#include "wim_im.h"

#include <system_error>

#include <QtGlobal>

#include "../../archive/storage.h"
#include "../../async_task.h"
#include "../../tools/binary_stream.h"

namespace core::wim
{
    namespace
    {
        std::filesystem::path canonical_or_absolute_path(const std::filesystem::path& _path)
        {
            std::error_code error;
            if (std::filesystem::exists(_path, error))
            {
                auto canonical = std::filesystem::canonical(_path, error);
                if (!error)
                    return canonical;
            }
            auto absolute = std::filesystem::absolute(_path, error);
            return error ? _path : absolute;
        }
    } // namespace

    void save_json_to_disk(std::string _json, const std::filesystem::path& _file_name, const std::shared_ptr<async_executer>& _executer,
                           bool _encrypted)
    {
        if (!_executer)
        {
            qCritical("Error saving to file %s, no executer", _file_name.u8string().c_str());
            return;
        }
        // The handle is dropped: nobody waits for the write or reads its result.
        _executer->run_async_function(
            [file_name = _file_name, json = std::move(_json), _encrypted]() -> int32_t
            {
                tools::binary_stream data;
                data.write(std::string_view(json));
                const auto mode = _encrypted ? archive::encryption_mode::master_key_if_enabled : archive::encryption_mode::none;
                return archive::storage::save_to_file(file_name, data, mode, std::string()) ? 0 : -1;
            },
            "save_json_to_disk");
    }

    namespace cache_detail
    {
        void save_to_disk(const std::filesystem::path& _file_name, bool _has_cache, bool _changed,
                          const std::function<std::string()>& _serialize, const std::function<void()>& _clear_changed,
                          const std::shared_ptr<async_executer>& _executer, bool _encrypted)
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
            save_json_to_disk(std::move(json), _file_name, _executer, _encrypted);

            qInfo("end save json to disk. %s", canonical_or_absolute_path(_file_name).u8string().c_str());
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
