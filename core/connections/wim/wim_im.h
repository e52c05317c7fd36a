#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace core
{
    class async_executer;
}

// The session's cache files: each cache is one compact JSON text under the account folder. The text is
// made on the core thread (a snapshot no other code changes meanwhile); reading and writing the file run
// on the session's executer.
//
// A cache type offers serialize(document, allocator), int32_t unserialize(document) (0 on success) and a
// changed flag: is_changed()/set_changed(bool), or need_save()/set_need_save(bool).
namespace core::wim
{
    namespace cache_detail
    {
        template <class T, class = void> struct has_is_changed : std::false_type
        {
        };
        template <class T> struct has_is_changed<T, std::void_t<decltype(std::declval<const T&>().is_changed())>> : std::true_type
        {
        };

        template <class T> bool is_changed(const T& _cache)
        {
            if constexpr (has_is_changed<T>::value)
                return _cache.is_changed();
            else
                return _cache.need_save();
        }

        template <class T> void clear_changed(T& _cache)
        {
            if constexpr (has_is_changed<T>::value)
                _cache.set_changed(false);
            else
                _cache.set_need_save(false);
        }

        template <class T> void set_changed_again(T& _cache)
        {
            if constexpr (has_is_changed<T>::value)
                _cache.set_changed(true);
            else
                _cache.set_need_save(true);
        }

        // The untyped steps of save_to_disk: logs, the empty-text rule and the hand-over.
        // _on_write_failed runs on the core thread when the queued write did not reach the file.
        void save_to_disk(const std::filesystem::path& _file_name, bool _has_cache, bool _changed,
                          const std::function<std::string()>& _serialize, const std::function<void()>& _clear_changed,
                          const std::shared_ptr<async_executer>& _executer, bool _encrypted, std::function<void()> _on_write_failed = {});

        // Reads and parses the file; -1 when it cannot be read or is not one JSON value, else _unserialize's result.
        int32_t load_from_disk(const std::filesystem::path& _file_name, const std::function<int32_t(rapidjson::Document&)>& _unserialize);
    } // namespace cache_detail

    // The cache as compact JSON text.
    template <class T> std::string to_json_string(const std::shared_ptr<T>& _cache)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _cache->serialize(doc, doc.GetAllocator());
        rapidjson::StringBuffer buffer(nullptr, 256);
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }

    // Queues the write of _json to _file_name on _executer and returns at once. The file is replaced whole,
    // encrypted with the archive key while archive encryption is on when _encrypted is set. _on_written
    // gets the write's result (0 written, -1 not) on the core thread, so a failed write can mark its cache
    // changed again.
    void save_json_to_disk(std::string _json, const std::filesystem::path& _file_name, const std::shared_ptr<async_executer>& _executer,
                           bool _encrypted, std::function<void(int32_t)> _on_written = {});

    // Saves the cache when it changed; its changed flag is cleared once the text is handed over, and set
    // again when the write fails, so the next save point tries again.
    template <class T>
    void save_to_disk(const std::shared_ptr<T>& _cache, const std::filesystem::path& _file_name,
                      const std::shared_ptr<async_executer>& _executer, bool _encrypted)
    {
        cache_detail::save_to_disk(
            _file_name, _cache != nullptr, _cache && cache_detail::is_changed(*_cache), [&_cache]() { return to_json_string(_cache); },
            [&_cache]() { cache_detail::clear_changed(*_cache); }, _executer, _encrypted,
            [weak = std::weak_ptr<T>(_cache)]()
            {
                if (const auto cache = weak.lock())
                    cache_detail::set_changed_again(*cache);
            });
    }

    // Fills _cache from the file: the cache's own unserialize result, or -1 when the file is missing,
    // unreadable, empty or not exactly one JSON value (the cache is not called then).
    template <class T> int32_t load_from_disk(const std::filesystem::path& _file_name, const std::shared_ptr<T>& _cache)
    {
        return cache_detail::load_from_disk(_file_name, [&_cache](rapidjson::Document& _doc) { return _cache->unserialize(_doc); });
    }
} // namespace core::wim
