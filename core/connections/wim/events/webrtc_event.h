#pragma once

#include <memory>
#include <string>

#include "fetch_event.h"

namespace core::wim
{
    // Call-signalling data: one per fetch answer that held any "webrtcMsg", carrying the whole answer
    // as received; the call manager reads its entries itself.
    class webrtc_event : public fetch_event
    {
    public:
        explicit webrtc_event(std::string _answer);
        ~webrtc_event() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::string& get_data() const { return data_; }

    private:
        std::string data_;
    };
} // namespace core::wim
