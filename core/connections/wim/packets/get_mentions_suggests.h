#pragma once

#include <string>
#include <vector>

#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/persons_packet.h"
#include "mention_suggest.h"

namespace core::wim
{
    // The recent writers of a chat, optionally narrowed by the typed text ("getRecentWriters").
    class get_mentions_suggests : public kestrum_packet, public persons_packet
    {
    public:
        get_mentions_suggests(wim_packet_params _params, const std::string& _chat, const std::string& _keyword);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        // Without a "writers" array the result is 15 (the persons are read all the same).
        int32_t parse_results(const rapidjson::Value& _results) override;

        std::string_view get_method() const override { return "getRecentWriters"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 45; }

        const archive::persons_map& get_persons() const override { return persons_; }
        const mention_suggest_vec& get_suggests() const { return suggests_; }

    private:
        std::string chat_;
        std::string keyword_;
        mention_suggest_vec suggests_;
        archive::persons_map persons_;
    };
} // namespace core::wim
