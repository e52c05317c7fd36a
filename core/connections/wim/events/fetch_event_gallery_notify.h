#pragma once

#include <memory>
#include <string>

#include "core/archive/gallery_storage.h"
#include "fetch_event.h"

namespace core::wim
{
    // "galleryNotify": the media gallery of a chat changed.
    class fetch_event_gallery_notify : public fetch_event
    {
    public:
        explicit fetch_event_gallery_notify(std::string _my_aimid);
        ~fetch_event_gallery_notify() override;

        // 1 when the value is no object or has no string "sn"; else the gallery reader's result
        // (1 without "galleryState").
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::string& get_my_aimid() const { return my_aimid_; }
        const std::string& get_aimid() const { return aimid_; }
        // Carries the one answer of the event.
        const archive::gallery_storage& get_gallery() const { return gallery_; }

    private:
        // the own contact id tells the user's own entries from others'
        std::string my_aimid_;
        std::string aimid_;
        archive::gallery_storage gallery_;
    };
} // namespace core::wim
