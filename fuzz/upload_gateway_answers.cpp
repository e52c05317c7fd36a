// Answers of the upload gateway: any bytes as the answer to the session request and to a range,
// and as a file name in the range's header.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/connections/wim/packets/file_gateway.h"
#include "core/tools/binary_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(_data), _size);

    auto body = std::make_shared<core::tools::binary_stream>();
    body->write(bytes);
    core::wim::get_gateway gateway({}, "f", 1, std::nullopt, std::nullopt, std::nullopt);
    if (gateway.parse_response(body) == 0 && gateway.get_status_code() == 200 && (gateway.get_host().empty() && gateway.get_url().empty()))
        __builtin_trap();

    auto range_body = std::make_shared<core::tools::binary_stream>();
    range_body->write(bytes);
    core::wim::send_file_params range;
    core::wim::send_file send({}, range, "h", "/u");
    send.parse_response(range_body);

    const auto header = core::wim::file_gateway::content_disposition(bytes);
    for (const char c : header)
    {
        if (c == '\r' || c == '\n' || c == '\0')
            __builtin_trap();
    }
    return 0;
}
