#pragma once

#include <string>
#include <vector>

#include "chat_info.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // A page of the catalogue of public chats ("getChatHome").
    class get_chat_home : public kestrum_packet
    {
    public:
        // An empty tag asks for the first page.
        get_chat_home(wim_packet_params _params, const std::string& _tag);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "getChatHome"; }
        int32_t get_min_api_version() const override { return 71; }

        // The catalogue changed: start again from an empty tag.
        bool need_restart() const { return restart_; }
        bool is_finished() const { return finished_; }
        const std::string& get_new_tag() const { return new_tag_; }
        const std::vector<chat_info>& get_chats() const { return chats_; }

    private:
        std::string tag_;
        bool restart_ = false;
        bool finished_ = false;
        std::string new_tag_;
        std::vector<chat_info> chats_;
    };
} // namespace core::wim
