#include "storage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <zlib.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include "common.shared/encryption/cipher.h"
#include "core/core.h"
#include "core/tools/binary_stream.h"

namespace
{
    namespace encryption = common::encryption;

    constexpr int64_t plain_block_size = 4096;
    constexpr int64_t cipher_block_size = int64_t(encryption::encrypted_size(plain_block_size)); // 4112
    constexpr size_t record_frame_size = 8;

    QByteArray printable(const std::filesystem::path& _path)
    {
        return QFile::decodeName(QByteArray::fromStdString(_path.native())).toUtf8();
    }

    bool archive_encryption_enabled()
    {
        // Without a dispatcher there is no core and no switch: files stay plain.
        return core::g_core && core::g_core->is_encryption_enabled();
    }

    // The master key's key and IV, derived once for each master key: deriving costs
    // 1000 rounds of PBKDF2 and files are opened for every archive operation.
    encryption::key_iv master_key_iv(const std::string& _master_key)
    {
        static std::mutex mutex;
        static std::string derived_for;
        static encryption::key_iv derived;

        std::lock_guard<std::mutex> lock(mutex);
        if (derived.empty() || derived_for != _master_key)
        {
            derived = encryption::make_key_iv(_master_key);
            derived_for = _master_key;
        }
        return derived;
    }

    // A name beside the target that no other save (of this or another process) uses.
    std::filesystem::path temporary_path_for(const std::filesystem::path& _file_name)
    {
        static std::atomic<uint64_t> counter{0};
        auto name = _file_name;
        name += "." + std::to_string(QCoreApplication::applicationPid()) + "." + std::to_string(++counter) + ".tmp";
        return name;
    }

    // Moves the written bytes to the disk before the rename makes them the file,
    // so that a power loss cannot leave the new name on missing content.
    void sync_to_disk(const std::filesystem::path& _path)
    {
        const int fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        ::fsync(fd);
        ::close(fd);
    }

    // Hands the loaded bytes over to the caller's stream without copying them when it holds nothing unread.
    void append_to(core::tools::binary_stream& _out, core::tools::binary_stream& _loaded)
    {
        if (_out.available() == 0)
            _out.swap(_loaded);
        else
            _out.write(_loaded.read_available().data(), _loaded.available());
    }

    // Makes the complete temporary file the file; the temporary file goes in every case.
    bool replace_with_saved_temporary(const std::filesystem::path& _file_name, const std::filesystem::path& _temporary, bool _written)
    {
        std::error_code ec;
        if (_written)
        {
            sync_to_disk(_temporary);
            std::filesystem::rename(_temporary, _file_name, ec);
            if (!ec)
                return true;
            qWarning("failed to replace file %s: %s", printable(_file_name).constData(), ec.message().c_str());
        }
        std::filesystem::remove(_temporary, ec);
        return false;
    }

    uint32_t system_error_code()
    {
        return errno != 0 ? uint32_t(errno) : uint32_t(EIO);
    }

    void put_u32(char* _out, uint32_t _value)
    {
        for (int i = 0; i < 4; ++i)
            _out[i] = char((_value >> (8 * i)) & 0xff);
    }

