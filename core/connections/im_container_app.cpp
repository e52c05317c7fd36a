// Application and maintenance messages of the IM container.

#include "im_container.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "base_im.h"
#include "core/configuration/app_config.h"
#include "core/core.h"
#include "core/memory_stats/memory_stats_report.h"
#include "core/proxy_settings.h"
#include "core/utils.h"
#include "core/voip/voip_manager.h"
#include "gui_args.h"
#include "voip_peer_slot.h"

namespace core
{
    namespace
    {
        // The peers "<prefix>0", "<prefix>1", ... up to "<prefix>Count"; an index without a collection is skipped.
        std::vector<voip_peer_slot> read_peer_slots(const coll_helper& _params, std::string_view _prefix)
        {
            std::vector<voip_peer_slot> peers;
            const std::string prefix(_prefix);
            const auto count = _params.get_value_as_int(prefix + "Count");
            for (int32_t i = 0; i < count; ++i)
            {
                const auto peer = _params.get_value_as_collection(prefix + std::to_string(i));
                if (!peer)
                    continue;
                const coll_helper c(peer, false);
                peers.push_back({c.get_value_as_string("user_id"), c.get_value_as_int("width"), c.get_value_as_int("height"),
                                 c.get_value_as_int("media_id")});
            }
            return peers;
        }
    } // namespace

    void im_container::register_app_messages()
    {
        register_message("set_user_proxy_settings", &im_container::on_set_user_proxy_settings);
        register_message("set_locale", &im_container::on_set_locale);
        register_message("ui_activity_state", &im_container::on_ui_activity_state);
        register_message("updates/init", &im_container::on_updates_init);
        register_message("updates/check", &im_container::on_updates_check);
        register_message("updates/run", &im_container::on_updates_run);
        register_message("updates/sparkle_response", &im_container::on_updates_sparkle_response);
        register_message("connection/reset", &im_container::on_connection_reset);
        register_message("recent_avatars_size/update", &im_container::on_recent_avatars_size_update);
        register_message("set_install_beta_updates", &im_container::on_set_install_beta_updates);
        register_message("stats", &im_container::on_stats);
        register_message("get_logs_path", &im_container::on_get_logs_path);
        register_message("change_app_config", &im_container::on_change_app_config);
        register_message("remove_content_cache", &im_container::on_remove_content_cache);
        register_message("clear_avatars", &im_container::on_clear_avatars);
        register_message("remove_quirox_stg", &im_container::on_remove_quirox_stg);
        register_message("agreement/gdpr", &im_container::on_agreement_gdpr);
        register_message("voip_call", &im_container::on_voip_call);
        register_message("get_voip_calls_quality_popup_conf", &im_container::on_get_voip_calls_quality_popup_conf);
        register_message("send_voip_calls_quality_report", &im_container::on_send_voip_calls_quality_report);
        register_message("request_memory_usage", &im_container::on_request_memory_usage);
        register_message("report_memory_usage", &im_container::on_report_memory_usage);
        register_message("get_ram_usage", &im_container::on_get_ram_usage);
    }

    void im_container::on_set_user_proxy_settings(int64_t, coll_helper& _params)
    {
        proxy_settings settings;
        settings.proxy_type = _params.get_value_as_int("settings_proxy_type");
        settings.use_proxy = settings.proxy_type != int32_t(proxy_type::auto_proxy);
        settings.server = _params.get_value_as_string("settings_proxy_server");
        settings.port = _params.get_value_as_int("settings_proxy_port");
        settings.username = _params.get_value_as_string("settings_proxy_username");
        settings.password = _params.get_value_as_string("settings_proxy_password");
        settings.need_auth = _params.get_value_as_bool("settings_proxy_need_auth");
        settings.auth_type = _params.get_value_as_int("settings_proxy_auth_type");
        settings.use_system_proxy = _params.get_value_as_bool("settings_proxy_use_sys_proxy");
        if (g_core)
            g_core->set_user_proxy_settings(settings);
    }

    void im_container::on_set_locale(int64_t, coll_helper& _params)
    {
        // a signed-in session's choice: nothing without one
        if (g_core && get_im())
            g_core->set_locale(_params.get_value_as_string("locale"));
    }

    void im_container::on_set_install_beta_updates(int64_t, coll_helper& _params)
    {
        if (g_core && _params.is_value_exist("enabled"))
            g_core->set_install_beta_updates(_params.get_value_as_bool("enabled"));
    }

    void im_container::on_ui_activity_state(int64_t, coll_helper& _params)
    {
        if (auto im = get_im(); im && _params.get_value_as_bool("active"))
            im->set_last_user_activity(_params.get_value_as_int64("time"));
        if (g_core)
            g_core->on_ui_activity_state(_params);
    }

