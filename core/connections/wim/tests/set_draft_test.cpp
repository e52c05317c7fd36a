#include <future>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/archive/draft.h"
#include "core/archive/pending_draft_contacts.h"
#include "core/archive/local_history.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/packets/set_draft.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "im_fixture.h"
#include "tests/support/json_text.h"

using core::archive::draft;
using core::archive::history_message;
using core::wim::set_draft;
using wim_testing::session_params;

namespace
{
    constexpr const char* status_ok = R"({"status": {"code": 20000}, "results": {}})";

    std::string to_text(const rapidjson::Value& _value)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        _value.Accept(writer);
        return buffer.GetString();
    }

    std::shared_ptr<history_message> message_from(const char* _json)
    {
        rapidjson::Document doc;
        doc.Parse(_json);
        auto message = std::make_shared<history_message>();
        message->unserialize(doc, "");
        return message;
    }

    draft make_draft(std::shared_ptr<history_message> _message, int32_t _server = 1700000000, int64_t _local = 1700000003123)
    {
        draft d;
        d.state = draft::syncing;
        d.server_timestamp = _server;
        d.local_timestamp = _local;
        d.message = std::move(_message);
        return d;
    }

    class set_draft_test : public wim_testing::service_request_test
    {
    protected:
        static QString method_path() { return path_of(core::urls::url_type::rapi, "draft/set"); }

        // Sends the draft and answers with _answer; the body's "params" as the service got them.
        rapidjson::Document send(const draft& _draft, int32_t _expected_result = 0, const char* _answer = status_ok)
        {
            EXPECT_TRUE(service_->script_route("POST", method_path(), answer(_answer)));
            auto packet = std::make_shared<set_draft>(session_params(), "alice@corp.org", _draft);
            EXPECT_EQ(packet->execute(), _expected_result);
            const auto received = service_->requests();
            rapidjson::Document body;
            if (!received.empty())
                body.Parse(received.back().body.constData(), size_t(received.back().body.size()));
            return body;
        }
    };
} // namespace

TEST_F(set_draft_test, the_body_carries_the_quotes_then_the_text_then_the_mentions)
{
    const auto message = message_from(R"({
        "parts": [{"mediaType": "quote", "text": "earlier", "sn": "bob@corp.org", "msgId": 42, "time": 1600000000},
                  {"mediaType": "text", "text": "agreed @[zed] @[amy]", "format": {"bold": [{"offset": 0, "length": 6}]}}],
        "mentions": ["zed", "amy"]})");
    ASSERT_EQ(message->get_quotes().size(), 1u);
    ASSERT_TRUE(message->get_format());

    const auto body = send(make_draft(message));
    ASSERT_TRUE(body.IsObject());
    EXPECT_TRUE(body.HasMember("aimsid"));
    const auto& params = body["params"];
    std::vector<std::string> names;
    for (const auto& m : params.GetObject())
        names.emplace_back(m.name.GetString());
    EXPECT_EQ(names, (std::vector<std::string>{"sn", "time", "parts", "mentions"}));
    EXPECT_STREQ(params["sn"].GetString(), "alice@corp.org");
    EXPECT_EQ(params["time"].GetInt(), 1700000000);

    const auto& parts = params["parts"];
    ASSERT_EQ(parts.Size(), 2u);
    EXPECT_STREQ(parts[0]["mediaType"].GetString(), "quote");
    EXPECT_STREQ(parts[0]["text"].GetString(), "earlier");
    EXPECT_EQ(parts[0]["msgId"].GetInt64(), 42);
    rapidjson::Document format_doc;
    EXPECT_EQ(to_text(parts[1]), R"({"mediaType":"text","text":"agreed @[zed] @[amy]","format":)" +
                                     to_text(message->get_format()->to_json(format_doc.GetAllocator())) + "}");
    EXPECT_EQ(to_text(params["mentions"]), R"(["amy","zed"])") << "in the mention map's order";
}

