#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "archive": the archive of chats changed.
    class fetch_event_archived_chats : public fetch_event
    {
    public:
        fetch_event_archived_chats();
        ~fetch_event_archived_chats() override;

        // 15 without a 32-bit "contentVersion".
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        int32_t get_content_version() const { return content_version_; }

    private:
        int32_t content_version_ = -1;
    };
} // namespace core::wim
