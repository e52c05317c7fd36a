#include <chrono>
#include <ctime>
#include <future>
#include <limits>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "core/connections/wim/events/fetch_event_chat_heads.h"
#include "core/connections/wim/events/fetch_event_dlg_state.h"
#include "core/connections/wim/events/fetch_event_gallery_notify.h"
#include "core/connections/wim/events/fetch_event_presence.h"
#include "core/connections/wim/events/fetch_event_typing.h"
#include "core/connections/wim/events/webrtc_event.h"
#include "core/connections/wim/packets/fetch.h"
#include "core/tests/http_test_fixture.h"
#include "core/tools/binary_stream.h"
#include "core/tools/ticks.h"
#include "tests/support/log_capture.h"

using core::tools::ticks;
using core::wim::fetch;
using core::wim::fetch_event;
using core::wim::fetch_parameters;
using core::wim::wim_packet_params;
using testing_support::fake_response;

namespace
{
    constexpr char first_fetch_child_env[] = "PALVEX_FIRST_FETCH_CHILD";

    fake_response answer(const QByteArray& _body, int _status = 200)
    {
        fake_response r;
        r.status = _status;
        r.body = _body;
        return r;
    }

    QByteArray envelope(const QByteArray& _data, int _status_code = 200)
    {
        return R"({"response":{"statusCode":)" + QByteArray::number(_status_code) + R"(,"statusText":"OK","data":)" + _data + "}}";
    }

    const QByteArray ok_data = R"({"events":[],"fetchBaseURL":"https://host/next?aimsid=1","ts":100})";

    struct fetch_setup
    {
        fetch_setup(std::string _url, int64_t _timeout_ms = 60000, bool _hidden = false, std::vector<int32_t> _suggest_types = {},
                    bool _hotstart = false)
            : url(std::move(_url)), timeout_ms(_timeout_ms), hidden(_hidden), suggest_types(std::move(_suggest_types)), hotstart(_hotstart)
        {
        }

        std::string url;
        int64_t timeout_ms = 60000;
        bool hidden = false;
        std::vector<int32_t> suggest_types;
        bool hotstart = false;
        ticks earliest_start{0};
        fetch::wait_function wait;
    };

    std::shared_ptr<fetch> make_fetch(fetch_setup _setup)
    {
        wim_packet_params params;
        params.aimsid = "001.1111.2222:333";
        params.aimid = "own@uin";
        fetch_parameters fetch_params;
        fetch_params.fetch_url = _setup.url;
        fetch_params.next_fetch_time = _setup.earliest_start;
        fetch_params.supported_suggest_types = _setup.suggest_types;
        fetch_params.hotstart = _setup.hotstart;
        return std::make_shared<fetch>(std::move(params), fetch_params, _setup.timeout_ms, _setup.hidden, std::move(_setup.wait));
    }

    // The answer read as the fetch reads it after a transfer, without one.
    std::shared_ptr<fetch> parsed(const QByteArray& _body, int32_t& _result)
    {
        auto f = make_fetch({"https://host/fetch"});
        auto body = std::make_shared<core::tools::binary_stream>();
        body->write(_body.constData(), size_t(_body.size()));
        _result = f->read_answer(body);
        return f;
    }

    std::vector<std::shared_ptr<fetch_event>> take_all(fetch& _fetch)
    {
        std::vector<std::shared_ptr<fetch_event>> events;
        while (auto e = _fetch.pop_event())
            events.push_back(std::move(e));
        return events;
    }

    class fetch_test : public http_testing::http_service_test
    {
    protected:
        static std::string fetch_url(const char* _suffix = "") { return url("/fetch") + _suffix; }

        testing_support::fake_request run(fetch_setup _setup, int32_t _expected = 0)
        {
            auto f = make_fetch(std::move(_setup));
            EXPECT_EQ(f->execute(), _expected);
            const auto received = service_->requests();
            EXPECT_EQ(received.size(), 1u);
            return received.empty() ? testing_support::fake_request{} : received.back();
        }
    };
} // namespace

