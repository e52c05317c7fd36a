#pragma once

#include <gmock/gmock.h>

#include "core/connections/null_im.h"

namespace core_testing
{
    // The session operations that the container's handlers call, as gmock methods; every other
    // operation does nothing.
    class mock_im : public core::null_im
    {
    public:
        mock_im() : core::null_im(core::im_login_id(std::string(), 1), nullptr, nullptr) {}

        // Sign-in and account.
        MOCK_METHOD(void, connect, (), (override));
        MOCK_METHOD(void, login, (int64_t, const core::login_info&), (override));
        MOCK_METHOD(void, login_get_sms_code, (int64_t, const std::string&, const std::string&, const std::string&, bool), (override));
        MOCK_METHOD(void, login_by_phone, (int64_t, const core::phone_info&), (override));
        MOCK_METHOD(void, login_by_oauth2, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, login_by_token, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, attach_phone, (int64_t, const core::phone_info&), (override));
        MOCK_METHOD(std::string, get_login, (), (const, override));
        MOCK_METHOD(void, erase_auth_data, (), (override));
        MOCK_METHOD(void, logout, (completion), (override));
        MOCK_METHOD(void, phoneinfo, (int64_t, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, restart_session, (bool), (override));
        MOCK_METHOD(void, get_ostim_key, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, send_notify_sms, (std::string_view), (override));
        MOCK_METHOD(bool, has_valid_login, (), (const, override));
        MOCK_METHOD(void, get_code_by_phone_call, (const std::string&), (override));
        MOCK_METHOD(void, set_local_pin, (const std::string&), (override));
        MOCK_METHOD(void, enter_local_pin, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, disable_local_pin, (int64_t), (override));
        MOCK_METHOD(void, get_silent_token, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, get_sessions, (), (override));
        MOCK_METHOD(void, reset_session, (std::string_view), (override));
        MOCK_METHOD(void, get_providers_list, (int64_t), (override));
        MOCK_METHOD(void, provider_auth_callback, (int64_t, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, provider_edit_auth_callback,
                    (int64_t, const std::string&, const std::string&, const std::string&, const std::string&), (override));

        // Messages and history.
        MOCK_METHOD(void, send_message, (int64_t, core::coll_helper&), (override));
        MOCK_METHOD(void, update_message, (int64_t, core::coll_helper&), (override));
        MOCK_METHOD(void, send_message_typing, (int64_t, const std::string&, const int32_t&, const std::string&), (override));
        MOCK_METHOD(void, get_archive_messages_buddies, (int64_t, const std::string&, std::shared_ptr<std::vector<int64_t>>, bool),
                    (override));
        MOCK_METHOD(void, get_archive_messages, (int64_t, const std::string&, int64_t, int64_t, int64_t, bool, bool, bool), (override));
        MOCK_METHOD(void, get_mentions, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, get_message_context, (int64_t, const std::string&, int64_t), (override));
        MOCK_METHOD(void, delete_archive_messages, (int64_t, const std::string&, const std::vector<core::archive::delete_message>&),
                    (override));
        MOCK_METHOD(void, delete_archive_messages_from, (int64_t, const std::string&, int64_t), (override));
        MOCK_METHOD(void, delete_archive_all_messages, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, make_archive_holes, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, invalidate_archive_history, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, invalidate_message_data, (int64_t, const std::string&, std::vector<int64_t>), (override));
        MOCK_METHOD(void, invalidate_message_data, (int64_t, const std::string&, int64_t, int64_t, int64_t), (override));
        MOCK_METHOD(void, scheduled_messages_get, (int64_t, const std::string&, bool), (override));
        MOCK_METHOD(void, scheduled_messages_flush, (int64_t, const std::string&, const std::vector<int64_t>&), (override));
        MOCK_METHOD(void, scheduled_messages_cancel, (int64_t, const std::string&, bool, const std::vector<int64_t>&), (override));
        MOCK_METHOD(void, set_last_read, (const std::string&, int64_t, int32_t), (override));
        MOCK_METHOD(void, set_last_read_mention, (const std::string&, int64_t), (override));
        MOCK_METHOD(void, set_last_read_partial, (const std::string&, int64_t), (override));
        MOCK_METHOD(void, close_stranger, (const std::string&), (override));
        MOCK_METHOD(void, hide_dlg_state, (const std::string&), (override));
        MOCK_METHOD(void, get_dialog_gallery,
                    (int64_t, const std::string&, const std::vector<std::string>&, core::archive::gallery_entry_id, int32_t, bool),
                    (override));
        MOCK_METHOD(void, get_dialog_gallery_by_msg, (int64_t, const std::string&, const std::vector<std::string>&, int64_t), (override));
        MOCK_METHOD(void, request_gallery_state, (const std::string&), (override));
        MOCK_METHOD(void, get_gallery_index, (const std::string&, const std::vector<std::string>&, int64_t, int64_t), (override));
        MOCK_METHOD(void, make_gallery_hole, (const std::string&, int64_t, int64_t), (override));
        MOCK_METHOD(void, stop_gallery_holes_downloading, (const std::string&), (override));
        MOCK_METHOD(void, set_draft, (core::coll_helper&), (override));
        MOCK_METHOD(void, get_draft, (const std::string&), (override));
        MOCK_METHOD(void, get_unreads, (const std::string&), (override));

        // Application.
        MOCK_METHOD(void, set_last_user_activity, (int64_t), (override));
    };
} // namespace core_testing
