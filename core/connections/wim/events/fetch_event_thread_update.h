#pragma once

#include <memory>

#include "core/archive/thread_update.h"
#include "fetch_event.h"

namespace core::wim
{
    // "threadUpdate": the reply information of one thread changed.
    class fetch_event_thread_update : public fetch_event
    {
    public:
        fetch_event_thread_update();
        ~fetch_event_thread_update() override;

        // The record reader's result.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const archive::thread_update& get_update() const { return update_; }

    private:
        archive::thread_update update_;
    };
} // namespace core::wim
