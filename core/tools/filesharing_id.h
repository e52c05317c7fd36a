#pragma once

#include <string>
#include <string_view>

namespace core::tools
{
    // The id of a shared file: the file id, followed by the source id when there is one.
    struct filesharing_id
    {
        filesharing_id(std::string_view _file_id, std::string_view _source_id) : file_id(_file_id), source_id(_source_id) {}

        std::string file_id;
        std::string source_id;

        std::string to_string() const { return file_id + source_id; }

        bool operator==(const filesharing_id& _other) const { return file_id == _other.file_id && source_id == _other.source_id; }
    };
} // namespace core::tools