TEST_F(fetch_test, the_url_gets_the_fetch_parameters_in_order)
{
    ASSERT_TRUE(service_->script_route("GET", "/fetch", answer(envelope(ok_data))));
    struct case_t
    {
        const char* what;
        fetch_setup setup;
        QString query_before_r; // up to and including "r="
        QString query_after_r;
    };
    const case_t cases[] = {
        {"query present", {fetch_url("?aimsid=001.1111.2222:333")}, "aimsid=001.1111.2222:333&f=json&r=", "&timeout=60000&peek=0"},
        {"no query", {fetch_url()}, "f=json&r=", "&timeout=60000&peek=0"},
        {"trailing slashes", {fetch_url("//")}, "f=json&r=", "&timeout=60000&peek=0"},
        {"slash after the query", {fetch_url("?aimsid=abc/")}, "aimsid=abc&f=json&r=", "&timeout=60000&peek=0"},
        {"hidden, hotstart, suggest types 3 and 1",
         {fetch_url("?a=1"), 1, true, {3, 1}, true},
         "a=1&f=json&r=",
         "&timeout=1&peek=0&hidden=1&hotstart=1&supportedSuggestTypes=text-smartreply,sticker-smartreply"},
        {"unknown suggest type has an empty name",
         {fetch_url(), 60000, false, {2, 9}},
         "f=json&r=",
         "&timeout=60000&peek=0&supportedSuggestTypes=sticker-by-text,"},
    };

    int64_t previous_r = -1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route("GET", "/fetch", answer(envelope(ok_data))));
        const auto request = run(c.setup);
        EXPECT_EQ(request.path, "/fetch");
        const auto r = request.query_item("r");
        EXPECT_EQ(request.query, c.query_before_r + r + c.query_after_r);
        EXPECT_EQ(request.header("Connection"), "keep-alive");
        // one process-wide counter, one step per fetch
        if (previous_r >= 0)
        {
            EXPECT_EQ(r.toLongLong(), previous_r + 1);
        }
        previous_r = r.toLongLong();
    }
}

