#include "send_fixture.h"

using core::coll_helper;
using send_testing::send_pending_test;
using namespace std::chrono_literals;

TEST_F(send_pending_test, a_message_is_shown_pending_then_in_the_chat_list_then_confirmed_then_counted)
{
    auto session = make_session();
    on_core(
        [&]
        {
            rapidjson::Document doc;
            doc.Parse(R"({"groups":[{"id":1,"name":"G","buddies":[{"aimId":"alice","friendly":"Alice","outgoingCount":3}]}]})");
            session->get_contact_list()->unserialize(doc);
        });
    ASSERT_TRUE(service_->script_route("POST", send_path(), sent(100, 0.2)));

    send(session, 42, "alice", "hello", [](coll_helper& c) { c.set_value_as_string("internal_id", "iid-1"); });
    ASSERT_TRUE(wait_for("contact/outgoing_count"));

    std::vector<std::string> order;
    for (const auto& name : posted_names())
    {
        if (name == "archive/messages/pending" || name == "dlg_states" || name == "messages/received/message_status" ||
            name == "contact/outgoing_count")
            order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"archive/messages/pending", "dlg_states", "messages/received/message_status",
                                               "contact/outgoing_count"}));

    const auto pending = posted("archive/messages/pending").front();
    EXPECT_EQ(pending.seq, 42);
    const auto shown = core::tools::records::get_collection_array(pending.params, "messages");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(std::string(shown[0].get_value_as_string("internal_id")), "iid-1");

    const auto status = posted("messages/received/message_status").front();
    EXPECT_EQ(status.seq, 0);
    EXPECT_TRUE(status.params.get_value_as_bool("result"));
    const auto confirmed = core::tools::records::get_collection_array(status.params, "messages");
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0].get_value_as_int64("id"), 100);
    EXPECT_EQ(confirmed[0].get_value_as_int64("prev_id"), 99);

    const auto count = posted("contact/outgoing_count").front();
    EXPECT_EQ(std::string(count.params.get_value_as_string("aimid")), "alice");
    EXPECT_EQ(count.params.get_value_as_int("outgoing_count"), 3);

    // the chat list shows the new message as the chat's last one
    const auto states = core::tools::records::get_collection_array(posted("dlg_states").front().params, "dlg_states");
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(std::string(states[0].get_value_as_string("contact")), "alice");

    settle(session);
    EXPECT_TRUE(pending_of(session, "alice").empty()) << "a confirmed message leaves the pending store";

    // the chat's state is the client's own until the service reports the chat
    auto stored = std::make_shared<std::promise<core::archive::dlg_state>>();
    auto state = stored->get_future();
    on_core([&] { session->get_archive_face()->get_dlg_state("alice")->on_result = [stored](const auto& _s) { stored->set_value(_s); }; });
    ASSERT_EQ(state.wait_for(20s), std::future_status::ready);
    EXPECT_TRUE(state.get().is_fake());

    // a chat outside the contact list gets no count
    send(session, 43, "stranger", "hi");
    ASSERT_TRUE(wait_for("messages/received/message_status", 2));
    settle(session);
    EXPECT_EQ(posted("contact/outgoing_count").size(), 1u);
    destroy_session(session);
}

TEST_F(send_pending_test, messages_to_one_chat_go_out_one_after_another)
{
    auto session = make_session();
    auto held = answer(R"({"response": {"statusCode": 200, "data": {"histMsgId": 7}}})");
    held.hold_seconds = 30;
    ASSERT_TRUE(service_->script_route("POST", send_path(), held));

    for (const auto* id : {"a1", "a2", "a3"})
        send(session, 0, "alice", id, [id](coll_helper& c) { c.set_value_as_string("internal_id", id); });

    // the next message starts only once the answer to the previous one has been stored
    for (size_t sent_count = 1; sent_count <= 3; ++sent_count)
    {
        ASSERT_EQ(service_->held(send_path(), 1), 1);
        settle(session);
        EXPECT_EQ(service_->requests().size(), sent_count);
        ASSERT_EQ(service_->release(send_path()), 1);
        ASSERT_TRUE(wait_for("messages/received/message_status", sent_count));
    }
    EXPECT_EQ(request_ids(), (std::vector<QString>{"a1", "a2", "a3"}));
    destroy_session(session);
}

