#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace core::tools
{
    class binary_stream;
}

namespace core::archive
{
    struct storage_options
    {
        // Open fails (code 2) when the file is missing; the position stays at the start.
        // When false a missing file is created and the position moves to the end of the data.
        bool must_exist = false;
        // The existing content is dropped at open.
        bool truncate = false;
    };

    // Which key text encrypts a file; no key text means a plain file.
    enum class encryption_mode : int
    {
        none = 0,
        // The caller's key text.
        custom_key = 1,
        // The process master key.
        master_key = 2,
        // The process master key while the core's archive-encryption switch is on.
        master_key_if_enabled = 3,
    };

    // One file of the local archive or one whole-file store. An encrypted file is the
    // bare AES-256-CBC cipher text of its content. One thread at a time.
    class storage
    {
    public:
        explicit storage(std::filesystem::path _file_name);
        ~storage();

        storage(const storage&) = delete;
        storage& operator=(const storage&) = delete;

        // Opens when not open yet (an open storage answers false and stays as it is).
        // get_last_error afterwards: 0 opened, 2 missing with must_exist, 3 the folder
        // could not be created, 4 the file could not be opened.
        bool open(storage_options _options, encryption_mode _mode, const std::string& _key);
        void close();
        bool is_open() const { return wrapper_ != nullptr; }
        int32_t get_last_error() const { return last_error_; }

        // Appends the file's plain content to _out. False for a missing or empty file
        // and for an encrypted file that does not decrypt; _out is then left as it was.
        static bool load_from_file(const std::filesystem::path& _file_name, tools::binary_stream& _out, encryption_mode _mode,
                                   const std::string& _key);
        // Writes the unread bytes of _data as the whole file, through a temporary file
        // beside it that replaces the old one only when complete. False, and the file
        // untouched, when _data holds nothing unread or anything fails.
        static bool save_to_file(const std::filesystem::path& _file_name, const tools::binary_stream& _data, encryption_mode _mode,
                                 const std::string& _key);

    private:
        class fstream_wrapper;

        std::filesystem::path file_name_;
        std::unique_ptr<fstream_wrapper> wrapper_;
        int32_t last_error_ = 0;
    };
} // namespace core::archive