// Runs itself in a child process, so that its fetch is the first of that process.
TEST_F(fetch_test, the_first_fetch_of_the_process_sends_r_1)
{
    if (qEnvironmentVariableIsSet(first_fetch_child_env))
    {
        ASSERT_TRUE(service_->script_route("GET", "/fetch", answer(envelope(ok_data))));
        const auto request = run({fetch_url("?aimsid=001.1111.2222:333")});
        EXPECT_EQ(request.query, "aimsid=001.1111.2222:333&f=json&r=1&timeout=60000&peek=0");
        return;
    }

    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(first_fetch_child_env, "1");
    // the one test runs in the child whatever share of the tests this ctest entry runs
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=fetch_test.the_first_fetch_of_the_process_sends_r_1"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const auto output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST_F(fetch_test, the_aimsid_is_masked_in_the_logged_request)
{
    ASSERT_TRUE(service_->script_route("GET", "/fetch", answer(envelope(ok_data))));
    testing_support::log_capture log;
    run({fetch_url("?aimsid=001.1111.2222:333")});
    EXPECT_TRUE(log.contains("GET /fetch?aimsid=001.1111.****:333&f=json&r="));
    EXPECT_FALSE(log.contains("2222"));
}

// The stall window of these tests is 2 s; the fetch's own is its timeout plus 5 s.
TEST_F(fetch_test, slow_the_http_time_limit_is_the_timeout_plus_five_seconds)
{
    fake_response three = answer(envelope(ok_data));
    three.stall_seconds = 3;
    three.split_at = 0;
    fake_response eight = three;
    eight.stall_seconds = 8;
    ASSERT_TRUE(service_->script_route("GET", "/three", three));
    ASSERT_TRUE(service_->script_route("GET", "/eight", eight));

    // a 1 ms long poll: 5001 ms in all
    auto passes = make_fetch({url("/three"), 1});
    auto fails = make_fetch({url("/eight"), 1});
    auto first = std::async(std::launch::async, [&] { return passes->execute(); });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(fails->execute(), 2);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(first.get(), 0);
    // Without the limit the eight-second stall would end in success; no upper bound on the
    // elapsed time, which a loaded machine stretches.
    EXPECT_GE(elapsed, std::chrono::milliseconds(4500));
}

TEST_F(fetch_test, the_answer_becomes_one_result_code)
{
    struct case_t
    {
        int http;
        QByteArray body;
        int32_t expected;
    };
    const case_t cases[] = {
        {200, envelope(ok_data), 0},
        {500, "", 39},
        {503, envelope(ok_data), 39},
        {599, "", 39},
        {302, "", 3},
        {400, "", 3},
        {401, "", 3},
        {404, envelope(ok_data), 3},
        {499, "", 3},
        {600, "", 3},
        {200, envelope(ok_data, 500), 39},
        {200, envelope(ok_data, 599), 39},
        {200, envelope(ok_data, 400), 1000},
        {200, envelope(ok_data, 401), 1000},
        {200, envelope(ok_data, 600), 1000},
        {200, "", 4},
        {200, "{not json", 15},
        {200, R"({"response":{"statusText":"OK"}})", 5},
        {200, R"({"response":{"statusCode":200}})", 5},
        {200, envelope(R"([1,2])"), 5},
        {200, envelope(R"({"events":[],"ts":100})"), 5},
        {200, envelope(R"({"events":[],"fetchBaseURL":7,"ts":100})"), 5},
        {200, envelope(R"({"events":[],"fetchBaseURL":"u","timeToNextFetch":-5000})"), 5},
        {200, envelope(R"({"events":[],"fetchBaseURL":"u","ts":"100"})"), 5},
        {200, envelope(R"({"events":[],"fetchBaseURL":"u","ts":1.5})"), 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.http << " " << c.body.constData());
        ASSERT_TRUE(service_->script_route("GET", "/fetch", answer(c.body, c.http)));
        const auto before = core::tools::ticks_since_epoch();
        auto f = make_fetch({fetch_url()});
        EXPECT_EQ(f->execute(), c.expected);
        // once "fetchBaseURL" was read the next fetch time is the moment of parsing
        if (c.expected != 0 && !c.body.contains(R"("fetchBaseURL":"u")"))
        {
            // the session keeps this when the answer was not read: half a second after the start
            EXPECT_GE(f->get_next_fetch_time(), before + ticks(5'000'000));
            EXPECT_LE(f->get_next_fetch_time(), core::tools::ticks_since_epoch() + ticks(5'000'000));
        }
    }

    fake_response dropped = answer(envelope(ok_data));
    dropped.drop = fake_response::drop_mode::before_headers;
    ASSERT_TRUE(service_->script_route("GET", "/fetch", dropped));
    EXPECT_EQ(make_fetch({fetch_url()})->execute(), 2);
}

TEST_F(fetch_test, an_early_fetch_waits_for_its_start_and_an_interrupted_wait_sends_nothing)
{
    ASSERT_TRUE(service_->script_route("GET", "/fetch", answer(envelope(ok_data))));
    for (const bool interrupted : {true, false})
    {
        SCOPED_TRACE(interrupted);
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route("GET", "/fetch", answer(envelope(ok_data))));
        std::vector<int64_t> waits;
        fetch_setup setup{fetch_url()};
        setup.earliest_start = core::tools::ticks_since_epoch() + ticks(25'000'000);
        setup.wait = [&](std::chrono::milliseconds _ms)
        {
            waits.push_back(_ms.count());
            return interrupted;
        };
        auto f = make_fetch(std::move(setup));
        EXPECT_EQ(f->execute(), interrupted ? 16 : 0);
        ASSERT_EQ(waits.size(), 1u);
        EXPECT_LE(waits[0], 2500);
        EXPECT_GT(waits[0], 2000);
        EXPECT_EQ(service_->requests().size(), interrupted ? 0u : 1u);
    }

    // a start in the past sends at once
    int waits = 0;
    fetch_setup past{fetch_url()};
    past.earliest_start = core::tools::ticks_since_epoch() - ticks(10'000'000);
    past.wait = [&](std::chrono::milliseconds)
    {
        ++waits;
        return true;
    };
    EXPECT_EQ(make_fetch(std::move(past))->execute(), 0);
    EXPECT_EQ(waits, 0);
}

