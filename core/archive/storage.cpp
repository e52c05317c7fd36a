#include "storage.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>
#include <utility>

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
    QByteArray printable(const std::filesystem::path& _path)
    {
        return QFile::decodeName(QByteArray::fromStdString(_path.native())).toUtf8();
    }

    bool archive_encryption_enabled()
    {
        // Without a dispatcher there is no core and no switch: files stay plain.
        return core::g_core && core::g_core->is_encryption_enabled();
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
} // namespace

namespace core::archive
{
    namespace
    {
        // The key text that encrypts a file opened in _mode; empty for a plain file.
        std::string key_text_for(encryption_mode _mode, const std::string& _custom_key)
        {
            switch (_mode)
            {
            case encryption_mode::none:
                return {};
            case encryption_mode::custom_key:
                if (_custom_key.empty())
                    qInfo("try to use encryption with empty custom key");
                return _custom_key;
            case encryption_mode::master_key:
                return common::encryption::get_master_key();
            case encryption_mode::master_key_if_enabled:
                return archive_encryption_enabled() ? common::encryption::get_master_key() : std::string();
            }
            return {};
        }
    } // namespace

    class storage::fstream_wrapper
    {
    public:
        fstream_wrapper(std::filesystem::path _file_name, storage_options _options, encryption_mode _mode, const std::string& _key)
            : file_name_(std::move(_file_name)), options_(_options)
        {
            const std::string key_text = key_text_for(_mode, _key);
            if (!key_text.empty())
                key_iv_ = common::encryption::make_key_iv(key_text);
        }

        bool is_encrypted() const { return !key_iv_.empty(); }

        int open()
        {
            std::error_code ec;
            const bool exists = std::filesystem::exists(file_name_, ec);
            if (options_.must_exist && !exists)
                return 2;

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
            file_.open(file_name_, mode);
            if (!file_.is_open())
            {
                qWarning("failed to open file: %s", printable(file_name_).constData());
                return 4;
            }

            if (!options_.must_exist)
            {
                file_.seekg(0, std::ios::end);
                file_.seekp(0, std::ios::end);
            }
            return 0;
        }

        // Reads from the current position to the end; _size is the file's size, which is
        // also enough for the plain bytes of an encrypted file.
        bool read_raw(tools::binary_stream& _out, uint64_t _size)
        {
            tools::binary_stream loaded;
            char* buffer = loaded.set_written_size(_size);
            uint64_t length = 0;
            if (is_encrypted())
            {
                size_t plain_length = 0;
                if (!common::encryption::decrypt_from_stream(buffer, size_t(_size), plain_length, file_, key_iv_))
                {
                    qCritical("failed to decrypt file: %s", printable(file_name_).constData());
                    return false;
                }
                length = plain_length;
            }
            else
            {
                file_.read(buffer, std::streamsize(_size));
                length = uint64_t(std::max<std::streamsize>(file_.gcount(), 0));
                if (file_.bad() || !(file_.good() || file_.eof()))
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
            const std::string_view bytes = _data.read_available();
            if (is_encrypted())
            {
                if (!common::encryption::encrypt_to_stream(file_, bytes.data(), bytes.size(), key_iv_) && file_.good())
                {
                    qCritical("failed to encrypt file: %s", printable(file_name_).constData());
                    return false;
                }
            }
            else
            {
                file_.write(bytes.data(), std::streamsize(bytes.size()));
            }
            file_.flush();
            if (file_.fail() || file_.bad())
            {
                qWarning("failed to write file: %s", printable(file_name_).constData());
                return false;
            }
            return true;
        }

        bool close()
        {
            file_.close();
            return !file_.fail();
        }

    private:
        std::filesystem::path file_name_;
        storage_options options_;
        common::encryption::key_iv key_iv_;
        std::fstream file_;
    };

    storage::storage(std::filesystem::path _file_name) : file_name_(std::move(_file_name)) {}

    storage::~storage()
    {
        close();
    }

    bool storage::open(storage_options _options, encryption_mode _mode, const std::string& _key)
    {
        if (wrapper_)
            return false;
        // The mode's key (and so the encryption switch) is looked at on every open.
        auto wrapper = std::make_unique<fstream_wrapper>(file_name_, _options, _mode, _key);
        last_error_ = wrapper->open();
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

    bool storage::load_from_file(const std::filesystem::path& _file_name, tools::binary_stream& _out, encryption_mode _mode,
                                 const std::string& _key)
    {
        storage file(_file_name);
        if (!file.open({true, false}, _mode, _key))
            return false;

        std::error_code ec;
        const auto size = std::filesystem::file_size(_file_name, ec);
        if (ec || size == 0)
            return false;

        return file.wrapper_->read_raw(_out, size);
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