TEST_F(send_pending_test, a_failed_try_waits_a_second_before_the_next_and_a_network_error_keeps_the_message)
{
    auto session = make_session();
    testing_support::fake_response dropped;
    dropped.drop = testing_support::fake_response::drop_mode::before_headers;
    ASSERT_TRUE(service_->script_route("POST", send_path(), dropped));

    send(session, 0, "alice", "x", [](coll_helper& c) { c.set_value_as_string("internal_id", "p1"); });
    ASSERT_FALSE(service_->wait_for_requests(1).empty());
    // a failed send frees the chat
    ASSERT_TRUE(wait_until_idle(session, "alice"));
    EXPECT_EQ(pending_of(session, "alice"), (std::map<std::string, bool>{{"p1", false}}));
    // the transport may have tried the dropped connection once more on its own
    const auto tried = service_->requests().size();

    // tried just now: the next passes wait for the one-second timer, however many there are
    ASSERT_TRUE(service_->script_route("POST", send_path(), sent(11)));
    on_core([&] { session->send_pending_messages(); });
    settle(session);
    on_core([&] { session->send_pending_messages(); });
    settle(session);
    EXPECT_EQ(service_->requests().size(), tried);
    int32_t timer = -1;
    on_core([&] { timer = session->get_pending_send_state().at("alice").timer; });
    EXPECT_NE(timer, -1);

    clock_->advance(1000ms);
    run_due_timers();
    ASSERT_TRUE(wait_for("messages/received/message_status"));
    EXPECT_EQ(service_->requests().size(), tried + 1);
    on_core([&] { timer = session->get_pending_send_state().at("alice").timer; });
    EXPECT_EQ(timer, -1) << "the timer stops when the chat's sender runs";

    // a last try stamped in the future (the clock was set back) holds nothing up
    send(session, 0, "carol", "y", [](coll_helper& c) { c.set_value_as_string("internal_id", "p2"); });
    ASSERT_TRUE(wait_for("messages/received/message_status", 2));
    // a failure the transport does not retry on its own, so the next try is the pass's
    ASSERT_TRUE(service_->script_route("POST", send_path(), answer("{}", 500)));
    const auto failing = service_->requests().size();
    send(session, 0, "carol", "z", [](coll_helper& c) { c.set_value_as_string("internal_id", "p3"); });
    // the chat is idle before its sender picks the message up: wait for the failed try itself
    ASSERT_GT(service_->wait_for_requests(int(failing) + 1, 20000).size(), failing);
    ASSERT_TRUE(wait_until_idle(session, "carol"));
    ASSERT_TRUE(service_->script_route("POST", send_path(), sent(12)));
    on_core([&] { session->get_archive_face()->update_message_post_time("p3", (clock_->now() + std::chrono::hours(1)).count()); });
    const auto before = service_->requests().size();
    on_core([&] { session->send_pending_messages(); });
    ASSERT_TRUE(wait_for("messages/received/message_status", 3));
    EXPECT_EQ(service_->requests().size(), before + 1);
    destroy_session(session);
}