TEST_F(fetch_test, the_answer_fields_set_the_next_fetch)
{
    struct case_t
    {
        const char* extra; // members added to "data"
        int64_t added_ticks;
        int64_t fetch_timeout;
        bool hotstart_complete;
    };
    const case_t cases[] = {
        {"", 0, 60, false},
        {R"(,"timeToNextFetch":1500)", 15'000'000, 60, false},
        {R"(,"timeToNextFetch":"1500","fetchTimeout":"30")", 0, 60, false},
        {R"(,"fetchTimeout":30,"hotstartDataComplete":true)", 0, 30, true},
        {R"(,"hotstartDataComplete":1)", 0, 60, true},
        {R"(,"hotstartDataComplete":0)", 0, 60, false},
        {R"(,"hotstartDataComplete":"yes")", 0, 60, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.extra);
        const QByteArray data = QByteArray(R"({"events":[],"fetchBaseURL":"https://host/next?aimsid=2","ts":100)") + c.extra + "}";
        ASSERT_TRUE(service_->script_route("GET", "/fetch", answer(envelope(data))));
        auto f = make_fetch({fetch_url()});
        const auto before = core::tools::ticks_since_epoch();
        ASSERT_EQ(f->execute(), 0);
        const auto after = core::tools::ticks_since_epoch();
        EXPECT_GE(f->get_next_fetch_time(), before + ticks(c.added_ticks));
        EXPECT_LE(f->get_next_fetch_time(), after + ticks(c.added_ticks));
        EXPECT_EQ(f->get_next_fetch_url(), "https://host/next?aimsid=2");
        EXPECT_EQ(f->get_fetch_timeout(), c.fetch_timeout);
        EXPECT_EQ(f->is_hotstart_data_complete(), c.hotstart_complete);
        EXPECT_EQ(f->get_ts(), 100);
        EXPECT_EQ(f->get_events_count(), 0);
        EXPECT_FALSE(f->pop_event());
    }
}

TEST_F(fetch_test, time_offsets_follow_the_server_time)
{
    const auto now = int64_t(std::time(nullptr));
    const QByteArray data = R"({"events":[],"fetchBaseURL":"u","ts":)" + QByteArray::number(qlonglong(now - 1000)) + "}";
    ASSERT_TRUE(service_->script_route("GET", "/fetch", answer(envelope(data))));
    auto f = make_fetch({fetch_url()});
    ASSERT_EQ(f->execute(), 0);
    EXPECT_NEAR(double(f->get_time_offset()), 1000.0, 2.0);
    EXPECT_EQ(f->get_time_offset_local() - f->get_time_offset(), f->get_timezone_offset());
    EXPECT_GE(f->get_now(), f->get_start_execute());

    testing_support::log_capture log;
    core::wim::write_time_offests_in_log(*f);
    EXPECT_TRUE(log.contains(QString::fromStdString("fetch packet: start execute: " + std::to_string(f->get_start_execute()) + "; now: ")));
    EXPECT_TRUE(log.contains(QString::fromStdString("; time_offset: " + std::to_string(f->get_time_offset()) + "; time_offset_local: ")));
}

TEST_F(fetch_test, session_ended_completes_without_the_next_fetch_fields)
{
    struct case_t
    {
        const char* event_data;
        int32_t state;
    };
    const case_t cases[] = {
        {R"({"endCode":143})", 3}, {R"({"endCode":26})", 2},    {R"({"endCode":142})", 2},
        {R"({"endCode":7})", 1},   {R"({"endCode":"143"})", 1}, {R"({})", 1},
        {R"("text")", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.event_data);
        // no "fetchBaseURL", no "ts"
        const QByteArray data =
            QByteArray(R"({"events":[{"type":"typing","eventData":{}},{"type":"sessionEnded","eventData":)") + c.event_data + "}]}";
        ASSERT_TRUE(service_->script_route("GET", "/fetch", answer(envelope(data))));
        auto f = make_fetch({fetch_url()});
        EXPECT_EQ(f->execute(), 0);
        EXPECT_EQ(f->get_session_ended(), c.state);
        EXPECT_EQ(f->get_next_fetch_url(), "");
        EXPECT_EQ(f->get_events_count(), 2);
        EXPECT_TRUE(std::dynamic_pointer_cast<core::wim::fetch_event_typing>(f->pop_event()));
        EXPECT_FALSE(f->pop_event());
    }
}

TEST_F(fetch_test, twenty_five_entries_with_five_strings_count_25_and_queue_20)
{
    QByteArray events;
    for (int i = 0; i < 25; ++i)
    {
        if (!events.isEmpty())
            events += ',';
        events += i % 5 == 4 ? QByteArray(R"("not an event")")
                             : QByteArray(i % 2 ? R"({"type":"presence","eventData":{"i":)" : R"({"type":"typing","eventData":{"i":)") +
                                   QByteArray::number(i) + "}}";
    }
    ASSERT_TRUE(service_->script_route("GET", "/fetch", answer(envelope(R"({"fetchBaseURL":"u","ts":1,"events":[)" + events + "]}"))));
    auto f = make_fetch({fetch_url()});
    ASSERT_EQ(f->execute(), 0);
    EXPECT_EQ(f->get_events_count(), 25);
    const auto queued = take_all(*f);
    ASSERT_EQ(queued.size(), 20u);
    // answer order kept
    int index = 0;
    for (int i = 0; i < 25; ++i)
    {
        if (i % 5 == 4)
            continue;
        const auto& e = queued[size_t(index++)];
        if (i % 2)
            EXPECT_TRUE(std::dynamic_pointer_cast<core::wim::fetch_event_presence>(e)) << i;
        else
            EXPECT_TRUE(std::dynamic_pointer_cast<core::wim::fetch_event_typing>(e)) << i;
    }
}

TEST_F(fetch_test, three_webrtc_messages_give_one_call_signalling_event_last)
{
    const QByteArray body = envelope(R"({"fetchBaseURL":"u","ts":1,"events":[
        {"type":"webrtcMsg","eventData":{"n":1}},
        {"type":"presence","eventData":{}},
        {"type":"webrtcMsg","eventData":{"n":2}},
        {"type":"histDlgState","eventData":{}},
        {"type":"webrtcMsg","eventData":{"n":3}}]})");
    ASSERT_TRUE(service_->script_route("GET", "/fetch", answer(body)));
    auto f = make_fetch({fetch_url()});
    ASSERT_EQ(f->execute(), 0);
    EXPECT_EQ(f->get_events_count(), 5);
    const auto queued = take_all(*f);
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<core::wim::fetch_event_presence>(queued[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<core::wim::fetch_event_dlg_state>(queued[1]));
    const auto webrtc = std::dynamic_pointer_cast<core::wim::webrtc_event>(queued[2]);
    ASSERT_TRUE(webrtc);
    // the whole answer, as received
    EXPECT_EQ(webrtc->get_data(), body.toStdString());
}

