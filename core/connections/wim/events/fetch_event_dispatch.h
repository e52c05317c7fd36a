#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace core::wim
{
    class fetch;
    class fetch_event;
    class fetch_event_handlers;

    using fetch_event_source = std::function<std::shared_ptr<fetch_event>()>;
    using fetch_events_completion = std::function<void(int32_t)>;

    // Hands the events of one completed fetch to the session, strictly one after another: each event
    // gets a new callback, and only its completion (called or dropped, whatever the code) takes the
    // next one. When the source is empty the completion runs with 0. Stops silently once the session
    // is gone. The next event runs on the thread that completed the previous one.
    void dispatch_fetch_events(fetch_event_source _next_event, std::weak_ptr<fetch_event_handlers> _session,
                               fetch_events_completion _on_complete);
    void dispatch_fetch_events(std::shared_ptr<fetch> _fetch, std::weak_ptr<fetch_event_handlers> _session,
                               fetch_events_completion _on_complete);
} // namespace core::wim