TEST_F(send_pending_test, refusals_keep_the_message_marked_failed_and_other_errors_keep_it_pending)
{
    struct row
    {
        const char* name;
        testing_support::fake_response response;
        bool refused;
    };
    const std::vector<row> table = {
        {"400 detail 7", refused(200, 400, 7), false},
        {"400 detail 8", refused(200, 400, 8), true},
        {"462", refused(200, 462), true},
        {"600", refused(200, 600), true},
        {"603", refused(200, 603), true},
        {"606", refused(200, 606), true},
        {"604", refused(200, 604), false},
        {"HTTP 500", answer("{}", 500), false},
        {"far in future", refused(200, 421), true},
        {"limit reached", refused(200, 422), true},
    };
    auto session = make_session();
    testing_support::log_capture log;
    size_t refusals = 0;
    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE(table[i].name);
        const auto contact = "chat" + std::to_string(i);
        const auto iid = "m" + std::to_string(i);
        ASSERT_TRUE(service_->script_route("POST", send_path(), table[i].response));
        send(session, 0, contact, "text", [&](coll_helper& c) { c.set_value_as_string("internal_id", iid); });
        ASSERT_EQ(service_->wait_for_requests(int(i + 1)).size(), i + 1);
        ASSERT_TRUE(wait_until_idle(session, contact));
        EXPECT_EQ(pending_of(session, contact), (std::map<std::string, bool>{{iid, table[i].refused}}));
        if (table[i].refused)
        {
            ASSERT_TRUE(wait_for("messages/received/message_status", ++refusals));
            const auto status = posted("messages/received/message_status").back();
            EXPECT_FALSE(status.params.get_value_as_bool("result"));
            EXPECT_EQ(std::string(status.params.get_value_as_string("contact")), contact);
        }
    }
    EXPECT_EQ(posted("messages/received/message_status").size(), refusals);
    EXPECT_TRUE(log.contains("msg with reqId=m8 failed: far in future"));
    EXPECT_TRUE(log.contains("msg with reqId=m9 failed: limit reached"));

    // a refused message is not tried again; a kept one is
    ASSERT_TRUE(service_->clear());
    ASSERT_TRUE(service_->script_route("POST", send_path(), sent(50)));
    clock_->advance(2000ms);
    run_due_timers();
    on_core([&] { session->send_pending_messages(); });
    const auto again = service_->wait_for_requests(4);
    settle(session);
    std::set<QString> resent;
    for (const auto& id : request_ids())
        resent.insert(id);
    EXPECT_EQ(resent, (std::set<QString>{"m0", "m6", "m7"}));

    // a session the service no longer knows: the message is refused as well
    ASSERT_TRUE(service_->script_route("POST", send_path(), refused(200, 460)));
    send(session, 0, "last", "text", [&](coll_helper& c) { c.set_value_as_string("internal_id", "m460"); });
    ASSERT_TRUE(wait_for("messages/received/message_status", refusals + 4));
    settle(session);
    EXPECT_EQ(pending_of(session, "last"), (std::map<std::string, bool>{{"m460", true}}));
    destroy_session(session);
}

TEST_F(send_pending_test, lateness_over_five_seconds_is_recorded_as_message_pending)
{
    auto session = make_session();
    ASSERT_TRUE(service_->script_route("POST", send_path(), sent(5)));
    struct row
    {
        int64_t late;
        const char* delay; // none: no event
    };
    const std::vector<row> table = {{7, "7"}, {5, nullptr}, {-30, nullptr}};
    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE(table[i].late);
        const auto written = now_seconds() - 3 - table[i].late;
        send(session, 0, "chat" + std::to_string(i), "x", [written](coll_helper& c) { c.set_value_as_int64("msg_time", written); });
        ASSERT_TRUE(wait_for("messages/received/message_status", i + 1));
        settle(session);
        std::vector<std::string> delays;
        for (const auto& event : statistics_->recorded_events())
        {
            if (event.id != 18001)
                continue;
            for (const auto& [name, value] : event.props)
                if (name == "delay")
                    delays.push_back(value);
        }
        if (table[i].delay)
            EXPECT_EQ(delays, (std::vector<std::string>{table[i].delay}));
        else
            EXPECT_EQ(delays.size(), 1u) << "no new event";
    }
    destroy_session(session);
}