TEST(fetch_answer_test, a_result_of_5_keeps_the_events_read_and_adds_no_call_signalling)
{
    int32_t result = -1;
    const auto f =
        parsed(envelope(R"({"events":[{"type":"typing","eventData":{}},{"type":"webrtcMsg","eventData":{}}],"fetchBaseURL":"u"})"), result);
    EXPECT_EQ(result, 5);
    const auto queued = take_all(*f);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<core::wim::fetch_event_typing>(queued[0]));

    // a session-ended answer skips the fields and still signals the call data
    const auto ended =
        parsed(envelope(R"({"events":[{"type":"webrtcMsg","eventData":{}},{"type":"sessionEnded","eventData":{"endCode":143}}]})"), result);
    EXPECT_EQ(result, 0);
    const auto ended_events = take_all(*ended);
    ASSERT_EQ(ended_events.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<core::wim::webrtc_event>(ended_events[0]));
}

TEST(fetch_answer_test, malformed_entries_are_skipped_and_counted)
{
    int32_t result = -1;
    const auto f = parsed(envelope(R"({"fetchBaseURL":"u","ts":1,"events":[
        7, null, [], {"eventData":{}}, {"type":5,"eventData":{}}, {"type":"typing"},
        {"type":"Typing","eventData":{}}, {"type":"typing ","eventData":{}}, {"type":"noSuchType","eventData":{}},
        {"type":"typing","eventData":"wrong shape"},
        {"type":"galleryNotify","eventData":{}},
        {"type":"chatHeadsUpdate","eventData":[]}]})"),
                          result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(f->get_events_count(), 12);
    const auto queued = take_all(*f);
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<core::wim::fetch_event_typing>(queued[0]));
    const auto gallery = std::dynamic_pointer_cast<core::wim::fetch_event_gallery_notify>(queued[1]);
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->get_my_aimid(), "own@uin");
    const auto heads = std::dynamic_pointer_cast<core::wim::fetch_event_chat_heads>(queued[2]);
    ASSERT_TRUE(heads);
    ASSERT_TRUE(heads->get_persons());
    EXPECT_TRUE(heads->get_persons()->empty());

    // "events" that is no array, or no "events" at all
    for (const auto* data : {R"({"fetchBaseURL":"u","ts":1,"events":{}})", R"({"fetchBaseURL":"u","ts":1})"})
    {
        const auto g = parsed(envelope(data), result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(g->get_events_count(), 0);
        EXPECT_FALSE(g->pop_event());
    }
}

TEST(fetch_answer_test, hostile_numbers_are_held_at_the_limits)
{
    int32_t result = -1;
    const auto f =
        parsed(envelope(R"({"events":[],"fetchBaseURL":"u","ts":-9223372036854775808,"timeToNextFetch":9223372036854775807})"), result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(f->get_next_fetch_time().count(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(f->get_time_offset(), std::numeric_limits<int64_t>::max());
}
