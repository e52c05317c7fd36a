#include "binary_stream.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>
#include <system_error>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "common.shared/utils/FileUtils.h"

namespace
{
    constexpr uint64_t file_block_size = 64 * 1024;

    QString to_qstring(const std::filesystem::path& _path)
    {
        return QFile::decodeName(QByteArray::fromStdString(_path.native()));
    }
} // namespace

namespace core::tools
{
    binary_stream::binary_stream(const binary_stream& _other)
    {
        *this = _other;
    }

    binary_stream::binary_stream(binary_stream&& _other) noexcept
    {
        *this = std::move(_other);
    }

    binary_stream& binary_stream::operator=(const binary_stream& _other)
    {
        if (this == &_other)
            return *this;
        if (capacity_ < _other.size_)
        {
            buffer_.reset(_other.size_ ? new char[_other.size_] : nullptr);
            capacity_ = _other.size_;
        }
        if (_other.size_)
            std::memcpy(buffer_.get(), _other.buffer_.get(), _other.size_);
        size_ = _other.size_;
        write_pos_ = _other.write_pos_;
        read_pos_ = _other.read_pos_;
        return *this;
    }

    binary_stream& binary_stream::operator=(binary_stream&& _other) noexcept
    {
        if (this == &_other)
            return *this;
        buffer_ = std::move(_other.buffer_);
        size_ = std::exchange(_other.size_, 0);
        capacity_ = std::exchange(_other.capacity_, 0);
        write_pos_ = std::exchange(_other.write_pos_, 0);
        read_pos_ = std::exchange(_other.read_pos_, 0);
        return *this;
    }

    binary_stream::~binary_stream() = default;

    void binary_stream::reserve_buffer(uint64_t _capacity)
    {
        if (_capacity <= capacity_)
            return;
        // Grow geometrically so that many small writes stay linear overall.
        const uint64_t capacity = std::max(_capacity, capacity_ + capacity_ / 2);
        std::unique_ptr<char[]> buffer(new char[capacity]);
        if (size_)
            std::memcpy(buffer.get(), buffer_.get(), size_);
        buffer_ = std::move(buffer);
        capacity_ = capacity;
    }

    void binary_stream::write(const char* _data, uint64_t _size)
    {
        if (_size == 0)
            return;
        const uint64_t end = write_pos_ + _size;
        if (size_ < end)
        {
            // The source may lie in this very buffer, which growing replaces.
            const auto old = reinterpret_cast<uintptr_t>(buffer_.get());
            const auto source = reinterpret_cast<uintptr_t>(_data);
            const bool inside = old && source >= old && source < old + capacity_;
            const uint64_t offset = inside ? uint64_t(source - old) : 0;
            reserve_buffer(end + 1);
            std::memmove(buffer_.get() + write_pos_, inside ? buffer_.get() + offset : _data, _size);
            buffer_[end] = 0;
            size_ = end + 1;
        }
        else
        {
            std::memmove(buffer_.get() + write_pos_, _data, _size);
        }
        write_pos_ = end;
    }

    void binary_stream::write(std::string_view _data)
    {
        write(_data.data(), _data.size());
    }

    void binary_stream::write(const QString& _text)
    {
        if (!_text.isEmpty())
        {
            const QByteArray utf8 = _text.toUtf8();
            write(utf8.constData(), uint64_t(utf8.size()));
        }
    }

    std::string_view binary_stream::read_available() const
    {
        const uint64_t n = available();
        if (n == 0)
            return {};
        return {buffer_.get() + read_pos_, size_t(n)};
    }

    const char* binary_stream::read_bytes(uint64_t _size)
    {
        if (_size == 0 || available() < _size)
            return nullptr;
        const char* data = buffer_.get() + read_pos_;
        read_pos_ += _size;
        return data;
    }

    void binary_stream::swap(stream& _other)
    {
        auto other = dynamic_cast<binary_stream*>(&_other);
        if (!other || other == this)
            return;
        std::swap(buffer_, other->buffer_);
        std::swap(size_, other->size_);
        std::swap(capacity_, other->capacity_);
        std::swap(write_pos_, other->write_pos_);
        std::swap(read_pos_, other->read_pos_);
    }

    void binary_stream::reset()
    {
        write_pos_ = 0;
        read_pos_ = 0;
    }

    void binary_stream::resize(uint64_t _size)
    {
        if (_size > size_)
        {
            reserve_buffer(_size);
            std::memset(buffer_.get() + size_, 0, _size - size_);
        }
        size_ = _size;
        // Positions never point past the buffer, or reads would leave it.
        write_pos_ = std::min(write_pos_, size_);
        read_pos_ = std::min(read_pos_, write_pos_);
    }

    char* binary_stream::set_written_size(uint64_t _size)
    {
        resize(_size + 1);
        buffer_[_size] = 0;
        write_pos_ = _size;
        read_pos_ = std::min(read_pos_, write_pos_);
        return buffer_.get();
    }

    bool binary_stream::load_from_file(const std::filesystem::path& _path)
    {
        std::error_code ec;
        if (!std::filesystem::exists(_path, ec))
            return false;

        std::ifstream file(_path, std::ios::binary);
        if (!file)
        {
            qWarning("failed to open %s for reading", qUtf8Printable(to_qstring(_path)));
            return false;
        }

        file.seekg(0, std::ios::end);
        const std::streamoff length = file.tellg();
        file.seekg(0, std::ios::beg);
        if (length < 0 || !file)
        {
            qWarning("failed to read %s", qUtf8Printable(to_qstring(_path)));
            return false;
        }

        // Blocks go straight into the buffer, reserved once to the file length.
        reserve_buffer(write_pos_ + uint64_t(length) + 1);
        uint64_t left = uint64_t(length);
        while (left > 0)
        {
            const uint64_t block = std::min(left, file_block_size);
            file.read(buffer_.get() + write_pos_, std::streamsize(block));
            const auto got = uint64_t(std::max<std::streamsize>(file.gcount(), 0));
            if (got)
            {
                write_pos_ += got;
                if (size_ < write_pos_ + 1)
                {
                    size_ = write_pos_ + 1;
                    buffer_[write_pos_] = 0;
                }
            }
            if (got != block)
            {
                qWarning("failed to read %s", qUtf8Printable(to_qstring(_path)));
                return false;
            }
            left -= block;
        }
        return true;
    }

    bool binary_stream::save_to_file(const std::filesystem::path& _path)
    {
        const std::string_view data = read_available();
        read_pos_ = write_pos_;
        return save_data_to_file(data.data(), data.size(), _path);
    }

    bool save_data_to_file(const char* _data, uint64_t _size, const std::filesystem::path& _path)
    {
        std::error_code ec;
        const auto path = std::filesystem::absolute(_path, ec);
        if (ec)
        {
            qWarning("failed to save data %s: %s", qUtf8Printable(to_qstring(_path)), ec.message().c_str());
            return false;
        }

        const auto dir = path.parent_path();
        if (!std::filesystem::exists(dir, ec))
        {
            std::filesystem::create_directories(dir, ec);
            if (ec)
            {
                qWarning("failed to create folder %s: %s", qUtf8Printable(to_qstring(dir)), ec.message().c_str());
                return false;
            }
        }

        if (_size > uint64_t(std::numeric_limits<int>::max()))
        {
            qWarning("failed to save data %s: too large", qUtf8Printable(to_qstring(path)));
            return false;
        }
        return Utils::saveToFile(to_qstring(path), QByteArray::fromRawData(_data ? _data : "", int(_size)), Utils::Overwrite);
    }
} // namespace core::tools