TEST_F(send_pending_test, pending_messages_survive_a_restart_and_go_out_on_the_next_pass)
{
    auto session = make_session(7);
    testing_support::fake_response dropped;
    dropped.drop = testing_support::fake_response::drop_mode::before_headers;
    ASSERT_TRUE(service_->script_route("POST", send_path(), dropped));
    send(session, 0, "alice", "kept", [](coll_helper& c) { c.set_value_as_string("internal_id", "r1"); });
    ASSERT_FALSE(service_->wait_for_requests(1).empty());
    ASSERT_TRUE(wait_until_idle(session, "alice"));
    destroy_session(session);

    ASSERT_TRUE(service_->clear());
    ASSERT_TRUE(service_->script_route("POST", send_path(), sent(77)));
    auto again = make_session(7);
    on_core([&] { again->send_pending_messages(); });
    ASSERT_TRUE(wait_for("messages/received/message_status"));
    EXPECT_EQ(request_ids(), (std::vector<QString>{"r1"}));
    settle(again);
    EXPECT_TRUE(pending_of(again, "alice").empty());
    destroy_session(again);
}

TEST_F(send_pending_test, the_gui_collection_becomes_the_pending_message)
{
    auto session = make_session();
    struct row
    {
        const char* name;
        std::string contact;
        std::function<void(coll_helper&)> fill;
        std::function<void(const core::archive::not_sent_message&)> check;
    };
    const auto now = now_seconds();
    const std::vector<row> table = {
        {"sticker", "alice",
         [](coll_helper& c)
         {
             c.set_value_as_bool("sticker", true);
             c.set_value_as_int("sticker/set_id", 12);
             c.set_value_as_int("sticker/id", 345);
         },
         [](const auto& m)
         {
             ASSERT_TRUE(m.get_message()->get_sticker());
             EXPECT_EQ(m.get_message()->get_sticker()->id, "ext:12:sticker:345");
         }},
        {"sms wins over sticker", "alice",
         [](coll_helper& c)
         {
             c.set_value_as_bool("is_sms", true);
             c.set_value_as_bool("sticker", true);
         },
         [](const auto& m)
         {
             EXPECT_FALSE(m.get_message()->get_sticker());
             EXPECT_EQ(m.get_message()->get_text(), "body");
         }},
        {"scheduled", "alice",
         [](coll_helper& c)
         {
             c.set_value_as_bool("is_scheduled", true);
             c.set_value_as_int64("msg_time", 5000);
         },
         [](const auto& m)
         {
             EXPECT_EQ(m.get_message()->get_time(), 0);
             EXPECT_EQ(m.get_message()->get_scheduled_time(), 5000);
             EXPECT_EQ(m.get_message()->get_scheduled_meta()->id, -1);
             EXPECT_FALSE(m.is_track_stat_time());
         }},
        {"given time", "alice", [](coll_helper& c) { c.set_value_as_int64("msg_time", 1000); },
         [](const auto& m)
         {
             EXPECT_EQ(m.get_message()->get_time(), 1000);
             EXPECT_FALSE(m.get_message()->is_scheduled());
             EXPECT_TRUE(m.is_track_stat_time());
         }},
        {"service clock", "alice", [](coll_helper&) {}, [now](const auto& m) { EXPECT_EQ(m.get_message()->get_time(), now - 3); }},
        {"group chat sender", "100@chat.hollis", [](coll_helper&) {},
         [](const auto& m)
         {
             ASSERT_TRUE(m.get_message()->get_chat_data());
             EXPECT_EQ(m.get_message()->get_chat_data()->sender, "me");
         }},
        {"one-to-one: no sender", "alice", [](coll_helper&) {}, [](const auto& m) { EXPECT_FALSE(m.get_message()->get_chat_data()); }},
        {"code block wins at its offset", "alice",
         [](coll_helper& c)
         {
             auto range = [](uint32_t _type, int32_t _offset)
             {
                 auto r = collection();
                 r.set_value_as_uint32("type", _type);
                 r.set_value_as_int("offset", _offset);
                 r.set_value_as_int("length", 2);
                 return r;
             };
             add_collections(c, "message_format", {range(1, 5), range(256, 5), range(2, 6)});
         },
         [](const auto& m)
         {
             ASSERT_TRUE(m.get_message()->get_format());
             std::vector<std::pair<core::data::format_type, int32_t>> kept;
             for (const auto& r : *m.get_message()->get_format())
                 kept.emplace_back(r.type, r.range.offset);
             EXPECT_EQ(kept, (std::vector<std::pair<core::data::format_type, int32_t>>{{core::data::format_type::pre, 5},
                                                                                       {core::data::format_type::italic, 6}}));
         }},
        {"first mention of an id wins", "alice",
         [](coll_helper& c)
         {
             auto mention = [](const char* _aimid, const char* _friendly)
             {
                 auto r = collection();
                 r.set_value_as_string("aimid", _aimid);
                 r.set_value_as_string("friendly", _friendly);
                 return r;
             };
             add_collections(c, "mentions", {mention("bob", "Bob"), mention("bob", "Robert")});
         },
         [](const auto& m) {
             EXPECT_EQ(m.get_message()->get_mentions(), (std::map<std::string, std::string>{{"bob", "Bob"}}));
         }},
    };
    for (const auto& r : table)
    {
        SCOPED_TRACE(r.name);
        core::archive::not_sent_message_sptr message;
        on_core(
            [&]
            {
                auto c = collection();
                c.set_value_as_string("message", "body");
                r.fill(c);
                message = core::wim::make_not_sent_message(r.contact, c, *session->get_auth_parameters(), now);
            });
        ASSERT_TRUE(message);
        r.check(*message);
    }

    // several recipients: one message each, sharing a given request id, else each its own
    std::vector<core::archive::not_sent_message_sptr> made;
    for (const bool given : {false, true})
    {
        made.clear();
        on_core(
            [&]
            {
                auto c = collection();
                add_strings(c, "contacts", {"alice", "bob"});
                if (given)
                    c.set_value_as_string("internal_id", "shared");
                for (const auto* contact : {"alice", "bob"})
                    made.push_back(core::wim::make_not_sent_message(contact, c, *session->get_auth_parameters(), now));
            });
        ASSERT_EQ(made.size(), 2u);
        if (given)
            EXPECT_EQ(made[0]->get_internal_id(), "shared");
        EXPECT_EQ(made[0]->get_internal_id() == made[1]->get_internal_id(), given);
    }
    destroy_session(session);
}

