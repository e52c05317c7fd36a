#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common.shared/message_processing/text_formatting.h"
#include "core/archive/history_message.h"
#include "core/archive/poll.h"
#include "core/connections/wim/wim_packet.h"
#include "core/smartreply/smartreply_suggest.h"
#include "core/tasks/task.h"

namespace core::wim
{
    // One outgoing chat message ("sendIM", or "sendSticker" for a bare sticker): a POST of form
    // fields, structured content as compact JSON inside them.
    class send_message : public wim_packet
    {
    public:
        send_message(wim_packet_params _params, const std::optional<archive::scheduled_meta>& _schedule, int64_t _updated_id,
                     int32_t _message_kind, const std::string& _request_id, const std::string& _contact, const std::string& _text,
                     const core::data::format& _format, const std::vector<archive::quote>& _quotes,
                     const std::map<std::string, std::string>& _mentions, const std::string& _caption,
                     const core::data::format& _caption_format, const std::string& _link,
                     const std::optional<archive::shared_contact>& _shared_contact, const std::optional<archive::geo>& _geo,
                     const std::optional<archive::poll_data>& _poll, const std::optional<core::tasks::task>& _task,
                     const std::optional<smartreply::marker>& _smartreply, const std::optional<int64_t>& _draft_delete_time);

        // The message kind of a sticker; the text then holds the sticker id.
        static constexpr int32_t sticker_kind = 5;
        // Status code results of a scheduled send.
        static constexpr int32_t error_far_in_future = 10100;
        static constexpr int32_t error_limit_reached = 10101;

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t execute_request(const std::shared_ptr<http_request_simple>& _request) override;
        void execute_request_async(const std::shared_ptr<http_request_simple>& _request, completion_function _handler) override;
        int32_t read_response_data(const rapidjson::Value& _data) override;
        bool is_status_ok() const override;
        int32_t on_response_error_code() override;
        std::string_view get_method() const override;
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 1; }
        bool is_post() const override { return true; }

        int64_t get_hist_msg_id() const { return hist_msg_id_; }
        int64_t get_before_hist_msg_id() const { return before_hist_msg_id_; }
        const std::string& get_poll_id() const { return poll_id_; }
        const std::string& get_task_id() const { return task_id_; }
        bool is_sent_as_regular() const { return sent_as_regular_; }
        int64_t get_scheduled_msg_id() const { return scheduled_msg_id_; }
        const std::string& get_history_version() const { return history_version_; }
        int32_t get_queued_messages_count() const { return queued_messages_count_; }

    private:
        // Whatever the request's parameters say, an HTTP status other than 200 is 3.
        static int32_t map_send_status(int32_t _http_code);

        std::optional<archive::scheduled_meta> schedule_;
        int64_t updated_id_;
        int32_t message_kind_;
        std::string request_id_;
        std::string contact_;
        std::string text_;
        core::data::format format_;
        std::vector<archive::quote> quotes_;
        std::map<std::string, std::string> mentions_;
        std::string caption_;
        core::data::format caption_format_;
        std::string link_;
        std::optional<archive::shared_contact> shared_contact_;
        std::optional<archive::geo> geo_;
        std::optional<archive::poll_data> poll_;
        std::optional<core::tasks::task> task_;
        std::optional<smartreply::marker> smartreply_;
        std::optional<int64_t> draft_delete_time_;

        int64_t hist_msg_id_ = -1;
        int64_t before_hist_msg_id_ = -1;
        std::string poll_id_;
        std::string task_id_;
        bool sent_as_regular_ = false;
        int64_t scheduled_msg_id_ = -1;
        std::string history_version_;
        int32_t queued_messages_count_ = 0;
    };
} // namespace core::wim
