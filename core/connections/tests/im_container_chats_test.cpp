#include "handler_table.h"

#include "core/connections/wim/chat_params.h"

namespace
{
    using namespace core_testing;

    class chats_messages : public handler_table
    {
    };
    class chats_messages_without_session : public handler_table_without_session
    {
    };

    core::wim::chat_params name_and_public()
    {
        core::wim::chat_params p;
        p.name = "team";
        p.public_ = true;
        return p;
    }

    std::vector<handler_case> chat_cases()
    {
        return {
            {"opened", "dialogs/add", keys({{"contact", "c@x"}}), [](recording_im& m) { m.expect("add_opened_dialog", "c@x"); }},
            {"closed", "dialogs/remove", keys({{"contact", "c@x"}}), [](recording_im& m) { m.expect("remove_opened_dialog", "c@x"); }},
            {"hidden", "dialogs/hide", keys({{"contact", "c@x"}}), [](recording_im& m) { m.expect("hide_dialog", "c@x"); }},
            {"muted", "dialogs/mute", keys({{"contact", "c@x"}, {"mute", true}}),
             [](recording_im& m) { m.expect("mute_dialog", "c@x", true); }},
            {"local update first", "dialogs/set_attention_attribute", keys({{"value", true}, {"contact", "c@x"}}),
             [](recording_im& m) { m.expect("set_attention_attribute", 42, "c@x", true, false); }},
            {"info", "chats/info/get", keys({{"stamp", "st"}, {"aimid", "a@chat"}, {"limit", 20}}),
             [](recording_im& m) { m.expect("get_chat_info", 42, "a@chat", "st", 20); }},
            {"info without keys", "chats/info/get", {}, [](recording_im& m) { m.expect("get_chat_info", 42, "", "", 0); }},
            {"home", "chats/home/get", keys({{"tag", "t"}}), [](recording_im& m) { m.expect("get_chat_home", 42, "t"); }},
            {"pending", "chats/pending/resolve", keys({{"contacts", texts{{"u1", "u2"}}}, {"aimid", "a@chat"}, {"approve", true}}),
             [](recording_im& m) { m.expect("resolve_pending", 42, "a@chat", list("u1", "u2"), true); }},
            {"member info", "chats/member/info", keys({{"members", texts{{"u1"}}}, {"aimid", "a@chat"}}),
             [](recording_im& m) { m.expect("get_chat_member_info", 42, "a@chat", list("u1")); }},
            {"no members calls nothing", "chats/member/info", keys({{"members", texts{}}, {"aimid", "a@chat"}}), {}},
            {"by role", "chats/members/get", keys({{"aimid", "a@chat"}, {"page_size", 50}, {"role", "admins"}}),
             [](recording_im& m) { m.expect("get_chat_members_by_role", 42, "a@chat", "admins", 50u); }},
            {"neither cursor nor role", "chats/members/get", keys({{"aimid", "a@chat"}}),
             [](recording_im& m) { m.expect("get_chat_members_by_role", 42, "a@chat", "", 0u); }},
            {"an empty cursor still pages", "chats/members/get", keys({{"aimid", "a@chat"}, {"cursor", ""}, {"role", "admins"}}),
             [](recording_im& m) { m.expect("get_chat_members_next_page", 42, "a@chat", "", 0u); }},
            {"no chat calls nothing", "chats/members/get", keys({{"role", "admins"}}), {}},
            {"contacts", "chats/contacts/get", keys({{"cursor", "cur"}, {"aimid", "a@chat"}, {"page_size", 10}}),
             [](recording_im& m) { m.expect("get_chat_contacts", 42, "a@chat", "cur", 10u); }},
            {"only the keys sent are set", "chats/create",
             keys({{"name", "team"}, {"public", true}, {"members", texts{{"u1", "u2"}}}, {"aimid", "a@chat"}}),
             [](recording_im& m) { m.expect("create_chat", 42, "a@chat", "team", list("u1", "u2"), name_and_public()); }},
            {"params", "chats/mod/params", keys({{"name", "team"}, {"public", true}, {"aimid", "a@chat"}}),
             [](recording_im& m) { m.expect("mod_chat_params", 42, "a@chat", name_and_public()); }},
            {"name", "chats/mod/name", keys({{"name", "n"}, {"aimid", "a"}}),
             [](recording_im& m) { m.expect("mod_chat_name", 42, "a", "n"); }},
            {"about", "chats/mod/about", keys({{"about", "ab"}, {"aimid", "a"}}),
             [](recording_im& m) { m.expect("mod_chat_about", 42, "a", "ab"); }},
            {"rules", "chats/mod/rules", keys({{"rules", "r"}, {"aimid", "a"}}),
             [](recording_im& m) { m.expect("mod_chat_rules", 42, "a", "r"); }},
            {"block before remove messages", "chats/block",
             keys({{"contact", "u1"}, {"aimid", "a"}, {"remove_messages", true}, {"block", false}}),
             [](recording_im& m) { m.expect("block_chat_member", 42, "a", "u1", false, true); }},
            {"role", "chats/role/set", keys({{"role", "admin"}, {"contact", "u1"}, {"aimid", "a"}}),
             [](recording_im& m) { m.expect("set_chat_member_role", 42, "a", "u1", "admin"); }},
            {"pin", "chats/message/pin", keys({{"aimid", "a"}, {"unpin", true}, {"msgId", int64_t{77}}}),
             [](recording_im& m) { m.expect("pin_chat_message", 42, "a", 77, true); }},
            {"pin without message id", "chats/message/pin", keys({{"aimid", "a"}}),
             [](recording_im& m) { m.expect("pin_chat_message", 42, "a", 0, false); }},
            {"add members", "add_members", keys({{"unblock", true}, {"members", texts{{"u1"}}}, {"aimid", "a"}}),
             [](recording_im& m) { m.expect("add_members", "a", list("u1"), true); }},
            {"add members without keys", "add_members", keys({{"aimid", "a"}}),
             [](recording_im& m) { m.expect("add_members", "a", list(), false); }},
            {"remove members", "remove_members", keys({{"members", texts{{"u1"}}}, {"aimid", "a"}}),
             [](recording_im& m) { m.expect("remove_members", "a", list("u1")); }},
            {"add contact", "contacts/add", keys({{"message", "hi"}, {"group", "g"}, {"contact", "c@x"}}),
             [](recording_im& m) { m.expect("add_contact", 42, "c@x", "g", "hi"); }},
            {"remove contact", "contacts/remove", keys({{"contact", "c@x"}}),
             [](recording_im& m) { m.expect("remove_contact", 42, "c@x"); }},
            {"rename", "contacts/rename", keys({{"friendly", "Bob"}, {"contact", "c@x"}}),
             [](recording_im& m) { m.expect("rename_contact", 42, "c@x", "Bob"); }},
            {"ignore", "contacts/ignore", keys({{"contact", "c@x"}, {"ignore", true}}),
             [](recording_im& m) { m.expect("ignore_contact", 42, "c@x", true); }},
            {"ignore list", "contacts/get_ignore", {}, [](recording_im& m) { m.expect("get_ignore_list", 42); }},
            {"duration, tie counter, mute", "contacts/mute",
             keys({{"sn", "c@x"}, {"mute", true}, {"tieCounter", false}, {"duration", int64_t{3600}}}),
             [](recording_im& m) { m.expect("mute_contact", 42, "c@x", 3600, false, true); }},
            {"mute without keys", "contacts/mute", keys({{"sn", "c@x"}}),
             [](recording_im& m) { m.expect("mute_contact", 42, "c@x", 0, false, false); }},
            {"counter", "contacts/counter", keys({{"sn", "c@x"}, {"enable", true}}),
             [](recording_im& m) { m.expect("set_contact_counter", 42, "c@x", true); }},
            {"switched", "contact/switched", keys({{"contact", "c@x"}}), [](recording_im& m) { m.expect("on_contact_switched", "c@x"); }},
            {"a non-text element keeps its place", "addressbook/sync",
             [](core::coll_helper& c, message_builder& b)
             {
                 b.ints64("phones", {1});
                 c.set_value_as_string("name", "Ann");
             },
             [](recording_im& m) { m.expect("sync_address_book", 42, "Ann", list("")); }},
            {"pin", "pin_chat", keys({{"contact", "c@x"}}), [](recording_im& m) { m.expect("pin_chat", "c@x"); }},
            {"unpin", "unpin_chat", keys({{"contact", "c@x"}}), [](recording_im& m) { m.expect("unpin_chat", "c@x"); }},
            {"join", "livechat/join", keys({{"stamp", "st"}}), [](recording_im& m) { m.expect("join_live_chat", 42, "st"); }},
            {"join cancel", "livechat/join/cancel", keys({{"sn", "a@chat"}}),
             [](recording_im& m) { m.expect("cancel_join_request", "a@chat"); }},
            {"contact before chat", "livechat/invite/cancel", keys({{"chat", "a@chat"}, {"contact", "c@x"}}),
             [](recording_im& m) { m.expect("cancel_chat_invitation", "c@x", "a@chat"); }},
        };
    }
} // namespace

