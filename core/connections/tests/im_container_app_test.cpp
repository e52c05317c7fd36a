#include "handler_table.h"

#include <QFile>

#include "core/configuration/app_config.h"
#include "core/tests/core_bridge_fixture.h"
#include "core/utils.h"

namespace
{
    using namespace core_testing;

    class app_messages : public handler_table
    {
    };
    class app_messages_without_session : public handler_table_without_session
    {
    };

    auto flags(bool _video, bool _attach, bool _vcs, bool _pinned_room)
    {
        return where<core::voip_call_start_flags>(
            [=](const core::voip_call_start_flags& _f)
            {
                EXPECT_EQ(_f.video, _video);
                EXPECT_EQ(_f.attach, _attach);
                EXPECT_EQ(_f.vcs, _vcs);
                EXPECT_EQ(_f.pinned_room, _pinned_room);
            });
    }

    message_fill call(const char* _type, std::vector<key_value> _more = {})
    {
        _more.emplace_back("type", _type);
        return keys(std::move(_more));
    }

    std::vector<handler_case> app_cases()
    {
        return {
            {"logs", "get_logs_path", {}, [](recording_im& m) { m.expect("get_logs_path", 42); }},
            {"content cache", "remove_content_cache", {}, [](recording_im& m) { m.expect("remove_content_cache", 42); }},
            {"avatars", "clear_avatars", {}, [](recording_im& m) { m.expect("clear_avatars", 42); }},
            {"remote configuration values", "remove_quirox_stg", {}, [](recording_im& m) { m.expect("remove_quirox_stg", 42); }},
            {"agreement", "agreement/gdpr", {}, [](recording_im& m) { m.expect("accept_gdpr_agreement", 42); }},
            {"locale before language", "get_voip_calls_quality_popup_conf", keys({{"lang", "en"}, {"locale", "en-GB"}}),
             [](recording_im& m) { m.expect("get_voip_calls_quality_popup_conf", 42, "en-GB", "en"); }},
            {"ten times the stars", "send_voip_calls_quality_report",
             keys({{"starsCount", 4}, {"reasons", texts{{"echo", "noise"}}}, {"aimid", "c"}, {"survey_id", "sv"}}),
             [](recording_im& m) { m.expect("send_voip_calls_quality_report", 40, "sv", list("echo", "noise"), "c"); }},
            {"no stars: -10", "send_voip_calls_quality_report", keys({{"survey_id", "sv"}}),
             [](recording_im& m) { m.expect("send_voip_calls_quality_report", -10, "sv", list(), ""); }},
            {"memory", "request_memory_usage", {}, [](recording_im& m) { m.expect("request_memory_usage", 42); }},
            {"a partial report", "report_memory_usage",
             [](core::coll_helper& c, message_builder& b)
             {
                 c.set_value_as_int64("request_id", 5);
                 b.collections("reports", {[](core::coll_helper& r)
                                           {
                                               r.set_value_as_string("reportee", "gui");
                                               r.set_value_as_int64("total_occupied_memory", 1000);
                                               auto subcategories = r.get()->create_array();
                                               r.set_value_as_array("subcategories", subcategories);
                                               subcategories->release();
                                           }});
             },
             [](recording_im& m)
             {
                 m.expect("report_memory_usage", 42, 5,
                          where<core::memory_stats::partial_response>(
                              [](const core::memory_stats::partial_response& _r)
                              {
                                  ASSERT_EQ(_r.reports.size(), 1u);
                                  EXPECT_EQ(_r.reports[0].reportee, "gui");
                              }));
             }},
            {"no reports: dropped", "report_memory_usage", keys({{"request_id", int64_t{5}}}), {}},
            {"a report without subcategories: dropped",
             "report_memory_usage",
             [](core::coll_helper&, message_builder& b)
             { b.collections("reports", {[](core::coll_helper& r) { r.set_value_as_string("reportee", "gui"); }}); },
             {}},
            {"ram", "get_ram_usage", {}, [](recording_im& m) { m.expect("get_ram_usage", 42); }},
            {"activity reaches the session only when active", "ui_activity_state", keys({{"active", false}, {"time", int64_t{5}}}), {}},
        };
    }

