#include "fetch_event.h"

#include "core/auto_callback.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event::~fetch_event() = default;

    int32_t fetch_event::parse(const rapidjson::Value&)
    {
        return 0;
    }

    void fetch_event::on_im(std::shared_ptr<fetch_event_handlers>, std::shared_ptr<auto_callback>) {}
} // namespace core::wim
