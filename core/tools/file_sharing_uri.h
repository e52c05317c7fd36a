#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core::tools
{
    // The file id a service file URI carries ("…/files/<id>" or "…/get/<id>"), or none.
    // The id may be empty when the URI ends right after the marker.
    std::optional<std::string> file_id_from_uri(std::string_view _uri);

    // Content type and subtype of the file, from the first character of its id.
    // False when the URI carries no file id or an empty one.
    bool content_type_from_uri(std::string_view _uri, int32_t& _type, int32_t& _subtype);

    // The same, from the id itself.
    bool content_type_from_file_id(std::string_view _file_id, int32_t& _type, int32_t& _subtype);
} // namespace core::tools
