#include <atomic>
#include <ctime>
#include <filesystem>

#include <QUuid>

#include "core/configuration/host_config.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/http_request.h"
#include "core/stats/graphitesender.h"
#include "core/connections/wim/events/fetch_event_typing.h"
#include "core/connections/wim/fetch_parameters.h"
#include "im_fixture.h"
#include "libquorix/src/quorix.h"
#include "manual_scheduler.h"
#include "tests/support/log_capture.h"

namespace
{
    using namespace im_testing;
    using testing_support::fake_response;

    constexpr const char* session_id = "001.2.3:4";

    // A session whose presence reports are recorded instead of sent.
    class probe_im : public core::wim::im
    {
    public:
        using im::im;

        void set_state(int64_t, int32_t _state) override { states.push_back(_state); }
        void on_event_typing(core::wim::fetch_event_typing*, std::shared_ptr<core::auto_callback>) override { ++typing; }

        std::vector<int32_t> states; // core thread
        std::atomic<int> typing{0};
    };

    // A manual clock that counts its readings: a fetch reads it when it has read its answer.
    class reading_clock : public manual_scheduler
    {
    public:
        core::tools::ticks now() const override
        {
            ++reads_;
            return manual_scheduler::now();
        }
        int reads() const { return reads_; }

    private:
        mutable std::atomic<int> reads_{0};
    };

    // A request that ends as scripted: its result, the HTTP status and the answer's status code.
    class outcome_packet : public core::wim::wim_packet
    {
    public:
        outcome_packet(core::wim::wim_packet_params _params, int32_t _result, int32_t _http, int32_t _status)
            : wim_packet(std::move(_params)), result_(_result), http_(_http), status_(_status)
        {
        }

        int32_t init_request(const std::shared_ptr<core::http_request_simple>&) override { return 0; }
        int32_t execute_request(const std::shared_ptr<core::http_request_simple>&) override
        {
            set_http_code(http_);
            set_status_code(status_);
            return result_;
        }
        int32_t parse_response(const std::shared_ptr<core::tools::binary_stream>&) override { return result_; }
        std::string_view get_method() const override { return "probe/method"; }
        int32_t get_min_api_version() const override { return 0; }
        bool is_valid() const override { return true; }

    private:
        int32_t result_;
        int32_t http_;
        int32_t status_;
    };

    class im_fetch_test : public im_session_test
    {
    protected:
        void SetUp() override
        {
            im_session_test::SetUp();
            scheduler_ = std::make_shared<manual_scheduler>();
        }

        static QString wim_path(const std::string& _tail) { return path_of(core::urls::url_type::wim, _tail); }
        static QString fetch_path() { return QStringLiteral("/bos/fetchEvents"); }

        std::string fetch_url(const std::string& _aimsid = session_id) const
        {
            return service_->base_url().toStdString() + fetch_path().toStdString() + "?aimsid=" + _aimsid + "&x=1";
        }

        static int64_t now_seconds()
        {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        }

        // The session's clock, which times its fetches.
        int64_t clock_seconds() const { return std::chrono::duration_cast<std::chrono::seconds>(scheduler_->now()).count(); }

        // One answer of the event stream; _data is spliced into "data".
        QByteArray fetch_answer(int64_t _ts, const std::string& _data = {}, const std::string& _aimsid = session_id) const
        {
            std::string body = R"({"response": {"statusCode": 200, "data": {"ts": )" + std::to_string(_ts) + R"(, "fetchBaseURL": ")" +
                               fetch_url(_aimsid) + "\"" + (_data.empty() ? "" : ", " + _data) + "}}}";
            return QByteArray::fromStdString(body);
        }

        fake_response held_answer() const
        {
            auto r = answer(fetch_answer(now_seconds()));
            r.hold_seconds = 30;
            return r;
        }

