#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "stream.h"

class QByteArray;
class QString;

namespace core::tools
{
    class tlv;
    class tlvpack;

    // A growable byte buffer with separate write and read positions. The bytes
    // between the read and the write position are the unread bytes. A write that
    // grows the buffer leaves one zero byte after the data, so text can be used
    // in place as a zero-terminated string.
    class binary_stream : public stream
    {
    public:
        binary_stream() = default;
        binary_stream(const binary_stream& _other);
        binary_stream(binary_stream&& _other) noexcept;
        binary_stream& operator=(const binary_stream& _other);
        binary_stream& operator=(binary_stream&& _other) noexcept;
        ~binary_stream() override;

        void write(const char* _data, uint64_t _size) override;
        void write(std::string_view _data);
        void write(const char* _text) { write(std::string_view(_text)); }
        void write(const QString& _text); // as UTF-8
        // Would go through QString and lose binary bytes: pass data and size.
        void write(const QByteArray&) = delete;

        uint64_t all_size() const override { return size_; }
        uint64_t available() const override { return write_pos_ - read_pos_; }
        char* get_data() override { return size_ ? buffer_.get() : nullptr; }
        const char* get_data() const { return size_ ? buffer_.get() : nullptr; }
        std::string_view read_available() const override;

        // The next _size unread bytes, consumed; null (and nothing consumed) when
        // _size is 0 or more than is unread. Valid until the next write.
        const char* read_bytes(uint64_t _size);

        // Exchanges content and positions with another binary stream; any other
        // kind of stream is left alone.
        void swap(stream& _other) override;
        void flush() override {}

        // Both positions back to 0; the buffer stays and later writes overwrite it.
        void reset();
        // The buffer size becomes _size (growth zero-filled).
        void resize(uint64_t _size);
        // For code that filled the buffer directly: _size bytes are the data, a
        // zero byte follows them. Returns the buffer.
        char* set_written_size(uint64_t _size);

        // Appends the whole file. False when it is missing or cannot be read.
        bool load_from_file(const std::filesystem::path& _path);
        // Writes the unread bytes (which count as read afterwards, whatever the
        // outcome) as the whole file, creating missing folders. The old file
        // survives any failure.
        bool save_to_file(const std::filesystem::path& _path);

    private:
        friend class tlv;
        friend class tlvpack;

        void reserve_buffer(uint64_t _capacity);
        void rewind_read() { read_pos_ = 0; }

        std::unique_ptr<char[]> buffer_;
        uint64_t size_ = 0;
        uint64_t capacity_ = 0;
        uint64_t write_pos_ = 0;
        uint64_t read_pos_ = 0;
    };

    // Writes a memory block as a whole file the way binary_stream::save_to_file does.
    bool save_data_to_file(const char* _data, uint64_t _size, const std::filesystem::path& _path);
} // namespace core::tools
