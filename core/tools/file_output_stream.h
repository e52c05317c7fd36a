#pragma once

#include <fstream>

#include "stream.h"

namespace core::tools
{
    // A stream whose bytes go straight into an open output file (a download's
    // body). Nothing can be read back; all_size counts the bytes written.
    class file_output_stream : public stream
    {
    public:
        explicit file_output_stream(std::ofstream&& _file);
        ~file_output_stream() override;

        void write(const char* _data, uint64_t _size) override;
        uint64_t all_size() const override { return written_; }
        uint64_t available() const override { return 0; }
        char* get_data() override { return nullptr; }
        std::string_view read_available() const override { return {}; }
        void swap(stream&) override {}
        void flush() override;

        // False once a write or a flush has failed.
        bool good() const { return file_.good(); }

    private:
        std::ofstream file_;
        uint64_t written_ = 0;
    };
} // namespace core::tools
