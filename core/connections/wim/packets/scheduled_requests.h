#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/archive/history_message.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    enum scheduled_error : int32_t
    {
        se_invalid_request = 10102,
        se_wrong_history_version = 10103,
    };

    // Absent: true, nothing added; not an array: false; otherwise each element read for _contact,
    // marked outgoing and appended.
    bool parse_outgoing_message_list(const rapidjson::Value& _node, const std::string& _contact, archive::history_block& _messages,
                                     const char* _member);

    // The changes of a chat's scheduled messages since the version the client holds.
    class scheduled_get_history : public kestrum_packet
    {
    public:
        scheduled_get_history(wim_packet_params _params, const std::string& _chat_id, const std::string& _history_version);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        int32_t on_empty_results() override;
        int32_t on_response_error_code() override;
        bool is_status_ok() const override;
        std::string_view get_method() const override { return "message/scheduled/history/get"; }
        int32_t get_min_api_version() const override { return 118; }

        const std::string& get_history_version() const { return history_version_; }
        int32_t get_queued_messages_count() const { return queued_messages_count_; }
        bool is_deleted_all() const { return deleted_all_; }
        const archive::history_block& get_new_messages() const { return new_messages_; }
        const archive::history_block& get_edited_messages() const { return edited_messages_; }
        const archive::history_block& get_failed_messages() const { return failed_messages_; }
        const std::vector<int64_t>& get_deleted_ids() const { return deleted_ids_; }

    private:
        std::string chat_id_;
        std::string sent_version_;
        std::string history_version_;
        int32_t queued_messages_count_ = 0;
        bool deleted_all_ = false;
        archive::history_block new_messages_;
        archive::history_block edited_messages_;
        archive::history_block failed_messages_;
        std::vector<int64_t> deleted_ids_;
    };

    // Cancels ("message/scheduled/cancel") or sends at once ("message/scheduled/flush") scheduled messages.
    class scheduled_action_packet : public kestrum_packet
    {
    public:
        int32_t parse_results(const rapidjson::Value& _results) override;
        int32_t on_empty_results() override;
        int32_t on_response_error_code() override;
        bool is_status_ok() const override;
        int32_t get_min_api_version() const override { return 118; }

    protected:
        scheduled_action_packet(wim_packet_params _params, const std::string& _chat_id, bool _all, const std::vector<int64_t>& _ids);
        int32_t build(const std::shared_ptr<http_request_simple>& _request);

        std::string chat_id_;
        bool all_;
        std::vector<int64_t> ids_;
    };

    class scheduled_message_cancel : public scheduled_action_packet
    {
    public:
        scheduled_message_cancel(wim_packet_params _params, const std::string& _chat_id, bool _cancel_all,
                                 const std::vector<int64_t>& _ids);
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override { return build(_request); }
        std::string_view get_method() const override { return "message/scheduled/cancel"; }
    };

    class scheduled_message_flush : public scheduled_action_packet
    {
    public:
        scheduled_message_flush(wim_packet_params _params, const std::string& _chat_id, const std::vector<int64_t>& _ids);
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override { return build(_request); }
        std::string_view get_method() const override { return "message/scheduled/flush"; }
    };
} // namespace core::wim
