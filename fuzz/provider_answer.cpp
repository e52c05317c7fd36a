// Answers of the identity service's provider list: any JSON, with or without the status envelope,
// read into provider records and written into a GUI collection.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/glenta/provider_info.h"
#include "core/tools/binary_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    core::wim::glenta::provider_info info({});
    auto body = std::make_shared<core::tools::binary_stream>();
    body->write(reinterpret_cast<const char*>(_data), _size);
    info.parse_response(body);

    for (const auto& provider : info.get_providers())
    {
        core::coll_helper c(new core::collection(), true);
        provider.serialize(c);
    }
    return 0;
}
