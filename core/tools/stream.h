#pragma once

#include <cstdint>
#include <string_view>

namespace core::tools
{
    // A sink or buffer of bytes: the in-memory binary stream, or a file that
    // receives the bytes directly (downloads).
    class stream
    {
    public:
        virtual ~stream() = default;

        virtual void write(const char* _data, uint64_t _size) = 0;
        // Bytes held: the buffer size of a binary stream, the bytes written for a file.
        virtual uint64_t all_size() const = 0;
        virtual uint64_t available() const = 0;
        virtual char* get_data() = 0;
        // The unread bytes; a null pointer when there are none. Positions do not move.
        virtual std::string_view read_available() const = 0;
        virtual void swap(stream& _other) = 0;
        virtual void flush() {}
    };
} // namespace core::tools