    uint32_t get_u32(const char* _in)
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(uint8_t(_in[i])) << (8 * i);
        return value;
    }

    namespace storage_journal_io
    {
        void put_u64(char* _out, uint64_t _value)
        {
            for (int i = 0; i < 8; ++i)
                _out[i] = char((_value >> (8 * i)) & 0xff);
        }

        uint64_t get_u64(const char* _in)
        {
            uint64_t value = 0;
            for (int i = 0; i < 8; ++i)
                value |= uint64_t(uint8_t(_in[i])) << (8 * i);
            return value;
        }

        uint32_t checksum(const char* _data, size_t _size, uint32_t _crc = 0)
        {
            return uint32_t(::crc32(_crc, reinterpret_cast<const Bytef*>(_data), uInt(_size)));
        }

        bool write_fully(int _fd, const char* _data, size_t _size, int64_t _offset)
        {
            while (_size > 0)
            {
                const ssize_t done = ::pwrite(_fd, _data, _size, off_t(_offset));
                if (done < 0 && errno == EINTR)
                    continue;
                if (done <= 0)
                    return false;
                _data += done;
                _size -= size_t(done);
                _offset += done;
            }
            return true;
        }

        // Journals of this process that a storage holds open: another storage of the
        // same file must not take them for the trace of a dead writer.
        std::mutex& live_journals_mutex()
        {
            static std::mutex mutex;
            return mutex;
        }

        std::vector<std::string>& live_journals()
        {
            static std::vector<std::string> paths;
            return paths;
        }

        bool is_live_journal(const std::filesystem::path& _path)
        {
            std::lock_guard<std::mutex> lock(live_journals_mutex());
            const auto& paths = live_journals();
            return std::find(paths.begin(), paths.end(), _path.native()) != paths.end();
        }

        bool process_is_running(int64_t _pid)
        {
            return _pid > 0 && (::kill(pid_t(_pid), 0) == 0 || errno != ESRCH);
        }

        // The undo journal of a record file ("NAME.undo"): before a change of the file reaches
        // the system, the journal holds the file's size and every byte the change overwrites
        // (an encrypted block ciphered again, a record rewritten, a cut). A process killed in
        // the middle of a change leaves the journal; the next open, to read or to write, puts
        // the old bytes and size back, so what was written before the change is whole again
        // and no record is left half written.
        //
        // Layout: a header (magic, writer's pid, change number, size before the change, CRC),
        // then one entry per saved range (change number, offset, length, CRC, the old bytes).
        // A finished change clears the magic; entries of an older change never match the
        // header's number.
        class storage_undo_journal
        {
        public:
            static std::filesystem::path path_for(const std::filesystem::path& _file_name)
            {
                auto path = _file_name;
                path += ".undo";
                return path;
            }

            explicit storage_undo_journal(std::filesystem::path _file_name) : path_(path_for(_file_name))
            {
                std::lock_guard<std::mutex> lock(live_journals_mutex());
                live_journals().push_back(path_.native());
            }

            ~storage_undo_journal()
            {
                if (fd_ >= 0)
                    ::close(fd_);
                // A change that could not be undone in place stays for the next open.
                std::error_code ec;
                if (created_ && !pending_)
                    std::filesystem::remove(path_, ec);
                std::lock_guard<std::mutex> lock(live_journals_mutex());
                auto& paths = live_journals();
                if (const auto it = std::find(paths.begin(), paths.end(), path_.native()); it != paths.end())
                    paths.erase(it);
            }

            // Puts back what the journal left by a dead writer saved. False when the file could
            // not be restored; it is then not to be used.
            static bool recover(const std::filesystem::path& _file_name)
            {
                const auto journal = path_for(_file_name);
                const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    return true;
                std::string bytes;
                char buffer[65536];
                for (;;)
                {
                    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
                    if (got < 0 && errno == EINTR)
                        continue;
                    if (got <= 0)
                        break;
                    bytes.append(buffer, size_t(got));
                }
                ::close(fd);

                std::error_code ec;
                const auto header = parse_header(bytes);
                if (header.valid)
                {
                    if (is_live_journal(journal) || (header.pid != ::getpid() && process_is_running(header.pid)))
                        return true; // a writer that is still at work
                    if (!undo(_file_name, bytes, header))
                    {
                        qCritical("failed to undo a write cut short, file: %s", printable(_file_name).constData());
                        return false;
                    }
                    qWarning("a write cut short was undone, file: %s", printable(_file_name).constData());
                }
                std::filesystem::remove(journal, ec);
                return true;
            }

            // Drops the journal of a file whose content is being replaced.
            static void discard(const std::filesystem::path& _file_name)
            {
                const auto journal = path_for(_file_name);
                if (is_live_journal(journal))
                    return;
                std::error_code ec;
                std::filesystem::remove(journal, ec);
            }

            // A change of a file of _size bytes starts; nothing is written yet.
            void begin(int64_t _size)
            {
                ++change_;
                size_ = _size;
                saved_.clear();
                saved_bytes_.clear();
                entries_.clear();
                header_written_ = false;
                active_ = true;
            }

            bool active() const { return active_; }
            int64_t size_before() const { return size_; }

            // Called before bytes [_offset, _offset + _length) of the file are written or cut
            // off; _read_old reads the file's bytes. The journal reaches the system first.
            template <typename ReadOld> bool protect(int64_t _offset, int64_t _length, ReadOld _read_old)
            {
                if (!active_)
                    return true;
                bool added = false;
                const int64_t end = std::min(_offset + _length, size_);
                for (int64_t from = _offset; from < end;)
                {
                    // the part not saved yet
                    int64_t to = end;
                    bool saved = false;
                    for (const auto& [offset, length] : saved_)
                    {
                        if (from >= offset && from < offset + length)
                        {
                            from = offset + length;
                            saved = true;
                            break;
                        }
                        if (offset > from)
                            to = std::min(to, offset);
                    }
                    if (saved)
                        continue;
                    std::string old(size_t(to - from), '\0');
                    if (!_read_old(from, old.data(), old.size()))
                        return false;
                    add_entry(from, old);
                    saved_.emplace_back(from, to - from);
                    added = true;
                    from = to;
                }
                return (header_written_ && !added) || write_header_and_entries();
            }

            // Nothing more to undo: the change has reached the system.
            bool finish()
            {
                active_ = false;
                if (!header_written_)
                    return true;
                header_written_ = false;
                const char cleared[8] = {};
                pending_ = !write_fully(fd_, cleared, sizeof(cleared), 0);
                return !pending_;
            }

            // The saved ranges, for undoing the change in place.
            template <typename Write> bool undo_in_place(Write _write)
            {
                for (const auto& [offset, bytes] : saved_bytes_)
                    if (!_write(offset, bytes))
                        return false;
                return true;
            }

            // The change could not be undone: the journal stays for the next open.
            void keep()
            {
                active_ = false;
                pending_ = header_written_;
            }

        private:
            static constexpr char magic[8] = {'P', 'V', 'X', 'U', 'N', 'D', 'O', '1'};
            static constexpr size_t header_size = 8 + 8 + 8 + 8 + 4;
            static constexpr size_t entry_head_size = 8 + 8 + 4 + 4;

            struct header_fields
            {
                bool valid = false;
                int64_t pid = 0;
                uint64_t change = 0;
                int64_t size = 0;
            };

            static header_fields parse_header(const std::string& _bytes)
            {
                header_fields h;
                if (_bytes.size() < header_size || std::memcmp(_bytes.data(), magic, sizeof(magic)) != 0 ||
                    checksum(_bytes.data(), header_size - 4) != get_u32(_bytes.data() + header_size - 4))
                    return h;
                h.pid = int64_t(get_u64(_bytes.data() + 8));
                h.change = get_u64(_bytes.data() + 16);
                h.size = int64_t(get_u64(_bytes.data() + 24));
                h.valid = h.size >= 0;
                return h;
            }

            static bool undo(const std::filesystem::path& _file_name, const std::string& _bytes, const header_fields& _header)
            {
                const int fd = ::open(_file_name.c_str(), O_RDWR | O_CLOEXEC);
                if (fd < 0)
                    return errno == ENOENT;
                bool done = true;
                // Entries follow the header until one was not completely written.
                for (size_t at = header_size; done && at + entry_head_size <= _bytes.size();)
                {
                    const char* head = _bytes.data() + at;
                    const uint64_t change = get_u64(head);
                    const auto offset = int64_t(get_u64(head + 8));
                    const uint32_t length = get_u32(head + 16);
                    if (change != _header.change || offset < 0 || at + entry_head_size + length > _bytes.size() ||
                        checksum(head + entry_head_size, length, checksum(head, 20)) != get_u32(head + 20))
                        break;
                    done = write_fully(fd, head + entry_head_size, length, offset);
                    at += entry_head_size + length;
                }
                done = done && ::ftruncate(fd, off_t(_header.size)) == 0;
                ::close(fd);
                return done;
            }

            void add_entry(int64_t _offset, const std::string& _old)
            {
                char head[entry_head_size];
                put_u64(head, change_);
                put_u64(head + 8, uint64_t(_offset));
                put_u32(head + 16, uint32_t(_old.size()));
                put_u32(head + 20, checksum(_old.data(), _old.size(), checksum(head, 20)));
                entries_.append(head, sizeof(head));
                entries_ += _old;
                saved_bytes_.emplace_back(_offset, _old);
            }

            // Header and entries in one write; a write cut short leaves an entry that does not
            // check out, and what it would have saved was not overwritten yet.
            bool write_header_and_entries()
            {
                if (fd_ < 0)
                {
                    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                    if (fd_ < 0)
                        return false;
                    created_ = true;
                }
                char header[header_size];
                std::memcpy(header, magic, sizeof(magic));
                put_u64(header + 8, uint64_t(::getpid()));
                put_u64(header + 16, change_);
                put_u64(header + 24, uint64_t(size_));
                put_u32(header + header_size - 4, checksum(header, header_size - 4));
                std::string all(header, header_size);
                all += entries_;
                if (!write_fully(fd_, all.data(), all.size(), 0))
                    return false;
                header_written_ = true;
                return true;
            }

            const std::filesystem::path path_;
            int fd_ = -1;
            bool created_ = false;
            // The journal still describes a change that was not undone.
            bool pending_ = false;
            bool active_ = false;
            bool header_written_ = false;
            uint64_t change_ = 0;
            int64_t size_ = 0;
            std::vector<std::pair<int64_t, int64_t>> saved_;
            std::vector<std::pair<int64_t, std::string>> saved_bytes_;
            std::string entries_;
        };

    } // namespace storage_journal_io

    // Positioned reads and writes on one file stream. The stream keeps one position
    // for both directions; it is only moved when the next access does not continue
    // the previous one, so that appends gather in the stream's buffer.
    class raw_file
    {
    public:
        // Writes straight to the stream leave the size unknown.
        std::fstream& stream()
        {
            size_ = -1;
            return file_;
        }

        // Bytes read at _position; fewer than _size at the end of the file; -1 on failure.
        int64_t read_at(int64_t _position, char* _out, size_t _size)
        {
            if (!place(_position, last_access::reading))
                return -1;
            file_.read(_out, std::streamsize(_size));
            const auto got = std::max<std::streamsize>(file_.gcount(), 0);
            if (file_.bad())
            {
                forget_position();
                return -1;
            }
            if (size_t(got) < _size)
            {
                // The end of the file is not a failure of the stream.
                file_.clear();
                forget_position();
                return got;
            }
            at_ = _position + got;
            return got;
        }

        // _old: the bytes the file holds from _position on, when the caller knows them.
        bool write_at(int64_t _position, const char* _data, size_t _size, std::string_view _old = {})
        {
            errno = 0;
            if (!protect(_position, int64_t(_size), _old))
                return false;
            if (!place(_position, last_access::writing))
                return false;
            if (!file_.write(_data, std::streamsize(_size)))
            {
                forget_position();
                size_ = -1;
                return false;
            }
            at_ = _position + int64_t(_size);
            if (size_ >= 0)
                size_ = std::max(size_, at_);
            return true;
        }

        // Hands the buffered writes to the system.
        bool flush()
        {
            errno = 0;
            if (last_ != last_access::writing)
                return !file_.bad();
            if (!file_.flush())
            {
                forget_position();
                return false;
            }
            return true;
        }

        int64_t size()
        {
            if (!flush())
                return -1;
            forget_position();
            file_.clear();
            file_.seekg(0, std::ios::end);
            const auto end = int64_t(file_.tellg());
            file_.clear();
            size_ = end;
            return end;
        }

        // The size with what is written so far, without asking the system when it is known.
        int64_t written_size() { return size_ >= 0 ? size_ : size(); }

        void forget_position() { last_ = last_access::none; }

        // Cuts the file to _size bytes.
        bool truncate(int64_t _size)
        {
            if (!flush())
                return false;
            forget_position();
            if (!protect(_size, std::numeric_limits<int64_t>::max() - _size))
                return false;
            std::error_code ec;
            std::filesystem::resize_file(path_, uint64_t(_size), ec);
            if (ec)
            {
                errno = ec.value();
                size_ = -1;
                return false;
            }
            size_ = _size;
            return true;
        }

        // Opens the file again, dropping whatever a failed write left in the stream's buffer.
        bool reopen()
        {
            file_.close();
            file_.clear();
            forget_position();
            size_ = -1;
            file_.open(path_, std::ios::in | std::ios::out | std::ios::binary);
            return file_.is_open();
        }

        void set_path(std::filesystem::path _path) { path_ = std::move(_path); }
        // Changes made while the journal is active are saved in it first.
        void set_journal(storage_journal_io::storage_undo_journal* _journal) { journal_ = _journal; }

    private:
        bool protect(int64_t _position, int64_t _length, std::string_view _old = {})
        {
            if (!journal_ || !journal_->active())
                return true;
            return journal_->protect(_position, _length,
                                     [this, _position, _old](int64_t _at, char* _out, size_t _count)
                                     {
                                         if (_at >= _position && _at + int64_t(_count) <= _position + int64_t(_old.size()))
                                         {
                                             std::memcpy(_out, _old.data() + (_at - _position), _count);
                                             return true;
                                         }
                                         return read_at(_at, _out, _count) == int64_t(_count);
                                     });
        }

        enum class last_access
        {
            none,
            reading,
            writing,
        };

        bool place(int64_t _position, last_access _access)
        {
            if (last_ == _access && at_ == _position && file_.good())
                return true;
            file_.clear();
            if (_access == last_access::reading)
                file_.seekg(_position);
            else
                file_.seekp(_position);
            if (file_.fail())
            {
                file_.clear();
                forget_position();
                return false;
            }
            last_ = _access;
            at_ = _position;
            return true;
        }

        std::fstream file_;
        last_access last_ = last_access::none;
        int64_t at_ = 0;
        // The file's size counting buffered writes; -1 when not known.
        int64_t size_ = -1;
        std::filesystem::path path_;
        storage_journal_io::storage_undo_journal* journal_ = nullptr;
    };

    // The cache of one plain block of an encrypted record file. Reads and writes go
    // through it; a block is ciphered again and written when it is left, flushed or closed.
    class block_io_helper
    {
    public:
        block_io_helper(raw_file& _file, std::filesystem::path _file_name, encryption::key_iv _key_iv)
            : file_(_file), file_name_(std::move(_file_name)), key_iv_(std::move(_key_iv)), chained_(key_iv_)
        {
            buffer_.reserve(plain_block_size);
        }

        // Loads the last block. A last block that does not decrypt while the one before it
        // (or the first record's header) does is the trace of a write cut short: its data
        // is dropped and the file is cut there at the next write, so the file stays usable.
        bool init(int64_t _file_size)
        {
            const int64_t last = _file_size / cipher_block_size;
            switch (load_block(last))
            {
            case load_result::loaded:
                break;
            case load_result::read_failed:
                return false;
            case load_result::decrypt_failed:
                if (!written_with_this_key(last))
                {
                    qCritical("failed to decrypt block, file: %s", printable(file_name_).constData());
                    return false;
                }
                qWarning("last block of the file is incomplete, its data is dropped at the next write, file: %s",
                         printable(file_name_).constData());
                buffer_.clear();
                block_index_ = last;
                on_disk_length_ = 0;
                cut_at_ = last * cipher_block_size;
                break;
            }
            position_ = 0;
            size_ = plain_block_size * last + int64_t(buffer_.size());
            return true;
        }

        bool read(char* _out, size_t _size)
        {
            size_t done = 0;
            while (done < _size)
            {
                const int64_t block = position_ / plain_block_size;
                if (block != block_index_ && !init_block_buffer(block))
                    return false;
                const auto offset = size_t(position_ - block * plain_block_size);
                if (offset >= buffer_.size())
                    return false;
                const size_t count = std::min(_size - done, buffer_.size() - offset);
                std::memcpy(_out + done, buffer_.data() + offset, count);
                position_ += int64_t(count);
                done += count;
            }
            return true;
        }

        bool write(const char* _data, size_t _size)
        {
            size_t done = 0;
            while (done < _size)
            {
                const int64_t block = position_ / plain_block_size;
                if (block != block_index_ && !init_block_buffer(block))
                    return false;
                const auto offset = size_t(position_ - block * plain_block_size);
                const size_t count = std::min(_size - done, size_t(plain_block_size) - offset);
                if (buffer_.size() < offset + count)
                    buffer_.resize(offset + count);
                std::memcpy(buffer_.data() + offset, _data + done, count);
                dirty_from_ = std::min(dirty_from_, offset);
                dirty_ = true;
                position_ += int64_t(count);
                size_ = std::max(size_, position_);
                done += count;
            }
            return true;
        }

        bool seek(int64_t _position)
        {
            if (_position < 0 || _position > size_)
                return false;
            position_ = _position;
            return true;
        }

        int64_t tell() const { return position_; }
        int64_t size() const { return size_; }

        // Drops the data from _end on: the block holding _end is ciphered again shorter
        // and the file cut after it.
        bool cut(int64_t _end)
        {
            if (_end < 0 || _end > size_)
                return false;
            const int64_t block = _end / plain_block_size;
            const auto kept = size_t(_end - block * plain_block_size);
            if (block != block_index_ && !init_block_buffer(block))
                return false;
            int64_t file_end = block * cipher_block_size;
            buffer_.resize(kept);
            if (kept > 0)
            {
                dirty_from_ = std::min(dirty_from_, kept);
                dirty_ = true;
                if (!flush_block_buffer())
                    return false;
                file_end += int64_t(encryption::encrypted_size(kept));
            }
            else
            {
                dirty_ = false;
                dirty_from_ = no_change;
                on_disk_length_ = 0;
            }
            if (!file_.truncate(file_end))
                return false;
            cut_at_ = -1;
            size_ = _end;
            position_ = std::min(position_, _end);
            return true;
        }

        bool flush_block_buffer()
        {
            if (!dirty_)
                return true;

            if (cut_at_ >= 0)
            {
                if (!file_.truncate(cut_at_))
                {
                    qWarning("failed to cut the incomplete block, file: %s", printable(file_name_).constData());
                    return false;
                }
                cut_at_ = -1;
            }

            // The cipher text before the first changed 16 bytes (and before the old padding)
            // is what the file already holds: only the rest is ciphered, chained on from the
            // cipher block before it, and written.
            const size_t unchanged = std::min(dirty_from_, on_disk_length_) / 16 * 16;
            if (unchanged > 0)
                chained_.iv.assign(cipher_ + unchanged - 16, cipher_ + unchanged);
            // What the write overwrites, for the undo journal without reading the file again.
            std::string_view old;
            if (on_disk_length_ > 0)
            {
                const size_t on_disk = encryption::encrypted_size(on_disk_length_);
                old_cipher_.assign(cipher_ + unchanged, cipher_ + on_disk);
                old = std::string_view(old_cipher_.data(), old_cipher_.size());
            }
            size_t length = 0;
            if (!encryption::encrypt(cipher_ + unchanged, length, buffer_.data() + unchanged, buffer_.size() - unchanged,
                                     unchanged > 0 ? chained_ : key_iv_))
            {
                on_disk_length_ = 0;
                qCritical("failed to encrypt block, file: %s", printable(file_name_).constData());
                return false;
            }
            length += unchanged;
            if (!file_.write_at(block_index_ * cipher_block_size + int64_t(unchanged), cipher_ + unchanged, length - unchanged, old))
            {
                on_disk_length_ = 0;
                return false;
            }
            dirty_ = false;
            dirty_from_ = no_change;
            on_disk_length_ = buffer_.size();
            return true;
        }

    private:
        enum class load_result
        {
            loaded,
            read_failed,
            decrypt_failed,
        };

        static constexpr size_t no_change = std::numeric_limits<size_t>::max();

        bool init_block_buffer(int64_t _block)
        {
            if (!flush_block_buffer())
                return false;
            switch (load_block(_block))
            {
            case load_result::loaded:
                return true;
            case load_result::read_failed:
                return false;
            case load_result::decrypt_failed:
                qCritical("failed to decrypt block, file: %s", printable(file_name_).constData());
                return false;
            }
            return false;
        }

        load_result load_block(int64_t _block)
        {
            buffer_.clear();
            block_index_ = -1;
            on_disk_length_ = 0;
            dirty_from_ = no_change;
            // The incomplete block waiting to be cut holds nothing.
            if (cut_at_ >= 0 && _block * cipher_block_size >= cut_at_)
            {
                block_index_ = _block;
                return load_result::loaded;
            }
            const int64_t got = file_.read_at(_block * cipher_block_size, cipher_, size_t(cipher_block_size));
            if (got < 0)
                return load_result::read_failed;
            if (got > 0)
            {
                size_t length = 0;
                buffer_.resize(size_t(got));
                if (!encryption::decrypt(buffer_.data(), length, cipher_, size_t(got), key_iv_) || length > size_t(plain_block_size))
                {
                    buffer_.clear();
                    return load_result::decrypt_failed;
                }
                buffer_.resize(length);
            }
            block_index_ = _block;
            on_disk_length_ = buffer_.size();
            return load_result::loaded;
        }

        // Whether the file (whose block _last does not decrypt) is ours under this key, so
        // that cutting its damaged end loses nothing else: the block before the last one
        // decrypts to a full block, or for a one-block file, its start holds a record header.
        bool written_with_this_key(int64_t _last)
        {
            if (_last > 0)
            {
                const int64_t got = file_.read_at((_last - 1) * cipher_block_size, cipher_, size_t(cipher_block_size));
                if (got != cipher_block_size)
                    return false;
                std::vector<char> plain(static_cast<size_t>(cipher_block_size));
                size_t length = 0;
                return encryption::decrypt(plain.data(), length, cipher_, size_t(got), key_iv_) && length == size_t(plain_block_size);
            }
            char start[16];
            if (file_.read_at(0, cipher_, sizeof(start)) != int64_t(sizeof(start)) ||
                !encryption::decrypt_unpadded(start, cipher_, sizeof(start), key_iv_))
                return false;
            const uint32_t length = get_u32(start);
            return length != 0 && length <= core::archive::max_data_block_size && get_u32(start + 4) == length;
        }

        raw_file& file_;
        const std::filesystem::path file_name_;
        const encryption::key_iv key_iv_;
        // The key with the IV of a cipher text continued from the middle of a block.
        encryption::key_iv chained_;
        int64_t size_ = 0;
        int64_t position_ = 0;
        int64_t block_index_ = -1;
        std::vector<char> buffer_;
        bool dirty_ = false;
        // The first plain byte changed since the block was last written.
        size_t dirty_from_ = no_change;
        // The plain length of the block as the file holds it; cipher_ then starts with its cipher text.
        size_t on_disk_length_ = 0;
        // Where an incomplete last block is to be cut off; -1 when there is none.
        int64_t cut_at_ = -1;
        char cipher_[cipher_block_size];
        std::vector<char> old_cipher_;
    };
} // namespace

