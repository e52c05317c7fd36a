#pragma once

#include <cstdint>
#include <string_view>

#include "search_dialogs.h"

namespace core::wim
{
    // Messages that contain a keyword in the threads of one chat ("searchChatThreads"); each dialog
    // of the answer is one thread.
    class search_chat_threads : public message_search_packet
    {
    public:
        search_chat_threads(wim_packet_params _params, std::string_view _keyword, std::string_view _chat_id, std::string_view _cursor);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "searchChatThreads"; }
        int32_t get_min_api_version() const override { return 77; }
    };
} // namespace core::wim
