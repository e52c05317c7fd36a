#include "handler_table.h"

#include "common.shared/config/config.h"

namespace
{
    using namespace core_testing;

    class users_messages : public handler_table
    {
    protected:
        void TearDown() override
        {
            config::get().reset_external_override();
            handler_table::TearDown();
        }

        static void set_voip_api_version(int64_t _version)
        {
            auto o = std::make_shared<config::external_configuration>();
            o->value_overrides.emplace_back(config::values::voip_api_version, _version);
            config::get().set_external_override(std::move(o), false);
        }
    };
    class users_messages_without_session : public handler_table_without_session
    {
    };

    message_fill profile_fields()
    {
        return [](core::coll_helper&, message_builder& b)
        {
            b.collections("fields", {[](core::coll_helper& f)
                                     {
                                         f.set_value_as_string("field_name", "firstName");
                                         f.set_value_as_string("field_value", "Ann");
                                     },
                                     [](core::coll_helper& f) { f.set_value_as_string("field_name", "about"); }});
        };
    }

    // The access of every group that has one.
    auto set_groups(std::vector<std::pair<std::string, core::privacy_access_right>> _expected)
    {
        return where<core::privacy_settings>(
            [_expected](const core::privacy_settings& _s)
            {
                std::vector<std::pair<std::string, core::privacy_access_right>> set;
                for (const auto& g : _s.groups())
                    if (g.is_set())
                        set.emplace_back(g.get_name(), g.get_access());
                EXPECT_TRUE(set == _expected);
            });
    }

