#pragma once

#include <memory>
#include <string>

#include "fetch_event.h"

namespace core::wim
{
    // "galleryNotify": the media gallery of a chat changed.
    class fetch_event_gallery_notify : public fetch_event
    {
    public:
        explicit fetch_event_gallery_notify(std::string _my_aimid);
        ~fetch_event_gallery_notify() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::string& get_my_aimid() const { return my_aimid_; }

    private:
        // the own contact id tells the user's own entries from others'
        std::string my_aimid_;
    };
} // namespace core::wim