    std::vector<handler_case> call_cases()
    {
        return {
            {"allocation", "voip_call", call("voip_alloc_msg", {{"payload", "{a}"}, {"account", "me"}}),
             [](recording_im& m) { m.expect("on_voip_proto_msg", "me", true, ("{a}"), 3u, _); }},
            {"signalling", "voip_call", call("voip_webrtc_msg", {{"payload", "xy"}}),
             [](recording_im& m) { m.expect("on_voip_proto_msg", "", false, ("xy"), 2u, _); }},
            {"video and attach", "voip_call", call("voip_call_start", {{"contacts", texts{{"u"}}}, {"video", true}, {"attach", true}}),
             [](recording_im& m) { m.expect("voip_call_start", list("u"), flags(true, true, false, false)); }},
            {"vcs reads nothing else", "voip_call",
             call("voip_call_start", {{"contacts", texts{{"u"}}}, {"call_type", "vcs"}, {"video", true}, {"attach", true}}),
             [](recording_im& m) { m.expect("voip_call_start", list("u"), flags(false, false, true, false)); }},
            {"pinned room reads video only", "voip_call",
             call("voip_call_start", {{"contacts", texts{{"u"}}}, {"call_type", "pinned_room"}, {"video", true}, {"attach", true}}),
             [](recording_im& m) { m.expect("voip_call_start", list("u"), flags(true, false, false, true)); }},
            {"no contacts, no call", "voip_call", call("voip_call_start", {{"video", true}}), {}},
            {"create", "voip_call", call("voip_call_create", {{"url", "u"}, {"account", "a"}}),
             [](recording_im& m) { m.expect("voip_call_create", "u", "a"); }},
            {"start created", "voip_call", call("voip_call_start_created", {{"call_id", "c"}, {"account", "a"}}),
             [](recording_im& m) { m.expect("voip_call_start_created", "c", "a"); }},
            {"window", "voip_call", call("voip_add_window", {{"handle", int64_t{0x1234}}, {"call_id", "c"}}),
             [](recording_im& m) { m.expect("voip_add_window", 0x1234, "c"); }},
            {"window gone", "voip_call", call("voip_remove_window", {{"handle", int64_t{0x1234}}}),
             [](recording_im& m) { m.expect("voip_remove_window", 0x1234); }},
            {"stop", "voip_call", call("voip_call_stop"), [](recording_im& m) { m.expect("voip_call_stop"); }},
            {"slots", "voip_call", call("voip_max_slots", {{"max_slots", 9}}), [](recording_im& m) { m.expect("voip_max_slots", 9); }},
            {"audio", "voip_call", call("voip_local_audio", {{"enable", true}}),
             [](recording_im& m) { m.expect("voip_local_audio", true); }},
            {"video", "voip_call", call("voip_local_video", {{"enable", true}}),
             [](recording_im& m) { m.expect("voip_local_video", true); }},
            {"sounds", "voip_call", call("voip_sounds_mute", {{"mute", true}}), [](recording_im& m) { m.expect("voip_sounds_mute", true); }},
            {"moderate", "voip_call", call("voip_moderate_command", {{"contacts", texts{{"u"}}}, {"command", 2}}),
             [](recording_im& m) { m.expect("voip_moderate_command", list("u"), 2); }},
            {"background", "voip_call",
             call("voip_virtual_background",
                  {{"enabled", true}, {"blur", false}, {"path_to_background", "b"}, {"path_to_model", "m"}, {"path_to_lib", "l"}}),
             [](recording_im& m) { m.expect("voip_virtual_background", true, false, "b", "m", "l"); }},
            {"busy conference decline", "voip_call",
             call("voip_call_decline", {{"mode", "busy"}, {"conference", "true"}, {"call_id", "c"}, {"contact", "u"}}),
             [](recording_im& m)
             {
                 m.expect("voip_call_decline",
                          where<core::voip_call_peer>(
                              [](const core::voip_call_peer& _p)
                              {
                                  EXPECT_EQ(_p.call_id, "c");
                                  EXPECT_EQ(_p.contact, "u");
                              }),
                          true, true);
             }},
            {"plain decline", "voip_call", call("voip_call_decline", {{"mode", "reject"}, {"conference", "1"}, {"call_id", "c"}}),
             [](recording_im& m) { m.expect("voip_call_decline", where<core::voip_call_peer>([](const core::voip_call_peer& _p) { EXPECT_EQ(_p.call_id, "c"); }), false, false); }},
            {"accept with video", "voip_call", call("voip_call_accept", {{"mode", "video"}, {"call_id", "c"}}),
             [](recording_im& m) { m.expect("voip_call_accept", "c", true); }},
            {"accept without call id", "voip_call", call("voip_call_accept", {{"mode", "video"}}), {}},
            {"hand", "voip_call", call("voip_hand_raised", {{"hand_raised_state", true}}),
             [](recording_im& m) { m.expect("voip_hand_raised", true); }},
            {"update", "voip_call", call("update"), [](recording_im& m) { m.expect("voip_update"); }},
            {"reset", "voip_call", call("voip_reset"), [](recording_im& m) { m.expect("voip_reset"); }},
            {"mute on", "voip_call", call("audio_playback_mute", {{"mute", "on"}}),
             [](recording_im& m) { m.expect("voip_audio_playback_mute", true); }},
            {"mute given as a flag is off", "voip_call", call("audio_playback_mute", {{"mute", true}}),
             [](recording_im& m) { m.expect("voip_audio_playback_mute", false); }},
            {"peers by index, a missing one skipped", "voip_call",
             [](core::coll_helper& c, message_builder&)
             {
                 c.set_value_as_string("type", "voip_change_slots");
                 c.set_value_as_int("peersCount", 3);
                 put_collection(c, "peers0", {{"user_id", "a"}, {"width", 640}, {"height", 480}, {"media_id", 1}});
                 c.set_value_as_string("peers1", "not a peer");
                 put_collection(c, "peers2", {{"user_id", "b"}});
                 put_collection(c, "peers3", {{"user_id", "beyond the count"}});
             },
             [](recording_im& m) {
                 m.expect("voip_change_slots", list(core::voip_peer_slot{"a", 640, 480, 1}, core::voip_peer_slot{"b", 0, 0, 0}));
             }},
            {"no count, no peers", "voip_call", call("voip_change_slots"),
             [](recording_im& m) { m.expect("voip_change_slots", list()); }},
            {"an unknown type", "voip_call", call("voip_nothing"), {}},
            {"types compare exactly", "voip_call", call("VOIP_CALL_STOP"), {}},
        };
    }
} // namespace

