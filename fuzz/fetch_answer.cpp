// Arbitrary bytes as the answer of the event-stream fetch: the envelope, the answer fields and the
// events array must never crash, must end with one of the fetch's codes, and every event read must
// be handed out once.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/connections/wim/events/fetch_event_dispatch.h"
#include "core/connections/wim/events/fetch_event_handlers.h"
#include "core/connections/wim/packets/fetch.h"
#include "core/tools/binary_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    auto body = std::make_shared<core::tools::binary_stream>();
    body->write(reinterpret_cast<const char*>(_data), _size);

    core::wim::fetch_parameters params;
    params.fetch_url = "https://127.0.0.1/fetch";
    auto fetch = std::make_shared<core::wim::fetch>(core::wim::wim_packet_params{}, params, 60000, false, nullptr);
    switch (fetch->read_answer(body))
    {
    case 0:
    case 4:
    case 5:
    case 15:
    case 39:
    case 1000:
    case 1002:
        break;
    default:
        std::abort();
    }

    // at most one event per entry, plus the call-signalling one
    auto session = std::make_shared<core::wim::fetch_event_handlers>();
    int handed_out = 0;
    bool completed = false;
    core::wim::dispatch_fetch_events(
        [&]() -> std::shared_ptr<core::wim::fetch_event>
        {
            auto event = fetch->pop_event();
            if (event)
                ++handed_out;
            return event;
        },
        session, [&](int32_t) { completed = true; });
    if (!completed || handed_out > fetch->get_events_count() + 1)
        std::abort();
    return 0;
}