        // A started session of the test's own: its clock and timers are scheduler_.
        std::shared_ptr<probe_im> make_session(int32_t _id = 5)
        {
            std::shared_ptr<probe_im> im;
            on_core(
                [&]
                {
                    im = std::make_shared<probe_im>(core::im_login_id(std::string(), _id), nullptr, nullptr);
                    attach(*im);
                    im->set_scheduler(scheduler_);
                    auto& auth = *im->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.atoken = "TOKEN";
                    auth.aimsid = session_id;
                    im->get_fetch_parameters()->fetch_url = fetch_url();
                });
            return im;
        }

        void destroy(std::shared_ptr<probe_im>& _im)
        {
            on_core([&] { _im.reset(); });
        }

        // Waits until the file work queued so far on the session's task thread has been done.
        void drain_session_tasks(const std::shared_ptr<probe_im>& _im)
        {
            auto done = std::make_shared<std::atomic<bool>>(false);
            on_core([&] { _im->load_tasks()->on_result = [done](int32_t) { *done = true; }; });
            ASSERT_TRUE(eventually([&] { return done->load(); }));
        }

        // Waits until the core thread has finished what it was doing, e.g. the rest of the handler that
        // sent the request the test saw.
        void settle_core()
        {
            on_core([] {});
        }

        // Sends a marked fetch of the session's own and waits until the service has it. Fetches and
        // starts run in turn on one thread, so whatever either was queued before has reached the
        // service by then; one that is held keeps the probe from ever arriving.
        void probe_fetch_thread(const std::shared_ptr<probe_im>& _im)
        {
            on_core(
                [&]
                {
                    _im->get_fetch_parameters()->fetch_url += "&probe=1";
                    _im->poll(false, 0, 0);
                });
            ASSERT_TRUE(eventually(
                [&]
                {
                    for (const auto& r : requests_to(fetch_path()))
                        if (r.query_item(QStringLiteral("probe")) == QStringLiteral("1"))
                            return true;
                    return false;
                }))
                << "something queued before the probe is still running";
        }

        std::vector<testing_support::fake_request> requests_to(const QString& _path) const
        {
            std::vector<testing_support::fake_request> out;
            for (auto& r : service_->requests())
                if (r.path == _path)
                    out.push_back(std::move(r));
            return out;
        }

        std::vector<QString> fetch_timeouts() const
        {
            std::vector<QString> out;
            for (const auto& r : requests_to(fetch_path()))
                out.push_back(r.query_item(QStringLiteral("timeout")));
            return out;
        }

        std::vector<std::string> states() const
        {
            std::vector<std::string> out;
            for (const auto& m : posted("connection/state"))
                out.push_back(m.params.get_value_as_string("state"));
            return out;
        }

        std::shared_ptr<manual_scheduler> scheduler_;
    };
} // namespace

TEST_F(im_fetch_test, one_fetch_is_outstanding_the_first_answered_at_once_the_next_with_the_service_timeout)
{
    auto later = held_answer();
    later.body = fetch_answer(now_seconds(), R"("fetchTimeout": 25)");
    ASSERT_TRUE(service_->script_route("GET", fetch_path(), {answer(fetch_answer(now_seconds())), later, held_answer()}));

    auto session = make_session();
    on_core([&] { session->poll(true, 0, 0); });
    ASSERT_EQ(service_->held(fetch_path(), 1, 20000), 1);
    // the sign-in completes after the next fetch is on its way
    settle_core();
    EXPECT_EQ(fetch_timeouts(), (std::vector<QString>{"1", "60000"})) << "a first fetch, then one long poll at a time";
    EXPECT_EQ(posted("im/created").size(), 1u);
    EXPECT_EQ(posted("login/complete").size(), 1u);
    EXPECT_EQ(states(), std::vector<std::string>{"online"});
    EXPECT_EQ(scheduler_->periods(), (std::vector<std::chrono::milliseconds>{5s, 10s, 3600s, 86400s}))
        << "activity, cache save, configuration and daily statistics timers";

    ASSERT_EQ(service_->release(fetch_path()), 1);
    ASSERT_EQ(service_->held(fetch_path(), 1, 20000), 1);
    settle_core();
    EXPECT_EQ(fetch_timeouts(), (std::vector<QString>{"1", "60000", "25000"}));
    EXPECT_EQ(posted("login/complete").size(), 1u) << "only the first good fetch completes the sign-in";
    EXPECT_EQ(posted("im/created").size(), 1u);
    destroy(session);
}