    void im_container::on_connection_reset(int64_t, coll_helper&)
    {
        if (g_core)
            g_core->reset_connections();
    }

    void im_container::on_recent_avatars_size_update(int64_t, coll_helper& _params)
    {
        if (g_core && _params.is_value_exist("size"))
            g_core->set_recents_avatars_size(_params.get_value_as_int("size"));
    }

    void im_container::on_updates_init(int64_t, coll_helper& _params)
    {
        if (g_core)
            g_core->on_updates_init(_params);
    }

    void im_container::on_updates_check(int64_t _seq, coll_helper& _params)
    {
        if (g_core)
            g_core->on_updates_check(_seq, _params);
    }

    void im_container::on_updates_run(int64_t, coll_helper&)
    {
        if (g_core)
            g_core->on_updates_run();
    }

    void im_container::on_updates_sparkle_response(int64_t, coll_helper&)
    {
        if (g_core)
            g_core->on_updates_sparkle_response();
    }

    void im_container::on_stats(int64_t, coll_helper& _params)
    {
        std::vector<std::pair<std::string, std::string>> props;
        if (const auto array = _params.get_value_as_array("props"))
        {
            props.reserve(size_t(std::max(array->size(), 0)));
            for (int32_t i = 0; i < array->size(); ++i)
            {
                const auto value = array->get_at(i);
                const coll_helper prop(value ? value->get_as_collection() : nullptr, false);
                props.emplace_back(prop.get_value_as_string("name"), prop.get_value_as_string("value"));
            }
        }
        if (g_core)
            g_core->insert_event(_params.get_value_as_int("event"), std::move(props));
    }

    void im_container::on_get_logs_path(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->get_logs_path(_seq);
    }

    void im_container::on_change_app_config(int64_t _seq, coll_helper& _params)
    {
        using configuration::Options;
        // the GUI sends every key each time: a missing one means off, 0 or empty
        const auto set_flag = [&_params](Options _option, std::string_view _name)
        { configuration::set_app_option(_option, _params.get_value_as_bool(_name)); };
        const auto set_int = [&_params](Options _option, std::string_view _name)
        { configuration::set_app_option(_option, _params.get_value_as_int(_name)); };

        set_flag(Options::full_log, "fulllog");
        set_flag(Options::updateble, "updateble");
        set_flag(Options::unlock_context_menu_features, "dev/unlock_context_menu_features");
        set_flag(Options::show_message_ids, "dev/show_message_ids");
        set_flag(Options::save_rtp_dumps, "dev/save_rtp_dumps");
        set_int(Options::cache_history_pages_secs, "dev/cache_history_pages_secs");
        set_int(Options::cache_history_pages_check_interval_secs, "dev/cache_history_pages_check_interval_secs");
        set_flag(Options::server_search, "dev/server_search");
        configuration::set_app_option(Options::dev_id, std::string_view(_params.get_value_as_string("dev_id")));
        set_flag(Options::watch_gui_memory, "dev/watch_gui_memory");
        set_flag(Options::net_compression, "dev/net_compression");

        configuration::save_app_config(utils::get_app_ini_path());

        if (!g_core)
            return;
        coll_helper answer(g_core->create_collection(), true);
        answer.set_value_as_int("error", 0);
        g_core->post_message_to_gui("app_config_changed", _seq, answer.get());
    }

    void im_container::on_remove_content_cache(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->remove_content_cache(_seq);
    }

    void im_container::on_clear_avatars(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->clear_avatars(_seq);
    }

    void im_container::on_remove_quirox_stg(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->remove_quirox_stg(_seq);
    }

    void im_container::on_agreement_gdpr(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->accept_gdpr_agreement(_seq);
    }

