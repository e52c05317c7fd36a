#pragma once

#include <string>

#include "core/connections/wim/chat_params.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Changes the settings of a chat that the session set on it ("modChat").
    class mod_chat : public kestrum_packet
    {
    public:
        mod_chat(wim_packet_params _params, const std::string& _chat_id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "modChat"; }
        int32_t get_min_api_version() const override { return 71; }

        const std::string& get_chat_id() const { return chat_id_; }
        // Only the settings that hold a value are sent.
        chat_params& get_chat_params() { return settings_; }
        void set_chat_params(chat_params _settings) { settings_ = std::move(_settings); }

    private:
        std::string chat_id_;
        chat_params settings_;
    };
} // namespace core::wim