TEST_F(im_fetch_test, network_failures_retry_after_five_seconds_and_the_fourth_of_a_first_poll_tries_the_next_proxy)
{
    fake_response dropped;
    dropped.drop = fake_response::drop_mode::before_headers;
    for (const int drops : {3, 4})
    {
        SCOPED_TRACE(drops);
        testing_support::log_capture log;
        ASSERT_TRUE(service_->clear());
        std::vector<fake_response> answers(size_t(drops), dropped);
        answers.push_back(answer(fetch_answer(now_seconds())));
        answers.push_back(held_answer());
        ASSERT_TRUE(service_->script_route("GET", fetch_path(), answers));
        scheduler_ = std::make_shared<manual_scheduler>();
        auto session = make_session();
        on_core([&] { session->poll(true, 0, 0); });
        ASSERT_EQ(service_->held(fetch_path(), 1, 20000), 1);
        settle_core();

        std::vector<QString> expected(size_t(drops) + 1, QStringLiteral("1"));
        expected.push_back(QStringLiteral("60000"));
        EXPECT_EQ(fetch_timeouts(), expected) << "retries are answered at once";
        EXPECT_EQ(scheduler_->waits(), std::vector<std::chrono::milliseconds>(size_t(drops), 5000ms)) << "each retry five seconds later";
        EXPECT_EQ(log.count(QStringLiteral("Switch to proxy")), drops == 4 ? 1 : 0);
        EXPECT_EQ(states().front(), "connecting");
        EXPECT_EQ(posted("login/complete").size(), size_t(drops == 3 ? 1 : 2));
        destroy(session);
    }
}

TEST_F(im_fetch_test, a_host_that_cannot_be_resolved_is_retried_like_a_network_failure)
{
    // a label over 63 bytes fails in the resolver itself: no name server is asked
    const std::string host = std::string(70, 'a') + ".invalid";
    struct dns_state_guard
    {
        ~dns_state_guard()
        {
            config::hosts::testing::reset_dns_state();
            quorixlib::testing::clear_values();
        }
    } guard;
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"dns_workaround_enabled": true, "fallback_to_ip_mode_enabled": true})"));
    testing_support::log_capture log;
    auto session = make_session();
    on_core(
        [&]
        {
            // a new entry starts in ip mode
            config::hosts::set_dns_entry(host, {});
            config::hosts::set_dns_entry(host, {}, config::hosts::host_mode::dns);
            session->get_fetch_parameters()->fetch_url = "http://" + host + ":1" + fetch_path().toStdString() + "?aimsid=" + session_id;
            session->poll(true, 0, 0);
        });
    ASSERT_TRUE(eventually([&] { return log.contains(QStringLiteral("Switch to proxy")); })) << "the fourth failure of a first poll";
    destroy(session);

    // only a failed name resolution (44) moves the host to its pinned address
    EXPECT_TRUE(log.contains(QString::fromStdString("DNS: switched to ip mode for " + host)));
    const auto waits = scheduler_->waits();
    ASSERT_GE(waits.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(waits[i], 5000ms);
    EXPECT_TRUE(requests_to(fetch_path()).empty());
}