namespace core::archive
{
    class storage::fstream_wrapper
    {
    public:
        fstream_wrapper(std::filesystem::path _file_name, storage_options _options, encryption_mode _mode, const std::string& _key)
            : file_name_(std::move(_file_name)), options_(_options)
        {
            // The mode's key (and so the encryption switch) is looked at on every open.
            switch (_mode)
            {
            case encryption_mode::none:
                break;
            case encryption_mode::custom_key:
                if (_key.empty())
                    qInfo("try to use encryption with empty custom key");
                else
                    key_iv_ = encryption::make_key_iv(_key);
                break;
            case encryption_mode::master_key:
                use_master_key();
                break;
            case encryption_mode::master_key_if_enabled:
                if (archive_encryption_enabled())
                    use_master_key();
                break;
            }
        }

        ~fstream_wrapper() { close(); }

        // A temporary file that is thrown away when its save fails needs no undo journal.
        void set_journaled(bool _journaled) { journaled_ = _journaled; }

        bool is_encrypted() const { return !key_iv_.empty(); }
        bool is_writable() const { return !master_key_missing_ && !broken_; }

        int open(bool _block_mode)
        {
            std::error_code ec;
            const bool exists = std::filesystem::exists(file_name_, ec);
            if (options_.must_exist && !exists)
                return 2;

            // A file that should be encrypted is never written in plain text; it can still be read.
            if (master_key_missing_ && (!options_.must_exist || options_.truncate))
            {
                qCritical("the master key is empty, file not opened for writing: %s", printable(file_name_).constData());
                return 4;
            }

            const auto folder = file_name_.parent_path();
            if (!folder.empty() && !std::filesystem::exists(folder, ec))
            {
                std::filesystem::create_directories(folder, ec);
                if (ec)
                {
                    qWarning("failed to create folder %s: %s", printable(folder).constData(), ec.message().c_str());
                    return 3;
                }
            }

            // A write a killed process left half done is undone first; a file being
            // replaced needs no undoing.
            if (!exists || options_.truncate)
                storage_journal_io::storage_undo_journal::discard(file_name_);
            else if (!storage_journal_io::storage_undo_journal::recover(file_name_))
                return 4;

            auto mode = std::ios::in | std::ios::out | std::ios::binary;
            if (!exists || options_.truncate)
                mode |= std::ios::trunc;
            file_.set_path(file_name_);
            file_.stream().open(file_name_, mode);
            if (!file_.stream().is_open())
            {
                qWarning("failed to open file: %s", printable(file_name_).constData());
                return 4;
            }

            const int64_t file_size = file_.size();
            if (file_size < 0)
                return 4;
            if (_block_mode && is_encrypted())
            {
                block_ = std::make_unique<block_io_helper>(file_, file_name_, key_iv_);
                if (!block_->init(file_size))
                    return 4;
            }
            else
            {
                size_ = file_size;
            }

            if (!options_.must_exist)
            {
                // Record files only; a whole file has no records to cut.
                if (!options_.truncate && _block_mode)
                    cut_torn_tail();
                seek(size());
            }
            return 0;
        }

