#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/archive/chat_event_data.h"
#include "core/archive/local_history.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/caches/chats_threads_cache.h"
#include "core/tools/record_helpers.h"
#include "history_fixture.h"

namespace
{
    using namespace history_testing;
    using core::archive::history_block;
    using core::wim::im;

    std::vector<int64_t> array_ids(const core::coll_helper& _coll, std::string_view _name)
    {
        std::vector<int64_t> ids;
        const auto* array = _coll.get_value_as_array(_name);
        for (int32_t i = 0; array && i < array->size(); ++i)
        {
            const auto* value = array->get_at(i);
            if (const auto* item = value->get_as_collection())
                ids.push_back(core::coll_helper(const_cast<core::icollection*>(item), false).get_value_as_int64("id"));
            else
                ids.push_back(value->get_as_int64());
        }
        return ids;
    }

    core::archive::history_message_sptr patch_record(int64_t _id, bool _deleted, bool _modified, bool _updated,
                                                     std::optional<core::archive::chat_event_type> _event = {}, bool _chat_data = false)
    {
        auto m = stored_message(_id, -1);
        m->set_patch(true);
        m->set_deleted(_deleted);
        m->set_modified(_modified);
        m->set_updated(_updated);
        if (_event)
        {
            m->set_chat_event_data(std::make_shared<core::archive::chat_event_data>(*_event));
        }
        if (_chat_data)
        {
            core::archive::chat_data chat;
            chat.sender = "amy@corp.org";
            m->set_chat_data(chat);
        }
        return m;
    }
} // namespace

TEST_F(history_test, serializer_sorts_messages_and_patches_in_both_modes)
{
    using core::archive::chat_event_type;
    auto session = signed_in_im();
    const history_block block = {
        stored_message(10, -1),
        patch_record(11, true, false, false, {}, true),                             // deleted
        patch_record(12, false, true, true),                                        // modified
        patch_record(13, false, false, true, chat_event_type::message_deleted),     // updated chat event 15
        patch_record(14, false, false, true),                                       // updated, no event: left out
        patch_record(15, false, false, true, chat_event_type::chat_rules_modified), // updated, other event: left out
        patch_record(16, false, false, false),                                      // bare patch: left out
        stored_message(20, 10),
    };
    struct row
    {
        im::serialize_messages_mode mode;
        const char* name;
    };
    for (const auto& r : {row{im::serialize_messages_mode::whole, "messages"}, row{im::serialize_messages_mode::ids, "ids"}})
    {
        SCOPED_TRACE(r.name);
        on_core(
            [&]
            {
                session->get_chats_threads()->add_thread("chat@corp.org", 11, "thread-11");
                core::coll_helper coll(core::g_core->create_collection(), true);
                session->serialize_messages_for_gui(r.name, "chat@corp.org", block, coll, r.mode);
                EXPECT_EQ(array_ids(coll, r.name), (std::vector<int64_t>{10, 20}));
                EXPECT_EQ(array_ids(coll, "deleted"), (std::vector<int64_t>{11}));
                EXPECT_EQ(array_ids(coll, "modified"), (std::vector<int64_t>{12, 13}));
                // the watch is the chat's, whoever sent the message
                EXPECT_FALSE(session->get_chats_threads()->has_chat("chat@corp.org"));
            });
    }

    on_core(
        [&]
        {
            core::coll_helper coll(core::g_core->create_collection(), true);
            session->serialize_messages_for_gui("messages", "chat@corp.org", history_block{}, coll, im::serialize_messages_mode::whole);
            ASSERT_TRUE(coll.is_value_exist("messages"));
            EXPECT_EQ(coll.get_value_as_array("messages")->size(), 0);
            EXPECT_FALSE(coll.is_value_exist("deleted"));
            EXPECT_FALSE(coll.is_value_exist("modified"));
        });
    destroy(session);
}

