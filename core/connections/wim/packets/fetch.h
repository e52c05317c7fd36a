#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/connections/wim/fetch_parameters.h"
#include "core/connections/wim/wim_packet.h"
#include "core/tools/ticks.h"

namespace core::wim
{
    class fetch_event;

    // The long poll of the event stream: waits for its earliest start, sends one GET on the URL the
    // service gave last time, and turns the answer's "events" into event objects in answer order.
    // Used once; the session reads the results and takes the events after it has completed.
    class fetch : public wim_packet
    {
    public:
        // Blocks for the duration or until the session stops; true when interrupted.
        using wait_function = std::function<bool(std::chrono::milliseconds)>;
        // The session's clock: now, since 1970.
        using clock_function = std::function<tools::ticks()>;

        // What an answer's "sessionEnded" said.
        enum session_ended_state : int32_t
        {
            session_running = 0,
            session_ended = 1,
            session_ended_26_or_142 = 2,
            session_ended_143 = 3,
        };

        // Without a clock the system clock times the request.
        fetch(wim_packet_params _params, const fetch_parameters& _fetch_params, int64_t _timeout_ms, bool _hidden,
              wait_function _wait_function, clock_function _clock = {});
        ~fetch() override;

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t execute_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t read_response_data(const rapidjson::Value& _data) override;
        int32_t on_response_error_code() override;
        int32_t on_http_client_error() override;
        bool aux_flag_b() const override;
        std::string_view get_method() const override;
        int32_t get_min_api_version() const override;
        int32_t get_priority() const override;

        void push_event(std::shared_ptr<fetch_event> _event);
        // The front event, or null when none is left.
        std::shared_ptr<fetch_event> pop_event();

        const std::string& get_next_fetch_url() const { return next_fetch_url_; }
        tools::ticks get_next_fetch_time() const { return next_fetch_time_; }
        int64_t get_fetch_timeout() const { return fetch_timeout_; }
        int64_t get_time_offset() const { return time_offset_; }
        int64_t get_time_offset_local() const { return time_offset_local_; }
        int64_t get_start_execute() const { return start_execute_; }
        int64_t get_now() const { return now_; }
        int64_t get_timezone_offset() const { return timezone_offset_; }
        int64_t get_timeout() const { return timeout_; }
        int64_t get_ts() const { return ts_; }
        int32_t get_session_ended() const { return session_ended_; }
        int32_t get_events_count() const { return events_count_; }
        bool is_hotstart_data_complete() const { return hotstart_data_complete_; }

    private:
        void read_events(const rapidjson::Value& _data);
        void compute_time_offsets(tools::ticks _read_at);

        std::string fetch_url_;
        int64_t timeout_ = 0;
        wait_function wait_function_;
        clock_function clock_;
        tools::ticks earliest_start_{0};
        tools::ticks sent_at_{0};
        int32_t session_ended_ = session_running;
        std::deque<std::shared_ptr<fetch_event>> events_;
        std::string next_fetch_url_;
        tools::ticks next_fetch_time_{0};
        int64_t ts_ = 0;
        int64_t time_offset_ = 0;
        int64_t time_offset_local_ = 0;
        int64_t start_execute_ = 0;
        int64_t now_ = 0;
        int64_t timezone_offset_ = 0;
        bool hidden_ = false;
        int32_t events_count_ = 0;
        int64_t fetch_timeout_ = 60;
        const int64_t timeout_margin_ = 5;
        std::vector<int32_t> suggest_types_;
        bool hotstart_ = false;
        bool hotstart_data_complete_ = false;
        bool has_webrtc_ = false;
    };

    // One log line with the time values of a completed fetch.
    void write_time_offests_in_log(const fetch& _fetch);
} // namespace core::wim