TEST_F(send_pending_test, a_sticker_goes_out_by_its_id)
{
    auto session = make_session();
    ASSERT_TRUE(service_->script_route("POST", send_path("sendSticker"), sent(3)));
    send(session, 0, "alice", "ignored",
         [](coll_helper& c)
         {
             c.set_value_as_bool("sticker", true);
             c.set_value_as_int("sticker/set_id", 12);
             c.set_value_as_int("sticker/id", 345);
         });
    const auto requests = service_->wait_for_requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, send_path("sendSticker"));
    std::map<QString, QString> fields(requests[0].form.begin(), requests[0].form.end());
    EXPECT_EQ(fields["stickerId"], "ext:12:sticker:345");
    destroy_session(session);
}

TEST_F(send_pending_test, an_edit_with_an_id_is_announced_and_an_edit_of_an_unsent_message_replaces_it)
{
    auto session = make_session();
    auto held = answer(R"({"response": {"statusCode": 200, "data": {"histMsgId": 9}}})");
    held.hold_seconds = 30;
    ASSERT_TRUE(service_->script_route("POST", send_path(), std::vector<testing_support::fake_response>{held, sent(10)}));
    send(session, 0, "alice", "first", [](coll_helper& c) { c.set_value_as_string("internal_id", "e1"); });
    send(session, 0, "alice", "second", [](coll_helper& c) { c.set_value_as_string("internal_id", "e2"); });
    ASSERT_EQ(service_->held(send_path(), 1), 1);

    // the second one is still waiting: its edit replaces it, without an update event
    on_core(
        [&]
        {
            auto c = collection();
            c.set_value_as_string("contact", "alice");
            c.set_value_as_string("message", "second, edited");
            c.set_value_as_string("internal_id", "e2");
            session->update_message(5, c);
        });
    ASSERT_TRUE(wait_for("archive/messages/pending", 3));
    EXPECT_EQ(posted("archive/messages/pending").back().seq, 5);
    EXPECT_TRUE(posted("messages/received/updated").empty());

    // an edit of a sent message is queued and announced
    on_core(
        [&]
        {
            auto c = collection();
            c.set_value_as_string("contact", "alice");
            c.set_value_as_string("message", "sent, edited");
            c.set_value_as_int64("id", 1234);
            session->update_message(6, c);
        });
    ASSERT_TRUE(wait_for("messages/received/updated"));
    const auto ids = core::tools::records::get_collection_array(posted("messages/received/updated").back().params, "ids");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].get_value_as_int64("id"), 1234);

    ASSERT_EQ(service_->release(send_path()), 1);
    ASSERT_TRUE(wait_for("messages/received/message_status", 2));
    // the replaced one may have left before its edit: the edit follows as an edit, a second later
    clock_->advance(1000ms);
    run_due_timers();
    ASSERT_TRUE(wait_for("messages/received/message_status", 4));

    struct expected
    {
        QString message;
        QString update_id;
    };
    const std::vector<expected> table = {{"first", ""}, {"second, edited", ""}, {"second, edited", "10"}, {"sent, edited", "1234"}};
    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), table.size());
    std::set<QString> request_ids_seen;
    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE(i);
        std::map<QString, QString> fields(requests[i].form.begin(), requests[i].form.end());
        EXPECT_EQ(fields["message"], table[i].message);
        EXPECT_EQ(fields["updateMsgId"], table[i].update_id);
        EXPECT_FALSE(fields["r"].isEmpty());
        request_ids_seen.insert(fields["r"]);
    }
    EXPECT_EQ(request_ids_seen.size(), table.size()) << "every send has its own request id";
    settle(session);
    EXPECT_TRUE(pending_of(session, "alice").empty());
    destroy_session(session);
}

