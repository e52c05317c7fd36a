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
#include <unistd.h>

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

    // Positioned reads and writes on one file stream. The stream keeps one position
    // for both directions; it is only moved when the next access does not continue
    // the previous one, so that appends gather in the stream's buffer.
    class raw_file
    {
    public:
        std::fstream& stream() { return file_; }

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

        bool write_at(int64_t _position, const char* _data, size_t _size)
        {
            errno = 0;
            if (!place(_position, last_access::writing))
                return false;
            if (!file_.write(_data, std::streamsize(_size)))
            {
                forget_position();
                return false;
            }
            at_ = _position + int64_t(_size);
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
            return end;
        }

        void forget_position() { last_ = last_access::none; }

    private:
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

        bool flush_block_buffer()
        {
            if (!dirty_)
                return true;

            if (cut_at_ >= 0)
            {
                std::error_code ec;
                if (!file_.flush())
                    return false;
                std::filesystem::resize_file(file_name_, uint64_t(cut_at_), ec);
                file_.forget_position();
                if (ec)
                {
                    errno = ec.value();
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
            size_t length = 0;
            if (!encryption::encrypt(cipher_ + unchanged, length, buffer_.data() + unchanged, buffer_.size() - unchanged,
                                     unchanged > 0 ? chained_ : key_iv_))
            {
                on_disk_length_ = 0;
                qCritical("failed to encrypt block, file: %s", printable(file_name_).constData());
                return false;
            }
            length += unchanged;
            if (!file_.write_at(block_index_ * cipher_block_size + int64_t(unchanged), cipher_ + unchanged, length - unchanged))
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

        bool is_encrypted() const { return !key_iv_.empty(); }
        bool is_writable() const { return !master_key_missing_; }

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

            auto mode = std::ios::in | std::ios::out | std::ios::binary;
            if (!exists || options_.truncate)
                mode |= std::ios::trunc;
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
                seek(size());
            return 0;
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
            return written && !file_.stream().fail();
        }

    private:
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
        if (!wrapper_->write(frame, sizeof(frame)) || !wrapper_->write(content.data(), content.size()) ||
            !wrapper_->write(frame, sizeof(frame)) || !wrapper_->commit())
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
        std::error_code ec;
        bool written = false;
        {
            storage file(temporary);
            if (!file.open({false, true}, _mode, _key))
            {
                std::filesystem::remove(temporary, ec);
                return false;
            }
            written = file.wrapper_->write_raw(_data) && file.wrapper_->close();
        }

        if (written)
        {
            sync_to_disk(temporary);
            std::filesystem::rename(temporary, _file_name, ec);
            if (!ec)
                return true;
            qWarning("failed to replace file %s: %s", printable(_file_name).constData(), ec.message().c_str());
        }
        std::filesystem::remove(temporary, ec);
        return false;
    }
} // namespace core::archive
