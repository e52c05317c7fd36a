// Arbitrary bytes as one entry of a chat's index: decoding must stay inside the input, and an entry
// that decodes must write a current-version entry that decodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/archive/message_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const std::string_view input(reinterpret_cast<const char*>(_data), _size);
    core::archive::message_header header;
    if (!header.unserialize(input))
        return 0;
    if (header.get_id() <= 0 || header.get_version() > core::archive::message_header::current_version)
        std::abort();

    const auto written = header.entry_bytes();
    core::archive::message_header again;
    if (!again.unserialize(written) || again.entry_bytes() != written)
        std::abort();

    // merging an entry with itself keeps it a valid entry
    again.merge_with(header);
    core::archive::message_header merged;
    if (!merged.unserialize(again.entry_bytes()))
        std::abort();
    return 0;
}
