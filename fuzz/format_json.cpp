// Reads arbitrary JSON as formatting ranges, writes it back and reads that again: the two lists
// must hold the same ranges. Then runs the edit adjustments on what was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <rapidjson/document.h>

#include "common.shared/message_processing/text_formatting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(_data), _size);
    if (doc.HasParseError())
        return 0;

    core::data::format format(doc);

    rapidjson::Document out;
    const rapidjson::Value written = format.to_json(out.GetAllocator());
    core::data::format again(written);

    auto a = format;
    auto b = again;
    a.sort();
    b.sort();
    if (a != b)
        std::abort();

    // Edits with positions taken from the ranges themselves, to reach the extremes.
    for (const auto& r : format)
    {
        a.on_insert(r.range.offset, r.range.length);
        a.on_remove(r.range.offset, r.range.length);
        a.clip_to_length(r.range.length);
        (void)r.range.intersect(r.range.length, r.range.offset);
        auto copy = r.range;
        copy.advance(r.range.offset);
        copy.limit_length(r.range.offset);
    }
    return 0;
}