    std::vector<handler_case> user_cases()
    {
        return {
            {"fields in order", "update_profile", profile_fields(),
             [](recording_im& m) { m.expect("update_profile", 42, list(pair_of("firstName", "Ann"), pair_of("about", ""))); }},
            {"no fields still updates", "update_profile", {}, [](recording_im& m) { m.expect("update_profile", 42, list()); }},
            {"avatar bytes", "set_avatar", keys({{"avatar", bytes{"img"}}, {"aimid", "a@chat"}, {"chat", true}}),
             [](recording_im& m) { m.expect("set_avatar", 42, bytes_of("img"), "a@chat", true); }},
            {"an empty image", "set_avatar", keys({{"avatar", bytes{}}}),
             [](recording_im& m) { m.expect("set_avatar", 42, bytes_of(""), "", false); }},
            {"no stream does nothing", "set_avatar", keys({{"avatar", "img"}}), {}},
            {"id info", "idinfo/get", keys({{"id", "i"}}), [](recording_im& m) { m.expect("get_id_info", 42, "i"); }},
            {"user info", "get_user_info", keys({{"contact", "c"}}), [](recording_im& m) { m.expect("get_user_info", 42, "c"); }},
            {"pbx info", "get_user_pbx_info", keys({{"contact", "c"}}), [](recording_im& m) { m.expect("get_user_pbx_info", 42, "c"); }},
            {"last seen", "get_user_last_seen", keys({{"contacts", texts{{"a", "b"}}}}),
             [](recording_im& m) { m.expect("get_user_last_seen", 42, list("a", "b")); }},
            {"last seen without contacts", "get_user_last_seen", {}, [](recording_im& m) { m.expect("get_user_last_seen", 42, list()); }},
            {"common chats", "common_chats/get", keys({{"contact", "c"}}), [](recording_im& m) { m.expect("get_common_chats", 42, "c"); }},
            {"one group set", "privacy_settings/set", keys({{"value", 2}, {"group", "lastseen"}}),
             [](recording_im& m) {
                 m.expect("set_privacy_settings", 42, set_groups({{"lastseen", core::privacy_access_right::my_contacts}}));
             }},
            {"an unknown group sets none", "privacy_settings/set", keys({{"value", 2}, {"group", "nosuch"}}),
             [](recording_im& m) { m.expect("set_privacy_settings", 42, set_groups({})); }},
            {"privacy", "privacy_settings/get", {}, [](recording_im& m) { m.expect("get_privacy_settings", 42); }},
            {"nick", "nickname/check", keys({{"nick", "n"}, {"set_nick", true}}),
             [](recording_im& m) { m.expect("check_nick", 42, "n", true); }},
            {"group nick", "group_nickname/check", keys({{"nick", "n"}}), [](recording_im& m) { m.expect("check_group_nick", 42, "n"); }},
            {"suggest", "suggest_group_nick", keys({{"sn", "a"}, {"public", true}}),
             [](recording_im& m) { m.expect("suggest_group_nick", 42, "a", true); }},
            {"subscribe", "group/subscribe", keys({{"stamp", "s"}, {"aimid", "a"}}),
             [](recording_im& m) { m.expect("group_subscribe", 42, "s", "a"); }},
            {"cancel without keys",
             "group/cancel_subscription",
             {},
             [](recording_im& m) { m.expect("cancel_group_subscription", 42, "", ""); }},
            {"no sequence number", "group/invitebl/add", keys({{"contacts", texts{{"u"}}}}),
             [](recording_im& m) { m.expect("group_inviteblacklist_add", list("u")); }},
            {"remove all", "group/invitebl/remove", keys({{"all", true}, {"contacts", texts{}}}),
             [](recording_im& m) { m.expect("group_inviteblacklist_del", list(), true); }},
            {"search without page size", "group/invitebl/search", keys({{"cursor", "cur"}, {"keyword", "k"}}),
             [](recording_im& m) { m.expect("group_inviteblacklist_search", 42, "k", "cur", 0u); }},
            {"contact list page", "group/invitebl/cl", keys({{"page_size", 10}, {"cursor", "cur"}}),
             [](recording_im& m) { m.expect("group_inviteblacklist_in_cl", "cur", 10u); }},
            {"ignore and close by default", "report/contact", keys({{"reason", "spam"}, {"contact", "c"}}),
             [](recording_im& m) { m.expect("report_contact", 42, "c", "spam", true); }},
            {"ignoreAndClose of another type reads false", "report/contact", keys({{"contact", "c"}, {"ignoreAndClose", "yes"}}),
             [](recording_im& m) { m.expect("report_contact", 42, "c", "", false); }},
            {"sticker pack", "report/stickerpack", keys({{"reason", "r"}, {"id", 5}}),
             [](recording_im& m) { m.expect("report_stickerpack", 5, "r"); }},
            {"sticker", "report/sticker", keys({{"chatId", "ch"}, {"contact", "c"}, {"reason", "r"}, {"id", "s1"}}),
             [](recording_im& m) { m.expect("report_sticker", "s1", "r", "c", "ch"); }},
            {"message", "report/message", keys({{"chatId", "ch"}, {"contact", "c"}, {"reason", "r"}, {"text", "t"}, {"id", int64_t{9}}}),
             [](recording_im& m) { m.expect("report_message", 9, "t", "r", "c", "ch"); }},
            {"bot callback", "get_bot_callback_answer", keys({{"msg_id", int64_t{9}}, {"callback_data", "d"}, {"chat_id", "ch"}}),
             [](recording_im& m) { m.expect("get_bot_callback_answer", 42, "ch", "d", 9); }},
            {"bot", "bot/start", keys({{"params", "p"}, {"nick", "bot"}}), [](recording_im& m) { m.expect("start_bot", 42, "bot", "p"); }},
            {"update", "conference/update", keys({{"conference_id", "cf"}, {"name", "Room"}}),
             [](recording_im& m) { m.expect("update_conference", 42, "cf",
                      where<core::wim::conference_params>([](const core::wim::conference_params& _p) { EXPECT_EQ(_p.name, "Room"); })); }},
            {"the whole room, read beside its id", "conference/update",
             [](core::coll_helper& c, message_builder& b)
             {
                 c.set_value_as_string("conference_id", "cf");
                 c.set_value_as_string("name", "Room");
                 c.set_value_as_bool("is_webinar", true);
                 b.collections("members", {[](core::coll_helper& m)
                                           {
                                               m.set_value_as_string("member", "a@x");
                                               m.set_value_as_int("role", 3);
                                           },
                                           // without a role: the default one
                                           [](core::coll_helper& m) { m.set_value_as_string("member", "b@x"); }});
                 b.collections("roles", {[](core::coll_helper& r)
                                         {
                                             r.set_value_as_int("role", 1);
                                             r.set_value_as_pointer("permissions", reinterpret_cast<void*>(uintptr_t{0x15}));
                                         },
                                         [](core::coll_helper& r)
                                         {
                                             r.set_value_as_int("role", 2);
                                             r.set_value_as_string("permissions", "all");
                                         }});
             },
             [](recording_im& m)
             {
                 using core::wim::conference_params;
                 m.expect("update_conference", 42, "cf",
                          where<conference_params>(
                              [](const conference_params& _p)
                              {
                                  EXPECT_EQ(_p.name, "Room");
                                  EXPECT_EQ(_p.type, 1);
                                  ASSERT_EQ(_p.members.size(), 2u);
                                  EXPECT_EQ(_p.members[0].id, "a@x");
                                  EXPECT_EQ(_p.members[0].role, 3);
                                  EXPECT_EQ(_p.members[1].id, "b@x");
                                  EXPECT_EQ(_p.members[1].role, 0);
                                  ASSERT_EQ(_p.roles.size(), 2u);
                                  EXPECT_EQ(_p.roles[0].role, 1);
                                  EXPECT_EQ(_p.roles[0].permissions, 0x15u);
                                  EXPECT_EQ(_p.roles[1].role, 2);
                                  EXPECT_EQ(_p.roles[1].permissions, 0u);
                              }));
             }},
            {"nothing but the id: an empty room still goes", "conference/update", keys({{"conference_id", "cf"}, {"members", "a@x"}}),
             [](recording_im& m)
             {
                 m.expect("update_conference", 42, "cf",
                          where<core::wim::conference_params>(
                              [](const core::wim::conference_params& _p)
                              {
                                  EXPECT_EQ(_p.name, "");
                                  EXPECT_EQ(_p.type, 0);
                                  EXPECT_TRUE(_p.members.empty());
                                  EXPECT_TRUE(_p.roles.empty());
                              }));
             }},
            {"get", "conference/get", keys({{"conference_id", "cf"}}), [](recording_im& m) { m.expect("get_conference", 42, "cf"); }},
        };
    }

