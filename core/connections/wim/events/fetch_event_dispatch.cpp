#include "fetch_event_dispatch.h"

#include <mutex>
#include <utility>

#include "core/auto_callback.h"
#include "core/connections/wim/packets/fetch.h"
#include "fetch_event.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    namespace
    {
        // Handlers that complete inside on_im would otherwise nest one stack frame chain per event; a
        // completion that arrives while an event is being handed out is turned into another turn of the
        // loop instead.
        class event_chain : public std::enable_shared_from_this<event_chain>
        {
        public:
            event_chain(fetch_event_source _next_event, std::weak_ptr<fetch_event_handlers> _session, fetch_events_completion _on_complete)
                : next_event_(std::move(_next_event)), session_(std::move(_session)), on_complete_(std::move(_on_complete))
            {
            }

            void next()
            {
                {
                    std::lock_guard lock(mutex_);
                    if (handing_out_)
                    {
                        again_ = true;
                        return;
                    }
                    handing_out_ = true;
                }

                for (;;)
                {
                    if (!hand_out_one())
                        return;

                    std::lock_guard lock(mutex_);
                    if (!again_)
                    {
                        handing_out_ = false;
                        return;
                    }
                    again_ = false;
                }
            }

        private:
            // False when the chain has ended.
            bool hand_out_one()
            {
                const auto session = session_.lock();
                if (!session)
                    return false;

                auto event = next_event_ ? next_event_() : nullptr;
                if (!event)
                {
                    auto on_complete = std::exchange(on_complete_, nullptr);
                    if (on_complete)
                        on_complete(0);
                    return false;
                }

                auto callback = std::make_shared<auto_callback>([self = shared_from_this()](int32_t) { self->next(); });
                event->on_im(session, std::move(callback));
                return true;
            }

            std::mutex mutex_;
            bool handing_out_ = false;
            bool again_ = false;
            fetch_event_source next_event_;
            std::weak_ptr<fetch_event_handlers> session_;
            fetch_events_completion on_complete_;
        };
    } // namespace

    void dispatch_fetch_events(fetch_event_source _next_event, std::weak_ptr<fetch_event_handlers> _session,
                               fetch_events_completion _on_complete)
    {
        std::make_shared<event_chain>(std::move(_next_event), std::move(_session), std::move(_on_complete))->next();
    }

    void dispatch_fetch_events(std::shared_ptr<fetch> _fetch, std::weak_ptr<fetch_event_handlers> _session,
                               fetch_events_completion _on_complete)
    {
        fetch_event_source source;
        if (_fetch)
            source = [_fetch] { return _fetch->pop_event(); };
        dispatch_fetch_events(std::move(source), std::move(_session), std::move(_on_complete));
    }
} // namespace core::wim
