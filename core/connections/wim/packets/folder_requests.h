#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QVariantMap>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Refusals of the folder and archive requests; they reach the GUI unchanged.
    enum folder_error : int32_t
    {
        fe_title_too_long = 10001,
        fe_folder_chats_limit = 10002,
        fe_invalid_added_chats = 10003,
        fe_folders_limit = 10004,
        fe_chats_per_call_limit = 10005,
        fe_client_error = 10006,
        fe_cannot_delete = 10007,
        fe_cannot_rename = 10008,
        fe_no_such_folder = 10009,
        fe_incomplete_order = 10010,
        fe_invalid_removed_chats = 10011,
        fe_added_and_removed = 10012,
        fe_read_only = 10013,
        fe_all_chats_content = 10014,
        fe_archive_chats_limit = 10015,
        fe_archive_chats_per_call_limit = 10016,
        fe_archive_added_and_removed = 10017,
        fe_not_in_contact_list = 10018,
        fe_pin_limit = 10020,
        fe_no_such_chat = 10021,
    };

    // A folder or archive request: resendable after a temporary failure, with refusals of its own.
    class folder_packet : public kestrum_packet
    {
    public:
        bool resend_after_temporary_error() const override { return true; }

    protected:
        using kestrum_packet::kestrum_packet;
        // The refusal for a service code of 40000..40007, or 0 where the base decides.
        virtual int32_t refusal_of(int32_t _status) const = 0;
        int32_t on_response_error_code() override;
    };

    class folder_create : public folder_packet
    {
    public:
        folder_create(wim_packet_params _params, const std::string& _title, const std::vector<std::string>& _chats);
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "folders/create"; }
        int32_t get_min_api_version() const override { return 107; }
        int32_t get_folder_id() const { return folder_id_; }

    protected:
        int32_t refusal_of(int32_t _status) const override;

    private:
        std::string title_;
        std::vector<std::string> chats_;
        int32_t folder_id_ = -1;
    };

    class folder_delete : public folder_packet
    {
    public:
        folder_delete(wim_packet_params _params, int32_t _folder_id);
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "folders/delete"; }
        int32_t get_min_api_version() const override { return 107; }

    protected:
        int32_t refusal_of(int32_t _status) const override;

    private:
        int32_t folder_id_;
    };

    class folder_rename : public folder_packet
    {
    public:
        folder_rename(wim_packet_params _params, int32_t _folder_id, const std::string& _title);
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "folders/rename"; }
        int32_t get_min_api_version() const override { return 107; }

    protected:
        int32_t refusal_of(int32_t _status) const override;

    private:
        int32_t folder_id_;
        std::string title_;
    };

    class folders_reorder : public folder_packet
    {
    public:
        folders_reorder(wim_packet_params _params, const std::vector<int32_t>& _order);
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "folders/reorder"; }
        int32_t get_min_api_version() const override { return 107; }

    protected:
        int32_t refusal_of(int32_t _status) const override;

    private:
        std::vector<int32_t> order_;
    };

    class folder_chats_modify : public folder_packet
    {
    public:
        folder_chats_modify(wim_packet_params _params, const std::vector<std::string>& _add, const std::vector<std::string>& _remove,
                            int32_t _folder_id);
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "folders/chatsModify"; }
        int32_t get_min_api_version() const override { return 107; }

    protected:
        int32_t refusal_of(int32_t _status) const override;

    private:
        std::vector<std::string> add_;
        std::vector<std::string> remove_;
        int32_t folder_id_;
    };

    class folder_get_content : public folder_packet
    {
    public:
        folder_get_content(wim_packet_params _params, int32_t _folder_id);
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "folders/getContent"; }
        int32_t get_min_api_version() const override { return 107; }

        int32_t get_content_version() const { return content_version_; }
        std::vector<std::string> get_chats() const { return chats_; }
        std::vector<std::string> get_pins() const { return pins_; }
        // id -> {"friendly", "nick", "firstName", "lastName"}
        QVariantMap get_persons() const { return persons_; }

    protected:
        int32_t refusal_of(int32_t _status) const override;

    private:
        int32_t folder_id_;
        int32_t content_version_ = -1;
        std::vector<std::string> chats_;
        std::vector<std::string> pins_;
        QVariantMap persons_;
    };

    // Asks for the folder list again; it comes back through the event stream.
    class folders_request : public kestrum_packet
    {
    public:
        explicit folders_request(wim_packet_params _params);
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "folders/requestFolders"; }
        int32_t get_min_api_version() const override { return 107; }
    };

    // Pins a chat in a folder or in the archive. 40003 is the service telling the pin limit: 10020,
    // with the limit read from its results.
    class chat_pin_packet : public folder_packet
    {
    public:
        bool is_status_ok() const override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        int32_t on_empty_results() override;
        int32_t get_min_api_version() const override { return 121; }

        int32_t get_content_version() const { return content_version_; }
        int32_t get_pin_limit() const { return pin_limit_; }
        std::string get_chat() const { return chat_; }
        bool is_pin() const { return pin_; }

    protected:
        chat_pin_packet(wim_packet_params _params, const std::string& _chat, bool _pin);

        std::string chat_;
        bool pin_;
        int32_t content_version_ = -1;
        int32_t pin_limit_ = -1;
    };

    class folder_pin_contact : public chat_pin_packet
    {
    public:
        folder_pin_contact(wim_packet_params _params, int32_t _folder_id, const std::string& _chat, bool _pin);
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "folders/chatPin"; }
        int32_t get_folder_id() const { return folder_id_; }

    protected:
        int32_t refusal_of(int32_t _status) const override;

    private:
        int32_t folder_id_;
    };

    class get_archived_chats : public kestrum_packet
    {
    public:
        explicit get_archived_chats(wim_packet_params _params);
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "archive/getContent"; }
        int32_t get_min_api_version() const override { return 112; }
        bool resend_after_temporary_error() const override { return true; }

        int32_t get_content_version() const { return content_version_; }
        const std::vector<std::string>& get_chats() const { return chats_; }
        const std::vector<std::string>& get_pins() const { return pins_; }

    private:
        int32_t content_version_ = -1;
        std::vector<std::string> chats_;
        std::vector<std::string> pins_;
    };

    class edit_archived_chats : public folder_packet
    {
    public:
        edit_archived_chats(wim_packet_params _params, std::vector<std::string> _add, std::vector<std::string> _remove);
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "archive/chatsModify"; }
        int32_t get_min_api_version() const override { return 112; }
        int32_t get_content_version() const { return content_version_; }

    protected:
        int32_t refusal_of(int32_t _status) const override;

    private:
        std::vector<std::string> add_;
        std::vector<std::string> remove_;
        int32_t content_version_ = 0;
    };

    class archive_pin_contact : public chat_pin_packet
    {
    public:
        archive_pin_contact(wim_packet_params _params, const std::string& _chat, bool _pin);
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "archive/chatPin"; }

    protected:
        int32_t refusal_of(int32_t _status) const override;
    };
} // namespace core::wim