        // A change of the file starts: what it overwrites is saved in the undo journal
        // before it reaches the system.
        bool begin_change()
        {
            if (!journaled_)
                return true;
            if (!journal_)
            {
                journal_ = std::make_unique<storage_journal_io::storage_undo_journal>(file_name_);
                file_.set_journal(journal_.get());
            }
            const int64_t size = file_.written_size();
            if (size < 0)
                return false;
            journal_->begin(size);
            return true;
        }

        // The change is complete and has reached the system, or it failed and is undone,
        // so that no half record stays in the file.
        bool end_change(bool _done)
        {
            if (!journaled_)
                return _done;
            if (!journal_ || !journal_->active())
                return false;
            if (_done)
                return journal_->finish();

            const auto saved_errno = errno;
            const int64_t size_before = journal_->size_before();
            journal_->keep();
            bool undone = file_.reopen() &&
                          journal_->undo_in_place([this](int64_t _offset, const std::string& _bytes)
                                                  { return file_.write_at(_offset, _bytes.data(), _bytes.size()); }) &&
                          file_.truncate(size_before) && file_.flush();
            if (undone)
                undone = journal_->finish();
            if (!undone)
                qCritical("failed to undo a write, file: %s", printable(file_name_).constData());
            // The cached block and the sizes are read again from the file.
            const int64_t file_size = file_.size();
            if (block_)
            {
                block_ = std::make_unique<block_io_helper>(file_, file_name_, key_iv_);
                if (file_size < 0 || !block_->init(file_size))
                    broken_ = true;
            }
            else
            {
                size_ = std::max<int64_t>(file_size, 0);
            }
            seek(size());
            errno = saved_errno;
            return false;
        }

