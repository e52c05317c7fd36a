#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/archive/history_message.h"
#include "core/archive/thread_parent_topic.h"
#include "core/archive/thread_update.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/persons_packet.h"

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // One followed thread: its root message, latest replies and counters.
    struct thread_feed_item
    {
        thread_feed_item();

        archive::history_message parent_message;
        archive::history_block messages;
        archive::thread_parent_topic parent_topic;
        std::string thread_id;
        int64_t older_msg_id = 0;
        int64_t replies_count = 0;
        int64_t unread_count = 0;

        void unserialize(const rapidjson::Value& _thread, const archive::persons_map& _persons);
        void serialize(coll_helper& _coll, int32_t _time_offset) const;
    };

    // One page of the threads the user follows ("thread/feed/get").
    class get_threads_feed : public kestrum_packet, public persons_packet
    {
    public:
        get_threads_feed(wim_packet_params _params, const std::string& _cursor);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        bool is_status_ok() const override;
        std::string_view get_method() const override { return "thread/feed/get"; }
        int32_t get_min_api_version() const override { return first_api_version(); }
        bool resend_after_temporary_error() const override { return true; }

        // In: the page asked for; out: the next one (empty when the answer names none).
        const std::string& get_cursor() const { return cursor_; }
        const std::vector<thread_feed_item>& get_threads() const { return threads_; }
        bool get_reset_page() const { return reset_page_; }
        const std::vector<archive::thread_update>& get_thread_updates() const { return thread_updates_; }
        const archive::persons_map& get_persons() const override { return persons_; }

    private:
        std::string cursor_;
        std::vector<thread_feed_item> threads_;
        std::vector<archive::thread_update> thread_updates_;
        archive::persons_map persons_;
        bool reset_page_ = false;
    };
} // namespace core::wim