TEST_F(im_fetch_test, an_answer_naming_another_session_or_ending_it_signs_out)
{
    struct case_t
    {
        const char* name;
        QByteArray body;
        const char* reason;
    };
    const std::vector<case_t> cases = {
        {"another aimsid", fetch_answer(now_seconds(), {}, "001.9.9:9"), "force logout: aimsid unexpectedly changed"},
        {"session ended",
         R"({"response": {"statusCode": 200, "data": {"events": [{"type": "sessionEnded", "eventData": {"endCode": 143}}]}}})",
         "force logout: dispatch_events"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing_support::log_capture log;
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route("GET", fetch_path(), {answer(c.body), held_answer()}));
        auto session = make_session();
        on_core([&] { session->poll(true, 0, 0); });
        ASSERT_TRUE(eventually([&] { return log.contains(QString::fromUtf8(c.reason)); }));
        settle_core();
        probe_fetch_thread(session);
        EXPECT_EQ(requests_to(fetch_path()).size(), 2u) << "no further fetch before the probe";
        destroy(session);
    }
}

TEST_F(im_fetch_test, the_answer_to_a_fetch_of_a_restarted_loop_changes_nothing)
{
    const std::string typing = R"("events": [{"type": "typing", "eventData": {}}])";
    struct case_t
    {
        const char* name;
        QByteArray body;
    };
    const std::vector<case_t> cases = {
        // another session, a clock an hour off and an event
        {"an answer", fetch_answer(now_seconds() - 3600, typing, "001.9.9:9")},
        {"the end of the session",
         R"({"response": {"statusCode": 200, "data": {"events": [{"type": "sessionEnded", "eventData": {"endCode": 1}}]}}})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(service_->clear());
        auto stale = answer(c.body);
        stale.hold_seconds = 30;
        auto current = answer(fetch_answer(now_seconds(), typing));
        current.hold_seconds = 30;
        ASSERT_TRUE(service_->script_route("GET", fetch_path(), {stale, current, held_answer()}));
        auto clock = std::make_shared<reading_clock>();
        scheduler_ = clock;
        testing_support::log_capture log;
        auto session = make_session();
        std::filesystem::path fetch_file;
        on_core([&] { fetch_file = session->get_fetch_file_path(); });
        std::filesystem::remove(fetch_file);

        on_core([&] { session->poll(false, 0, 0); });
        ASSERT_EQ(service_->held(fetch_path(), 1, 20000), 1);
        on_core(
            [&]
            {
                // the answer arrives while the core thread restarts the loop
                const auto reads = clock->reads();
                ASSERT_EQ(service_->release(fetch_path()), 1);
                ASSERT_TRUE(eventually([&] { return clock->reads() > reads; })) << "the answer was read";
                session->cancel_requests();
                session->poll(false, 0, 0);
            });
        // the new loop's fetch runs after the old one on the same thread, whose completion is queued before this
        ASSERT_EQ(service_->held(fetch_path(), 1, 20000), 1);
        on_core(
            [&]
            {
                EXPECT_EQ(session->typing, 0) << "no events applied";
                EXPECT_EQ(session->get_fetch_parameters()->fetch_url, fetch_url());
                EXPECT_EQ(session->get_auth_parameters()->timeoffset, 0);
            });
        EXPECT_FALSE(log.contains(QStringLiteral("force logout")));
        EXPECT_FALSE(log.contains(QStringLiteral("new offset is")));
        EXPECT_EQ(requests_to(fetch_path()).size(), 2u) << "the old loop ends without another fetch";
        drain_session_tasks(session);
        EXPECT_FALSE(std::filesystem::exists(fetch_file)) << "nothing stored";

        // the new loop's answer is applied
        ASSERT_EQ(service_->release(fetch_path()), 1);
        EXPECT_TRUE(eventually([&] { return session->typing == 1; }));
        EXPECT_TRUE(eventually([&] { return std::filesystem::exists(fetch_file); }));
        destroy(session);
    }
}

TEST_F(im_fetch_test, an_offset_moving_by_300_seconds_is_taken_301_also_saves_the_sign_in_and_sends_the_time_zone)
{
    ASSERT_TRUE(service_->script_route("GET", wim_path("timezone/set"), answer(R"({"response": {"statusCode": 200}})")));
    time_t t = std::time(nullptr);
    tm local{};
    localtime_r(&t, &local);
    const int64_t zone = local.tm_gmtoff;

    for (const int64_t shift : {300, 301})
    {
        SCOPED_TRACE(shift);
        testing_support::log_capture log;
        auto session = make_session(7);
        std::filesystem::path auth_file;
        on_core(
            [&]
            {
                auth_file = session->get_auth_file_path();
                session->get_auth_parameters()->timeoffset = 0;
                session->get_auth_parameters()->timeoffset_local = zone;
            });
        std::filesystem::remove(auth_file);
        const auto before = requests_to(wim_path("timezone/set")).size();

        ASSERT_TRUE(service_->script_route("GET", fetch_path(), {answer(fetch_answer(clock_seconds() - shift)), held_answer()}));
        on_core([&] { session->poll(false, 0, 0); });
        ASSERT_EQ(service_->held(fetch_path(), 1, 20000), 1);

        EXPECT_TRUE(log.contains(QStringLiteral("new offset is %1").arg(shift)));
        on_core([&] { EXPECT_EQ(session->get_auth_parameters()->timeoffset, shift); });
        const bool jumped = shift > 300;
        if (jumped)
        {
            EXPECT_TRUE(eventually([&] { return requests_to(wim_path("timezone/set")).size() == before + 1; }));
            const auto sent = requests_to(wim_path("timezone/set")).back();
            EXPECT_EQ(sent.query_item(QStringLiteral("TimeZoneOffset")).toLongLong(), zone - shift);
            EXPECT_EQ(sent.query_item(QStringLiteral("aimsid")), QString::fromUtf8(session_id));
            EXPECT_TRUE(eventually([&] { return std::filesystem::exists(auth_file); }));
        }
        else
        {
            // the answer has been handled and any file write queued by it is done
            settle_core();
            drain_session_tasks(session);
            EXPECT_FALSE(log.contains(QStringLiteral("fetch packet: start execute"))) << "no jump logged";
            EXPECT_EQ(requests_to(wim_path("timezone/set")).size(), before);
            EXPECT_FALSE(std::filesystem::exists(auth_file));
        }
        ASSERT_EQ(service_->release(fetch_path()), 1);
        destroy(session);
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route("GET", wim_path("timezone/set"), answer(R"({"response": {"statusCode": 200}})")));
    }
}