    void im_container::on_voip_call(int64_t, coll_helper& _params)
    {
        const std::string_view type = _params.get_value_as_string("type");
        const auto im = get_im();
        if (!im)
        {
            // the call manager can be reset while nobody is signed in
            if (type == "voip_reset" && get_voip_manager())
                get_voip_manager()->reset();
            return;
        }

        if (type == "voip_alloc_msg" || type == "voip_webrtc_msg")
        {
            const char* payload = _params.get_value_as_string("payload");
            const std::string account = gui_args::text(_params, "account");
            im->on_voip_proto_msg(account, type == "voip_alloc_msg", payload, std::strlen(payload), nullptr);
        }
        else if (type == "voip_call_start")
        {
            const auto contacts = gui_args::texts(_params, "contacts");
            if (contacts.empty())
                return;
            voip_call_start_flags flags;
            const std::string_view call_type = _params.get_value_as_string("call_type");
            if (call_type == "vcs")
            {
                flags.vcs = true;
            }
            else if (call_type == "pinned_room")
            {
                flags.pinned_room = true;
                flags.video = _params.get_value_as_bool("video");
            }
            else
            {
                flags.video = _params.get_value_as_bool("video");
                flags.attach = _params.get_value_as_bool("attach");
            }
            im->voip_call_start(contacts, flags);
        }
        else if (type == "voip_call_create")
        {
            im->voip_call_create(gui_args::text(_params, "url"), gui_args::text(_params, "account"));
        }
        else if (type == "voip_call_start_created")
        {
            im->voip_call_start_created(gui_args::text(_params, "call_id"), gui_args::text(_params, "account"));
        }
        else if (type == "voip_add_window")
        {
            const auto handle = intptr_t(_params.get_value_as_int64("handle"));
            im->voip_add_window(handle, gui_args::text(_params, "call_id"));
        }
        else if (type == "voip_remove_window")
        {
            im->voip_remove_window(intptr_t(_params.get_value_as_int64("handle")));
        }
        else if (type == "voip_call_stop")
        {
            im->voip_call_stop();
        }
        else if (type == "voip_max_slots")
        {
            im->voip_max_slots(_params.get_value_as_int("max_slots"));
        }
        else if (type == "voip_local_audio")
        {
            im->voip_local_audio(_params.get_value_as_bool("enable"));
        }
        else if (type == "voip_local_video")
        {
            im->voip_local_video(_params.get_value_as_bool("enable"));
        }
        else if (type == "voip_sounds_mute")
        {
            im->voip_sounds_mute(_params.get_value_as_bool("mute"));
        }
        else if (type == "voip_moderate_command")
        {
            const auto contacts = gui_args::texts(_params, "contacts");
            im->voip_moderate_command(contacts, _params.get_value_as_int("command"));
        }
        else if (type == "voip_virtual_background")
        {
            const bool enabled = _params.get_value_as_bool("enabled");
            const bool blur = _params.get_value_as_bool("blur");
            im->voip_virtual_background(enabled, blur, gui_args::text(_params, "path_to_background"),
                                        gui_args::text(_params, "path_to_model"), gui_args::text(_params, "path_to_lib"));
        }
        else if (type == "voip_call_decline")
        {
            const bool busy = gui_args::view(_params, "mode") == "busy";
            const bool conference = gui_args::view(_params, "conference") == "true";
            voip_call_peer peer{gui_args::text(_params, "call_id"), gui_args::text(_params, "contact")};
            im->voip_call_decline(peer, busy, conference);
        }
        else if (type == "voip_call_accept")
        {
            const bool video = gui_args::view(_params, "mode") == "video";
            const auto call_id = gui_args::text(_params, "call_id");
            if (!call_id.empty())
                im->voip_call_accept(call_id, video);
        }
        else if (type == "voip_hand_raised")
        {
            im->voip_hand_raised(_params.get_value_as_bool("hand_raised_state"));
        }
        else if (type == "update")
        {
            im->voip_update();
        }
        else if (type == "voip_reset")
        {
            im->voip_reset();
        }
        else if (type == "audio_playback_mute")
        {
            im->voip_audio_playback_mute(gui_args::view(_params, "mute") == "on");
        }
        else if (type == "record_command")
        {
            im->voip_record_command(_params.get_value_as_int("command"));
        }
        else if (type == "voip_change_slots")
        {
            im->voip_change_slots(read_peer_slots(_params, "peers"));
        }
    }

    void im_container::on_get_voip_calls_quality_popup_conf(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
        {
            const auto lang = gui_args::text(_params, "lang");
            const auto locale = gui_args::text(_params, "locale");
            im->get_voip_calls_quality_popup_conf(_seq, locale, lang);
        }
    }

    void im_container::on_send_voip_calls_quality_report(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto stars = gui_args::int_if_present(_params, "starsCount", -1);
        const auto reasons = gui_args::texts(_params, "reasons");
        const auto aimid = gui_args::text(_params, "aimid");
        const auto survey_id = gui_args::text(_params, "survey_id");
        // the rating travels as tenths of a star
        const auto score = int32_t(std::clamp<int64_t>(int64_t(stars) * 10, INT32_MIN, INT32_MAX));
        im->send_voip_calls_quality_report(score, survey_id, reasons, aimid);
    }

    void im_container::on_request_memory_usage(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->request_memory_usage(_seq);
    }

    void im_container::on_report_memory_usage(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        memory_stats::partial_response partial;
        if (!partial.unserialize(_params))
            return;
        im->report_memory_usage(_seq, _params.get_value_as_int64("request_id"), partial);
    }

    void im_container::on_get_ram_usage(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->get_ram_usage(_seq);
    }
} // namespace core
