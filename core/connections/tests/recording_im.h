#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/coll_helper.h"
#include "core/connections/null_im.h"
#include "core/archive/thread_parent_topic.h"
#include "core/connections/voip_peer_slot.h"
#include "core/connections/wim/conference_params.h"
#include "core/privacy_settings.h"
#include "core/tasks/task.h"
#include "core/memory_stats/memory_stats_report.h"
#include "core/search/search_patterns.h"

namespace core_testing
{
    // An argument already written out, as list() and bytes_of() make them.
    struct rendered
    {
        std::string text;
    };

    template <typename T>
    struct is_vector : std::false_type
    {
    };
    template <typename T, typename A>
    struct is_vector<std::vector<T, A>> : std::true_type
    {
    };
    template <typename T>
    struct is_pair : std::false_type
    {
    };
    template <typename A, typename B>
    struct is_pair<std::pair<A, B>> : std::true_type
    {
    };
    template <typename T>
    struct is_optional : std::false_type
    {
    };
    template <typename T>
    struct is_optional<std::optional<T>> : std::true_type
    {
    };
    template <typename T>
    struct is_shared_ptr : std::false_type
    {
    };
    template <typename T>
    struct is_shared_ptr<std::shared_ptr<T>> : std::true_type
    {
    };

    std::string quote_text(std::string_view _s);
    std::string render_bytes(std::string_view _bytes);

    // Whether render() writes the value out rather than "{...}".
    template <typename V>
    constexpr bool renderable()
    {
        if constexpr (std::is_same_v<V, rendered> || std::is_arithmetic_v<V> || std::is_same_v<V, const char*> ||
                      std::is_same_v<V, char*> || std::is_convertible_v<const V&, std::string_view> ||
                      std::is_same_v<V, std::nullopt_t> || std::is_same_v<V, core::tools::filesharing_id> ||
                      std::is_same_v<V, core::tools::binary_stream> || std::is_same_v<V, core::archive::delete_message> ||
                      std::is_same_v<V, core::archive::gallery_entry_id> || std::is_same_v<V, core::search::search_patterns> || std::is_same_v<V, core::voip_peer_slot>)
            return true;
        else if constexpr (is_optional<V>::value)
            return renderable<std::decay_t<typename V::value_type>>();
        else if constexpr (is_shared_ptr<V>::value)
            return renderable<std::decay_t<typename V::element_type>>();
        else if constexpr (is_pair<V>::value)
            return renderable<std::decay_t<typename V::first_type>>() && renderable<std::decay_t<typename V::second_type>>();
        else if constexpr (is_vector<V>::value)
            return renderable<std::decay_t<typename V::value_type>>();
        else
            return false;
    }