        int64_t tell() const { return block_ ? block_->tell() : position_; }
        int64_t size() const { return block_ ? block_->size() : size_; }
        bool at_end() const { return tell() >= size(); }

        bool seek(int64_t _position)
        {
            if (block_)
                return block_->seek(_position);
            if (_position < 0 || _position > size_)
                return false;
            position_ = _position;
            return true;
        }

        bool read(char* _out, size_t _size)
        {
            if (block_)
                return block_->read(_out, _size);
            const int64_t got = file_.read_at(position_, _out, _size);
            if (got > 0)
                position_ += got;
            return got == int64_t(_size);
        }

        bool write(const char* _data, size_t _size)
        {
            if (block_)
                return block_->write(_data, _size);
            if (!file_.write_at(position_, _data, _size))
                return false;
            position_ += int64_t(_size);
            size_ = std::max(size_, position_);
            return true;
        }

        // Hands everything written so far to the system.
        bool commit()
        {
            if (block_ && !block_->flush_block_buffer())
                return false;
            return file_.flush();
        }

        // The whole file from its start; _size is the file's size, which is also enough
        // for the plain bytes of an encrypted file.
        bool read_raw(tools::binary_stream& _out, uint64_t _size)
        {
            tools::binary_stream loaded;
            char* buffer = loaded.set_written_size(_size);
            uint64_t length = 0;
            auto& stream = file_.stream();
            file_.flush();
            file_.forget_position();
            stream.clear();
            stream.seekg(0);
            if (is_encrypted())
            {
                size_t plain_length = 0;
                const bool decrypted = encryption::decrypt_from_stream(buffer, size_t(_size), plain_length, stream, key_iv_);
                stream.clear();
                if (!decrypted)
                {
                    qCritical("failed to decrypt file: %s", printable(file_name_).constData());
                    return false;
                }
                length = plain_length;
            }
            else
            {
                stream.read(buffer, std::streamsize(_size));
                length = uint64_t(std::max<std::streamsize>(stream.gcount(), 0));
                const bool read = !stream.bad() && (stream.good() || stream.eof());
                stream.clear();
                if (!read)
                {
                    qWarning("failed to read file: %s", printable(file_name_).constData());
                    return false;
                }
            }
            loaded.set_written_size(length);
            append_to(_out, loaded);
            return true;
        }

