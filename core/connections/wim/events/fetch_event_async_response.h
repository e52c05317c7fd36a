#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "asyncResponse": the late answer of an earlier request.
    class fetch_event_async_response : public fetch_event
    {
    public:
        fetch_event_async_response();
        ~fetch_event_async_response() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