TEST_F(chats_messages, ReachTheSessionWithTheirArguments)
{
    run(chat_cases());
}

TEST(chat_params, EveryKeyIsReadAndAbsentOnesStayUnset)
{
    core::coll_helper c(new core::collection(), true);
    auto p = core::wim::chat_params::create(c);
    EXPECT_EQ(p, core::wim::chat_params{});

    for (const auto* key : {"public", "approved", "link", "ro", "is_channel", "trustRequired", "threadsEnabled", "threadsAutoSubscribe"})
        c.set_value_as_bool(key, false);
    c.set_value_as_string("name", "");
    c.set_value_as_string("avatar", "av");
    c.set_value_as_string("about", "ab");
    c.set_value_as_string("stamp", "st");
    c.set_value_as_string("rules", "never read");
    p = core::wim::chat_params::create(c);
    EXPECT_EQ(p.name, std::string()) << "an empty text is set, not unset";
    EXPECT_EQ(p.avatar, std::string("av"));
    EXPECT_EQ(p.about, std::string("ab"));
    EXPECT_EQ(p.stamp, std::string("st"));
    EXPECT_FALSE(p.rules.has_value());
    for (const auto& flag :
         {p.public_, p.approved, p.link, p.ro, p.is_channel, p.trust_required, p.threads_enabled, p.threads_auto_subscribe})
        EXPECT_EQ(flag, false);
}

TEST_F(chats_messages_without_session, AreDropped)
{
    run_without_session(chat_cases());
}