TEST_F(history_test, vector_forms_write_ids_or_whole_messages_at_the_given_offset)
{
    auto session = signed_in_im();
    auto block = std::make_shared<history_block>(history_block{stored_message(10, -1), patch_record(11, true, false, false)});
    on_core(
        [&]
        {
            core::coll_helper ids(core::g_core->create_collection(), true);
            session->serialize_messages_for_gui("ids", "chat@corp.org", block, ids, 3600);
            const auto* array = ids.get_value_as_array("ids");
            ASSERT_TRUE(array && array->size() == 1);
            EXPECT_EQ(array->get_at(0)->get_as_collection(), nullptr) << "ids, not messages";
            EXPECT_EQ(array_ids(ids, "ids"), std::vector<int64_t>{10});
            // patches are written whole in either form
            EXPECT_EQ(array_ids(ids, "deleted"), std::vector<int64_t>{11});

            core::coll_helper none(core::g_core->create_collection(), true);
            session->serialize_messages_for_gui("ids", "chat@corp.org", std::shared_ptr<history_block>(), none, 0);
            ASSERT_TRUE(none.is_value_exist("ids"));
            EXPECT_EQ(none.get_value_as_array("ids")->size(), 0);

            core::coll_helper whole(core::g_core->create_collection(), true);
            session->serialize_messages_for_gui("messages", "chat@corp.org", *block, whole, 3600);
            EXPECT_EQ(array_ids(whole, "messages"), std::vector<int64_t>{10});
            const auto* messages = whole.get_value_as_array("messages");
            ASSERT_TRUE(messages && messages->size() == 1);
            const core::coll_helper message(const_cast<core::icollection*>(messages->get_at(0)->get_as_collection()), false);
            EXPECT_EQ(message.get_value_as_int("time"), 1700000010 + 3600);
        });
    destroy(session);
}

TEST(history_after_search, a_page_is_insufficient_when_it_cannot_stand_alone)
{
    struct row
    {
        const char* name;
        history_block page;
        int64_t from, early, later, last;
        bool insufficient;
    };
    const std::vector<row> rows = {
        {"empty", {}, 10, 5, 5, 50, true},
        {"only the anchor, older asked, more below", {stored_message(10, 9)}, 10, 5, 0, 50, true},
        {"only the anchor, older asked, chat starts there", {stored_message(10, -1)}, 10, 5, 0, 50, false},
        {"only the anchor, newer asked, not the last", {stored_message(10, 9)}, 10, 0, 5, 50, true},
        {"only the anchor, newer asked, it is the last", {stored_message(10, 9)}, 10, 0, 5, 10, false},
        {"contiguous window", {stored_message(10, 9), stored_message(11, 10), stored_message(12, 11)}, 10, 0, 5, 50, false},
        {"gap, newer asked", {stored_message(10, 9), stored_message(12, 11)}, 10, 0, 5, 50, true},
        {"gap, only older asked", {stored_message(10, 9), stored_message(12, 11)}, 12, 5, 0, 50, false},
        {"one other message", {stored_message(11, 5)}, 10, 0, 5, 50, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(im::is_after_search_page_insufficient(r.page, r.from, r.early, r.later, r.last), r.insufficient) << r.name;
}

TEST_F(history_test, first_open_reads_the_archive_then_the_newest_page_and_fills_the_holes)
{
    auto session = signed_in_im();
    serve_history({{"chat@corp.org", id_range(1, 250)}});
    on_core([&] { session->get_archive_messages(7, "chat@corp.org", -1, 30, 0, false, true, false); });

    // the empty archive answers at once; the service's newest page follows as "init"
    const auto first = last("archive/messages/get/result");
    EXPECT_EQ(first.seq, 7);
    EXPECT_TRUE(first.params.get_value_as_bool("result"));
    EXPECT_EQ(std::string(first.params.get_value_as_string("my_aimid")), "me@corp.org");
    EXPECT_FALSE(first.params.is_value_exist("pending_messages"));
    const auto init = last("messages/received/init");
    EXPECT_EQ(init.seq, 7);
    const auto sent = history_requests();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].value("fromMsgId").toInt(), -1);
    EXPECT_EQ(sent[0].value("count").toInt(), -1);

    // the holes download then brings the whole chat, a page of 100 at a time
    ASSERT_TRUE(eventually([&] { return stored_ids(session, "chat@corp.org") == id_range(1, 250); }));
    ASSERT_TRUE(eventually([&] { return log_.contains("ignore download holes for chat@corp.org: !_hole;"); }));
    for (size_t i = 1; i < history_requests().size(); ++i)
        EXPECT_EQ(history_requests()[i].value("count").toInt(), -100);
    destroy(session);
}