TEST_F(set_draft_test, a_draft_without_message_or_text_sends_only_its_quotes)
{
    const struct
    {
        const char* name;
        std::shared_ptr<history_message> message;
        size_t parts;
    } cases[] = {
        {"no message", nullptr, 0},
        {"empty text", message_from(R"({"text": ""})"), 0},
        {"only a quote", message_from(R"({"parts": [{"mediaType": "forward", "text": "x", "sn": "b", "msgId": 1, "time": 2}]})"), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        service_->clear();
        const auto body = send(make_draft(c.message, 0));
        ASSERT_TRUE(body.IsObject());
        const auto& params = body["params"];
        ASSERT_TRUE(params["parts"].IsArray());
        EXPECT_EQ(params["parts"].Size(), c.parts);
        EXPECT_FALSE(params.HasMember("mentions"));
        EXPECT_EQ(params["time"].GetInt(), 0);
    }
}

TEST_F(set_draft_test, a_long_text_is_cut_to_the_limit_without_splitting_a_character)
{
    // bytes 9999..10001 are one three-byte character
    const std::string text = std::string(9999, 'a') + "\xE2\x82\xAC" + "bcd";
    ASSERT_EQ(text.size(), 10005u);
    auto message = std::make_shared<history_message>();
    message->set_text(text);

    const auto body = send(make_draft(message));
    ASSERT_TRUE(body.IsObject());
    const auto& sent = body["params"]["parts"][0]["text"];
    EXPECT_EQ(std::string(sent.GetString(), sent.GetStringLength()), std::string(9999, 'a'));

    // ranges are clipped to what is sent; one wholly past the cut is left out
    message->set_format(core::data::format{{core::data::format_type::bold, {9990, 15}},
                                           {core::data::format_type::italic, {9999, 3}},
                                           {core::data::format_type::underline, {0, 5}}});
    const auto formatted = send(make_draft(message));
    ASSERT_TRUE(formatted.IsObject());
    EXPECT_EQ(testing_support::json_text(formatted["params"]["parts"][0]["format"]),
              R"({"underline":[{"offset":0,"length":5}],"bold":[{"offset":9990,"length":9}]})");

    const struct
    {
        std::string text;
        int32_t limit;
        size_t kept;
    } cases[] = {
        {"abc", 3, 3}, {"abcd", 3, 3}, {"ab\xE2\x82\xAC", 4, 2}, {"ab\xE2\x82\xAC", 5, 5}, {"\x80\x80\x80", 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(set_draft::cut_text(c.text, c.limit).size(), c.kept) << c.limit;
}

TEST_F(set_draft_test, only_status_20000_succeeds_and_failures_may_be_sent_again)
{
    send(make_draft(nullptr), 0, R"({"status": {"code": 20000}})");
    send(make_draft(nullptr), core::wim::wpie_client_error, R"({"status": {"code": 40000}})");

    auto packet = std::make_shared<set_draft>(session_params(), "alice@corp.org", make_draft(nullptr));
    EXPECT_TRUE(packet->resend_after_temporary_error());
    EXPECT_TRUE(packet->is_post());
    EXPECT_EQ(packet->get_priority(), 45);
    EXPECT_EQ(packet->get_min_api_version(), 71);
}

TEST(message_markers_test, message_contents_are_masked_and_ids_of_people_are_not)
{
    core::log_replace_functor filter;
    filter.add_message_markers();
    const struct
    {
        std::string in;
        std::string out;
    } cases[] = {
        {R"({"sn":"alice","text":"see you \"soon\"","time":5})", R"({"sn":"alice","text":"*","time":5})"},
        {R"({"snippets": [{"a":[1]}],"x":1})", R"({"snippets": [*********],"x":1})"},
        {R"({"original_url":"https://h.org/a/secret"})", R"({"original_url":"https://h.org/a/******"})"},
        {"%22caption%22%3A%22top%20secret%22", "%22caption%22%3A%22************%22"},
    };
    for (const auto& c : cases)
    {
        core::tools::binary_stream s;
        s.write(c.in);
        filter(s);
        EXPECT_EQ(std::string(s.read_available()), c.out);
    }
}

namespace
{
    using namespace im_testing;
    constexpr const char* contact = "alice@corp.org";
    constexpr int64_t local_time = 1700000003123;

    class send_draft_test : public im_session_test
    {
    protected:
        void SetUp() override
        {
            im_session_test::SetUp();
            session_ = make_im();
            on_core(
                [&]
                {
                    auto& auth = *session_->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.atoken = "TOKEN";
                    auth.aimsid = "001.2.3:4";
                    archive_path_ = session_->get_im_data_path() / "archive";
                });
        }

        void TearDown() override
        {
            if (session_)
                destroy(session_);
            im_session_test::TearDown();
        }

        static QString method_path() { return wim_testing::service_request_test::path_of(core::urls::url_type::rapi, "draft/set"); }

        // Stores the draft as being sent and marks it pending, as the synchronisation does first.
        void store_pending(const draft& _draft)
        {
            on_core(
                [&]
                {
                    const auto& face = session_->get_archive_face();
                    face->set_draft(contact, _draft);
                    face->add_pending_draft_contact(contact, _draft.local_timestamp);
                });
        }

        std::shared_ptr<std::vector<int32_t>> send_draft(const draft& _draft)
        {
            auto results = std::make_shared<std::vector<int32_t>>();
            on_core([&] { session_->send_draft(contact, _draft)->on_result = [results](int32_t _r) { results->push_back(_r); }; });
            return results;
        }

        draft stored_draft()
        {
            auto promise = std::make_shared<std::promise<draft>>();
            auto future = promise->get_future();
            on_core(
                [&]
                { session_->get_archive_face()->get_draft(contact)->on_result = [promise](const draft& _d) { promise->set_value(_d); }; });
            EXPECT_EQ(future.wait_for(20s), std::future_status::ready);
            return future.get();
        }

        // The chat a restart would find pending, once the facade has written the list.
        std::string next_pending()
        {
            on_core([&] { session_->get_archive_face()->wait_idle(); });
            return core::archive::pending_draft_contacts(archive_path_ / "pending.drafts.db").get_next();
        }

        std::shared_ptr<core::wim::im> session_;
        std::filesystem::path archive_path_;
    };
} // namespace

TEST_F(send_draft_test, an_accepted_draft_is_stored_as_synced_and_leaves_the_pending_list_silently)
{
    ASSERT_TRUE(service_->script_route("POST", method_path(), answer(status_ok)));
    const auto d = make_draft(std::make_shared<history_message>(), 1700000000, local_time);
    d.message->set_text("hello");
    store_pending(d);
    const auto results = send_draft(d);

    ASSERT_TRUE(eventually([&] { return stored_draft().state == draft::synced; }));
    const auto stored = stored_draft();
    EXPECT_EQ(stored.local_timestamp, local_time);
    ASSERT_TRUE(stored.message);
    EXPECT_EQ(stored.message->get_text(), "hello");
    EXPECT_EQ(next_pending(), "");
    on_core([&] { EXPECT_TRUE(results->empty()) << "success is not reported to the caller"; });

    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 1u);
    rapidjson::Document body;
    body.Parse(requests[0].body.constData(), size_t(requests[0].body.size()));
    ASSERT_TRUE(body.IsObject());
    EXPECT_STREQ(body["params"]["sn"].GetString(), contact);
    EXPECT_STREQ(body["params"]["parts"][0]["text"].GetString(), "hello");
}

TEST_F(send_draft_test, a_refused_draft_reports_the_code_and_stays_pending)
{
    ASSERT_TRUE(service_->script_route("POST", method_path(), answer(R"({"status": {"code": 40000}})")));
    const auto d = make_draft(std::make_shared<history_message>(), 1700000000, local_time);
    d.message->set_text("hello");
    store_pending(d);
    const auto results = send_draft(d);

    ASSERT_TRUE(eventually(
        [&]
        {
            bool heard = false;
            on_core([&] { heard = !results->empty(); });
            return heard;
        }));
    on_core([&] { EXPECT_EQ(*results, std::vector<int32_t>{core::wim::wpie_client_error}); });
    EXPECT_EQ(stored_draft().state, draft::syncing);
    EXPECT_EQ(next_pending(), contact);
}

TEST_F(send_draft_test, an_answer_after_the_session_has_gone_changes_nothing)
{
    auto held = answer(status_ok);
    held.hold_seconds = 30;
    ASSERT_TRUE(service_->script_route("POST", method_path(), held));
    const auto d = make_draft(std::make_shared<history_message>(), 1700000000, local_time);
    d.message->set_text("hello");
    store_pending(d);
    const auto results = send_draft(d);
    ASSERT_EQ(service_->held(method_path(), 1), 1);

    destroy(session_);
    service_->release(method_path());
    std::this_thread::sleep_for(200ms);
    on_core([] {});

    on_core([&] { EXPECT_TRUE(results->empty()); });
    core::archive::draft_storage file(archive_path_ / contact / "_draft1");
    EXPECT_EQ(file.get_draft().state, draft::syncing);
}
