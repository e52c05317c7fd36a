#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

    // Largest record content a reader accepts (and a writer writes), so that a damaged
    // length field cannot make the reader allocate more.
    inline constexpr uint32_t max_data_block_size = 0x100000;

    // One file of the local archive or one whole-file store, used by one thread at a time.
    //
    // Record access: a record of n content bytes is n, n (uint32 little-endian), the content,
    // n, n; its offset is the position of its first length field. Whole-file access: the
    // file's complete content in one call.
    //
    // Encrypted files are AES-256-CBC. A whole file is one cipher text of its content; a
    // record file opened in block mode is cut into plain blocks of 4096 bytes, block i stored
    // at file offset i x 4112 as the cipher text of that block alone, so records can be
    // appended and read anywhere without rewriting the file.
    //
    // A killed writer loses no record it was told was written: before a record write reaches
    // the system, the file's size and the bytes the write overwrites go to an undo journal
    // beside it ("NAME.undo", removed at close); the next open puts them back when the writer
    // died in the middle, and a write that fails is undone at once. A record an older version
    // left half written at the end of a record file is cut off when the file is next opened to
    // append, so that new records follow the last whole one.
    class storage
    {
    public:
        struct result_type
        {
            bool success = false;
            // The system's error code after a failed write; no_data for an empty record.
            uint32_t error_code = 0;

            static constexpr uint32_t no_data = 0x7FFFFFFF;
        };

        explicit storage(std::filesystem::path _file_name);
        ~storage();

        storage(const storage&) = delete;
        storage& operator=(const storage&) = delete;

        // Opens when not open yet (an open storage answers false and stays as it is).
        // get_last_error afterwards: 0 opened, 2 missing with must_exist, 3 the folder
        // could not be created, 4 the file could not be opened (or its last block does not
        // decrypt, or the master key it needs is empty and the open would write).
        // _block_mode applies to encrypted files only; plain files are plain streams.
        bool open(storage_options _options, encryption_mode _mode, const std::string& _key, bool _block_mode = false);
        // Writes out what is still cached and closes; nothing for a closed storage.
        void close();
        bool is_open() const { return wrapper_ != nullptr; }
        // 0 after an open, 1 after a record read found the end of the data, 2-4 after a failed open.
        int32_t get_last_error() const { return last_error_; }

        // Appends the content of the record at _offset (-1: at the current position) to _out.
        // False at the end of the data (last error 1) and for a damaged record; _out may then
        // have grown and is to be dropped.
        bool read_data_block(int64_t _offset, tools::binary_stream& _out);
        // Writes the unread bytes of _data as one record at the current position and consumes
        // them; _offset receives the record's offset. The record has reached the system when
        // this returns, so it survives the process being killed.
        result_type write_data_block(tools::binary_stream& _data, int64_t& _offset);
        // Writes _data as the record at _offset (meant for a record of the same length), then
        // moves to the end of the data.
        result_type rewrite_data_block(tools::binary_stream& _data, int64_t _offset);
        // The current position in the plain content; 0 while closed.
        int64_t get_offset() const;
        // Moves to the end of the data, where the next record is appended; false while closed.
        bool seek_to_end();
        // The size of the plain content (an encrypted file counts its decrypted bytes); -1 while closed.
        int64_t get_size() const;
        // Reads _size plain bytes from _offset into _out, whatever the records; false when they
        // are not all there or cannot be read (decrypted).
        bool read_at(int64_t _offset, char* _out, size_t _size);

        // The whole content of an open storage opened without block mode; false for an empty file.
        bool read_all(tools::binary_stream& _out);
        // Writes the unread bytes of _data at the current position as whole-file content.
        bool write_all(tools::binary_stream& _data);

        // Appends the file's plain content to _out. False for a missing or empty file
        // and for an encrypted file that does not decrypt; _out is then left as it was.
        static bool load_from_file(const std::filesystem::path& _file_name, tools::binary_stream& _out, encryption_mode _mode,
                                   const std::string& _key);
        // Writes the unread bytes of _data as the whole file, through a temporary file
        // beside it that replaces the old one only when complete. False, and the file
        // untouched, when _data holds nothing unread or anything fails.
        static bool save_to_file(const std::filesystem::path& _file_name, const tools::binary_stream& _data, encryption_mode _mode,
                                 const std::string& _key);

        // Writes _records, in order, as the whole record file (block mode), through a temporary
        // file beside it that replaces the old one only when complete; no records leave an
        // empty file. False, and the file untouched, when anything fails.
        static bool save_records_to_file(const std::filesystem::path& _file_name, std::vector<tools::binary_stream>& _records,
                                         encryption_mode _mode, const std::string& _key);
        // Removes the temporary files ("NAME.PID.N.tmp") and their undo journals that saves of
        // processes no longer running left beside _file_name. load_from_file does it by itself.
        static void remove_stale_temporaries(const std::filesystem::path& _file_name);

    private:
        class fstream_wrapper;

        std::filesystem::path file_name_;
        std::unique_ptr<fstream_wrapper> wrapper_;
        int32_t last_error_ = 0;
        // Room for the content of the record being read.
        std::vector<char> record_buffer_;
    };
} // namespace core::archive
