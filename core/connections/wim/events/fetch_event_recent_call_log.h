#pragma once

#include <memory>

#include "core/archive/call_log_cache.h"
#include "core/archive/persons.h"
#include "fetch_event.h"

namespace core::wim
{
    // "recentCallLog": the whole list of recent calls.
    class fetch_event_recent_call_log : public fetch_event
    {
    public:
        fetch_event_recent_call_log();
        ~fetch_event_recent_call_log() override;

        // Always 0: a missing list reads as an empty one.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const archive::call_log_cache& get_log() const { return log_; }
        const archive::persons_map& get_persons() const { return persons_; }

    private:
        // Carries the list only; it has no file.
        archive::call_log_cache log_;
        archive::persons_map persons_;
    };
} // namespace core::wim
