#pragma once

#include <string_view>

#include "common.shared/message_processing/text_formatting.h"

namespace core
{
    class coll_helper;
    namespace tools
    {
        class tlvpack;
    } // namespace tools
} // namespace core

// The two forms of a text's format ranges on the core side: the nested records of a message pack
// and the array of collections the GUI exchanges.
namespace core::archive::format_codec
{
    // Appends one record per range, in list order.
    void serialize(const core::data::format& _format, tools::tlvpack& _pack);
    // Replaces the list with one range per record of the pack.
    void unserialize(core::data::format& _format, const tools::tlvpack& _pack);

    // Sets the array of ranges under _name ("format" or "description_format").
    void serialize(const core::data::format& _format, coll_helper& _coll, std::string_view _name);
    // When _name is present, replaces the list with one range per collection of the array.
    void unserialize(core::data::format& _format, const coll_helper& _coll, std::string_view _name);
} // namespace core::archive::format_codec