TEST_F(im_fetch_test, on_1002_the_refresh_starts_the_next_fetch_so_two_loops_never_run)
{
    ASSERT_TRUE(service_->script_route("GET", fetch_path(), {answer(R"({"response": {"statusCode": 40107}})"), held_answer()}));
    auto refreshed = answer(R"({"access_token": "acc2", "refresh_token": "ref2", "id_token": "idt2", "token_type": "Bearer"})");
    refreshed.hold_seconds = 30;
    ASSERT_TRUE(service_->script_route("POST", idm_path("auth/token"), refreshed));
    testing_support::log_capture log;
    auto session = make_session();
    on_core(
        [&]
        {
            session->get_auth_parameters()->access_token = "acc1";
            session->get_auth_parameters()->refresh_token = "ref1";
            session->poll(false, 0, 0);
        });
    ASSERT_EQ(service_->held(idm_path("auth/token"), 1, 20000), 1);
    settle_core();
    EXPECT_EQ(requests_to(fetch_path()).size(), 1u) << "nothing polls while the token is refreshed";
    EXPECT_TRUE(log.contains(QStringLiteral("poll: wpie_invalid_access_token need refresh token")));

    // Fetches run in turn on one thread: one made during the refresh would carry the old token and
    // come before the fetch of the new loop, which is held.
    ASSERT_EQ(service_->release(idm_path("auth/token")), 1);
    ASSERT_EQ(service_->held(fetch_path(), 1, 20000), 1);
    settle_core();
    const auto fetches = requests_to(fetch_path());
    ASSERT_EQ(fetches.size(), 2u);
    auto token = [](const testing_support::fake_request& _r) { return _r.header(QStringLiteral("Authorization")).toStdString(); };
    EXPECT_EQ(token(fetches[0]), "acc1");
    EXPECT_EQ(token(fetches[1]), "acc2");
    destroy(session);
}

