#pragma once

#include <cstdint>
#include <memory>

#include <rapidjson/document.h>

namespace core
{
    class auto_callback;
} // namespace core

namespace core::wim
{
    class fetch_event_handlers;

    // One entry of a fetch answer's "events": created empty, filled once from its "eventData" by
    // parse, then handed once to the session's handler by on_im.
    class fetch_event
    {
    public:
        virtual ~fetch_event();

        // 0 when the value had the expected shape, otherwise the event's own error code. Never throws:
        // the event is queued whatever it returns.
        virtual int32_t parse(const rapidjson::Value& _node_event_data);
        // Calls exactly one handler of the session with this event and the callback.
        virtual void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete);
    };
} // namespace core::wim
