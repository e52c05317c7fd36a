// Arbitrary bytes as a stored TLV file: reading must never leave the input,
// must allocate only what the input holds, and what it reads must write back
// and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/tools/binary_stream.h"
#include "core/tools/tlvpack.h"

using core::tools::binary_stream;
using core::tools::tlvpack;

namespace
{
    std::string serialized(const tlvpack& _pack)
    {
        binary_stream s;
        _pack.serialize(s);
        return std::string(s.read_available());
    }

    void walk(tlvpack& _pack, int _depth)
    {
        for (auto r = _pack.get_first(); r; r = _pack.get_next())
        {
            (void)r->get_value<bool>();
            (void)r->get_value<int16_t>();
            (void)r->get_value<int32_t>();
            (void)r->get_value<uint64_t>();
            (void)r->get_value<double>();
            (void)r->get_value_string();
            (void)r->get_value_stream();
            if (_depth < 4)
            {
                tlvpack inner = r->get_value_pack();
                walk(inner, _depth + 1);
            }
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    binary_stream input;
    input.write(reinterpret_cast<const char*>(_data), _size);

    tlvpack pack;
    pack.unserialize(input);

    // Whatever was read writes back in a form that reads again the same.
    const std::string once = serialized(pack);
    binary_stream again;
    again.write(once);
    tlvpack reread;
    if (!reread.unserialize(again) || serialized(reread) != once)
        std::abort();

    walk(pack, 0);

    // The header scan of the archive readers over the same bytes.
    binary_stream scan;
    scan.write(reinterpret_cast<const char*>(_data), _size);
    uint32_t length = 0;
    while (core::tools::seek_tlv_value(scan, 1, length))
    {
        if (length > scan.available())
            std::abort();
        scan.read_bytes(length);
    }
    return 0;
}