TEST_F(im_fetch_test, a_session_destroyed_while_its_fetch_or_its_start_waits_posts_nothing)
{
    ASSERT_TRUE(service_->script_route("GET", fetch_path(), answer(fetch_answer(now_seconds()))));
    ASSERT_TRUE(service_->script_route("POST", wim_path("aim/startSession"), answer(R"({"response": {"statusCode": 500}})")));
    scheduler_->set_real_waits(true);

    for (const bool start : {false, true})
    {
        SCOPED_TRACE(start ? "start delay" : "fetch wait");
        auto session = make_session();
        on_core(
            [&]
            {
                if (start)
                {
                    session->start_session(core::wim::is_login(0), 30);
                    return;
                }
                session->get_fetch_parameters()->next_fetch_time = core::tools::ticks_since_epoch() + std::chrono::seconds(60);
                session->poll(false, 0, 0);
            });
        ASSERT_TRUE(eventually([&] { return !scheduler_->waits().empty(); }));
        const auto mark = gui_->messages().size();
        destroy(session);
        ASSERT_TRUE(eventually([&] { return !scheduler_->woken().empty(); }));
        EXPECT_EQ(scheduler_->woken(), std::vector<bool>{true}) << "the wait ends with the session";
        // the session's end joined its fetch thread, so the stopped request's completion is queued
        // on the core thread by now
        settle_core();
        EXPECT_EQ(gui_->messages().size(), mark);
        EXPECT_TRUE(service_->requests().empty());
        scheduler_ = std::make_shared<manual_scheduler>();
        scheduler_->set_real_waits(true);
    }
}

TEST_F(im_fetch_test, failed_starts_sign_out_or_come_again_after_their_delay)
{
    struct case_t
    {
        const char* name;
        QByteArray answer;
        bool is_login;
        const char* log_line;            // the reaction
        std::chrono::milliseconds delay; // of the next start, when there is one
    };
    const QByteArray rate_limited = R"({"response": {"statusCode": 430}})";
    const std::vector<case_t> cases = {
        {"17 right after a sign-in", rate_limited, true, "force logout: net error and is_login == yes", 0ms},
        {"17 later", rate_limited, false, "is_login=0, delay=30", 30s},
        {"a time-out", R"({"response": {"statusCode": 408}})", false, "is_login=0, delay=10", 10s},
        {"a wrong clock with no service time", R"({"response": {"statusCode": 400, "statusDetailCode": 1015, "data": {"ts": 0}}})", false,
         "force logout: packet need correct ts", 0ms},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(service_->clear());
        auto second = answer(R"({"response": {"statusCode": 500}})");
        second.hold_seconds = 30;
        ASSERT_TRUE(service_->script_route("POST", wim_path("aim/startSession"), {answer(c.answer), second}));
        scheduler_ = std::make_shared<manual_scheduler>();
        testing_support::log_capture log;
        auto session = make_session();
        on_core([&] { session->start_session(core::wim::is_login(c.is_login ? 1 : 0), 0); });
        ASSERT_TRUE(eventually([&] { return log.contains(QString::fromUtf8(c.log_line)); })) << log.lines().join('\n').toStdString();
        if (c.delay.count() != 0)
        {
            ASSERT_EQ(service_->held(wim_path("aim/startSession"), 1, 20000), 1);
            EXPECT_EQ(scheduler_->waits(), std::vector<std::chrono::milliseconds>{c.delay});

            // a start while this one runs is skipped
            on_core([&] { session->start_session(core::wim::is_login(0), 0); });
            EXPECT_TRUE(log.contains(QStringLiteral("already running, skip")));
        }
        else
        {
            // a start queued by the sign-out would run before the probe and be held
            ASSERT_TRUE(service_->script_route("GET", fetch_path(), held_answer()));
            settle_core();
            probe_fetch_thread(session);
            EXPECT_EQ(requests_to(wim_path("aim/startSession")).size(), 1u);
        }
        destroy(session);
    }
}