        bool write_raw(const tools::binary_stream& _data)
        {
            if (!is_writable())
                return false;
            const std::string_view bytes = _data.read_available();
            if (is_encrypted())
            {
                auto& stream = file_.stream();
                file_.flush();
                file_.forget_position();
                stream.clear();
                stream.seekp(position_);
                if (!encryption::encrypt_to_stream(stream, bytes.data(), bytes.size(), key_iv_) && stream.good())
                {
                    qCritical("failed to encrypt file: %s", printable(file_name_).constData());
                    return false;
                }
            }
            else if (!write(bytes.data(), bytes.size()))
            {
                qWarning("failed to write file: %s", printable(file_name_).constData());
                return false;
            }
            if (!file_.stream().flush() || !file_.stream())
            {
                qWarning("failed to write file: %s", printable(file_name_).constData());
                return false;
            }
            return true;
        }

        bool close()
        {
            if (!file_.stream().is_open())
                return true;
            bool written = true;
            if (block_ && !block_->flush_block_buffer())
            {
                qWarning("failed to write the last block, file: %s", printable(file_name_).constData());
                written = false;
            }
            file_.stream().close();
            written = written && !file_.stream().fail();
            file_.set_journal(nullptr);
            journal_.reset();
            return written;
        }

    private:
        // The two equal lengths of a record's frame at _position; -1 when they are not that.
        int64_t frame_at(int64_t _position)
        {
            char frame[record_frame_size];
            if (!seek(_position) || !read(frame, sizeof(frame)))
                return -1;
            const uint32_t length = get_u32(frame);
            if (length != get_u32(frame + 4) || length > core::archive::max_data_block_size)
                return -1;
            return int64_t(length);
        }

