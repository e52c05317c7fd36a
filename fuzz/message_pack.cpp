// Arbitrary bytes as a message stored in a chat's archive or a draft file: decoding must stay
// inside the input, and whatever decodes must write a pack that decodes again.
#include <cstdint>
#include <cstdlib>

#include "core/archive/history_message.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/tools/binary_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    core::tools::binary_stream input;
    input.write(reinterpret_cast<const char*>(_data), _size);

    core::archive::history_message message;
    std::string companion;
    if (message.unserialize(input, companion) != 0)
        return 0;

    core::tools::binary_stream stored;
    message.serialize(stored, companion);
    core::archive::history_message again;
    if (again.unserialize(stored) != 0)
        std::abort();

    core::coll_helper gui(new core::collection(), true);
    message.serialize(gui.get(), 0);
    return 0;
}