TEST_F(im_fetch_test, presence_follows_the_users_activity)
{
    auto session = make_session();
    struct step
    {
        std::chrono::milliseconds since_activity;
        std::vector<int32_t> states;
    };
    // 4.9 s after the activity the user is still active, and a second check sends nothing; 5.1 s is not
    const std::vector<step> steps = {{4900ms, {1}}, {4900ms, {1}}, {5100ms, {1, 5}}, {5100ms, {1, 5}}, {0ms, {1, 5, 1}}};
    const int64_t reported = 1'700'000'000;
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.since_activity.count());
        on_core(
            [&]
            {
                session->set_last_user_activity(reported);
                scheduler_->set_now(std::chrono::seconds(reported) + s.since_activity);
                session->update_activity_presence();
                EXPECT_EQ(session->states, s.states);
            });
    }
    destroy(session);
}

TEST_F(im_fetch_test, a_start_announces_the_session_loads_the_caches_then_polls)
{
    // an account the saved-login list cannot know yet
    const QByteArray account = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@corp.org";
    const QByteArray started = QByteArray(R"({"response": {"statusCode": 200, "data": {"ts": )") +
                               QByteArray::number(qlonglong(now_seconds())) + R"(, "aimsid": "001.2.3:4", "fetchBaseURL": ")" +
                               QByteArray::fromStdString(fetch_url()) + R"(", "myInfo": {"aimId": ")" + account +
                               R"(", "tenantId": "t-1"}}}})";
    ASSERT_TRUE(service_->script_route("POST", wim_path("aim/startSession"), answer(started)));
    ASSERT_TRUE(service_->script_route("GET", fetch_path(), {answer(fetch_answer(now_seconds())), held_answer()}));
    auto session = make_session();
    on_core([&] { session->start_session(core::wim::is_login(1), 0); });
    ASSERT_EQ(service_->held(fetch_path(), 1, 20000), 1);
    settle_core();
    EXPECT_EQ(fetch_timeouts(), (std::vector<QString>{"1", "60000"}));

    std::vector<std::string> order;
    for (const auto& name : posted_names())
        if (name == "login_new_user" || name == "session_started" || name == "auth_data" || name == "im/created" ||
            name == "login/complete")
            order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"login_new_user", "session_started", "auth_data", "im/created", "login/complete"}));
    EXPECT_EQ(QByteArray(posted("session_started").at(0).params.get_value_as_string("aimId")), account);
    EXPECT_STREQ(posted("auth_data").at(0).params.get_value_as_string("aimsid"), session_id);

    // the same account again is not new
    ASSERT_EQ(service_->release(fetch_path()), 1);
    destroy(session);
    ASSERT_TRUE(service_->script_route("GET", fetch_path(), held_answer()));
    session = make_session();
    on_core([&] { session->start_session(core::wim::is_login(0), 0); });
    ASSERT_TRUE(wait_for("session_started", 2));
    EXPECT_EQ(posted("login_new_user").size(), 1u);
    destroy(session);
}