TEST_F(history_test, first_open_of_a_chat_the_service_does_not_know)
{
    auto session = signed_in_im();
    serve_history({});
    on_core([&] { session->get_archive_messages(8, "gone@corp.org", -1, 30, 0, false, true, false); });
    const auto empty = last("messages/empty");
    EXPECT_EQ(empty.seq, 8);
    EXPECT_EQ(std::string(empty.params.get_value_as_string("contact")), "gone@corp.org");
    destroy(session);
}

TEST_F(history_test, reads_without_a_contact_or_later_pages_do_not_ask_the_service)
{
    auto session = signed_in_im();
    serve_history({{"chat@corp.org", id_range(1, 5)}});
    store(session, "chat@corp.org", linked_messages(1, 5));
    on_core(
        [&]
        {
            session->get_archive_messages(1, "", -1, 30, 0, false, true, false);
            session->get_archive_messages(2, "chat@corp.org", 5, 3, 0, false, false, false);
        });
    const auto page = last("archive/messages/get/result");
    EXPECT_EQ(page.seq, 2);
    EXPECT_EQ(array_ids(page.params, "messages"), (std::vector<int64_t>{3, 4, 5}));
    EXPECT_EQ(page.params.get_value_as_int64("last_msg_in_index"), 5);
    ASSERT_TRUE(eventually([&] { return log_.contains("ignore download holes for chat@corp.org: !_first_request;"); }));
    EXPECT_EQ(posted("archive/messages/get/result").size(), 1u);
    EXPECT_TRUE(history_requests().empty());
    on_core([&] { EXPECT_FALSE(session->is_opened_dialog("")); });
    destroy(session);
}

TEST_F(history_test, pending_messages_come_with_first_reads_and_reads_from_the_newest_end)
{
    auto session = signed_in_im();
    store(session, "chat@corp.org", linked_messages(1, 5));
    add_pending(session, "chat@corp.org", "req-1");
    add_pending(session, "other@corp.org", "req-2");
    struct row
    {
        const char* contact;
        int64_t from;
        bool first;
        bool has_pending;
    };
    const std::vector<row> rows = {
        {"chat@corp.org", -1, false, true},
        {"chat@corp.org", 5, true, true},
        {"chat@corp.org", 5, false, false},
        {"empty@corp.org", -1, false, false},
    };
    int64_t seq = 100;
    for (const auto& r : rows)
    {
        SCOPED_TRACE(std::string(r.contact) + " from " + std::to_string(r.from));
        ++seq;
        // no service: first reads must not depend on it for their archive answer
        on_core([&] { session->get_archive_messages(seq, r.contact, r.from, 2, 0, false, r.first, false); });
        const auto answer = answer_to("archive/messages/get/result", seq);
        ASSERT_TRUE(answer.params.get());
        EXPECT_EQ(answer.params.is_value_exist("pending_messages"), r.has_pending);
        if (r.has_pending)
            EXPECT_EQ(answer.params.get_value_as_array("pending_messages")->size(), 1);
    }
    destroy(session);
}