    handler_case create_conference_v1()
    {
        return {"the first call API", "conference/create",
                keys({{"pin_required", true},
                      {"call_participants", true},
                      {"is_webinar", true},
                      {"participants", texts{{"u"}}},
                      {"name", "Room"}}),
                [](recording_im& m) { m.expect("create_conference_v1", 42, "Room", true, list("u"), true); }};
    }
} // namespace

TEST_F(users_messages, ReachTheSessionWithTheirArguments)
{
    run(user_cases());
}

TEST_F(users_messages, ConferenceRoomsNeedTheSecondCallApi)
{
    // absent from the product configuration, then 1: the first form
    run({create_conference_v1()});
    set_voip_api_version(1);
    run({create_conference_v1()});

    set_voip_api_version(2);
    run({{"the second call API", "conference/create", keys({{"pin_required", true}, {"name", "Room"}, {"is_webinar", true}}),
          [](recording_im& m)
          {
              m.expect("create_conference", 42,
                       where<core::wim::conference_params>(
                           [](const core::wim::conference_params& _p)
                           {
                               EXPECT_EQ(_p.name, "Room");
                               EXPECT_EQ(_p.type, 1);
                           }),
                       true);
          }}});
}

TEST_F(users_messages_without_session, AreDropped)
{
    auto all = user_cases();
    all.push_back(create_conference_v1());
    run_without_session(all);
}
