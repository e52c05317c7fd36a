#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core::wim
{
    // What the file loader keys its downloads and cache files by: a URL or a file-sharing id.
    class file_key
    {
    public:
        enum kind_type : int32_t
        {
            moved_from = 0,
            url = 1,
            filesharing_id = 2,
        };

        static file_key from_url(std::string _url) { return file_key(std::move(_url), url); }
        static file_key from_filesharing_id(std::string _id) { return file_key(std::move(_id), filesharing_id); }

        file_key(const file_key&) = default;
        file_key& operator=(const file_key&) = default;
        file_key(file_key&& _other) noexcept : text_(std::move(_other.text_)), kind_(_other.kind_) { _other.kind_ = moved_from; }
        file_key& operator=(file_key&& _other) noexcept
        {
            text_ = std::move(_other.text_);
            kind_ = _other.kind_;
            _other.kind_ = moved_from;
            return *this;
        }

        const std::string& text() const { return text_; }
        kind_type kind() const { return kind_; }

    private:
        file_key(std::string _text, kind_type _kind) : text_(std::move(_text)), kind_(_kind) {}

        std::string text_;
        kind_type kind_;
    };

    // The extension of a URL key's last path segment, before any query or fragment, with its dot and
    // at most four more characters; empty for anything else and for file-sharing keys.
    std::string url_extension(const file_key& _key);

    // The cache file of a key in _folder: the MD5 of the key's text in hex, then by type "lp" and the
    // URL's extension (1, link previews), "lm.json" (2, metadata), the URL's extension (3, images by
    // URL), nothing (other types).
    std::filesystem::path cache_file_path(const std::filesystem::path& _folder, const file_key& _key, int32_t _type);

    // The downloads asked to stop, by key text; each request is identified by a pair of handles.
    // Used by the thread that cancels and the threads that download.
    class loader_cancel_registry
    {
    public:
        using handle_pair = std::pair<uintptr_t, uintptr_t>;
        using map_type = std::unordered_map<std::string, std::vector<handle_pair>>;

        // A pair already there is added again.
        void add(const std::string& _text, handle_pair _pair);
        bool contains(const std::string& _text, handle_pair _pair) const;

        // Takes out every pair of a text.
        void remove(const std::string& _text);
        // Takes out one pair; a text left with none goes.
        void remove(const std::string& _text, handle_pair _pair);

    private:
        // The entry leaves the map and goes to the caller; the mutex is held.
        map_type::node_type unlink(map_type::const_iterator _entry);

        mutable std::mutex mutex_;
        map_type cancelled_;
    };
} // namespace core::wim
