#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "antivirus": the result of a file's antivirus check.
    class fetch_event_antivirus : public fetch_event
    {
    public:
        fetch_event_antivirus();
        ~fetch_event_antivirus() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