TEST_F(send_pending_test, typing_sends_its_state_and_probes_the_connection)
{
    auto session = make_session();
    const auto typing_path = path_of(core::urls::url_type::wim, "im/setTyping");
    ASSERT_TRUE(service_->script_route("GET", typing_path, answer(R"({"response": {"statusCode": 200}})")));
    struct row
    {
        int32_t status;
        const char* id;
        QString expected_status;
        QString expected_id; // empty: not sent
    };
    const std::vector<row> table = {{2, "", "typing", ""}, {3, "", "typed", ""}, {4, "m1", "looking", "m1"}, {7, "m1", "none", ""}};
    for (const auto& r : table)
        on_core([&] { session->send_message_typing(0, "alice", r.status, r.id); });
    const auto requests = service_->wait_for_requests(int(table.size()));
    ASSERT_EQ(requests.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE(table[i].status);
        EXPECT_EQ(requests[i].path, typing_path);
        EXPECT_EQ(requests[i].query_item("typingStatus"), table[i].expected_status);
        EXPECT_EQ(requests[i].query_item("id"), table[i].expected_id);
        EXPECT_EQ(requests[i].query_item("t"), "alice");
    }
    ASSERT_TRUE(im_testing::eventually(
        [&]
        {
            int32_t state = -1;
            on_core([&] { state = session->get_connection_state(); });
            return state == 2;
        }));

    testing_support::fake_response dropped;
    dropped.drop = testing_support::fake_response::drop_mode::before_headers;
    ASSERT_TRUE(service_->script_route("GET", typing_path, dropped));
    on_core([&] { session->send_message_typing(0, "alice", 2, ""); });
    ASSERT_TRUE(im_testing::eventually(
        [&]
        {
            int32_t state = -1;
            on_core([&] { state = session->get_connection_state(); });
            return state == 0;
        }));
    destroy_session(session);
}
