#include <atomic>

#include "core/auto_callback.h"
#include "core/connections/wim/active_dialogs.h"
#include "core/connections/wim/contacts_cache.h"
#include "session_marks_fixture.h"
#include "tests/support/log_capture.h"

using core::archive::dlg_state;

namespace
{
    using namespace marks_testing;

    dlg_state marks_state(int64_t _last, int64_t _read, int64_t _mention, std::optional<uint32_t> _unreads)
    {
        dlg_state s;
        s.set_last_msgid(_last);
        s.set_yours_last_read(_read);
        s.set_last_read_mention(_mention);
        if (_unreads)
            s.set_unreads(*_unreads);
        return s;
    }

    class read_marks_test : public session_marks_test
    {
    protected:
        void SetUp() override
        {
            session_marks_test::SetUp();
            ASSERT_TRUE(service_->script_route("POST", rapi("setDlgState"), ok()));
        }

        // The "setDlgState" requests of the chat.
        std::vector<QJsonObject> marks_sent(const std::string& _contact)
        {
            std::vector<QJsonObject> out;
            for (const auto& request : requests_to("setDlgState"))
            {
                const auto params = params_of(request);
                if (params.value("sn").toString() == QString::fromStdString(_contact))
                    out.push_back(params);
            }
            return out;
        }

        // Dialog states reach the GUI in batches: the states, not the posts, are counted.
        size_t states_posted() const
        {
            size_t n = 0;
            for (const auto& post : posted("dlg_states"))
                n += size_t(post.params.get_value_as_array("dlg_states")->size());
            return n;
        }

        // Waits for the requests the rows expect and for the GUI's dialog states that follow them.
        void wait_for_marks(size_t _count)
        {
            settle_archive();
            ASSERT_EQ(service_->wait_for_requests(int(_count)).size(), _count);
            ASSERT_TRUE(eventually([&] { return states_posted() >= _count; }));
            settle_archive();
        }
    };
} // namespace

TEST_F(read_marks_test, the_last_read_mark_moves_with_or_without_the_mentions)
{
    const struct
    {
        const char* contact;
        dlg_state stored;
        int64_t message;
        bool read_all;
        bool sent;
        QJsonArray exclude;
        int64_t read_after;
        int64_t mention_after;
    } rows[] = {
        {"a-newer", marks_state(30, 10, 5, 3), 20, false, true, {"mention"}, 20, 5},
        {"b-read-all", marks_state(30, 10, 5, 3), 20, true, true, {}, 20, 20},
        {"c-nothing-new", marks_state(30, 20, 5, 0), 20, false, false, {}, 20, 5},
        {"d-mentions-read", marks_state(30, 20, 20, std::nullopt), 20, true, false, {}, 20, 20},
        {"e-mention-behind", marks_state(30, 20, 5, 0), 20, true, true, {}, 20, 20},
    };
    size_t expected = 0;
    for (const auto& row : rows)
    {
        store_state(row.contact, row.stored);
        expected += row.sent ? 1 : 0;
    }
    on_core(
        [&]
        {
            for (const auto& row : rows)
                session_->set_last_read(row.contact, row.message, row.read_all ? 0 : 1);
        });
    wait_for_marks(expected);

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.contact);
        const auto sent = marks_sent(row.contact);
        ASSERT_EQ(sent.size(), row.sent ? 1u : 0u);
        if (row.sent)
        {
            EXPECT_EQ(sent[0].value("lastRead").toVariant().toLongLong(), row.message);
            EXPECT_EQ(sent[0].value("exclude").toArray(), row.exclude);
        }
        const auto state = stored_state(row.contact);
        EXPECT_EQ(state.get_yours_last_read(), row.read_after);
        EXPECT_EQ(state.get_last_read_mention(), row.mention_after);
        if (row.sent)
            EXPECT_EQ(state.get_unreads(), 0u);
    }
}

TEST_F(read_marks_test, the_mention_mark_moves_only_forward_and_leaves_the_text_alone)
{
    store_state("ahead", marks_state(30, 10, 5, 3));
    store_state("behind", marks_state(30, 10, 25, 3));
    on_core(
        [&]
        {
            session_->set_last_read_mention("ahead", 20);
            session_->set_last_read_mention("behind", 20);
        });
    wait_for_marks(1);

    const auto sent = marks_sent("ahead");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("lastRead").toVariant().toLongLong(), 20);
    EXPECT_EQ(sent[0].value("exclude").toArray(), QJsonArray{"text"});
    EXPECT_EQ(stored_state("ahead").get_last_read_mention(), 20);
    EXPECT_EQ(stored_state("ahead").get_yours_last_read(), 10);
    EXPECT_TRUE(marks_sent("behind").empty());
    EXPECT_EQ(stored_state("behind").get_last_read_mention(), 25);
}

TEST_F(read_marks_test, a_partial_read_at_the_read_mark_with_unreads_is_sent_again_and_logged)
{
    testing_support::log_capture logs;
    store_state("partly", marks_state(30, 20, 20, 3));
    store_state("done", marks_state(30, 20, 20, 0));
    on_core(
        [&]
        {
            session_->set_last_read_partial("partly", 20);
            session_->set_last_read_partial("done", 20);
        });
    wait_for_marks(1);

    const auto sent = marks_sent("partly");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("lastRead").toVariant().toLongLong(), 20);
    EXPECT_FALSE(sent[0].contains("exclude") && !sent[0].value("exclude").toArray().isEmpty());
    EXPECT_TRUE(marks_sent("done").empty());
    EXPECT_TRUE(logs.contains("send to server dlgState. Chat partly, last read 20")) << logs.lines().join("\n").toStdString();
}

