#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/archive/draft.h"
#include "core/archive/thread_parent_topic.h"
#include "fetch_event.h"

namespace core::wim
{
    // "draft": the draft of a chat changed on another device.
    class fetch_event_draft : public fetch_event
    {
    public:
        fetch_event_draft();
        ~fetch_event_draft() override;

        // The draft reader's result: 0 when the draft was read.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const archive::draft& get_draft() const { return draft_; }
        const std::string& get_friendly() const { return friendly_; }
        const std::string& get_contact() const { return contact_; }
        const std::optional<archive::thread_parent_topic>& get_parent_topic() const { return parent_topic_; }
        const std::map<std::string, archive::person>& get_persons() const { return persons_; }

    private:
        archive::draft draft_;
        std::string friendly_;
        std::string contact_;
        std::optional<archive::thread_parent_topic> parent_topic_;
        // by value: the persons of this event only
        std::map<std::string, archive::person> persons_;
    };
} // namespace core::wim