TEST_F(app_messages, ReachTheSessionWithTheirArguments)
{
    run(app_cases());
}

TEST_F(app_messages, CallActionsByType)
{
    run(call_cases());
}

TEST_F(app_messages_without_session, AreDropped)
{
    auto all = app_cases();
    const auto calls = call_cases();
    all.insert(all.end(), calls.begin(), calls.end());
    run_without_session(all);
}

namespace
{
    class app_config_message : public core_bridge_test
    {
    };
} // namespace

TEST_F(app_config_message, SetsTheElevenOptionsWritesTheFileAndAnswers)
{
    link({32, "10", "en-US"});
    ASSERT_TRUE(gui_->wait_for(start_message_count));
    const auto before = gui_->messages().size();

    ASSERT_TRUE(on_core([] { core::configuration::set_app_option(core::configuration::Options::full_log, true); }));
    send("change_app_config", 17,
         [](core::coll_helper& c)
         {
             // "fulllog" left out: it is switched off
             c.set_value_as_bool("updateble", true);
             c.set_value_as_bool("dev/unlock_context_menu_features", true);
             c.set_value_as_bool("dev/show_message_ids", true);
             c.set_value_as_bool("dev/save_rtp_dumps", true);
             c.set_value_as_int("dev/cache_history_pages_secs", 30);
             c.set_value_as_int("dev/cache_history_pages_check_interval_secs", 7);
             c.set_value_as_bool("dev/server_search", true);
             c.set_value_as_string("dev_id", "dev-1");
             c.set_value_as_bool("dev/watch_gui_memory", true);
             c.set_value_as_bool("dev/net_compression", true);
         });
    ASSERT_TRUE(gui_->wait_for(before + 1));

    const auto answer = gui_->messages().back();
    EXPECT_EQ(answer.name, "app_config_changed");
    EXPECT_EQ(answer.seq, 17);
    EXPECT_TRUE(answer.params.is_value_exist("error"));
    EXPECT_EQ(answer.params.get_value_as_int("error"), 0);
    const auto all = gui_->messages();
    for (size_t i = before; i < all.size(); ++i)
        EXPECT_NE(all[i].name, "app_config");

    ASSERT_TRUE(on_core(
        []
        {
            const auto c = core::configuration::get_app_config();
            ASSERT_TRUE(c);
            EXPECT_FALSE(c->is_full_log_enabled());
            EXPECT_TRUE(c->is_updateble());
            EXPECT_TRUE(c->unlock_context_menu_features());
            EXPECT_TRUE(c->is_show_message_ids_enabled());
            EXPECT_TRUE(c->is_save_rtp_dumps_enabled());
            EXPECT_EQ(c->cache_history_pages_secs(), 30);
            EXPECT_EQ(c->cache_history_pages_check_interval_secs(), 7);
            EXPECT_TRUE(c->is_server_search_enabled());
            EXPECT_EQ(c->device_id(), "dev-1");
            EXPECT_TRUE(c->is_watch_gui_memory_enabled());
            EXPECT_TRUE(c->is_net_compression_enabled());
        }));
    EXPECT_TRUE(QFile::exists(core::utils::get_app_ini_path()));
}