    // One comparable text per argument: texts are quoted, numbers plain, containers bracketed.
    // Records and objects with no text form come out as "{...}"; tests look at them through where().
    template <typename T>
    std::string render(const T& _v)
    {
        using V = std::decay_t<T>;
        if constexpr (std::is_same_v<V, rendered>)
            return _v.text;
        else if constexpr (std::is_same_v<V, bool>)
            return _v ? "true" : "false";
        else if constexpr (std::is_arithmetic_v<V>)
            return std::to_string(_v);
        else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>)
        {
            const char* p = _v;
            return p ? quote_text(p) : std::string("null");
        }
        else if constexpr (std::is_convertible_v<const V&, std::string_view>)
            return quote_text(std::string_view(_v));
        else if constexpr (std::is_same_v<V, std::nullopt_t>)
            return "nullopt";
        else if constexpr (std::is_same_v<V, core::tools::filesharing_id>)
            return quote_text(_v.file_id) + "+" + quote_text(_v.source_id);
        else if constexpr (std::is_same_v<V, core::archive::delete_message>)
            return "{" + render(_v.message_id) + ", " + quote_text(_v.internal_id) + ", " + render(_v.is_for_all()) + "}";
        else if constexpr (std::is_same_v<V, core::archive::gallery_entry_id>)
            return "{" + render(_v.msg_id) + ", " + render(_v.seq) + "}";
        else if constexpr (std::is_same_v<V, core::voip_peer_slot>)
            return "{" + quote_text(_v.user_id) + ", " + render(_v.width) + ", " + render(_v.height) + ", " + render(_v.media_id) + "}";
        else if constexpr (std::is_same_v<V, core::search::search_patterns>)
            return "{" + render(_v.symbols_patterns) + ", " + render(_v.fixed_patterns_count) + ", " + quote_text(_v.init_pattern) + "}";
        else if constexpr (std::is_same_v<V, core::tools::binary_stream>)
            return render_bytes(_v.read_available());
        else if constexpr (is_optional<V>::value)
            return _v ? render(*_v) : std::string("nullopt");
        else if constexpr (is_shared_ptr<V>::value)
            return _v ? render(*_v) : std::string("null");
        else if constexpr (is_pair<V>::value)
            return "(" + render(_v.first) + ", " + render(_v.second) + ")";
        else if constexpr (is_vector<V>::value)
        {
            std::string out = "[";
            for (const auto& e : _v)
                out += (out.size() > 1 ? ", " : "") + render(e);
            return out + "]";
        }
        else
            return "{...}";
    }

    // Expected arguments: list(...) matches any vector with these elements, bytes_of(...) a stream
    // with these bytes, pair_of(...) a pair.
    template <typename... E>
    rendered list(const E&... _e)
    {
        static_assert((renderable<std::decay_t<E>>() && ...), "elements without a text form would all match: use where()");
        std::string out = "[";
        ((out += (out.size() > 1 ? ", " : "") + render(_e)), ...);
        return {out + "]"};
    }
    inline rendered bytes_of(std::string_view _bytes)
    {
        return {render_bytes(_bytes)};
    }
    template <typename A, typename B>
    rendered pair_of(const A& _a, const B& _b)
    {
        return {"(" + render(_a) + ", " + render(_b) + ")"};
    }

    // A call the session received.
    struct recorded_call
    {
        std::string name;
        std::vector<std::string> args;
        std::vector<std::any> values;

        std::string text() const;

        // The argument as the session got it; the test fails when it has another type.
        template <typename T>
        const T* arg(size_t _i) const
        {
            return _i < values.size() ? std::any_cast<T>(&values[_i]) : nullptr;
        }
    };

    void fail_argument_type(const recorded_call& _call, size_t _i);
    void expect_equal(bool _equal, const recorded_call& _call, size_t _i);

    // Matches any argument.
    struct anything
    {
    };
    inline constexpr anything _{};

    // One expected argument: a text to compare, anything, or checks run on the value itself.
    struct arg_check
    {
        std::string text;
        bool any = false;
        std::function<void(const recorded_call&, size_t)> check;

        template <typename T>
        arg_check(const T& _v)
        {
            if constexpr (std::is_same_v<T, anything>)
            {
                any = true;
                text = "_";
            }
            else if constexpr (renderable<std::decay_t<T>>())
                text = render(_v);
            else
            {
                // No text form: compare the value itself.
                text = "<equal value>";
                check = [_v](const recorded_call& _call, size_t _i)
                {
                    if (const auto* v = _call.arg<T>(_i))
                        expect_equal(*v == _v, _call, _i);
                    else
                        fail_argument_type(_call, _i);
                };
            }
        }
        arg_check(std::string _text, std::function<void(const recorded_call&, size_t)> _check)
            : text(std::move(_text)), check(std::move(_check))
        {
        }
    };

    // An argument of type T checked by _check (which uses EXPECT_*).
    template <typename T, typename F>
    arg_check where(F _check)
    {
        return arg_check("<checked>",
                         [_check](const recorded_call& _call, size_t _i)
                         {
                             if (const auto* v = _call.arg<T>(_i))
                                 _check(*v);
                             else
                                 fail_argument_type(_call, _i);
                         });
    }

    struct expected_call
    {
        std::string name;
        std::vector<arg_check> args;

        std::string text() const;
    };

    // The session operations that the container's handlers call, recorded in order with their
    // arguments; every other operation does nothing. Values the session returns are fields.
    class recording_im : public core::null_im
    {
    public:
        recording_im();
        ~recording_im() override;

        // What get_login() and has_valid_login() return.
        std::string login_result;
        bool valid_login_result = false;
        // Runs inside every recorded call, after it is recorded (e.g. to finish a sign-out).
        std::function<void(const recorded_call&)> on_call;

        const std::vector<recorded_call>& calls() const { return calls_; }

        // The next call verify() wants, in order.
        template <typename... A>
        void expect(std::string _name, const A&... _args)
        {
            expected_.push_back({std::move(_name), {arg_check(_args)...}});
        }

        // Calls of this operation count only where a test expects them.
        void allow_any(std::string _name) { allowed_any_.push_back(std::move(_name)); }

        // Checks that the calls since the last verify are exactly the expected ones, in order,
        // then forgets both.
        void verify();

        void connect() override;
        void login(int64_t _a0, const core::login_info& _a1) override;
        void login_get_sms_code(int64_t _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3, bool _a4) override;
        void login_by_phone(int64_t _a0, const core::phone_info& _a1) override;
        void login_by_oauth2(int64_t _a0, std::string_view _a1) override;
        void login_by_token(int64_t _a0, std::string_view _a1) override;
        void attach_phone(int64_t _a0, const core::phone_info& _a1) override;
        std::string get_login() const override;
        void erase_auth_data() override;
        void logout(completion _a0) override;
        void phoneinfo(int64_t _a0, const std::string& _a1, const std::string& _a2) override;
        void restart_session(bool _a0) override;
        void get_ostim_key(int64_t _a0, const std::string& _a1) override;
        void send_notify_sms(std::string_view _a0) override;
        bool has_valid_login() const override;
        void get_code_by_phone_call(const std::string& _a0) override;
        void set_local_pin(const std::string& _a0) override;
        void enter_local_pin(int64_t _a0, const std::string& _a1) override;
        void disable_local_pin(int64_t _a0) override;
        void get_silent_token(int64_t _a0, const std::string& _a1) override;
        void get_sessions() override;
        void reset_session(std::string_view _a0) override;
        void get_providers_list(int64_t _a0) override;
        void provider_auth_callback(int64_t _a0, const std::string& _a1, const std::string& _a2) override;
        void provider_edit_auth_callback(int64_t _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3, const std::string& _a4) override;
        void send_message(int64_t _a0, core::coll_helper& _a1) override;
        void update_message(int64_t _a0, core::coll_helper& _a1) override;
        void send_message_typing(int64_t _a0, const std::string& _a1, const int32_t& _a2, const std::string& _a3) override;
        void get_archive_messages_buddies(int64_t _a0, const std::string& _a1, std::shared_ptr<std::vector<int64_t>> _a2, bool _a3) override;
        void get_archive_messages(int64_t _a0, const std::string& _a1, int64_t _a2, int64_t _a3, int64_t _a4, bool _a5, bool _a6, bool _a7) override;
        void get_mentions(int64_t _a0, std::string_view _a1) override;
        void get_message_context(int64_t _a0, const std::string& _a1, int64_t _a2) override;
        void delete_archive_messages(int64_t _a0, const std::string& _a1, const std::vector<core::archive::delete_message>& _a2) override;
        void delete_archive_messages_from(int64_t _a0, const std::string& _a1, int64_t _a2) override;
        void delete_archive_all_messages(int64_t _a0, std::string_view _a1) override;
        void make_archive_holes(int64_t _a0, const std::string& _a1) override;
        void invalidate_archive_history(int64_t _a0, const std::string& _a1) override;
        void invalidate_message_data(int64_t _a0, const std::string& _a1, std::vector<int64_t> _a2) override;
        void invalidate_message_data(int64_t _a0, const std::string& _a1, int64_t _a2, int64_t _a3, int64_t _a4) override;
        void scheduled_messages_get(int64_t _a0, const std::string& _a1, bool _a2) override;
        void scheduled_messages_flush(int64_t _a0, const std::string& _a1, const std::vector<int64_t>& _a2) override;
        void scheduled_messages_cancel(int64_t _a0, const std::string& _a1, bool _a2, const std::vector<int64_t>& _a3) override;
        void set_last_read(const std::string& _a0, int64_t _a1, int32_t _a2) override;
        void set_last_read_mention(const std::string& _a0, int64_t _a1) override;
        void set_last_read_partial(const std::string& _a0, int64_t _a1) override;
        void close_stranger(const std::string& _a0) override;
        void hide_dlg_state(const std::string& _a0) override;
        void get_dialog_gallery(int64_t _a0, const std::string& _a1, const std::vector<std::string>& _a2, core::archive::gallery_entry_id _a3, int32_t _a4, bool _a5) override;
        void get_dialog_gallery_by_msg(int64_t _a0, const std::string& _a1, const std::vector<std::string>& _a2, int64_t _a3) override;
        void request_gallery_state(const std::string& _a0) override;
        void get_gallery_index(const std::string& _a0, const std::vector<std::string>& _a1, int64_t _a2, int64_t _a3) override;
        void make_gallery_hole(const std::string& _a0, int64_t _a1, int64_t _a2) override;
        void stop_gallery_holes_downloading(const std::string& _a0) override;
        void set_draft(core::coll_helper& _a0) override;
        void get_draft(const std::string& _a0) override;
        void get_unreads(const std::string& _a0) override;
        void set_last_user_activity(int64_t _a0) override;
        void remove_members(std::string _a0, std::vector<std::string> _a1) override;
        void add_members(std::string _a0, std::vector<std::string> _a1, bool _a2) override;
        void get_contact_avatar(int64_t _a0, const std::string& _a1, int32_t _a2, bool _a3) override;
        void show_contact_avatar(int64_t _a0, const std::string& _a1, int32_t _a2) override;
        void remove_contact_avatars(int64_t _a0, const std::string& _a1) override;
        void add_opened_dialog(const std::string& _a0) override;
        void remove_opened_dialog(const std::string& _a0) override;
        void get_stickers_meta(int64_t _a0, std::string_view _a1) override;
        void get_sticker(int64_t _a0, int32_t _a1, int32_t _a2, const core::tools::filesharing_id& _a3, int32_t _a4) override;
        void get_sticker_cancel(std::vector<core::tools::filesharing_id> _a0, int32_t _a1) override;
        void get_stickers_pack_info(int64_t _a0, int32_t _a1, const std::string& _a2, const core::tools::filesharing_id& _a3) override;
        void add_stickers_pack(int64_t _a0, std::string _a1) override;
        void remove_stickers_pack(int64_t _a0, int32_t _a1, std::string _a2) override;
        void get_stickers_store(int64_t _a0) override;
        void search_stickers_store(int64_t _a0, const std::string& _a1) override;
        void get_set_icon_big(int64_t _a0, int32_t _a1) override;
        void clean_set_icon_big(int64_t _a0, int32_t _a1) override;
        void set_sticker_order(int64_t _a0, const std::vector<int32_t>& _a1) override;
        void get_fs_stickers_by_ids(int64_t _a0, std::vector<std::pair<int32_t, int32_t>> _a1) override;
        void get_stickers_suggests(std::string _a0, std::string _a1) override;
        void get_smartreplies(std::string _a0, int64_t _a1, std::vector<int32_t> _a2) override;
        void clear_smartreply_suggests(std::string_view _a0) override;
        void clear_smartreply_suggests_for_message(std::string_view _a0, int64_t _a1) override;
        void load_smartreply_suggests(std::string_view _a0) override;
        void get_chat_home(int64_t _a0, const std::string& _a1) override;
        void get_chat_info(int64_t _a0, const std::string& _a1, const std::string& _a2, int32_t _a3) override;
        void get_chat_member_info(int64_t _a0, const std::string& _a1, const std::vector<std::string>& _a2) override;
        void get_chat_members_by_role(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) override;
        void get_chat_members_next_page(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) override;
        void search_chat_members(int64_t _a0, std::string_view _a1, std::string_view _a2, std::string_view _a3, uint32_t _a4) override;
        void search_chat_members_next_page(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) override;
        void get_chat_contacts(int64_t _a0, const std::string& _a1, const std::string& _a2, uint32_t _a3) override;
        void get_thread_subscribers(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) override;
        void get_thread_subscribers_next_page(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) override;
        void search_thread_subscribers(int64_t _a0, std::string_view _a1, std::string_view _a2, std::string_view _a3, uint32_t _a4) override;
        void search_thread_subscribers_next_page(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) override;
        void set_thread_autosubscribe(int64_t _a0, const std::string& _a1, bool _a2) override;
        void check_themes_meta_updates(int64_t _a0) override;
        void get_theme_wallpaper(std::string_view _a0) override;
        void get_theme_wallpaper_preview(std::string_view _a0) override;
        void set_user_wallpaper(std::string_view _a0, core::tools::binary_stream _a1) override;
        void resolve_pending(int64_t _a0, const std::string& _a1, const std::vector<std::string>& _a2, bool _a3) override;
        void create_chat(int64_t _a0, const std::string& _a1, const std::string& _a2, std::vector<std::string> _a3, core::wim::chat_params _a4) override;
        void mod_chat_params(int64_t _a0, const std::string& _a1, core::wim::chat_params _a2) override;
        void mod_chat_name(int64_t _a0, const std::string& _a1, const std::string& _a2) override;
        void mod_chat_about(int64_t _a0, const std::string& _a1, const std::string& _a2) override;
        void mod_chat_rules(int64_t _a0, const std::string& _a1, const std::string& _a2) override;
        void set_attention_attribute(int64_t _a0, std::string _a1, bool _a2, bool _a3) override;
        void block_chat_member(int64_t _a0, const std::string& _a1, const std::string& _a2, bool _a3, bool _a4) override;
        void set_chat_member_role(int64_t _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3) override;
        void pin_chat_message(int64_t _a0, const std::string& _a1, int64_t _a2, bool _a3) override;
        void get_mentions_suggests(int64_t _a0, const std::string& _a1, const std::string& _a2) override;
        void search_dialogs_local(const std::string& _a0, const std::vector<std::string>& _a1) override;
        void search_thread_feed_local(const std::string& _a0, const std::string& _a1) override;
        void search_threads_local(const std::string& _a0, const std::string& _a1) override;
        void search_contacts_local(int64_t _a0, const core::search::search_patterns& _a1) override;
        void get_mentions_suggests_local(int64_t _a0, const std::string& _a1, const std::string& _a2, const core::search::search_patterns& _a3) override;
        void setup_search_params(int64_t _a0, int32_t _a1) override;
        void clear_search_params(int32_t _a0) override;
        void add_search_pattern(std::string_view _a0, std::string_view _a1) override;
        void remove_search_pattern(std::string_view _a0, std::string_view _a1) override;
        void hide_dialog(const std::string& _a0) override;
        void mute_dialog(const std::string& _a0, bool _a1) override;
        void add_contact(int64_t _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3) override;
        void remove_contact(int64_t _a0, const std::string& _a1) override;
        void rename_contact(int64_t _a0, const std::string& _a1, const std::string& _a2) override;
        void ignore_contact(int64_t _a0, const std::string& _a1, bool _a2) override;
        void get_ignore_list(int64_t _a0) override;
        void mute_contact(int64_t _a0, const std::string& _a1, int64_t _a2, bool _a3, bool _a4) override;
        void set_contact_counter(int64_t _a0, const std::string& _a1, bool _a2) override;
        void pin_chat(const std::string& _a0) override;
        void unpin_chat(const std::string& _a0) override;
        void voip_call_start(const std::vector<std::string>& _a0, const core::voip_call_start_flags& _a1) override;
        void voip_call_create(const std::string& _a0, const std::string& _a1) override;
        void voip_call_start_created(const std::string& _a0, const std::string& _a1) override;
        void voip_add_window(intptr_t _a0, const std::string& _a1) override;
        void voip_remove_window(intptr_t _a0) override;
        void voip_call_decline(const core::voip_call_peer& _a0, bool _a1, bool _a2) override;
        void voip_call_accept(const std::string& _a0, bool _a1) override;
        void voip_call_stop() override;
        void on_voip_proto_msg(const std::string& _a0, bool _a1, const char* _a2, size_t _a3, proto_completion _a4) override;
        void voip_update() override;
        void voip_reset() override;
        void voip_hand_raised(bool _a0) override;
        void voip_max_slots(int32_t _a0) override;
        void voip_local_audio(bool _a0) override;
        void voip_local_video(bool _a0) override;
        void voip_audio_playback_mute(bool _a0) override;
        void voip_moderate_command(const std::vector<std::string>& _a0, int32_t _a1) override;
        void voip_sounds_mute(bool _a0) override;
        void voip_virtual_background(bool _a0, bool _a1, const std::string& _a2, const std::string& _a3, const std::string& _a4) override;
        void voip_change_slots(const std::vector<core::voip_peer_slot>& _a0) override;
        void send_voip_calls_quality_report(int32_t _a0, const std::string& _a1, const std::vector<std::string>& _a2, const std::string& _a3) override;
        void upload_file_sharing(int64_t _a0, core::coll_helper& _a1) override;
        void get_file_sharing_preview_size(int64_t _a0, const std::string& _a1, int32_t _a2) override;
        void download_file_sharing_metainfo(int64_t _a0, const core::tools::filesharing_id& _a1) override;
        void download_mini_app_icon(int64_t _a0, core::coll_helper& _a1) override;
        void download_file_sharing(int64_t _a0, const std::string& _a1, const std::string& _a2, bool _a3, const std::string& _a4, const std::string& _a5, bool _a6) override;
        void download_image(int64_t _a0, const std::string& _a1, const std::string& _a2, bool _a3, int32_t _a4, int32_t _a5, bool _a6, bool _a7) override;
        void download_link_metainfo(int64_t _a0, const std::string& _a1, int32_t _a2, int32_t _a3, bool _a4, const std::string& _a5) override;
        void cancel_loader_task(const std::string& _a0, std::optional<int64_t> _a1) override;
        void abort_file_sharing_download(const std::string& _a0, std::optional<int64_t> _a1) override;
        void abort_file_sharing_upload(int64_t _a0, const std::string& _a1, const std::string& _a2) override;
        void raise_download_priority(int64_t _a0) override;
        void get_external_file_path(int64_t _a0, const std::string& _a1) override;
        void on_contact_switched(const std::string& _a0) override;
        void speech_to_text(int64_t _a0, const std::string& _a1, const std::string& _a2) override;
        void search_contacts_server(int64_t _a0, std::string_view _a1, std::string_view _a2) override;
        void sync_address_book(int64_t _a0, const std::string& _a1, const std::vector<std::string>& _a2) override;
        void search_in_dialog_server(int64_t _a0, std::string_view _a1, std::string_view _a2) override;
        void search_dialogs_server(int64_t _a0, std::string_view _a1) override;
        void search_dialogs_server_next_page(int64_t _a0, std::string_view _a1, std::string_view _a2) override;
        void search_threads_server(int64_t _a0, std::string_view _a1, std::string_view _a2) override;
        void search_threads_server_next_page(int64_t _a0, std::string_view _a1, std::string_view _a2) override;
        void update_profile(int64_t _a0, const std::vector<std::pair<std::string, std::string>>& _a1) override;
        void join_live_chat(int64_t _a0, const std::string& _a1) override;
        void set_avatar(int64_t _a0, core::tools::binary_stream _a1, const std::string& _a2, bool _a3) override;
        void get_voip_calls_quality_popup_conf(int64_t _a0, const std::string& _a1, const std::string& _a2) override;
        void get_logs_path(int64_t _a0) override;
        void remove_content_cache(int64_t _a0) override;
        void clear_avatars(int64_t _a0) override;
        void remove_quirox_stg(int64_t _a0) override;
        void report_contact(int64_t _a0, const std::string& _a1, const std::string& _a2, bool _a3) override;
        void report_stickerpack(int32_t _a0, const std::string& _a1) override;
        void report_sticker(const std::string& _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3) override;
        void report_message(int64_t _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3, const std::string& _a4) override;
        void accept_gdpr_agreement(int64_t _a0) override;
        void request_memory_usage(int64_t _a0) override;
        void report_memory_usage(int64_t _a0, int64_t _a1, const core::memory_stats::partial_response& _a2) override;
        void get_ram_usage(int64_t _a0) override;
        void get_id_info(int64_t _a0, std::string_view _a1) override;
        void get_user_info(int64_t _a0, const std::string& _a1) override;
        void get_user_pbx_info(int64_t _a0, const std::string& _a1) override;
        void get_user_last_seen(int64_t _a0, std::vector<std::string> _a1) override;
        void get_privacy_settings(int64_t _a0) override;
        void check_nick(int64_t _a0, const std::string& _a1, bool _a2) override;
        void check_group_nick(int64_t _a0, const std::string& _a1) override;
        void get_common_chats(int64_t _a0, const std::string& _a1) override;
        void get_poll(int64_t _a0, const std::string& _a1) override;
        void vote_in_poll(int64_t _a0, const std::string& _a1, const std::string& _a2) override;
        void revoke_vote(int64_t _a0, const std::string& _a1) override;
        void stop_poll(int64_t _a0, const std::string& _a1) override;
        void create_folder(int64_t _a0, const std::string& _a1, const std::vector<std::string>& _a2) override;
        void delete_folder(int64_t _a0, int32_t _a1) override;
        void rename_folder(int64_t _a0, int32_t _a1, const std::string& _a2) override;
        void reorder_folders(int64_t _a0, const std::vector<int32_t>& _a1) override;
        void modify_folder_chats(int64_t _a0, const std::vector<std::string>& _a1, const std::vector<std::string>& _a2, int32_t _a3) override;
        void get_folder_content(int64_t _a0, int32_t _a1) override;
        void request_folders(int64_t _a0) override;
        void load_local_pins() override;
        void pin_folder_contact(int64_t _a0, int32_t _a1, const std::string& _a2, bool _a3) override;
        void pin_archived_contact(int64_t _a0, const std::string& _a1, bool _a2) override;
        void request_initial_tasks(int64_t _a0) override;
        void update_task_last_used(int64_t _a0, const std::string& _a1) override;
        void group_subscribe(int64_t _a0, std::string_view _a1, std::string_view _a2) override;
        void cancel_group_subscription(int64_t _a0, std::string_view _a1, std::string_view _a2) override;
        void suggest_group_nick(int64_t _a0, const std::string& _a1, bool _a2) override;
        void get_bot_callback_answer(const int64_t& _a0, std::string_view _a1, std::string_view _a2, int64_t _a3) override;
        void start_bot(int64_t _a0, std::string_view _a1, std::string_view _a2) override;
        void get_conference(int64_t _a0, std::string_view _a1) override;
        void cancel_join_request(std::string _a0) override;
        void cancel_chat_invitation(std::string _a0, std::string _a1) override;
        void get_reactions(int64_t _a0, const std::string& _a1, std::shared_ptr<std::vector<int64_t>> _a2, bool _a3) override;
        void add_reaction(int64_t _a0, int64_t _a1, const std::string& _a2, const std::string& _a3, const std::vector<std::string>& _a4) override;
        void remove_reaction(int64_t _a0, int64_t _a1, const std::string& _a2) override;
        void list_reactions(int64_t _a0, int64_t _a1, const std::string& _a2, const std::string& _a3, const std::string& _a4, const std::string& _a5, int64_t _a6) override;
        void set_status(std::string_view _a0, int64_t _a1, std::string_view _a2) override;
        void subscribe_status(std::vector<std::string> _a0) override;
        void unsubscribe_status(std::vector<std::string> _a0) override;
        void subscribe_user_state(const std::vector<std::string>& _a0) override;
        void unsubscribe_user_state(const std::vector<std::string>& _a0) override;
        void subscribe_call_room_info(const std::string& _a0) override;
        void unsubscribe_call_room_info(const std::string& _a0) override;
        void subscribe_task(const std::string& _a0) override;
        void unsubscribe_task(const std::string& _a0) override;
        void subscribe_thread(std::vector<std::string> _a0) override;
        void unsubscribe_thread(std::vector<std::string> _a0) override;
        void subscribe_filesharing_antivirus(const core::tools::filesharing_id& _a0) override;
        void unsubscribe_filesharing_antivirus(const core::tools::filesharing_id& _a0) override;
        void subscribe_filesharing_cloud_status(const core::tools::filesharing_id& _a0) override;
        void unsubscribe_filesharing_cloud_status(const core::tools::filesharing_id& _a0) override;
        void subscribe_mails_counter() override;
        void unsubscribe_mails_counter() override;
        void subscribe_tasks_counter() override;
        void unsubscribe_tasks_counter() override;
        void subscribe_mini_apps_settings() override;
        void unsubscribe_mini_apps_settings() override;
        void read_mini_apps_settings() override;
        void get_emoji(int64_t _a0, std::string_view _a1, int32_t _a2) override;
        void group_inviteblacklist_add(std::vector<std::string> _a0) override;
        void group_inviteblacklist_del(std::vector<std::string> _a0, bool _a1) override;
        void group_inviteblacklist_search(int64_t _a0, std::string_view _a1, std::string_view _a2, uint32_t _a3) override;
        void group_inviteblacklist_in_cl(std::string_view _a0, uint32_t _a1) override;
        void thread_subscribe(int64_t _a0, std::string_view _a1) override;
        void thread_unsubscribe(int64_t _a0, std::string_view _a1) override;
        void get_thread_info(int64_t _a0, std::string_view _a1) override;
        void get_threads_feed(int64_t _a0, const std::string& _a1) override;
        void add_chat_thread(std::string_view _a0, int64_t _a1, std::string_view _a2) override;
        void remove_chat_thread(std::string_view _a0, int64_t _a1) override;
        void remove_chat_thread(std::string_view _a0, std::string_view _a1) override;
        void get_tasks_miniapp_aimsid(std::string_view _a0, bool _a1) override;
        void get_miniapp(int64_t _a0, const std::string& _a1, const std::string& _a2, const std::string& _a3, const std::string& _a4) override;
        void save_file_to_cloud(int64_t _a0, const core::tools::filesharing_id& _a1, const std::string& _a2) override;
        void cancel_save_to_cloud(int64_t _a0, const core::tools::filesharing_id& _a1) override;
        void open_cloud_file(int64_t _a0, const core::tools::filesharing_id& _a1) override;
        void search_user_tags(int64_t _a0, const std::string& _a1) override;
        void get_archived_chats(int64_t _a0) override;
        void edit_archived_chats(int64_t _a0, std::vector<std::string> _a1, std::vector<std::string> _a2) override;
        void migrate_unimportant_chats() override;
        void set_privacy_settings(int64_t _a0, core::privacy_settings _a1) override;
        void create_task(int64_t _a0, const core::tasks::task& _a1) override;
        void edit_task(int64_t _a0, const core::tasks::task_change& _a1) override;
        void create_conference(int64_t _a0, const core::wim::conference_params& _a1, bool _a2) override;
        void create_conference_v1(int64_t _a0, std::string_view _a1, bool _a2, std::vector<std::string> _a3, bool _a4) override;
        void update_conference(int64_t _a0, std::string_view _a1, const core::wim::conference_params& _a2) override;
        void add_thread(int64_t _a0, core::archive::thread_parent_topic _a1) override;

    private:
        template <typename... A>
        void record(const char* _name, const A&... _args) const
        {
            recorded_call c{_name, {render(_args)...}, {std::any(std::decay_t<A>(_args))...}};
            calls_.push_back(c);
            if (on_call)
                on_call(c);
        }

        mutable std::vector<recorded_call> calls_;
        std::vector<expected_call> expected_;
        // A container connects its sessions whenever it likes.
        std::vector<std::string> allowed_any_{"connect"};
    };
} // namespace core_testing
