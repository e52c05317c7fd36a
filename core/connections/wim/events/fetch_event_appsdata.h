#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "apps": the application store data changed.
    class fetch_event_appsdata : public fetch_event
    {
    public:
        fetch_event_appsdata();
        ~fetch_event_appsdata() override;

        // Always 0.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        // The sticker store must be refreshed.
        bool is_store() const { return store_; }

    private:
        bool store_ = false;
    };
} // namespace core::wim