TEST_F(im_fetch_test, small_support_operations)
{
    auto session = make_session();
    {
        SCOPED_TRACE("member failures: one entry per type, in type order; none gives an empty list");
        on_core(
            [&]
            {
                for (const auto& failures : {std::map<int32_t, std::vector<std::string>>{},
                                             std::map<int32_t, std::vector<std::string>>{{7, {"c@x"}}, {2, {"a@x", "b@x"}}}})
                {
                    core::coll_helper c(core::g_core->create_collection(), true);
                    core::wim::im::serialize_members_failures(failures, c);
                    const auto* array = c.get_value_as_array("failures");
                    ASSERT_NE(array, nullptr);
                    ASSERT_EQ(array->size(), int32_t(failures.size()));
                    int32_t i = 0;
                    for (const auto& [type, contacts] : failures)
                    {
                        core::coll_helper entry(array->get_at(i++)->get_as_collection(), false);
                        EXPECT_EQ(entry.get_value_as_int("type"), type);
                        const auto* ids = entry.get_value_as_array("contacts");
                        ASSERT_EQ(ids->size(), int32_t(contacts.size()));
                        for (int32_t k = 0; k < ids->size(); ++k)
                            EXPECT_STREQ(ids->get_at(k)->get_as_string(), contacts[size_t(k)].c_str());
                    }
                }
            });
    }
    {
        SCOPED_TRACE("the long gap: the first good fetch sets it, once");
        on_core(
            [&]
            {
                // the session starts 180 s before its creation
                scheduler_->set_now(session->get_last_fetch_time() + std::chrono::seconds(180));
                session->check_long_fetch_gap();
                EXPECT_FALSE(session->is_long_gap_seen());
                scheduler_->advance(1ms);
                session->check_long_fetch_gap();
                EXPECT_TRUE(session->is_long_gap_seen());
                const auto mark = session->get_long_gap_time();
                scheduler_->advance(std::chrono::hours(1));
                session->check_long_fetch_gap();
                EXPECT_EQ(session->get_long_gap_time(), mark);
            });
    }
    destroy(session);
}

TEST_F(im_fetch_test, every_request_outcome_is_counted_for_the_crash_free_metrics)
{
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"graphite_enabled": true})"));
    on_core([] { core::g_core->loginCompleted(); });
    QSharedPointer<GraphiteSender> sender;
    on_core([&] { sender = core::g_core->get_graphite_sender(); });
    ASSERT_TRUE(sender);

    struct case_t
    {
        int32_t result;
        int32_t http;
        int32_t status;
        GraphiteSender::RecordedEvent event;
    };
    const std::vector<case_t> cases = {
        {0, 200, 200, {"packet_successfully_sent", {"probe/method"}}},
        {5, 200, 460, {"packet_parse_error", {"probe/method", "460", "5"}}},
        {3, 404, -1, {"packet_http_error", {"probe/method", "404", "3"}}},
    };
    auto session = make_session();
    for (const auto& c : cases)
        on_core([&]
                { session->post_packet(std::make_shared<outcome_packet>(session->build_packet_params(), c.result, c.http, c.status)); });
    auto find = [&](const QString& _name)
    {
        for (const auto& e : sender->recordedEvents())
            if (e.name == _name)
                return std::optional<QStringList>(e.tags);
        return std::optional<QStringList>();
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.event.name.toStdString());
        ASSERT_TRUE(eventually([&] { return find(c.event.name).has_value(); }));
        EXPECT_EQ(*find(c.event.name), c.event.tags);
    }
    destroy(session);
    ASSERT_TRUE(quorixlib::testing::set_values("{}"));
}

TEST_F(im_fetch_test, a_hot_start_asks_for_hot_start_data_until_the_service_says_it_is_complete)
{
    ASSERT_TRUE(service_->script_route("GET", fetch_path(),
                                       {answer(fetch_answer(now_seconds(), R"("hotstartDataComplete": false)")),
                                        answer(fetch_answer(now_seconds(), R"("hotstartDataComplete": true)")), held_answer()}));
    auto session = make_session();
    on_core([&] { session->poll(true, 2, 0); });
    ASSERT_EQ(service_->held(fetch_path(), 1, 20000), 1);

    const auto fetches = requests_to(fetch_path());
    ASSERT_EQ(fetches.size(), 3u);
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(fetches[i].query_item(QStringLiteral("hotstart")), QStringLiteral("1"));
        EXPECT_EQ(fetches[i].query_item(QStringLiteral("timeout")), QStringLiteral("1"));
    }
    EXPECT_TRUE(fetches[2].query_item(QStringLiteral("hotstart")).isEmpty());
    EXPECT_EQ(fetches[2].query_item(QStringLiteral("timeout")), QStringLiteral("60000"));
    EXPECT_EQ(states(), (std::vector<std::string>{"updating", "online"}));
    destroy(session);
}
