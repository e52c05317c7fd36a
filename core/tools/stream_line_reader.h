#pragma once

#include <string>

namespace core::tools
{
    class binary_stream;

    // Reads text lines from the unread bytes of a stream it does not own.
    class stream_line_reader
    {
    public:
        explicit stream_line_reader(binary_stream* _stream) : stream_(_stream) {}

        // No unread byte left.
        bool at_end() const;
        // The next line without its line feed; carriage returns are dropped wherever they stand.
        // Bytes are kept as they are; empty when nothing is left.
        std::string read_line();

    private:
        binary_stream* stream_;
    };
} // namespace core::tools
