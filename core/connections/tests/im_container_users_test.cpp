#include "handler_table.h"

#include "common.shared/config/config.h"

namespace
{
    using namespace core_testing;
    using ::testing::_;
    using ::testing::AllOf;
    using ::testing::ElementsAre;
    using ::testing::Field;
    using ::testing::IsEmpty;
    using ::testing::Pair;
    using ::testing::Property;
    using ::testing::Truly;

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
        return Truly(
            [_expected](const core::privacy_settings& _s)
            {
                std::vector<std::pair<std::string, core::privacy_access_right>> set;
                for (const auto& g : _s.groups())
                    if (g.is_set())
                        set.emplace_back(g.get_name(), g.get_access());
                return set == _expected;
            });
    }

    std::vector<handler_case> user_cases()
    {
        return {
            {"fields in order", "update_profile", profile_fields(),
             [](mock_im& m) { EXPECT_CALL(m, update_profile(42, ElementsAre(Pair("firstName", "Ann"), Pair("about", "")))); }},
            {"no fields still updates", "update_profile", {}, [](mock_im& m) { EXPECT_CALL(m, update_profile(42, IsEmpty())); }},
            {"avatar bytes", "set_avatar", keys({{"avatar", bytes{"img"}}, {"aimid", "a@chat"}, {"chat", true}}),
             [](mock_im& m) { EXPECT_CALL(m, set_avatar(42, holds_bytes("img"), "a@chat", true)); }},
            {"an empty image", "set_avatar", keys({{"avatar", bytes{}}}),
             [](mock_im& m) { EXPECT_CALL(m, set_avatar(42, holds_bytes(""), "", false)); }},
            {"no stream does nothing", "set_avatar", keys({{"avatar", "img"}}), {}},
            {"id info", "idinfo/get", keys({{"id", "i"}}), [](mock_im& m) { EXPECT_CALL(m, get_id_info(42, "i")); }},
            {"user info", "get_user_info", keys({{"contact", "c"}}), [](mock_im& m) { EXPECT_CALL(m, get_user_info(42, "c")); }},
            {"pbx info", "get_user_pbx_info", keys({{"contact", "c"}}), [](mock_im& m) { EXPECT_CALL(m, get_user_pbx_info(42, "c")); }},
            {"last seen", "get_user_last_seen", keys({{"contacts", texts{{"a", "b"}}}}),
             [](mock_im& m) { EXPECT_CALL(m, get_user_last_seen(42, ElementsAre("a", "b"))); }},
            {"last seen without contacts", "get_user_last_seen", {}, [](mock_im& m) { EXPECT_CALL(m, get_user_last_seen(42, IsEmpty())); }},
            {"common chats", "common_chats/get", keys({{"contact", "c"}}), [](mock_im& m) { EXPECT_CALL(m, get_common_chats(42, "c")); }},
            {"one group set", "privacy_settings/set", keys({{"value", 2}, {"group", "lastseen"}}),
             [](mock_im& m) {
                 EXPECT_CALL(m, set_privacy_settings(42, set_groups({{"lastseen", core::privacy_access_right::my_contacts}})));
             }},
            {"an unknown group sets none", "privacy_settings/set", keys({{"value", 2}, {"group", "nosuch"}}),
             [](mock_im& m) { EXPECT_CALL(m, set_privacy_settings(42, set_groups({}))); }},
            {"privacy", "privacy_settings/get", {}, [](mock_im& m) { EXPECT_CALL(m, get_privacy_settings(42)); }},
            {"nick", "nickname/check", keys({{"nick", "n"}, {"set_nick", true}}),
             [](mock_im& m) { EXPECT_CALL(m, check_nick(42, "n", true)); }},
            {"group nick", "group_nickname/check", keys({{"nick", "n"}}), [](mock_im& m) { EXPECT_CALL(m, check_group_nick(42, "n")); }},
            {"suggest", "suggest_group_nick", keys({{"sn", "a"}, {"public", true}}),
             [](mock_im& m) { EXPECT_CALL(m, suggest_group_nick(42, "a", true)); }},
            {"subscribe", "group/subscribe", keys({{"stamp", "s"}, {"aimid", "a"}}),
             [](mock_im& m) { EXPECT_CALL(m, group_subscribe(42, "s", "a")); }},
            {"cancel without keys",
             "group/cancel_subscription",
             {},
             [](mock_im& m) { EXPECT_CALL(m, cancel_group_subscription(42, "", "")); }},
            {"no sequence number", "group/invitebl/add", keys({{"contacts", texts{{"u"}}}}),
             [](mock_im& m) { EXPECT_CALL(m, group_inviteblacklist_add(ElementsAre("u"))); }},
            {"remove all", "group/invitebl/remove", keys({{"all", true}, {"contacts", texts{}}}),
             [](mock_im& m) { EXPECT_CALL(m, group_inviteblacklist_del(IsEmpty(), true)); }},
            {"search without page size", "group/invitebl/search", keys({{"cursor", "cur"}, {"keyword", "k"}}),
             [](mock_im& m) { EXPECT_CALL(m, group_inviteblacklist_search(42, "k", "cur", 0u)); }},
            {"contact list page", "group/invitebl/cl", keys({{"page_size", 10}, {"cursor", "cur"}}),
             [](mock_im& m) { EXPECT_CALL(m, group_inviteblacklist_in_cl("cur", 10u)); }},
            {"ignore and close by default", "report/contact", keys({{"reason", "spam"}, {"contact", "c"}}),
             [](mock_im& m) { EXPECT_CALL(m, report_contact(42, "c", "spam", true)); }},
            {"ignoreAndClose of another type reads false", "report/contact", keys({{"contact", "c"}, {"ignoreAndClose", "yes"}}),
             [](mock_im& m) { EXPECT_CALL(m, report_contact(42, "c", "", false)); }},
            {"sticker pack", "report/stickerpack", keys({{"reason", "r"}, {"id", 5}}),
             [](mock_im& m) { EXPECT_CALL(m, report_stickerpack(5, "r")); }},
            {"sticker", "report/sticker", keys({{"chatId", "ch"}, {"contact", "c"}, {"reason", "r"}, {"id", "s1"}}),
             [](mock_im& m) { EXPECT_CALL(m, report_sticker("s1", "r", "c", "ch")); }},
            {"message", "report/message", keys({{"chatId", "ch"}, {"contact", "c"}, {"reason", "r"}, {"text", "t"}, {"id", int64_t{9}}}),
             [](mock_im& m) { EXPECT_CALL(m, report_message(9, "t", "r", "c", "ch")); }},
            {"bot callback", "get_bot_callback_answer", keys({{"msg_id", int64_t{9}}, {"callback_data", "d"}, {"chat_id", "ch"}}),
             [](mock_im& m) { EXPECT_CALL(m, get_bot_callback_answer(42, "ch", "d", 9)); }},
            {"bot", "bot/start", keys({{"params", "p"}, {"nick", "bot"}}), [](mock_im& m) { EXPECT_CALL(m, start_bot(42, "bot", "p")); }},
            {"update", "conference/update", keys({{"conference_id", "cf"}, {"name", "Room"}}),
             [](mock_im& m) { EXPECT_CALL(m, update_conference(42, "cf", Field(&core::wim::conference_params::name, "Room"))); }},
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
             [](mock_im& m)
             {
                 using core::wim::conference_member;
                 using core::wim::conference_params;
                 using core::wim::conference_role_permissions;
                 const auto member = [](const char* _id, int32_t _role)
                 { return AllOf(Field(&conference_member::id, _id), Field(&conference_member::role, _role)); };
                 const auto role = [](int32_t _role, uint32_t _bits)
                 {
                     return AllOf(Field(&conference_role_permissions::role, _role),
                                  Field(&conference_role_permissions::permissions, _bits));
                 };
                 EXPECT_CALL(m, update_conference(42, "cf",
                                                  AllOf(Field(&conference_params::name, "Room"), Field(&conference_params::type, 1),
                                                        Field(&conference_params::members, ElementsAre(member("a@x", 3), member("b@x", 0))),
                                                        Field(&conference_params::roles, ElementsAre(role(1, 0x15u), role(2, 0u))))));
             }},
            {"nothing but the id: an empty room still goes", "conference/update", keys({{"conference_id", "cf"}, {"members", "a@x"}}),
             [](mock_im& m)
             {
                 EXPECT_CALL(m, update_conference(42, "cf",
                                                  AllOf(Field(&core::wim::conference_params::name, ""),
                                                        Field(&core::wim::conference_params::type, 0),
                                                        Field(&core::wim::conference_params::members, IsEmpty()),
                                                        Field(&core::wim::conference_params::roles, IsEmpty()))));
             }},
            {"get", "conference/get", keys({{"conference_id", "cf"}}), [](mock_im& m) { EXPECT_CALL(m, get_conference(42, "cf")); }},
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
                [](mock_im& m) { EXPECT_CALL(m, create_conference_v1(42, "Room", true, ElementsAre("u"), true)); }};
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
          [](mock_im& m)
          {
              EXPECT_CALL(m, create_conference(42,
                                               ::testing::AllOf(Field(&core::wim::conference_params::name, "Room"),
                                                                Field(&core::wim::conference_params::type, 1)),
                                               true));
          }}});
}

TEST_F(users_messages_without_session, AreDropped)
{
    auto all = user_cases();
    all.push_back(create_conference_v1());
    run_without_session(all);
}