        // A record a killed writer left half written at the end of the data is cut off, so
        // that records appended now follow the last whole one and readers reach them.
        // Damage of another shape is left as it is.
        void cut_torn_tail()
        {
            const int64_t end = size();
            if (end == 0 || !is_writable())
                return;
            // The usual case: the data ends with the closing frame of a record whose opening
            // frame matches.
            if (const int64_t last = end >= 16 ? frame_at(end - 8) : -1;
                last > 0 && end - last - 16 >= 0 && frame_at(end - last - 16) == last)
                return;

            int64_t whole = 0;
            for (;;)
            {
                const int64_t length = whole + 16 <= end ? frame_at(whole) : -1;
                if (length < 0 || whole + length + 16 > end || frame_at(whole + 8 + length) != length)
                    break;
                whole += length + 16;
            }
            const int64_t left = end - whole;
            const int64_t length = left >= 8 ? frame_at(whole) : 0;
            if (left >= 8 && (length < 0 || left >= length + 16))
            {
                qWarning("damaged record at %lld, file: %s", static_cast<long long>(whole), printable(file_name_).constData());
                return;
            }

            qWarning("record cut short at the end of the file dropped (%lld bytes), file: %s", static_cast<long long>(left),
                     printable(file_name_).constData());
            bool cut = begin_change();
            if (cut && block_)
            {
                cut = block_->cut(whole);
            }
            else if (cut)
            {
                cut = file_.truncate(whole);
                if (cut)
                    size_ = whole;
            }
            cut = cut && file_.flush();
            end_change(cut);
            if (!cut)
                qWarning("failed to drop the record cut short, file: %s", printable(file_name_).constData());
        }

        void use_master_key()
        {
            const std::string master_key = encryption::get_master_key();
            if (master_key.empty())
                master_key_missing_ = true;
            else
                key_iv_ = master_key_iv(master_key);
        }

        std::filesystem::path file_name_;
        storage_options options_;
        encryption::key_iv key_iv_;
        // The file should be encrypted with the master key, which is not there.
        bool master_key_missing_ = false;
        raw_file file_;
        std::unique_ptr<block_io_helper> block_;
        std::unique_ptr<storage_journal_io::storage_undo_journal> journal_;
        // A failed write could not be undone: nothing more is written through this open.
        bool broken_ = false;
        bool journaled_ = true;
        // Position and size of a file used without the block cache.
        int64_t position_ = 0;
        int64_t size_ = 0;
    };

    storage::storage(std::filesystem::path _file_name) : file_name_(std::move(_file_name)) {}

    storage::~storage()
    {
        close();
    }

    bool storage::open(storage_options _options, encryption_mode _mode, const std::string& _key, bool _block_mode)
    {
        if (wrapper_)
            return false;
        auto wrapper = std::make_unique<fstream_wrapper>(file_name_, _options, _mode, _key);
        last_error_ = wrapper->open(_block_mode);
        if (last_error_ != 0)
            return false;
        wrapper_ = std::move(wrapper);
        return true;
    }

    void storage::close()
    {
        if (!wrapper_)
            return;
        wrapper_->close();
        wrapper_.reset();
    }

    bool storage::read_data_block(int64_t _offset, tools::binary_stream& _out)
    {
        if (!wrapper_)
            return false;
        if (_offset != -1 && !wrapper_->seek(_offset))
            return false;
        if (wrapper_->at_end())
        {
            last_error_ = 1;
            return false;
        }

        char frame[record_frame_size];
        if (!wrapper_->read(frame, sizeof(frame)))
            return false;
        const uint32_t length = get_u32(frame);
        if (length != get_u32(frame + 4) || length > max_data_block_size)
            return false;

        if (length > 0)
        {
            record_buffer_.resize(length);
            if (!wrapper_->read(record_buffer_.data(), length))
                return false;
            _out.write(record_buffer_.data(), length);
        }

        if (!wrapper_->read(frame, sizeof(frame)))
            return false;
        return get_u32(frame) == length && get_u32(frame + 4) == length;
    }

