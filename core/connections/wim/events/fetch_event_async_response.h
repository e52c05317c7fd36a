#pragma once

#include <memory>
#include <string>

#include "fetch_event.h"

namespace core::wim
{
    // What a bot answers to a pressed button.
    struct bot_callback_answer
    {
        std::string text;
        std::string url;
        bool show_alert = false;
        // No "payload" object has been read.
        bool empty = true;
    };

    // "asyncResponse": the late answer to an earlier request, such as a bot's callback answer.
    class fetch_event_async_response : public fetch_event
    {
    public:
        fetch_event_async_response();
        ~fetch_event_async_response() override;

        // Always 0.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::string& get_req_id() const { return req_id_; }
        const bot_callback_answer& get_answer() const { return answer_; }

    private:
        std::string req_id_;
        bot_callback_answer answer_;
    };
} // namespace core::wim