TEST_F(history_test, after_a_search_a_short_window_asks_the_service)
{
    struct row
    {
        int64_t early, later;
        int64_t sent_from;
        int32_t sent_count;
    };
    const std::vector<row> rows = {
        {5, 5, 99, 200},
        {0, 5, 99, 200},
        {5, 0, 100, -200},
        {0, 0, 100, -1},
    };
    auto session = signed_in_im();
    // HTTP 500 (code 39) counts as a network problem for the GUI
    ASSERT_TRUE(service_->script_route("POST", rapi_path("getHistory"), answer("oops", 500)));
    int64_t seq = 200;
    for (const auto& r : rows)
    {
        SCOPED_TRACE(std::to_string(r.early) + "/" + std::to_string(r.later));
        ++seq;
        const auto before = history_requests().size();
        on_core([&] { session->get_archive_messages(seq, "chat@corp.org", 100, r.early, r.later, false, false, true); });
        const auto error = answer_to("messages/load_after_search/error", seq);
        ASSERT_TRUE(error.params.get());
        EXPECT_EQ(std::string(error.params.get_value_as_string("contact")), "chat@corp.org");
        EXPECT_EQ(error.params.get_value_as_int64("from"), 100);
        EXPECT_EQ(error.params.get_value_as_int64("count_early"), r.early);
        EXPECT_EQ(error.params.get_value_as_int64("count_later"), r.later);
        EXPECT_TRUE(error.params.get_value_as_bool("is_network_error"));
        const auto sent = history_requests();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().value("fromMsgId").toInt(), r.sent_from);
        EXPECT_EQ(sent.back().value("count").toInt(), r.sent_count);
    }
    EXPECT_TRUE(posted("archive/messages/get/result").empty());
    destroy(session);
}

TEST_F(history_test, after_a_search_a_found_window_is_loaded_in_search_mode)
{
    auto session = signed_in_im();
    serve_history({{"chat@corp.org", id_range(1, 300)}});
    on_core([&] { session->add_opened_dialog("chat@corp.org"); });
    on_core([&] { session->get_archive_messages(9, "chat@corp.org", 100, 0, 20, false, false, true); });
    const auto page = last("messages/received/search_mode");
    EXPECT_EQ(page.seq, 9);
    EXPECT_EQ(array_ids(page.params, "messages"), id_range(100, 299));
    EXPECT_TRUE(posted("messages/load_after_search/error").empty());
    destroy(session);
}

TEST_F(history_test, buddies_mentions_and_unreads_answer_from_the_archive)
{
    auto session = signed_in_im();
    store(session, "chat@corp.org", linked_messages(1, 5));
    on_core(
        [&]
        {
            session->get_archive_messages_buddies(1, "chat@corp.org", std::make_shared<std::vector<int64_t>>(std::vector<int64_t>{2, 4}),
                                                  true);
            session->get_archive_messages_buddies(2, "chat@corp.org", std::make_shared<std::vector<int64_t>>(std::vector<int64_t>{2, 4, 9}),
                                                  false);
            session->get_archive_messages_buddies(3, "chat@corp.org", std::make_shared<std::vector<int64_t>>(), false);
        });
    const auto all = answer_to("archive/buddies/get/result", 1);
    EXPECT_TRUE(all.params.get_value_as_bool("result"));
    EXPECT_TRUE(all.params.get_value_as_bool("updated"));
    EXPECT_EQ(array_ids(all.params, "messages"), (std::vector<int64_t>{2, 4}));
    const auto some = answer_to("archive/buddies/get/result", 2);
    EXPECT_FALSE(some.params.get_value_as_bool("result"));
    EXPECT_EQ(array_ids(some.params, "messages"), (std::vector<int64_t>{2, 4}));
    EXPECT_FALSE(answer_to("archive/buddies/get/result", 3).params.get_value_as_bool("result"));

    struct row
    {
        int64_t last_read_mention;
        std::vector<int64_t> shown;
    };
    int64_t seq = 10;
    for (const auto& r : {row{0, {2, 4}}, row{2, {4}}, row{4, {}}})
    {
        SCOPED_TRACE(r.last_read_mention);
        add_mentions(session, "mentions@corp.org", {2, 4}, r.last_read_mention);
        ++seq;
        on_core([&] { session->get_mentions(seq, "mentions@corp.org"); });
        const auto answer = answer_to("archive/mentions/get/result", seq);
        EXPECT_EQ(answer.params.get_value_as_bool("result"), !r.shown.empty());
        EXPECT_EQ(array_ids(answer.params, "messages"), r.shown);
    }

    on_core([&] { session->get_unreads("mentions@corp.org"); });
    const auto unreads = last("unreads");
    EXPECT_EQ(unreads.seq, 0);
    EXPECT_EQ(std::string(unreads.params.get_value_as_string("contact")), "mentions@corp.org");
    EXPECT_TRUE(unreads.params.is_value_exist("unreads_mentions"));
    destroy(session);
}

