#pragma once

// Readers of GUI message arguments shared by the container's handlers. Missing keys and values of
// another type read as the empty text, false, 0 or an empty list; none of them fails.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/coll_helper.h"
#include "core/tools/binary_stream.h"
#include "core/tools/filesharing_id.h"

namespace core::gui_args
{
    // A view of the collection's own characters, valid while the collection lives.
    inline std::string_view view(const coll_helper& _params, std::string_view _name)
    {
        return std::string_view(_params.get_value_as_string(_name));
    }

    inline std::string text(const coll_helper& _params, std::string_view _name)
    {
        return std::string(_params.get_value_as_string(_name));
    }

    // The text only when the key is there, else _default.
    inline std::string text_if_present(const coll_helper& _params, std::string_view _name, std::string_view _default = {})
    {
        return std::string(_params.is_value_exist(_name) ? view(_params, _name) : _default);
    }

    inline std::string_view view_if_present(const coll_helper& _params, std::string_view _name)
    {
        return _params.is_value_exist(_name) ? view(_params, _name) : std::string_view();
    }

    inline bool flag_if_present(const coll_helper& _params, std::string_view _name, bool _default)
    {
        return _params.is_value_exist(_name) ? _params.get_value_as_bool(_name) : _default;
    }

    inline int32_t int_if_present(const coll_helper& _params, std::string_view _name, int32_t _default)
    {
        return _params.is_value_exist(_name) ? _params.get_value_as_int(_name) : _default;
    }

    // Page sizes travel as the collection's 32-bit integer.
    inline uint32_t uint32(const coll_helper& _params, std::string_view _name)
    {
        return uint32_t(_params.get_value_as_int(_name));
    }

    // The text of each element in array order (an element of another type gives the empty text);
    // no array gives an empty list.
    std::vector<std::string> texts(const coll_helper& _params, std::string_view _name);
    std::vector<std::string> texts(const iarray* _array);
    // The int32 or int64 of each element in array order (another type gives 0).
    std::vector<int32_t> ints32(const coll_helper& _params, std::string_view _name);
    std::vector<int64_t> ints64(const coll_helper& _params, std::string_view _name);

    // The id of a shared file from its file id and, when present, its source id.
    tools::filesharing_id filesharing_id(const coll_helper& _params, std::string_view _file_key = "file_id",
                                         std::string_view _source_key = "source_id");

    // A copy of the stream's unread bytes; the source's positions are reset afterwards.
    tools::binary_stream copy_stream(istream* _stream);
} // namespace core::gui_args
