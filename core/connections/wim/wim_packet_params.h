#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace core::wim
{
    // The session's state as one request sees it: built by the session for every request and moved
    // into it, never shared, so a request keeps what it was built with.
    struct wim_packet_params
    {
        // True once the session that built these parameters has stopped.
        std::function<bool()> stop_handler;
        std::optional<std::string> o2token;
        std::optional<std::string> o2refresh_token;
        std::string atoken;
        std::string devid;
        std::string aimsid;
        int64_t timeoffset = 0;
        int64_t timeoffset_local = 0;
        std::string device_id;
        std::string aimid;
        bool full_log = false;
        int64_t serial = 0;
        std::string locale;
        std::optional<std::string> access_token;
        std::optional<std::string> refresh_token;
        std::optional<std::string> id_token;
        std::optional<std::string> token_type;
        // Sources of fresh request UUIDs and of the clock (seconds since 1970); tests set them so that
        // bodies come out the same on every run. Empty: random UUIDs and the system clock.
        std::function<std::string()> uuid_source;
        std::function<int64_t()> clock_source;

        // A fresh number of the process-wide counter; any thread may build parameters.
        static int64_t next_serial()
        {
            static std::atomic<int64_t> counter{0};
            return counter.fetch_add(1, std::memory_order_relaxed) + 1;
        }
    };
} // namespace core::wim
