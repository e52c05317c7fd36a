#pragma once

#include <memory>

#include "core/archive/call_log_cache.h"
#include "core/archive/persons.h"
#include "fetch_event.h"

namespace core::wim
{
    // "recentCall": one new or changed recent call.
    class fetch_event_recent_call : public fetch_event
    {
    public:
        fetch_event_recent_call();
        ~fetch_event_recent_call() override;

        // Always 0: the call keeps what could be read.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const archive::call_log_entry& get_call() const { return call_; }
        const archive::persons_map& get_persons() const { return persons_; }

    private:
        archive::call_log_entry call_;
        archive::persons_map persons_;
    };
} // namespace core::wim
