#include "recording_im.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace core_testing
{
    std::string quote_text(std::string_view _s)
    {
        return "\"" + std::string(_s) + "\"";
    }

    std::string render_bytes(std::string_view _bytes)
    {
        static const char digits[] = "0123456789abcdef";
        std::string out = "bytes:";
        for (const unsigned char c : _bytes)
        {
            out += digits[c >> 4];
            out += digits[c & 0xf];
        }
        return out;
    }

    std::string recorded_call::text() const
    {
        std::string out = name + "(";
        for (size_t i = 0; i < args.size(); ++i)
            out += (i ? ", " : "") + args[i];
        return out + ")";
    }

    std::string expected_call::text() const
    {
        std::string out = name + "(";
        for (size_t i = 0; i < args.size(); ++i)
            out += (i ? ", " : "") + args[i].text;
        return out + ")";
    }

    void fail_argument_type(const recorded_call& _call, size_t _i)
    {
        ADD_FAILURE() << "argument " << _i << " of " << _call.text() << " has another type";
    }

    void expect_equal(bool _equal, const recorded_call& _call, size_t _i)
    {
        EXPECT_TRUE(_equal) << "argument " << _i << " of " << _call.text() << " differs";
    }

    recording_im::recording_im() : core::null_im(core::im_login_id(std::string(), 1), nullptr, nullptr) {}
    recording_im::~recording_im() = default;

    void recording_im::verify()
    {
        for (const auto& name : allowed_any_)
        {
            const auto wanted = std::any_of(expected_.begin(), expected_.end(), [&name](const auto& _c) { return _c.name == name; });
            if (!wanted)
                calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [&name](const auto& _c) { return _c.name == name; }),
                             calls_.end());
        }
        bool same = calls_.size() == expected_.size();
        for (size_t i = 0; same && i < calls_.size(); ++i)
        {
            const auto& got = calls_[i];
            const auto& want = expected_[i];
            same = got.name == want.name && got.args.size() == want.args.size();
            for (size_t a = 0; same && a < want.args.size(); ++a)
            {
                const auto& check = want.args[a];
                if (check.check)
                    check.check(got, a);
                else if (!check.any && check.text != got.args[a])
                    same = false;
            }
        }
        if (!same)
        {
            std::string want, got;
            for (const auto& c : expected_)
                want += "\n  " + c.text();
            for (const auto& c : calls_)
                got += "\n  " + c.text();
            ADD_FAILURE() << "expected calls:" << (want.empty() ? " none" : want) << "\nactual calls:" << (got.empty() ? " none" : got);
        }
        calls_.clear();
        expected_.clear();
    }

    void recording_im::connect()
    {
        record("connect");
    }

    void recording_im::login(int64_t _a0, const core::login_info& _a1) { record("login", _a0, _a1); }
    void recording_im::login_get_sms_code(int64_t _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3, bool _a4) { record("login_get_sms_code", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::login_by_phone(int64_t _a0, const core::phone_info& _a1) { record("login_by_phone", _a0, _a1); }
    void recording_im::login_by_oauth2(int64_t _a0, std::string_view _a1) { record("login_by_oauth2", _a0, _a1); }
    void recording_im::login_by_token(int64_t _a0, std::string_view _a1) { record("login_by_token", _a0, _a1); }
    void recording_im::attach_phone(int64_t _a0, const core::phone_info& _a1) { record("attach_phone", _a0, _a1); }
    std::string recording_im::get_login() const { record("get_login"); return login_result; }
    void recording_im::erase_auth_data() { record("erase_auth_data"); }
    void recording_im::logout(completion _a0) { record("logout", _a0); }
    void recording_im::phoneinfo(int64_t _a0, const std::string& _a1, const std::string& _a2) { record("phoneinfo", _a0, _a1, _a2); }
    void recording_im::restart_session(bool _a0) { record("restart_session", _a0); }
    void recording_im::get_ostim_key(int64_t _a0, const std::string& _a1) { record("get_ostim_key", _a0, _a1); }
    void recording_im::send_notify_sms(std::string_view _a0) { record("send_notify_sms", _a0); }
    bool recording_im::has_valid_login() const { record("has_valid_login"); return valid_login_result; }
    void recording_im::get_code_by_phone_call(const std::string& _a0) { record("get_code_by_phone_call", _a0); }
    void recording_im::set_local_pin(const std::string& _a0) { record("set_local_pin", _a0); }
    void recording_im::enter_local_pin(int64_t _a0, const std::string& _a1) { record("enter_local_pin", _a0, _a1); }
    void recording_im::disable_local_pin(int64_t _a0) { record("disable_local_pin", _a0); }
    void recording_im::get_silent_token(int64_t _a0, const std::string& _a1) { record("get_silent_token", _a0, _a1); }
    void recording_im::get_sessions() { record("get_sessions"); }
    void recording_im::reset_session(std::string_view _a0) { record("reset_session", _a0); }
    void recording_im::get_providers_list(int64_t _a0) { record("get_providers_list", _a0); }
    void recording_im::provider_auth_callback(int64_t _a0, const std::string& _a1, const std::string& _a2) { record("provider_auth_callback", _a0, _a1, _a2); }
    void recording_im::provider_edit_auth_callback(int64_t _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3, const std::string& _a4) { record("provider_edit_auth_callback", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::send_message(int64_t _a0, core::coll_helper& _a1) { record("send_message", _a0, _a1); }
    void recording_im::update_message(int64_t _a0, core::coll_helper& _a1) { record("update_message", _a0, _a1); }
    void recording_im::send_message_typing(int64_t _a0, const std::string& _a1, const int32_t& _a2, const std::string& _a3) { record("send_message_typing", _a0, _a1, _a2, _a3); }
    void recording_im::get_archive_messages_buddies(int64_t _a0, const std::string& _a1, std::shared_ptr<std::vector<int64_t>> _a2, bool _a3) { record("get_archive_messages_buddies", _a0, _a1, _a2, _a3); }
    void recording_im::get_archive_messages(int64_t _a0, const std::string& _a1, int64_t _a2, int64_t _a3, int64_t _a4, bool _a5, bool _a6, bool _a7) { record("get_archive_messages", _a0, _a1, _a2, _a3, _a4, _a5, _a6, _a7); }
    void recording_im::get_mentions(int64_t _a0, std::string_view _a1) { record("get_mentions", _a0, _a1); }
    void recording_im::get_message_context(int64_t _a0, const std::string& _a1, int64_t _a2) { record("get_message_context", _a0, _a1, _a2); }
    void recording_im::delete_archive_messages(int64_t _a0, const std::string& _a1, const std::vector<core::archive::delete_message>& _a2) { record("delete_archive_messages", _a0, _a1, _a2); }
    void recording_im::delete_archive_messages_from(int64_t _a0, const std::string& _a1, int64_t _a2) { record("delete_archive_messages_from", _a0, _a1, _a2); }
    void recording_im::delete_archive_all_messages(int64_t _a0, std::string_view _a1) { record("delete_archive_all_messages", _a0, _a1); }
    void recording_im::make_archive_holes(int64_t _a0, const std::string& _a1) { record("make_archive_holes", _a0, _a1); }
    void recording_im::invalidate_archive_history(int64_t _a0, const std::string& _a1) { record("invalidate_archive_history", _a0, _a1); }
    void recording_im::invalidate_message_data(int64_t _a0, const std::string& _a1, std::vector<int64_t> _a2) { record("invalidate_message_data", _a0, _a1, _a2); }
    void recording_im::invalidate_message_data(int64_t _a0, const std::string& _a1, int64_t _a2, int64_t _a3, int64_t _a4) { record("invalidate_message_data", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::scheduled_messages_get(int64_t _a0, const std::string& _a1, bool _a2) { record("scheduled_messages_get", _a0, _a1, _a2); }
    void recording_im::scheduled_messages_flush(int64_t _a0, const std::string& _a1, const std::vector<int64_t>& _a2) { record("scheduled_messages_flush", _a0, _a1, _a2); }
    void recording_im::scheduled_messages_cancel(int64_t _a0, const std::string& _a1, bool _a2, const std::vector<int64_t>& _a3) { record("scheduled_messages_cancel", _a0, _a1, _a2, _a3); }
    void recording_im::set_last_read(const std::string& _a0, int64_t _a1, int32_t _a2) { record("set_last_read", _a0, _a1, _a2); }
    void recording_im::set_last_read_mention(const std::string& _a0, int64_t _a1) { record("set_last_read_mention", _a0, _a1); }
    void recording_im::set_last_read_partial(const std::string& _a0, int64_t _a1) { record("set_last_read_partial", _a0, _a1); }
    void recording_im::close_stranger(const std::string& _a0) { record("close_stranger", _a0); }
    void recording_im::hide_dlg_state(const std::string& _a0) { record("hide_dlg_state", _a0); }
    void recording_im::get_dialog_gallery(int64_t _a0, const std::string& _a1, const std::vector<std::string>& _a2, core::archive::gallery_entry_id _a3, int32_t _a4, bool _a5) { record("get_dialog_gallery", _a0, _a1, _a2, _a3, _a4, _a5); }
    void recording_im::get_dialog_gallery_by_msg(int64_t _a0, const std::string& _a1, const std::vector<std::string>& _a2, int64_t _a3) { record("get_dialog_gallery_by_msg", _a0, _a1, _a2, _a3); }
    void recording_im::request_gallery_state(const std::string& _a0) { record("request_gallery_state", _a0); }
    void recording_im::get_gallery_index(const std::string& _a0, const std::vector<std::string>& _a1, int64_t _a2, int64_t _a3) { record("get_gallery_index", _a0, _a1, _a2, _a3); }
    void recording_im::make_gallery_hole(const std::string& _a0, int64_t _a1, int64_t _a2) { record("make_gallery_hole", _a0, _a1, _a2); }
    void recording_im::stop_gallery_holes_downloading(const std::string& _a0) { record("stop_gallery_holes_downloading", _a0); }
    void recording_im::set_draft(core::coll_helper& _a0) { record("set_draft", _a0); }
    void recording_im::get_draft(const std::string& _a0) { record("get_draft", _a0); }
    void recording_im::get_unreads(const std::string& _a0) { record("get_unreads", _a0); }
    void recording_im::set_last_user_activity(int64_t _a0) { record("set_last_user_activity", _a0); }
    void recording_im::remove_members(std::string _a0, std::vector<std::string> _a1) { record("remove_members", _a0, _a1); }
    void recording_im::add_members(std::string _a0, std::vector<std::string> _a1, bool _a2) { record("add_members", _a0, _a1, _a2); }
    void recording_im::get_contact_avatar(int64_t _a0, const std::string& _a1, int32_t _a2, bool _a3) { record("get_contact_avatar", _a0, _a1, _a2, _a3); }
    void recording_im::show_contact_avatar(int64_t _a0, const std::string& _a1, int32_t _a2) { record("show_contact_avatar", _a0, _a1, _a2); }
    void recording_im::remove_contact_avatars(int64_t _a0, const std::string& _a1) { record("remove_contact_avatars", _a0, _a1); }
    void recording_im::add_opened_dialog(const std::string& _a0) { record("add_opened_dialog", _a0); }
    void recording_im::remove_opened_dialog(const std::string& _a0) { record("remove_opened_dialog", _a0); }
    void recording_im::get_stickers_meta(int64_t _a0, std::string_view _a1) { record("get_stickers_meta", _a0, _a1); }
    void recording_im::get_sticker(int64_t _a0, int32_t _a1, int32_t _a2, const core::tools::filesharing_id& _a3, int32_t _a4) { record("get_sticker", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::get_sticker_cancel(std::vector<core::tools::filesharing_id> _a0, int32_t _a1) { record("get_sticker_cancel", _a0, _a1); }
    void recording_im::get_stickers_pack_info(int64_t _a0, int32_t _a1, const std::string& _a2, const core::tools::filesharing_id& _a3) { record("get_stickers_pack_info", _a0, _a1, _a2, _a3); }
    void recording_im::add_stickers_pack(int64_t _a0, std::string _a1) { record("add_stickers_pack", _a0, _a1); }
    void recording_im::remove_stickers_pack(int64_t _a0, int32_t _a1, std::string _a2) { record("remove_stickers_pack", _a0, _a1, _a2); }
    void recording_im::get_stickers_store(int64_t _a0) { record("get_stickers_store", _a0); }
    void recording_im::search_stickers_store(int64_t _a0, const std::string& _a1) { record("search_stickers_store", _a0, _a1); }
    void recording_im::get_set_icon_big(int64_t _a0, int32_t _a1) { record("get_set_icon_big", _a0, _a1); }
    void recording_im::clean_set_icon_big(int64_t _a0, int32_t _a1) { record("clean_set_icon_big", _a0, _a1); }
    void recording_im::set_sticker_order(int64_t _a0, const std::vector<int32_t>& _a1) { record("set_sticker_order", _a0, _a1); }
    void recording_im::get_fs_stickers_by_ids(int64_t _a0, std::vector<std::pair<int32_t, int32_t>> _a1) { record("get_fs_stickers_by_ids", _a0, _a1); }
    void recording_im::get_stickers_suggests(std::string _a0, std::string _a1) { record("get_stickers_suggests", _a0, _a1); }
    void recording_im::get_smartreplies(std::string _a0, int64_t _a1, std::vector<int32_t> _a2) { record("get_smartreplies", _a0, _a1, _a2); }
    void recording_im::clear_smartreply_suggests(std::string_view _a0) { record("clear_smartreply_suggests", _a0); }
    void recording_im::clear_smartreply_suggests_for_message(std::string_view _a0, int64_t _a1) { record("clear_smartreply_suggests_for_message", _a0, _a1); }
    void recording_im::load_smartreply_suggests(std::string_view _a0) { record("load_smartreply_suggests", _a0); }
    void recording_im::get_chat_home(int64_t _a0, const std::string& _a1) { record("get_chat_home", _a0, _a1); }
    void recording_im::get_chat_info(int64_t _a0, const std::string& _a1, const std::string& _a2, int32_t _a3) { record("get_chat_info", _a0, _a1, _a2, _a3); }
    void recording_im::get_chat_member_info(int64_t _a0, const std::string& _a1, const std::vector<std::string>& _a2) { record("get_chat_member_info", _a0, _a1, _a2); }
    void recording_im::get_chat_members_by_role(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) { record("get_chat_members_by_role", _a0, _a1, _a2, _a3); }
    void recording_im::get_chat_members_next_page(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) { record("get_chat_members_next_page", _a0, _a1, _a2, _a3); }
    void recording_im::search_chat_members(int64_t _a0, std::string_view _a1, std::string_view _a2, std::string_view _a3, uint32_t _a4) { record("search_chat_members", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::search_chat_members_next_page(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) { record("search_chat_members_next_page", _a0, _a1, _a2, _a3); }
    void recording_im::get_chat_contacts(int64_t _a0, const std::string& _a1, const std::string& _a2, uint32_t _a3) { record("get_chat_contacts", _a0, _a1, _a2, _a3); }
    void recording_im::get_thread_subscribers(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) { record("get_thread_subscribers", _a0, _a1, _a2, _a3); }
    void recording_im::get_thread_subscribers_next_page(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) { record("get_thread_subscribers_next_page", _a0, _a1, _a2, _a3); }
    void recording_im::search_thread_subscribers(int64_t _a0, std::string_view _a1, std::string_view _a2, std::string_view _a3, uint32_t _a4) { record("search_thread_subscribers", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::search_thread_subscribers_next_page(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) { record("search_thread_subscribers_next_page", _a0, _a1, _a2, _a3); }
    void recording_im::set_thread_autosubscribe(int64_t _a0, const std::string& _a1, bool _a2) { record("set_thread_autosubscribe", _a0, _a1, _a2); }
    void recording_im::check_themes_meta_updates(int64_t _a0) { record("check_themes_meta_updates", _a0); }
    void recording_im::get_theme_wallpaper(std::string_view _a0) { record("get_theme_wallpaper", _a0); }
    void recording_im::get_theme_wallpaper_preview(std::string_view _a0) { record("get_theme_wallpaper_preview", _a0); }
    void recording_im::set_user_wallpaper(std::string_view _a0, core::tools::binary_stream _a1) { record("set_user_wallpaper", _a0, _a1); }
    void recording_im::resolve_pending(int64_t _a0, const std::string& _a1, const std::vector<std::string>& _a2, bool _a3) { record("resolve_pending", _a0, _a1, _a2, _a3); }
    void recording_im::create_chat(int64_t _a0, const std::string& _a1, const std::string& _a2, std::vector<std::string> _a3, core::wim::chat_params _a4) { record("create_chat", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::mod_chat_params(int64_t _a0, const std::string& _a1, core::wim::chat_params _a2) { record("mod_chat_params", _a0, _a1, _a2); }
    void recording_im::mod_chat_name(int64_t _a0, const std::string& _a1, const std::string& _a2) { record("mod_chat_name", _a0, _a1, _a2); }
    void recording_im::mod_chat_about(int64_t _a0, const std::string& _a1, const std::string& _a2) { record("mod_chat_about", _a0, _a1, _a2); }
    void recording_im::mod_chat_rules(int64_t _a0, const std::string& _a1, const std::string& _a2) { record("mod_chat_rules", _a0, _a1, _a2); }
    void recording_im::set_attention_attribute(int64_t _a0, std::string _a1, bool _a2, bool _a3) { record("set_attention_attribute", _a0, _a1, _a2, _a3); }
    void recording_im::block_chat_member(int64_t _a0, const std::string& _a1, const std::string& _a2, bool _a3, bool _a4) { record("block_chat_member", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::set_chat_member_role(int64_t _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3) { record("set_chat_member_role", _a0, _a1, _a2, _a3); }
    void recording_im::pin_chat_message(int64_t _a0, const std::string& _a1, int64_t _a2, bool _a3) { record("pin_chat_message", _a0, _a1, _a2, _a3); }
    void recording_im::get_mentions_suggests(int64_t _a0, const std::string& _a1, const std::string& _a2) { record("get_mentions_suggests", _a0, _a1, _a2); }
    void recording_im::search_dialogs_local(const std::string& _a0, const std::vector<std::string>& _a1) { record("search_dialogs_local", _a0, _a1); }
    void recording_im::search_thread_feed_local(const std::string& _a0, const std::string& _a1) { record("search_thread_feed_local", _a0, _a1); }
    void recording_im::search_threads_local(const std::string& _a0, const std::string& _a1) { record("search_threads_local", _a0, _a1); }
    void recording_im::search_contacts_local(int64_t _a0, const core::search::search_patterns& _a1) { record("search_contacts_local", _a0, _a1); }
    void recording_im::get_mentions_suggests_local(int64_t _a0, const std::string& _a1, const std::string& _a2, const core::search::search_patterns& _a3) { record("get_mentions_suggests_local", _a0, _a1, _a2, _a3); }
    void recording_im::setup_search_params(int64_t _a0, int32_t _a1) { record("setup_search_params", _a0, _a1); }
    void recording_im::clear_search_params(int32_t _a0) { record("clear_search_params", _a0); }
    void recording_im::add_search_pattern(std::string_view _a0, std::string_view _a1) { record("add_search_pattern", _a0, _a1); }
    void recording_im::remove_search_pattern(std::string_view _a0, std::string_view _a1) { record("remove_search_pattern", _a0, _a1); }
    void recording_im::hide_dialog(const std::string& _a0) { record("hide_dialog", _a0); }
    void recording_im::mute_dialog(const std::string& _a0, bool _a1) { record("mute_dialog", _a0, _a1); }
    void recording_im::add_contact(int64_t _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3) { record("add_contact", _a0, _a1, _a2, _a3); }
    void recording_im::remove_contact(int64_t _a0, const std::string& _a1) { record("remove_contact", _a0, _a1); }
    void recording_im::rename_contact(int64_t _a0, const std::string& _a1, const std::string& _a2) { record("rename_contact", _a0, _a1, _a2); }
    void recording_im::ignore_contact(int64_t _a0, const std::string& _a1, bool _a2) { record("ignore_contact", _a0, _a1, _a2); }
    void recording_im::get_ignore_list(int64_t _a0) { record("get_ignore_list", _a0); }
    void recording_im::mute_contact(int64_t _a0, const std::string& _a1, int64_t _a2, bool _a3, bool _a4) { record("mute_contact", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::set_contact_counter(int64_t _a0, const std::string& _a1, bool _a2) { record("set_contact_counter", _a0, _a1, _a2); }
    void recording_im::pin_chat(const std::string& _a0) { record("pin_chat", _a0); }
    void recording_im::unpin_chat(const std::string& _a0) { record("unpin_chat", _a0); }
    void recording_im::voip_call_start(const std::vector<std::string>& _a0, const core::voip_call_start_flags& _a1) { record("voip_call_start", _a0, _a1); }
    void recording_im::voip_call_create(const std::string& _a0, const std::string& _a1) { record("voip_call_create", _a0, _a1); }
    void recording_im::voip_call_start_created(const std::string& _a0, const std::string& _a1) { record("voip_call_start_created", _a0, _a1); }
    void recording_im::voip_add_window(intptr_t _a0, const std::string& _a1) { record("voip_add_window", _a0, _a1); }
    void recording_im::voip_remove_window(intptr_t _a0) { record("voip_remove_window", _a0); }
    void recording_im::voip_call_decline(const core::voip_call_peer& _a0, bool _a1, bool _a2) { record("voip_call_decline", _a0, _a1, _a2); }
    void recording_im::voip_call_accept(const std::string& _a0, bool _a1) { record("voip_call_accept", _a0, _a1); }
    void recording_im::voip_call_stop() { record("voip_call_stop"); }
    void recording_im::on_voip_proto_msg(const std::string& _a0, bool _a1, const char* _a2, size_t _a3, proto_completion _a4) { record("on_voip_proto_msg", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::voip_update() { record("voip_update"); }
    void recording_im::voip_reset() { record("voip_reset"); }
    void recording_im::voip_hand_raised(bool _a0) { record("voip_hand_raised", _a0); }
    void recording_im::voip_max_slots(int32_t _a0) { record("voip_max_slots", _a0); }
    void recording_im::voip_local_audio(bool _a0) { record("voip_local_audio", _a0); }
    void recording_im::voip_local_video(bool _a0) { record("voip_local_video", _a0); }
    void recording_im::voip_audio_playback_mute(bool _a0) { record("voip_audio_playback_mute", _a0); }
    void recording_im::voip_moderate_command(const std::vector<std::string>& _a0, int32_t _a1) { record("voip_moderate_command", _a0, _a1); }
    void recording_im::voip_sounds_mute(bool _a0) { record("voip_sounds_mute", _a0); }
    void recording_im::voip_virtual_background(bool _a0, bool _a1, const std::string& _a2, const std::string& _a3, const std::string& _a4) { record("voip_virtual_background", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::voip_change_slots(const std::vector<core::voip_peer_slot>& _a0) { record("voip_change_slots", _a0); }
    void recording_im::send_voip_calls_quality_report(int32_t _a0, const std::string& _a1, const std::vector<std::string>& _a2, const std::string& _a3) { record("send_voip_calls_quality_report", _a0, _a1, _a2, _a3); }
    void recording_im::upload_file_sharing(int64_t _a0, core::coll_helper& _a1) { record("upload_file_sharing", _a0, _a1); }
    void recording_im::get_file_sharing_preview_size(int64_t _a0, const std::string& _a1, int32_t _a2) { record("get_file_sharing_preview_size", _a0, _a1, _a2); }
    void recording_im::download_file_sharing_metainfo(int64_t _a0, const core::tools::filesharing_id& _a1) { record("download_file_sharing_metainfo", _a0, _a1); }
    void recording_im::download_mini_app_icon(int64_t _a0, core::coll_helper& _a1) { record("download_mini_app_icon", _a0, _a1); }
    void recording_im::download_file_sharing(int64_t _a0, const std::string& _a1, const std::string& _a2, bool _a3, const std::string& _a4, const std::string& _a5, bool _a6) { record("download_file_sharing", _a0, _a1, _a2, _a3, _a4, _a5, _a6); }
    void recording_im::download_image(int64_t _a0, const std::string& _a1, const std::string& _a2, bool _a3, int32_t _a4, int32_t _a5, bool _a6, bool _a7) { record("download_image", _a0, _a1, _a2, _a3, _a4, _a5, _a6, _a7); }
    void recording_im::download_link_metainfo(int64_t _a0, const std::string& _a1, int32_t _a2, int32_t _a3, bool _a4, const std::string& _a5) { record("download_link_metainfo", _a0, _a1, _a2, _a3, _a4, _a5); }
    void recording_im::cancel_loader_task(const std::string& _a0, std::optional<int64_t> _a1) { record("cancel_loader_task", _a0, _a1); }
    void recording_im::abort_file_sharing_download(const std::string& _a0, std::optional<int64_t> _a1) { record("abort_file_sharing_download", _a0, _a1); }
    void recording_im::abort_file_sharing_upload(int64_t _a0, const std::string& _a1, const std::string& _a2) { record("abort_file_sharing_upload", _a0, _a1, _a2); }
    void recording_im::raise_download_priority(int64_t _a0) { record("raise_download_priority", _a0); }
    void recording_im::get_external_file_path(int64_t _a0, const std::string& _a1) { record("get_external_file_path", _a0, _a1); }
    void recording_im::on_contact_switched(const std::string& _a0) { record("on_contact_switched", _a0); }
    void recording_im::speech_to_text(int64_t _a0, const std::string& _a1, const std::string& _a2) { record("speech_to_text", _a0, _a1, _a2); }
    void recording_im::search_contacts_server(int64_t _a0, std::string_view _a1, std::string_view _a2) { record("search_contacts_server", _a0, _a1, _a2); }
    void recording_im::sync_address_book(int64_t _a0, const std::string& _a1, const std::vector<std::string>& _a2) { record("sync_address_book", _a0, _a1, _a2); }
    void recording_im::search_in_dialog_server(int64_t _a0, std::string_view _a1, std::string_view _a2) { record("search_in_dialog_server", _a0, _a1, _a2); }
    void recording_im::search_dialogs_server(int64_t _a0, std::string_view _a1) { record("search_dialogs_server", _a0, _a1); }
    void recording_im::search_dialogs_server_next_page(int64_t _a0, std::string_view _a1, std::string_view _a2) { record("search_dialogs_server_next_page", _a0, _a1, _a2); }
    void recording_im::search_threads_server(int64_t _a0, std::string_view _a1, std::string_view _a2) { record("search_threads_server", _a0, _a1, _a2); }
    void recording_im::search_threads_server_next_page(int64_t _a0, std::string_view _a1, std::string_view _a2) { record("search_threads_server_next_page", _a0, _a1, _a2); }
    void recording_im::update_profile(int64_t _a0, const std::vector<std::pair<std::string, std::string>>& _a1) { record("update_profile", _a0, _a1); }
    void recording_im::join_live_chat(int64_t _a0, const std::string& _a1) { record("join_live_chat", _a0, _a1); }
    void recording_im::set_avatar(int64_t _a0, core::tools::binary_stream _a1, const std::string& _a2, bool _a3) { record("set_avatar", _a0, _a1, _a2, _a3); }
    void recording_im::get_voip_calls_quality_popup_conf(int64_t _a0, const std::string& _a1, const std::string& _a2) { record("get_voip_calls_quality_popup_conf", _a0, _a1, _a2); }
    void recording_im::get_logs_path(int64_t _a0) { record("get_logs_path", _a0); }
    void recording_im::remove_content_cache(int64_t _a0) { record("remove_content_cache", _a0); }
    void recording_im::clear_avatars(int64_t _a0) { record("clear_avatars", _a0); }
    void recording_im::remove_quirox_stg(int64_t _a0) { record("remove_quirox_stg", _a0); }
    void recording_im::report_contact(int64_t _a0, const std::string& _a1, const std::string& _a2, bool _a3) { record("report_contact", _a0, _a1, _a2, _a3); }
    void recording_im::report_stickerpack(int32_t _a0, const std::string& _a1) { record("report_stickerpack", _a0, _a1); }
    void recording_im::report_sticker(const std::string& _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3) { record("report_sticker", _a0, _a1, _a2, _a3); }
    void recording_im::report_message(int64_t _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3, const std::string& _a4) { record("report_message", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::accept_gdpr_agreement(int64_t _a0) { record("accept_gdpr_agreement", _a0); }
    void recording_im::request_memory_usage(int64_t _a0) { record("request_memory_usage", _a0); }
    void recording_im::report_memory_usage(int64_t _a0, int64_t _a1, const core::memory_stats::partial_response& _a2) { record("report_memory_usage", _a0, _a1, _a2); }
    void recording_im::get_ram_usage(int64_t _a0) { record("get_ram_usage", _a0); }
    void recording_im::get_id_info(int64_t _a0, std::string_view _a1) { record("get_id_info", _a0, _a1); }
    void recording_im::get_user_info(int64_t _a0, const std::string& _a1) { record("get_user_info", _a0, _a1); }
    void recording_im::get_user_pbx_info(int64_t _a0, const std::string& _a1) { record("get_user_pbx_info", _a0, _a1); }
    void recording_im::get_user_last_seen(int64_t _a0, std::vector<std::string> _a1) { record("get_user_last_seen", _a0, _a1); }
    void recording_im::get_privacy_settings(int64_t _a0) { record("get_privacy_settings", _a0); }
    void recording_im::check_nick(int64_t _a0, const std::string& _a1, bool _a2) { record("check_nick", _a0, _a1, _a2); }
    void recording_im::check_group_nick(int64_t _a0, const std::string& _a1) { record("check_group_nick", _a0, _a1); }
    void recording_im::get_common_chats(int64_t _a0, const std::string& _a1) { record("get_common_chats", _a0, _a1); }
    void recording_im::get_poll(int64_t _a0, const std::string& _a1) { record("get_poll", _a0, _a1); }
    void recording_im::vote_in_poll(int64_t _a0, const std::string& _a1, const std::string& _a2) { record("vote_in_poll", _a0, _a1, _a2); }
    void recording_im::revoke_vote(int64_t _a0, const std::string& _a1) { record("revoke_vote", _a0, _a1); }
    void recording_im::stop_poll(int64_t _a0, const std::string& _a1) { record("stop_poll", _a0, _a1); }
    void recording_im::create_folder(int64_t _a0, const std::string& _a1, const std::vector<std::string>& _a2) { record("create_folder", _a0, _a1, _a2); }
    void recording_im::delete_folder(int64_t _a0, int32_t _a1) { record("delete_folder", _a0, _a1); }
    void recording_im::rename_folder(int64_t _a0, int32_t _a1, const std::string& _a2) { record("rename_folder", _a0, _a1, _a2); }
    void recording_im::reorder_folders(int64_t _a0, const std::vector<int32_t>& _a1) { record("reorder_folders", _a0, _a1); }
    void recording_im::modify_folder_chats(int64_t _a0, const std::vector<std::string>& _a1, const std::vector<std::string>& _a2, int32_t _a3) { record("modify_folder_chats", _a0, _a1, _a2, _a3); }
    void recording_im::get_folder_content(int64_t _a0, int32_t _a1) { record("get_folder_content", _a0, _a1); }
    void recording_im::request_folders(int64_t _a0) { record("request_folders", _a0); }
    void recording_im::load_local_pins() { record("load_local_pins"); }
    void recording_im::pin_folder_contact(int64_t _a0, int32_t _a1, const std::string& _a2, bool _a3) { record("pin_folder_contact", _a0, _a1, _a2, _a3); }
    void recording_im::pin_archived_contact(int64_t _a0, const std::string& _a1, bool _a2) { record("pin_archived_contact", _a0, _a1, _a2); }
    void recording_im::request_initial_tasks(int64_t _a0) { record("request_initial_tasks", _a0); }
    void recording_im::update_task_last_used(int64_t _a0, const std::string& _a1) { record("update_task_last_used", _a0, _a1); }
    void recording_im::group_subscribe(int64_t _a0, std::string_view _a1, std::string_view _a2) { record("group_subscribe", _a0, _a1, _a2); }
    void recording_im::cancel_group_subscription(int64_t _a0, std::string_view _a1, std::string_view _a2) { record("cancel_group_subscription", _a0, _a1, _a2); }
    void recording_im::suggest_group_nick(int64_t _a0, const std::string& _a1, bool _a2) { record("suggest_group_nick", _a0, _a1, _a2); }
    void recording_im::get_bot_callback_answer(const int64_t& _a0, std::string_view _a1, std::string_view _a2, int64_t _a3) { record("get_bot_callback_answer", _a0, _a1, _a2, _a3); }
    void recording_im::start_bot(int64_t _a0, std::string_view _a1, std::string_view _a2) { record("start_bot", _a0, _a1, _a2); }
    void recording_im::get_conference(int64_t _a0, std::string_view _a1) { record("get_conference", _a0, _a1); }
    void recording_im::cancel_join_request(std::string _a0) { record("cancel_join_request", _a0); }
    void recording_im::cancel_chat_invitation(std::string _a0, std::string _a1) { record("cancel_chat_invitation", _a0, _a1); }
    void recording_im::get_reactions(int64_t _a0, const std::string& _a1, std::shared_ptr<std::vector<int64_t>> _a2, bool _a3) { record("get_reactions", _a0, _a1, _a2, _a3); }
    void recording_im::add_reaction(int64_t _a0, int64_t _a1, const std::string& _a2, const std::string& _a3, const std::vector<std::string>& _a4) { record("add_reaction", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::remove_reaction(int64_t _a0, int64_t _a1, const std::string& _a2) { record("remove_reaction", _a0, _a1, _a2); }
    void recording_im::list_reactions(int64_t _a0, int64_t _a1, const std::string& _a2, const std::string& _a3, const std::string& _a4, const std::string& _a5, int64_t _a6) { record("list_reactions", _a0, _a1, _a2, _a3, _a4, _a5, _a6); }
    void recording_im::set_status(std::string_view _a0, int64_t _a1, std::string_view _a2) { record("set_status", _a0, _a1, _a2); }
    void recording_im::subscribe_status(std::vector<std::string> _a0) { record("subscribe_status", _a0); }
    void recording_im::unsubscribe_status(std::vector<std::string> _a0) { record("unsubscribe_status", _a0); }
    void recording_im::subscribe_user_state(const std::vector<std::string>& _a0) { record("subscribe_user_state", _a0); }
    void recording_im::unsubscribe_user_state(const std::vector<std::string>& _a0) { record("unsubscribe_user_state", _a0); }
    void recording_im::subscribe_call_room_info(const std::string& _a0) { record("subscribe_call_room_info", _a0); }
    void recording_im::unsubscribe_call_room_info(const std::string& _a0) { record("unsubscribe_call_room_info", _a0); }
    void recording_im::subscribe_task(const std::string& _a0) { record("subscribe_task", _a0); }
    void recording_im::unsubscribe_task(const std::string& _a0) { record("unsubscribe_task", _a0); }
    void recording_im::subscribe_thread(std::vector<std::string> _a0) { record("subscribe_thread", _a0); }
    void recording_im::unsubscribe_thread(std::vector<std::string> _a0) { record("unsubscribe_thread", _a0); }
    void recording_im::subscribe_filesharing_antivirus(const core::tools::filesharing_id& _a0) { record("subscribe_filesharing_antivirus", _a0); }
    void recording_im::unsubscribe_filesharing_antivirus(const core::tools::filesharing_id& _a0) { record("unsubscribe_filesharing_antivirus", _a0); }
    void recording_im::subscribe_filesharing_cloud_status(const core::tools::filesharing_id& _a0) { record("subscribe_filesharing_cloud_status", _a0); }
    void recording_im::unsubscribe_filesharing_cloud_status(const core::tools::filesharing_id& _a0) { record("unsubscribe_filesharing_cloud_status", _a0); }
    void recording_im::subscribe_mails_counter() { record("subscribe_mails_counter"); }
    void recording_im::unsubscribe_mails_counter() { record("unsubscribe_mails_counter"); }
    void recording_im::subscribe_tasks_counter() { record("subscribe_tasks_counter"); }
    void recording_im::unsubscribe_tasks_counter() { record("unsubscribe_tasks_counter"); }
    void recording_im::subscribe_mini_apps_settings() { record("subscribe_mini_apps_settings"); }
    void recording_im::unsubscribe_mini_apps_settings() { record("unsubscribe_mini_apps_settings"); }
    void recording_im::read_mini_apps_settings() { record("read_mini_apps_settings"); }
    void recording_im::get_emoji(int64_t _a0, std::string_view _a1, int32_t _a2) { record("get_emoji", _a0, _a1, _a2); }
    void recording_im::group_inviteblacklist_add(std::vector<std::string> _a0) { record("group_inviteblacklist_add", _a0); }
    void recording_im::group_inviteblacklist_del(std::vector<std::string> _a0, bool _a1) { record("group_inviteblacklist_del", _a0, _a1); }
    void recording_im::group_inviteblacklist_search(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) { record("group_inviteblacklist_search", _a0, _a1, _a2, _a3); }
    void recording_im::group_inviteblacklist_in_cl(std::string_view _a0, uint32_t _a1) { record("group_inviteblacklist_in_cl", _a0, _a1); }
    void recording_im::thread_subscribe(int64_t _a0, std::string_view _a1) { record("thread_subscribe", _a0, _a1); }
    void recording_im::thread_unsubscribe(int64_t _a0, std::string_view _a1) { record("thread_unsubscribe", _a0, _a1); }
    void recording_im::get_thread_info(int64_t _a0, std::string_view _a1) { record("get_thread_info", _a0, _a1); }
    void recording_im::get_threads_feed(int64_t _a0, const std::string& _a1) { record("get_threads_feed", _a0, _a1); }
    void recording_im::add_chat_thread(std::string_view _a0, int64_t _a1, std::string_view _a2) { record("add_chat_thread", _a0, _a1, _a2); }
    void recording_im::remove_chat_thread(std::string_view _a0, int64_t _a1) { record("remove_chat_thread", _a0, _a1); }
    void recording_im::remove_chat_thread(std::string_view _a0, std::string_view _a1) { record("remove_chat_thread", _a0, _a1); }
    void recording_im::get_tasks_miniapp_aimsid(std::string_view _a0, bool _a1) { record("get_tasks_miniapp_aimsid", _a0, _a1); }
    void recording_im::get_miniapp(int64_t _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3, const std::string& _a4) { record("get_miniapp", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::save_file_to_cloud(int64_t _a0, const core::tools::filesharing_id& _a1, const std::string& _a2) { record("save_file_to_cloud", _a0, _a1, _a2); }
    void recording_im::cancel_save_to_cloud(int64_t _a0, const core::tools::filesharing_id& _a1) { record("cancel_save_to_cloud", _a0, _a1); }
    void recording_im::open_cloud_file(int64_t _a0, const core::tools::filesharing_id& _a1) { record("open_cloud_file", _a0, _a1); }
    void recording_im::search_user_tags(int64_t _a0, const std::string& _a1) { record("search_user_tags", _a0, _a1); }
    void recording_im::get_archived_chats(int64_t _a0) { record("get_archived_chats", _a0); }
    void recording_im::edit_archived_chats(int64_t _a0, std::vector<std::string> _a1, std::vector<std::string> _a2) { record("edit_archived_chats", _a0, _a1, _a2); }
    void recording_im::migrate_unimportant_chats() { record("migrate_unimportant_chats"); }
    void recording_im::set_privacy_settings(int64_t _a0, core::privacy_settings _a1) { record("set_privacy_settings", _a0, _a1); }
    void recording_im::create_task(int64_t _a0, const core::tasks::task& _a1) { record("create_task", _a0, _a1); }
    void recording_im::edit_task(int64_t _a0, const core::tasks::task_change& _a1) { record("edit_task", _a0, _a1); }
    void recording_im::create_conference(int64_t _a0, const core::wim::conference_params& _a1, bool _a2) { record("create_conference", _a0, _a1, _a2); }
    void recording_im::create_conference_v1(int64_t _a0, std::string_view _a1, bool _a2, std::vector<std::string> _a3, bool _a4) { record("create_conference_v1", _a0, _a1, _a2, _a3, _a4); }
    void recording_im::update_conference(int64_t _a0, std::string_view _a1, const core::wim::conference_params& _a2) { record("update_conference", _a0, _a1, _a2); }
    void recording_im::add_thread(int64_t _a0, core::archive::thread_parent_topic _a1) { record("add_thread", _a0, _a1); }
} // namespace core_testing