TEST_F(history_test, context_comes_from_the_archive_or_from_a_batch)
{
    auto session = signed_in_im();
    serve_history({{"chat@corp.org", id_range(1, 400)}});
    store(session, "whole@corp.org", linked_messages(1, 300));
    on_core(
        [&]
        {
            session->get_message_context(1, "whole@corp.org", -1);
            session->get_message_context(2, "", 5);
            session->get_message_context(3, "whole@corp.org", 150);
        });
    const auto local = array_ids(answer_to("archive/messages/get/result", 3).params, "messages");
    ASSERT_FALSE(local.empty());
    EXPECT_EQ(local.front(), 50);
    EXPECT_GE(local.back(), 250);
    EXPECT_EQ(posted("archive/messages/get/result").size(), 1u);
    EXPECT_TRUE(history_requests().empty());

    // an unknown range: one batch with the window around the message, posted once stored
    on_core([&] { session->get_message_context(4, "chat@corp.org", 200); });
    const auto context = answer_to("messages/received/context", 4);
    EXPECT_TRUE(context.params.get_value_as_bool("result"));
    const auto around = array_ids(context.params, "messages");
    ASSERT_FALSE(around.empty());
    EXPECT_EQ(around.front(), 101) << "the batch brings 100 before the message";
    EXPECT_GE(around.back(), 300);
    const auto batches = batch_requests();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].value("subreqs").toArray().size(), 2);

    // a failed batch answers with the error
    ASSERT_TRUE(service_->script_route("POST", rapi_path("getHistoryBatch"), status_answer(40401)));
    on_core([&] { session->get_message_context(5, "fail@corp.org", 10); });
    const auto error = answer_to("messages/context/error", 5);
    EXPECT_EQ(error.params.get_value_as_int64("id"), 10);
    EXPECT_FALSE(error.params.get_value_as_bool("is_network_error"));
    destroy(session);
}

TEST_F(history_test, opened_dialogs_are_tracked_once)
{
    auto session = signed_in_im();
    on_core(
        [&]
        {
            session->add_opened_dialog("chat@corp.org");
            session->add_opened_dialog("chat@corp.org");
            EXPECT_TRUE(session->is_opened_dialog("chat@corp.org"));
        });
    ASSERT_TRUE(eventually([&] { return log_.count("chat@corp.org") > 0; }));
    EXPECT_EQ(log_.count("chat@corp.org has been added to opened dialogs"), 1) << log_.lines().join('\n').toStdString();
    on_core(
        [&]
        {
            session->remove_opened_dialog("chat@corp.org");
            EXPECT_FALSE(session->is_opened_dialog("chat@corp.org"));
        });
    destroy(session);
}

TEST_F(history_test, two_first_reads_of_a_chat_run_one_holes_download)
{
    auto session = signed_in_im();
    // slow answers: the second read's newest page arrives while the first read's download runs
    serve_history({{"twice@corp.org", id_range(1, 50)}}, {}, 0.3);
    on_core(
        [&]
        {
            session->get_archive_messages(1, "twice@corp.org", -1, 30, 0, false, true, false);
            session->get_archive_messages(2, "twice@corp.org", -1, 30, 0, false, true, false);
        });
    ASSERT_TRUE(eventually([&] { return log_.count("start download_holes for twice@corp.org") == 2; }));
    ASSERT_TRUE(eventually([&] { return stored_ids(session, "twice@corp.org") == id_range(1, 50); }));
    ASSERT_TRUE(eventually([&] { return log_.contains("ignore download holes for twice@corp.org: !_hole;"); }));
    size_t hole_pages = 0;
    for (const auto& params : history_requests())
        hole_pages += params.value("count").toInt() == -100 ? 1 : 0;
    EXPECT_EQ(hole_pages, 1u);
    EXPECT_EQ(log_.count("ignore download holes for twice@corp.org"), 1);
    destroy(session);
}
