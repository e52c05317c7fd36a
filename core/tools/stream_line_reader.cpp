#include "stream_line_reader.h"

#include "binary_stream.h"

namespace core::tools
{
    bool stream_line_reader::at_end() const
    {
        return !stream_ || stream_->available() == 0;
    }

    std::string stream_line_reader::read_line()
    {
        std::string line;
        while (!at_end())
        {
            const char c = *stream_->read_bytes(1);
            if (c == '\n')
                break;
            if (c != '\r')
                line.push_back(c);
        }
        return line;
    }
} // namespace core::tools
