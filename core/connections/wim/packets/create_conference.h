#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/connections/wim/conference_params.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // The text of a conference kind on the wire: "equitable", "webinar", else "unknown".
    std::string_view conference_type_text(conference_type _type);

    namespace conference_detail
    {
        // The session id and the conference PIN stay out of the logs.
        void set_log_filter(http_request_simple& _request);
    } // namespace conference_detail

    // The API version the second form of the conference requests is sent to at least.
    inline constexpr int32_t conference_api_version = 103;

    namespace v1
    {
        // A conference with a name, a kind and participants; the answer is its link ("conference/create").
        class create_conference : public kestrum_packet
        {
        public:
            create_conference(wim_packet_params _params, std::string_view _name, conference_type _type,
                              std::vector<std::string> _participants, bool _call_participants);

            int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
            // 15 without a non-empty "conferenceUrl".
            int32_t parse_results(const rapidjson::Value& _results) override;
            std::string_view get_method() const override { return "conference/create"; }
            int32_t get_min_api_version() const override { return first_api_version(); }

            const std::string& get_conference_url() const { return conference_url_; }
            int64_t get_expires_on() const { return expires_on_; }

        private:
            std::string name_;
            conference_type type_;
            std::vector<std::string> participants_;
            bool call_participants_;
            std::string conference_url_;
            int64_t expires_on_ = -1;
        };
    } // namespace v1

    namespace v2
    {
        // A conference from its full settings ("conference/create", API 103 or later).
        class create_conference : public kestrum_packet
        {
        public:
            create_conference(wim_packet_params _params, const conference_params& _settings, bool _pin_required);

            int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
            // 15 without a non-empty "conferenceId" and "conferenceUrl".
            int32_t parse_results(const rapidjson::Value& _results) override;
            std::string_view get_method() const override { return "conference/create"; }
            int32_t get_min_api_version() const override { return first_api_version(); }

            const std::string& get_conference_url() const { return conference_url_; }
            const std::string& get_conference_id() const { return conference_id_; }
            const std::string& get_numeric_id() const { return numeric_id_; }
            const std::string& get_conference_pin() const { return conference_pin_; }
            const std::string& get_phone_number() const { return phone_number_; }
            int64_t get_expires_on() const { return expires_on_; }

        private:
            conference_params settings_;
            bool pin_required_;
            std::string conference_url_;
            std::string conference_id_;
            std::string numeric_id_;
            std::string conference_pin_;
            std::string phone_number_;
            int64_t expires_on_ = -1;
        };
    } // namespace v2
} // namespace core::wim
