#pragma once

#include <memory>
#include <string>

#include "fetch_event.h"

namespace core::wim
{
    struct sms_notify_suggest
    {
        std::string contact;
        std::string sms_notify_context;
    };

    // "suggestToNotifyUser": the service suggests to tell a contact by SMS.
    class fetch_event_suggest_to_notify_user : public fetch_event
    {
    public:
        fetch_event_suggest_to_notify_user();
        ~fetch_event_suggest_to_notify_user() override;

        // 1 when both "sn" and "smsNotifyContext" were read, else 0.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const sms_notify_suggest& get_suggest() const { return suggest_; }

    private:
        sms_notify_suggest suggest_;
    };
} // namespace core::wim
