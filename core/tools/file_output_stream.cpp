#include "file_output_stream.h"

#include <utility>

namespace core::tools
{
    file_output_stream::file_output_stream(std::ofstream&& _file) : file_(std::move(_file)) {}

    file_output_stream::~file_output_stream() = default;

    void file_output_stream::write(const char* _data, uint64_t _size)
    {
        if (_size == 0)
            return;
        file_.write(_data, std::streamsize(_size));
        if (file_.good())
            written_ += _size;
    }

    void file_output_stream::flush()
    {
        if (!file_.flush())
            file_.setstate(std::ios::failbit);
    }
} // namespace core::tools