TEST_F(read_marks_test, after_the_whole_history_is_deleted_no_read_mark_changes_the_chat)
{
    ASSERT_TRUE(service_->script_route("POST", rapi("delHistory"), ok()));
    auto state = marks_state(30, 10, 5, 3);
    core::archive::history_message last;
    last.set_msgid(30);
    last.set_text("hello");
    state.set_last_message(last);
    store_state("cleared", state);

    on_core([&] { session_->delete_archive_all_messages(1, "cleared"); });
    ASSERT_TRUE(eventually([&] { return stored_state("cleared").get_skip_read_marks(); }));
    ASSERT_EQ(service_->wait_for_requests(1).size(), 1u);
    const auto cleared = stored_state("cleared");
    EXPECT_TRUE(cleared.get_last_message().get_text().empty());
    EXPECT_EQ(cleared.get_unreads(), 0u);

    on_core(
        [&]
        {
            session_->set_last_read("cleared", 40, 0);
            session_->set_last_read_mention("cleared", 40);
            session_->set_last_read_partial("cleared", 40);
        });
    settle_archive();
    EXPECT_TRUE(marks_sent("cleared").empty());
    const auto after = stored_state("cleared");
    EXPECT_EQ(after.get_yours_last_read(), 10);
    EXPECT_EQ(after.get_last_read_mention(), 5);
}

TEST_F(read_marks_test, hiding_a_dialog_stores_it_invisible_without_telling_anyone)
{
    auto state = marks_state(30, 10, 5, 3);
    state.set_visible(true);
    store_state("hidden", state);
    on_core([&] { session_->hide_dlg_state("hidden"); });
    settle_archive();
    EXPECT_FALSE(stored_state("hidden").get_visible());
    EXPECT_TRUE(service_->requests().empty());
    EXPECT_TRUE(posted("dlg_states").empty());
}

TEST_F(read_marks_test, a_chat_hidden_elsewhere_leaves_the_list_unless_it_has_newer_messages)
{
    store_state("seen", marks_state(30, 30, 30, 0));
    store_state("newer", marks_state(40, 30, 30, 0));
    store_state("pinned", marks_state(30, 30, 30, 0));
    auto codes = std::make_shared<std::vector<int32_t>>();
    const auto callback = [codes] { return std::make_shared<core::auto_callback>([codes](int32_t _code) { codes->push_back(_code); }); };
    on_core(
        [&]
        {
            // a pinned chat stays where the user put it
            session_->get_favorites()->update({"pinned", std::nullopt, std::nullopt});
            session_->hide_chat_from_event("pinned", 30, callback());
            session_->hide_chat_from_event("seen", 30, callback());
            session_->hide_chat_from_event("newer", 30, callback());
        });
    ASSERT_TRUE(wait_for("active_dialogs_hide"));
    settle_archive();

    const auto hides = posted("active_dialogs_hide");
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_EQ(std::string(hides[0].params.get_value_as_string("contact")), "seen");
    EXPECT_EQ(stored_state("seen").get_hidden_msgid(), 30);
    EXPECT_NE(stored_state("newer").get_hidden_msgid(), 30);
    EXPECT_NE(stored_state("pinned").get_hidden_msgid(), 30);
    on_core([&] { EXPECT_EQ(*codes, (std::vector<int32_t>{0, 0, 0})); });
}

TEST_F(read_marks_test, a_chat_hidden_by_the_user_leaves_the_active_dialogs_once_the_service_agrees)
{
    const auto hide_path = path_of(core::urls::url_type::wim, "buddylist/hideChat");
    ASSERT_TRUE(service_->script_route("GET", hide_path,
                                       std::vector<testing_support::fake_response>{answer(R"({"response": {"statusCode": 200}})"),
                                                                                   answer(R"({"response": {"statusCode": 430}})")}));
    store_state("gone", marks_state(30, 30, 30, 0));
    store_state("stays", marks_state(31, 31, 31, 0));
    on_core(
        [&]
        {
            session_->get_active_dialogs()->update(core::wim::active_dialog("gone"));
            session_->get_active_dialogs()->update(core::wim::active_dialog("stays"));
            session_->hide_dialog("gone");
        });
    ASSERT_TRUE(wait_for("active_dialogs_hide"));
    on_core([&] { session_->hide_dialog("stays"); });
    ASSERT_EQ(service_->wait_for_requests(2).size(), 2u);
    settle_archive();
    on_core([] {});

    const auto sent = service_->requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].query_item("buddy"), "gone");
    EXPECT_EQ(sent[0].query_item("lastMsgId"), "30");
    const auto hides = posted("active_dialogs_hide");
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_EQ(std::string(hides[0].params.get_value_as_string("contact")), "gone");
    on_core(
        [&]
        {
            EXPECT_FALSE(session_->get_active_dialogs()->contains("gone"));
            EXPECT_TRUE(session_->get_active_dialogs()->contains("stays")) << "a refused hide changes nothing";
        });
}

TEST_F(read_marks_test, a_failed_load_of_the_active_dialogs_keeps_the_list_and_reports_it_empty)
{
    auto results = std::make_shared<std::vector<int32_t>>();
    on_core(
        [&]
        {
            session_->get_active_dialogs()->update(core::wim::active_dialog("kept"));
            session_->load_active_dialogs()->on_result = [results](int32_t _r) { results->push_back(_r); };
        });
    ASSERT_TRUE(wait_for("active_dialogs_are_empty"));
    on_core(
        [&]
        {
            EXPECT_EQ(*results, std::vector<int32_t>{-1});
            EXPECT_TRUE(session_->get_active_dialogs()->contains("kept"));
        });
}
