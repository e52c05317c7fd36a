#pragma once

#include <string>
#include <vector>

#include "core/connections/wim/chat_params.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Creates a group chat or channel with its settings and first members ("createChat").
    class create_chat : public kestrum_packet
    {
    public:
        create_chat(wim_packet_params _params, const std::string& _id, const chat_params& _settings, std::vector<std::string> _members);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "createChat"; }
        int32_t get_min_api_version() const override { return 71; }

        // The session's own id of the new chat, kept for it; not sent.
        const std::string& get_id() const { return id_; }
        chat_params& get_chat_params() { return settings_; }
        void set_chat_params(chat_params _settings) { settings_ = std::move(_settings); }
        // The new chat's id from the answer; empty until then.
        const std::string& get_chat_id() const { return chat_id_; }

    private:
        std::string id_;
        chat_params settings_;
        std::vector<std::string> members_;
        std::string chat_id_;
    };
} // namespace core::wim