    storage::result_type storage::write_data_block(tools::binary_stream& _data, int64_t& _offset)
    {
        if (!wrapper_)
            return {false, 0};
        _offset = wrapper_->tell();

        const uint64_t length = _data.available();
        if (length == 0)
            return {false, result_type::no_data};
        // A reader would refuse it, so it is never written.
        if (length > max_data_block_size)
        {
            qWarning("record of %llu bytes is over the limit, file: %s", static_cast<unsigned long long>(length),
                     printable(file_name_).constData());
            return {false, uint32_t(EMSGSIZE)};
        }
        if (!wrapper_->is_writable())
            return {false, uint32_t(EACCES)};

        char frame[record_frame_size];
        put_u32(frame, uint32_t(length));
        put_u32(frame + 4, uint32_t(length));
        const std::string_view content = _data.read_available();
        // A record written only in part is undone, now or, after a kill, at the next open.
        const bool written = wrapper_->begin_change() && wrapper_->write(frame, sizeof(frame)) &&
                             wrapper_->write(content.data(), content.size()) && wrapper_->write(frame, sizeof(frame)) && wrapper_->commit();
        if (!wrapper_->end_change(written))
        {
            const uint32_t code = system_error_code();
            qWarning("failed to write a record, file: %s", printable(file_name_).constData());
            return {false, code};
        }
        _data.read_bytes(length);
        return {true, 0};
    }

    storage::result_type storage::rewrite_data_block(tools::binary_stream& _data, int64_t _offset)
    {
        if (!wrapper_)
            return {false, 0};
        if (!wrapper_->seek(_offset))
            return {false, uint32_t(EINVAL)};
        int64_t offset = 0;
        const auto result = write_data_block(_data, offset);
        wrapper_->seek(wrapper_->size());
        return result;
    }

    int64_t storage::get_offset() const
    {
        return wrapper_ ? wrapper_->tell() : 0;
    }

    bool storage::seek_to_end()
    {
        return wrapper_ && wrapper_->seek(wrapper_->size());
    }

    int64_t storage::get_size() const
    {
        return wrapper_ ? wrapper_->size() : -1;
    }

    bool storage::read_at(int64_t _offset, char* _out, size_t _size)
    {
        if (!wrapper_ || _offset < 0 || _offset > wrapper_->size() || int64_t(_size) > wrapper_->size() - _offset)
            return false;
        return wrapper_->seek(_offset) && wrapper_->read(_out, _size);
    }

    bool storage::read_all(tools::binary_stream& _out)
    {
        if (!wrapper_)
            return false;
        std::error_code ec;
        const auto size = std::filesystem::file_size(file_name_, ec);
        if (ec || size == 0)
            return false;
        return wrapper_->read_raw(_out, size);
    }

    bool storage::write_all(tools::binary_stream& _data)
    {
        return wrapper_ && wrapper_->write_raw(_data);
    }

    bool storage::load_from_file(const std::filesystem::path& _file_name, tools::binary_stream& _out, encryption_mode _mode,
                                 const std::string& _key)
    {
        remove_stale_temporaries(_file_name);
        storage file(_file_name);
        if (!file.open({true, false}, _mode, _key))
            return false;
        return file.read_all(_out);
    }

    bool storage::save_to_file(const std::filesystem::path& _file_name, const tools::binary_stream& _data, encryption_mode _mode,
                               const std::string& _key)
    {
        if (_data.available() == 0)
            return false;

        const auto temporary = temporary_path_for(_file_name);
        bool written = false;
        {
            storage file(temporary);
            if (file.open({false, true}, _mode, _key))
                written = file.wrapper_->write_raw(_data) && file.wrapper_->close();
        }
        return replace_with_saved_temporary(_file_name, temporary, written);
    }

    bool storage::save_records_to_file(const std::filesystem::path& _file_name, std::vector<tools::binary_stream>& _records,
                                       encryption_mode _mode, const std::string& _key)
    {
        const auto temporary = temporary_path_for(_file_name);
        bool written = false;
        {
            storage file(temporary);
            if (file.open({false, true}, _mode, _key, true))
            {
                file.wrapper_->set_journaled(false);
                written = true;
                for (auto& record : _records)
                {
                    int64_t offset = 0;
                    if (!file.write_data_block(record, offset).success)
                    {
                        written = false;
                        break;
                    }
                }
                written = file.wrapper_->close() && written;
            }
        }
        return replace_with_saved_temporary(_file_name, temporary, written);
    }

    void storage::remove_stale_temporaries(const std::filesystem::path& _file_name)
    {
        const auto folder = _file_name.parent_path().empty() ? std::filesystem::path(".") : _file_name.parent_path();
        const std::string prefix = _file_name.filename().native() + ".";
        const std::string suffix = ".tmp";
        std::error_code ec;
        std::vector<std::filesystem::path> stale;
        const std::string journal_suffix = ".undo";
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        {
            std::string name = it->path().filename().native();
            // a write into the temporary file that was cut leaves its undo journal as well
            if (name.size() > journal_suffix.size() &&
                name.compare(name.size() - journal_suffix.size(), journal_suffix.size(), journal_suffix) == 0)
                name.resize(name.size() - journal_suffix.size());
            if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            // PID.N between them, both decimal
            const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
            const auto dot = middle.find('.');
            const auto digits = [](std::string_view _text) {
                return !_text.empty() && _text.size() <= 18 &&
                       std::all_of(_text.begin(), _text.end(), [](char _c) { return _c >= '0' && _c <= '9'; });
            };
            if (dot == std::string::npos || !digits(std::string_view(middle).substr(0, dot)) ||
                !digits(std::string_view(middle).substr(dot + 1)))
                continue;
            if (!storage_journal_io::process_is_running(std::stoll(middle.substr(0, dot))))
                stale.push_back(it->path());
        }
        for (const auto& path : stale)
        {
            std::filesystem::remove(path, ec);
            qInfo("removed the temporary file of an unfinished save: %s", printable(path).constData());
        }
    }
} // namespace core::archive
