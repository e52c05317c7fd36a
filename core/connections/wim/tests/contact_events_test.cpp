#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/auto_callback.h"
#include "core/connections/wim/active_dialogs.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/events/fetch_event_buddy_list.h"
#include "core/connections/wim/events/fetch_event_diff.h"
#include "core/connections/wim/events/fetch_event_my_info.h"
#include "core/connections/wim/events/fetch_event_permit.h"
#include "core/connections/wim/events/fetch_event_presence.h"
#include "core/connections/wim/events/fetch_event_status.h"
#include "core/connections/wim/events/fetch_event_trust_status.h"
#include "core/connections/wim/events/fetch_event_typing.h"
#include "core/connections/wim/events/fetch_event_user_state.h"
#include "core/connections/wim/my_info.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "libquorix/src/quorix.h"
#include "session_events_fixture.h"

namespace
{
    using namespace im_testing;
    using core::wim::im;

    class contact_events_test : public session_events_test
    {
    protected:
        void TearDown() override
        {
            quorixlib::testing::clear_values();
            session_events_test::TearDown();
        }
    };

    TEST_F(contact_events_test, presence_moves_last_seen_to_local_time_and_never_before_1970)
    {
        struct
        {
            const char* event;
            int64_t offset;
            std::optional<int64_t> stored;
        } const cases[] = {
            {R"({"aimId":"ann","lastseen":1000})", -2000, 0},  {R"({"aimId":"ann","lastseen":5000})", -2000, 3000},
            {R"({"aimId":"ann","lastseen":5000})", 100, 5100}, {R"({"aimId":"ann","lastseen":0})", 100, 0},
            {R"({"aimId":"ann"})", 100, std::nullopt},
        };
        set_contact_list(R"({"groups":[{"id":1,"name":"g","buddies":[{"aimId":"ann"}]}]})");
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.event);
            on_core([&] { session_->get_auth_parameters()->timeoffset = c.offset; });
            EXPECT_EQ(apply(&im::on_event_presence, c.event), 0);
            std::optional<int64_t> stored;
            on_core([&] { stored = session_->get_contact_list()->get_presence("ann")->user_state.get_time(); });
            EXPECT_EQ(stored, c.stored);
        }
        EXPECT_EQ(texts("contact/presence", "aimid"), std::vector<std::string>(std::size(cases), "ann"));
    }

    TEST_F(contact_events_test, presence_of_a_stranger_updates_names_but_posts_no_presence)
    {
        set_contact_list(R"({"groups":[{"id":1,"name":"g","buddies":[{"aimId":"ann","iconId":"old"}]}]})");
        EXPECT_EQ(apply(&im::on_event_presence, R"({"aimId":"zed","friendly":"Zed"})"), 0);
        EXPECT_TRUE(posted("contact/presence").empty());
        ASSERT_EQ(posted("friendly/update").size(), 1u);
        EXPECT_TRUE(posted("avatars/presence/updated").empty());

        // a changed icon drops the cached avatar, and the GUI hears of it once that is done
        EXPECT_EQ(apply(&im::on_event_presence, R"({"aimId":"ann","iconId":"new","fedUsers":true})"), 0);
        ASSERT_TRUE(wait_for("avatars/presence/updated"));
        EXPECT_EQ(texts("avatars/presence/updated", "aimid"), std::vector<std::string>{"ann"});
        bool fed = true;
        on_core([&] { fed = session_->get_contact_list()->get_presence("ann")->fed_users; });
        EXPECT_FALSE(fed) << "only a contact already marked federated stays so";
    }

    TEST_F(contact_events_test, typing_posts_only_the_keys_it_has)
    {
        EXPECT_EQ(apply(&im::on_event_typing,
                        R"({"aimId":"c@chat","typingStatus":"typing","MChat_Attrs":{"sender":"bob","options":{"senderName":"Bob"}}})"),
                  0);
        EXPECT_EQ(apply(&im::on_event_typing, R"({"aimId":"ann","typingStatus":"none"})"), 0);
        EXPECT_EQ(apply(&im::on_event_typing, R"({"aimId":"","typingStatus":"typing"})"), 0);

        const auto typing = posted("typing");
        ASSERT_EQ(typing.size(), 1u);
        EXPECT_STREQ(typing[0].params.get_value_as_string("chatterAimId"), "bob");
        EXPECT_STREQ(typing[0].params.get_value_as_string("chatterName"), "Bob");
        const auto stop = posted("typing/stop");
        ASSERT_EQ(stop.size(), 1u);
        EXPECT_STREQ(stop[0].params.get_value_as_string("aimId"), "ann");
        EXPECT_FALSE(stop[0].params.is_value_exist("chatterAimId"));
        EXPECT_FALSE(stop[0].params.is_value_exist("chatterName"));
    }

    TEST_F(contact_events_test, user_state_reaches_the_gui_but_never_changes_a_bot)
    {
        set_contact_list(R"({"groups":[{"id":1,"name":"g","buddies":[
            {"aimId":"ann","userState":{"state":"absent"}},{"aimId":"botty","userState":{"state":"bot"}}]}]})");
        for (const auto* aimid : {"ann", "botty", "me@corp.org"})
            EXPECT_EQ(apply(&im::on_event_user_state, std::string(R"({"sn":")") + aimid + R"(","lastseen":77})"), 0);

        EXPECT_EQ(texts("userState", "aimId"), (std::vector<std::string>{"ann", "botty"})) << "the account's own state is not posted";
        on_core(
            [&]
            {
                const auto& list = *session_->get_contact_list();
                EXPECT_EQ(list.get_presence("ann")->user_state.get_time(), std::optional<int64_t>(77));
                EXPECT_EQ(list.get_presence("botty")->user_state.get_state(), core::wim::lastseen::state::bot);
            });
    }

    TEST_F(contact_events_test, diff_posts_each_type_in_order_and_forgets_removed_contacts)
    {
        set_contact_list(R"({"groups":[{"id":1,"name":"g","buddies":[{"aimId":"ann"},{"aimId":"bob"}]}]})");
        on_core(
            [&]
            {
                session_->get_active_dialogs()->update(core::wim::active_dialog("bob"));
                session_->get_active_dialogs()->update(core::wim::active_dialog("ann"));
            });

        EXPECT_EQ(apply(&im::on_event_diff, R"([
            {"type":"updated","data":[{"id":1,"buddies":[{"aimId":"ann","friendly":"Ann"}]}]},
            {"type":"created","data":[{"id":1,"buddies":[{"aimId":"cy"}]}]},
            {"type":"deleted","data":[{"id":1,"buddies":[{"aimId":"nobody"}]}]}])"),
                  0);
        EXPECT_EQ(texts("contactlist/diff", "type"), (std::vector<std::string>{"created", "updated"}))
            << "a deletion that removed nobody is not posted";

        EXPECT_EQ(apply(&im::on_event_diff, R"([{"type":"deleted","data":[{"id":1,"buddies":[{"aimId":"bob"}]}]}])"), 0);
        EXPECT_EQ(texts("contactlist/diff", "type"), (std::vector<std::string>{"created", "updated", "deleted"}));
        ASSERT_TRUE(wait_for("active_dialogs_hide"));
        EXPECT_EQ(texts("active_dialogs_hide", "contact"), std::vector<std::string>{"bob"});
        on_core(
            [&]
            {
                EXPECT_FALSE(session_->get_active_dialogs()->contains("bob"));
                EXPECT_TRUE(session_->get_active_dialogs()->contains("ann"));
                EXPECT_FALSE(session_->get_contact_list()->exist("bob"));
                EXPECT_TRUE(session_->get_contact_list()->exist("cy"));
            });
    }

    TEST_F(contact_events_test, buddy_list_replaces_the_list_and_drops_avatars_of_every_new_contact)
    {
        EXPECT_EQ(apply(&im::on_event_buddy_list, R"({"groups":[{"id":1,"name":"g","buddies":[{"aimId":"ann"},{"aimId":"bob"}]}]})"), 0);
        ASSERT_TRUE(wait_for("avatars/presence/updated", 2));
        EXPECT_EQ(posted("contactlist").size(), 1u);
        auto updated = texts("avatars/presence/updated", "aimid");
        std::sort(updated.begin(), updated.end());
        EXPECT_EQ(updated, (std::vector<std::string>{"ann", "bob"}));

        // an event without a list only lets the next one start
        auto empty = std::make_unique<core::wim::fetch_event_buddy_list>();
        auto code = std::make_shared<std::atomic<int32_t>>(1);
        on_core([&]
                { session_->on_event_buddy_list(empty.get(), std::make_shared<core::auto_callback>([code](int32_t _c) { *code = _c; })); });
        EXPECT_EQ(code->load(), -1);
        EXPECT_EQ(posted("contactlist").size(), 1u);
    }

    TEST_F(contact_events_test, ignore_list_event_restores_dialogs_of_unignored_buddies)
    {
        set_contact_list(R"({"groups":[{"id":1,"name":"g","buddies":[{"aimId":"ann"}]}]})");
        on_core([&] { session_->get_contact_list()->set_ignorelist({"ann", "zed", "kept"}); });
        EXPECT_EQ(apply(&im::on_event_permit, R"({"ignores":["kept"]})"), 0);

        const auto results = posted("contacts/get_ignore/result");
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].seq, 0);
        ASSERT_TRUE(wait_for("dlg_states"));
        on_core([] {});
        const auto states = posted("dlg_states");
        ASSERT_EQ(states.size(), 1u) << "zed is no buddy";
        core::coll_helper state(states[0].params.get_value_as_array("dlg_states")->get_at(0)->get_as_collection(), false);
        EXPECT_STREQ(state.get_value_as_string("contact"), "ann");
        on_core([&] { EXPECT_EQ(session_->get_contact_list()->get_ignore_list(), std::vector<std::string>{"kept"}); });
    }

    TEST_F(contact_events_test, own_info_reaches_the_gui_once_per_change)
    {
        const std::string info = R"({"aimId":"me@corp.org","friendly":"Me Myself","nick":"me","userAgreement":["gdpr_pp"]})";
        EXPECT_EQ(apply(&im::on_event_my_info, info), 0);
        EXPECT_EQ(apply(&im::on_event_my_info, info), 0);
        ASSERT_EQ(posted("my_info").size(), 1u) << "an unchanged info posts nothing";
        EXPECT_STREQ(posted("my_info")[0].params.get_value_as_string("friendly"), "Me Myself");
        EXPECT_EQ(posted("friendly/update").size(), 1u);
        on_core([&] { EXPECT_FALSE(session_->is_user_agreement_accepted()) << "an agreement is still open"; });

        EXPECT_EQ(apply(&im::on_event_my_info, R"({"aimId":"me@corp.org","friendly":"Me Myself","nick":"me","userAgreement":[]})"), 0);
        EXPECT_EQ(posted("my_info").size(), 2u);
        on_core([&] { EXPECT_TRUE(session_->is_user_agreement_accepted()); });
    }

    TEST_F(contact_events_test, own_status_keeps_the_newer_one_while_every_status_is_posted)
    {
        set_contact_list(R"({"groups":[{"id":1,"name":"g","buddies":[{"aimId":"ann"}]}]})");
        EXPECT_EQ(apply(&im::on_event_status, R"({"sn":"me@corp.org","status":"busy","startTime":200})"), 0);
        EXPECT_EQ(apply(&im::on_event_status, R"({"sn":"me@corp.org","status":"away","startTime":100})"), 0);
        EXPECT_EQ(apply(&im::on_event_status, R"({"sn":"ann","status":"lunch","startTime":1})"), 0);

        const auto posts = posted("status");
        ASSERT_EQ(posts.size(), 3u);
        core::coll_helper second(posts[1].params.get_value_as_collection("status"), false);
        EXPECT_STREQ(second.get_value_as_string("status"), "away");
        on_core(
            [&]
            {
                EXPECT_EQ(session_->get_my_info_cache()->get_status().get_status(), "busy") << "an older status does not replace it";
                EXPECT_EQ(session_->get_contact_list()->get_presence("ann")->status.get_status(), "lunch");
            });
    }
    TEST_F(contact_events_test, trust_changes_reach_the_gui_only_with_restricted_files)
    {
        EXPECT_EQ(apply(&im::on_event_my_info, R"({"aimId":"me@corp.org","friendly":"Me"})"), 0);
        const auto before = posted("my_info").size();

        struct
        {
            const char* config;
            const char* event;
            size_t new_posts;
        } const cases[] = {
            // without restricted files every account counts as trusted
            {R"({"restricted_files_enabled":false})", R"({"trusted":false})", 0},
            {R"({"restricted_files_enabled":true})", R"({"trusted":false})", 1},
            {R"({"restricted_files_enabled":true})", R"({"trusted":false})", 0}, // unchanged
            {R"({"restricted_files_enabled":true})", R"({"trusted":true})", 1},
        };
        size_t expected = before;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.config) + c.event);
            quorixlib::testing::set_values(c.config);
            EXPECT_EQ(apply(&im::on_event_trust_status, c.event), 0);
            expected += c.new_posts;
            EXPECT_EQ(posted("my_info").size(), expected);
        }
        EXPECT_TRUE(posted("my_info").back().params.get_value_as_bool("trusted"));
    }
} // namespace
