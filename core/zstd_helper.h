#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/compression.h"

namespace core
{
    class im_container;

    // The zstd dictionaries of request and response bodies: the built-in pair, the files of the
    // dictionaries folder, the current (newest) dictionary of each family, compression with a
    // dictionary named the way the server names it, recovery when one cannot be loaded, and the
    // download of newer ones shortly after start and then daily. Always owned by a shared pointer.
    class zstd_helper : public tools::zstd_dictionary_store, public std::enable_shared_from_this<zstd_helper>
    {
    public:
        enum dict_source : int32_t
        {
            builtin = 0,
            file = 1,
        };

        struct dict_info
        {
            int32_t source = builtin;
            // a file's absolute path (UTF-8); a built-in dictionary's name
            std::string path;
            // built-in bytes; null for a file
            const unsigned char* data = nullptr;
            uint32_t size = 0;
            // the identifier used in lookups, headers and logs
            std::string name;
            // year-month-day from the name's date tag; empty when it has none
            std::string date_key;
        };

        // When the automatic update checks: first after first_ms, then every period_ms.
        struct update_intervals
        {
            int64_t first_ms = 10'000;
            int64_t period_ms = 86'400'000;
        };

        // Creates the folder when it is missing and scans it.
        explicit zstd_helper(std::filesystem::path _folder);
        ~zstd_helper() override;

        zstd_helper(const zstd_helper&) = delete;
        zstd_helper& operator=(const zstd_helper&) = delete;

        // Any thread. Names of the current dictionaries; empty when the family has none.
        std::string get_last_request_dict() const;
        std::string get_last_response_dict() const;

        // Any thread. zstd_status codes; unknown_dictionary when no dictionary has that name.
        int32_t compress(const char* _src, size_t _size, char* _dst, size_t _capacity, uint32_t& _out_size, std::string_view _dict_name,
                         int _level) override;
        int32_t decompress(const char* _src, size_t _size, char* _dst, size_t _capacity, uint32_t& _out_size,
                           std::string_view _dict_name) override;
        // Any thread. Queues one rescan on the core thread; nothing more while one is pending.
        void on_dictionary_failure(std::string_view _dict_name) override;

        // Core thread. Starts the timers of the automatic update; nothing when already started or
        // without a core dispatcher.
        void start_auto_update(std::weak_ptr<im_container> _im_container);
        void start_auto_update(std::weak_ptr<im_container> _im_container, update_intervals _intervals);

        // Core thread. Rebuilds both lists from the built-ins and the folder.
        void reinit_dictionaries();

        // "dicts: " and every entry, request family first, built-ins marked "*".
        std::string get_dicts_text() const;

        const std::filesystem::path& get_folder() const { return folder_; }

        // Family of a name: the request family is tested first.
        static bool is_request_dict(std::string_view _name);
        static bool is_response_dict(std::string_view _name);
        // "210720" in "...-210720.zdict" becomes "200721"; empty without such a tag.
        static std::string get_date_key(std::string_view _name);
        // Whether a dictionary may be downloaded from _url into a file of its last path component:
        // https, and a name of the form im-zstd-dict-desktop-(request|response)-NNNNNN.zdict.
        static bool is_downloadable(std::string_view _url, std::string_view _file_name);

    private:
        using dict_list = std::vector<dict_info>;
        using dict_list_ptr = std::shared_ptr<const dict_list>;

        // Guards only the copy and the replacement of a list pointer.
        class spin_lock
        {
        public:
            void lock() noexcept;
            void unlock() noexcept;

        private:
            std::atomic<int32_t> flag_{0};
        };

        void scan();
        void check_for_downloads();
        void on_downloaded(bool _success, const std::string& _file_name, const std::string& _path);
        bool add_dictionary(dict_info _info);
        std::optional<dict_info> find_dictionary(std::string_view _name) const;
        dict_list_ptr request_list() const;
        dict_list_ptr response_list() const;
        static void log(const std::string& _text);

        const std::filesystem::path folder_;
        dict_list_ptr request_dicts_;
        dict_list_ptr response_dicts_;
        mutable spin_lock request_lock_;
        mutable spin_lock response_lock_;
        std::atomic<int32_t> timer_id_{0};
        std::weak_ptr<im_container> im_container_;
        std::atomic<uint8_t> reinit_pending_{0};
    };
} // namespace core
