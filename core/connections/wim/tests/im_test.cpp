#include <atomic>
#include <deque>

#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/wim_packet.h"
#include "core/connections/wim/wim_send_thread.h"
#include "core/http_request.h"
#include "im_fixture.h"
#include "manual_scheduler.h"
#include "tests/support/log_capture.h"

namespace
{
    using namespace im_testing;
    using core::wim::im;

    // A request whose transfer is replaced by a list of results (the last one repeats); it records
    // the access token each attempt carried.
    class scripted_packet : public core::wim::wim_packet
    {
    public:
        scripted_packet(core::wim::wim_packet_params _params, std::string _method, std::deque<int32_t> _results, bool _repeatable)
            : wim_packet(std::move(_params)), method_(std::move(_method)), results_(std::move(_results)), repeatable_(_repeatable)
        {
        }

        int32_t init_request(const std::shared_ptr<core::http_request_simple>&) override { return 0; }
        int32_t execute_request(const std::shared_ptr<core::http_request_simple>&) override
        {
            if (barrier_ && tokens().empty())
            {
                // the first attempts of the requests sharing the barrier run side by side
                ++*barrier_;
                eventually([this] { return *barrier_ >= 2; }, 5s);
            }
            std::lock_guard lock(mutex_);
            tokens_.push_back(get_params().access_token.value_or("-"));
            const auto result = results_.front();
            if (results_.size() > 1)
                results_.pop_front();
            return result;
        }
        int32_t parse_response(const std::shared_ptr<core::tools::binary_stream>&) override { return 0; }
        std::string_view get_method() const override { return method_; }
        int32_t get_min_api_version() const override { return 0; }
        bool is_valid() const override { return true; }
        bool resend_after_temporary_error() const override { return repeatable_; }
        void set_barrier(std::shared_ptr<std::atomic<int>> _barrier) { barrier_ = std::move(_barrier); }

        std::vector<std::string> tokens() const
        {
            std::lock_guard lock(mutex_);
            return tokens_;
        }

    private:
        std::string method_;
        std::deque<int32_t> results_;
        bool repeatable_;
        std::shared_ptr<std::atomic<int>> barrier_;
        mutable std::mutex mutex_;
        std::vector<std::string> tokens_;
    };

    class im_test : public im_session_test
    {
    protected:
        struct answers
        {
            std::mutex mutex;
            std::vector<int32_t> results;

            std::vector<int32_t> get()
            {
                std::lock_guard lock(mutex);
                return results;
            }
        };

        // Posts through the session's frame and records what its completion receives.
        void post(const std::shared_ptr<im>& _im, std::shared_ptr<scripted_packet> _packet, std::shared_ptr<answers> _answers)
        {
            on_core(
                [&]
                {
                    _im->post_packet(_packet)->on_result = [a = _answers](int32_t r)
                    {
                        std::lock_guard l(a->mutex);
                        a->results.push_back(r);
                    };
                });
        }

        std::shared_ptr<scripted_packet> packet(const std::shared_ptr<im>& _im, std::string _method, std::deque<int32_t> _results,
                                                bool _repeatable = false)
        {
            std::shared_ptr<scripted_packet> p;
            on_core([&] { p = std::make_shared<scripted_packet>(_im->build_packet_params(), _method, std::move(_results), _repeatable); });
            return p;
        }

        size_t queue_size(const std::shared_ptr<im>& _im, bool _token_queue)
        {
            size_t n = 0;
            on_core([&] { n = _token_queue ? _im->get_token_queue_size() : _im->get_repeat_queue_size(); });
            return n;
        }

        std::vector<std::string> states()
        {
            std::vector<std::string> out;
            for (const auto& m : posted("connection/state"))
                out.push_back(m.params.get_value_as_string("state"));
            return out;
        }

        // A session of the test's own whose clock and timers are _clock.
        std::shared_ptr<im> make_clocked_im(const std::shared_ptr<manual_scheduler>& _clock)
        {
            auto session = make_im();
            on_core(
                [&]
                {
                    session->set_delayed_runner({});
                    session->set_scheduler(_clock);
                    auto& auth = *session->get_auth_parameters();
                    auth.access_token = "acc1";
                    auth.refresh_token = "ref1";
                });
            return session;
        }

        // Waits for the single-shot timer of the session's next try: its delay, or -1 ms when none is armed.
        std::chrono::milliseconds armed_retry(const manual_scheduler& _clock)
        {
            std::chrono::milliseconds delay{-1};
            eventually(
                [&]
                {
                    for (const auto& [id, t] : _clock.timers())
                    {
                        if (!t.repeating)
                        {
                            delay = t.period;
                            return true;
                        }
                    }
                    return false;
                });
            return delay;
        }

        // Moves the clock by the armed try's delay and runs it; the delay, or -1 ms.
        std::chrono::milliseconds run_next_retry(manual_scheduler& _clock)
        {
            const auto delay = armed_retry(_clock);
            if (delay.count() < 0)
                return delay;
            _clock.advance(delay);
            on_core([&] { _clock.run_due(); });
            return delay;
        }

        size_t requests_to(const QString& _path) const
        {
            size_t n = 0;
            for (const auto& r : service_->requests())
                n += r.path == _path ? 1 : 0;
            return n;
        }

        static QString start_path() { return path_of(core::urls::url_type::wim, "aim/startSession"); }

        // A start answer that ends the start at once, without another try.
        static testing_support::fake_response final_start_answer()
        {
            return answer(R"({"response": {"statusCode": 400, "statusDetailCode": 1015, "data": {"ts": 0}}})");
        }

        static constexpr const char* openid_answer =
            R"({"access_token": "acc2", "refresh_token": "ref2", "id_token": "idt2", "token_type": "Bearer"})";
    };
} // namespace

TEST_F(im_test, construction_posts_nothing_and_destruction_stops_a_waiting_start_at_once)
{
    testing_support::log_capture log;
    auto session = make_im(7);
    on_core([] {});
    EXPECT_TRUE(posted_names().empty());

    auto clock = std::make_shared<manual_scheduler>();
    clock->set_real_waits(true);
    on_core(
        [&]
        {
            session->set_scheduler(clock);
            session->get_auth_parameters()->atoken = "T";
            session->start_session(core::wim::is_login(0), 30);
        });
    ASSERT_TRUE(eventually([&] { return !clock->waits().empty(); }));

    destroy(session);
    ASSERT_TRUE(eventually([&] { return !clock->woken().empty(); }));
    EXPECT_EQ(clock->woken(), std::vector<bool>{true}) << "the thirty-second delay was waited out";
    EXPECT_EQ(clock->waits(), std::vector<std::chrono::milliseconds>{30s});
    EXPECT_TRUE(log.contains(QStringLiteral("im 7 start dtor")));
    EXPECT_TRUE(log.contains(QStringLiteral("im 7 end dtor")));
    EXPECT_LT(log.lines().indexOf(QRegularExpression("im 7 start dtor")), log.lines().indexOf(QRegularExpression("im 7 end dtor")));
    on_core([] {});
    EXPECT_TRUE(posted("session_started").empty());
}

TEST_F(im_test, folder_names_and_the_stop_generation)
{
    for (const auto& [id, name] : std::vector<std::pair<int32_t, std::string>>{{0, "0001"}, {-3, "0001"}, {12, "0012"}, {12345, "12345"}})
    {
        auto session = make_im(id);
        EXPECT_EQ(session->get_im_folder_name(), name);
        EXPECT_EQ(session->get_im_path().u8string(), name);
        destroy(session);
    }

    auto session = make_im();
    core::wim::wim_packet_params before, after;
    int64_t generation = 0;
    on_core(
        [&]
        {
            before = session->build_packet_params();
            generation = session->get_stop_objects()->generation;
            session->cancel_requests();
            after = session->build_packet_params();
        });
    EXPECT_TRUE(before.stop_handler());
    EXPECT_FALSE(after.stop_handler());
    EXPECT_FALSE(session->is_current_generation(generation));
    EXPECT_TRUE(session->is_current_generation(generation + 1));
    destroy(session);
    EXPECT_TRUE(after.stop_handler()) << "parameters outliving their session report it stopped";
}

TEST_F(im_test, the_connection_state_is_posted_once_per_change_and_never_for_none)
{
    auto session = make_im();
    on_core(
        [&]
        {
            for (const int32_t s : {4, 0, 0, 2, 2, 3, 3, 0, 4})
                session->set_connection_state(s);
        });
    on_core([] {});
    // 2 after 0 is "updating"; "online" is ignored while updating; 3 is online too
    EXPECT_EQ(states(), (std::vector<std::string>{"connecting", "updating", "online", "connecting"}));
    destroy(session);
}

TEST_F(im_test, a_repeatable_request_failing_with_44_is_answered_once_after_the_resend)
{
    auto session = make_im();
    auto answered = std::make_shared<answers>();
    // the send thread itself tries a network failure twice before the session sees it
    auto p = packet(session, "scripted/a", {44, 44, 0}, true);
    post(session, p, answered);
    ASSERT_TRUE(eventually([&] { return queue_size(session, false) == 1; }));
    EXPECT_TRUE(answered->get().empty());
    EXPECT_EQ(states(), std::vector<std::string>{"connecting"});

    on_core([&] { session->resend_repeat_queue(); });
    ASSERT_TRUE(eventually([&] { return !answered->get().empty(); }));
    on_core([] {});
    EXPECT_EQ(answered->get(), std::vector<int32_t>{0});
    EXPECT_EQ(queue_size(session, false), 0u);

    // not repeatable: answered at once with the failure
    auto plain = std::make_shared<answers>();
    post(session, packet(session, "scripted/b", {2}), plain);
    ASSERT_TRUE(eventually([&] { return !plain->get().empty(); }));
    EXPECT_EQ(plain->get(), std::vector<int32_t>{2});

    // a cancel forgets what waits for the resend, unanswered
    auto parked = std::make_shared<answers>();
    post(session, packet(session, "scripted/c", {39}, true), parked);
    ASSERT_TRUE(eventually([&] { return queue_size(session, false) == 1; }));
    on_core([&] { session->cancel_requests(); });
    EXPECT_EQ(queue_size(session, false), 0u);
    EXPECT_TRUE(parked->get().empty());
    destroy(session);
}

TEST_F(im_test, two_requests_failing_with_1002_share_one_refresh_and_are_answered_with_the_new_token)
{
    testing_support::log_capture log;
    ASSERT_TRUE(service_->script_route("POST", idm_path("auth/token"), answer(openid_answer)));
    auto session = make_im();
    on_core(
        [&]
        {
            auto& auth = *session->get_auth_parameters();
            auth.aimsid = "001.2.3:4";
            auth.access_token = "acc1";
            auth.refresh_token = "ref1";
        });
    auto first = std::make_shared<answers>();
    auto second = std::make_shared<answers>();
    auto p1 = packet(session, "scripted/one", {1002, 0});
    auto p2 = packet(session, "scripted/two", {1002, 0});
    auto barrier = std::make_shared<std::atomic<int>>(0);
    p1->set_barrier(barrier);
    p2->set_barrier(barrier);
    on_core(
        [&]
        {
            // both fail before either completion runs
            session->get_send_thread()->set_max_parallel_packets_count(6);
            session->get_send_thread()->lock_sending();
            session->post_packet(p1)->on_result = [first](int32_t r)
            {
                std::lock_guard l(first->mutex);
                first->results.push_back(r);
            };
            session->post_packet(p2)->on_result = [second](int32_t r)
            {
                std::lock_guard l(second->mutex);
                second->results.push_back(r);
            };
            session->get_send_thread()->unlock_sending();
        });

    ASSERT_TRUE(eventually([&] { return !first->get().empty() && !second->get().empty(); }));
    on_core([] {});
    EXPECT_EQ(first->get(), std::vector<int32_t>{0});
    EXPECT_EQ(second->get(), std::vector<int32_t>{0});
    EXPECT_EQ(p1->tokens(), (std::vector<std::string>{"acc1", "acc2"}));
    EXPECT_EQ(p2->tokens(), (std::vector<std::string>{"acc1", "acc2"}));
    size_t refreshes = 0;
    for (const auto& r : service_->requests())
        refreshes += r.path == idm_path("auth/token") ? 1 : 0;
    EXPECT_EQ(refreshes, 1u) << "one refresh";
    EXPECT_EQ(log.count(QStringLiteral("CORE: parallel refresh access token call has been skipped")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Invalid access token")));
    on_core(
        [&]
        {
            EXPECT_EQ(session->get_auth_parameters()->refresh_token.value_or(""), "ref2");
            EXPECT_EQ(session->get_auth_parameters()->id_token.value_or(""), "idt2");
            EXPECT_FALSE(session->is_refresh_token_running());
        });
    destroy(session);
}

TEST_F(im_test, token_refresh_failures)
{
    auto clock = std::make_shared<manual_scheduler>();
    auto session = make_clocked_im(clock);

    struct failure
    {
        const char* name;
        std::function<void()> start;
        const char* reason;
    };
    const std::vector<failure> failures = {
        {"a refused refresh", [&] { session->refresh_access_token(false); }, "force logout: refresh_access_token: packet need relogin"},
        {"1003 on any request", [&] { session->handle_net_error("https://h/x", 1003); }, "force logout: Invalid refresh token"},
    };
    ASSERT_TRUE(service_->script_route("POST", idm_path("auth/token"), answer("{}", 400)));
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.name);
        testing_support::log_capture log;
        on_core(f.start);
        EXPECT_TRUE(eventually([&] { return log.contains(QString::fromUtf8(f.reason)); }));
    }

    {
        SCOPED_TRACE("1002 without the identity tokens only logs");
        testing_support::log_capture log;
        on_core(
            [&]
            {
                session->get_auth_parameters()->refresh_token.reset();
                session->handle_net_error("https://h/y", 1002);
                EXPECT_FALSE(session->is_refresh_token_running());
            });
        EXPECT_TRUE(log.contains(QStringLiteral("https://h/y Empty glenta acces token. Don't go to refresh")));
    }
    destroy(session);
}

TEST_F(im_test, network_retries_wait_from_one_second_doubling_to_a_minute_and_start_over_after_a_success)
{
    // the successes go on to a session start, which ends at once
    ASSERT_TRUE(service_->script_route("POST", start_path(), final_start_answer()));
    testing_support::fake_response dropped;
    dropped.drop = testing_support::fake_response::drop_mode::before_headers;
    const QByteArray oauth2_tokens = R"({"access_token": "o2new", "refresh_token": "o2ref", "expires_in": 3600})";
    const auto has_o2new = [](im& _im) { return _im.get_auth_parameters()->o2token.value_or("") == "o2new"; };
    const auto with_oauth2 = [](im& _im)
    {
        _im.get_auth_parameters()->o2token = "o2old";
        _im.get_auth_parameters()->o2refresh_token = "o2ref";
    };
    struct case_t
    {
        const char* name;
        QString path;
        QByteArray good;
        std::function<void(im&)> start;
        std::function<bool(im&)> done;
    };
    const std::vector<case_t> cases = {
        {"access token", idm_path("auth/token"), openid_answer, [](im& _im) { _im.refresh_access_token(false); },
         [](im& _im) { return _im.get_auth_parameters()->access_token.value_or("") == "acc2"; }},
        {"OAuth2 token", "/oauth/token", oauth2_tokens,
         [&](im& _im)
         {
             with_oauth2(_im);
             _im.refresh_oauth2();
         },
         has_o2new},
        {"OAuth2 sign-in again", "/oauth/token", oauth2_tokens,
         [&](im& _im)
         {
             with_oauth2(_im);
             _im.oauth2_relogin(false);
         },
         has_o2new},
        {"OAuth2 sign-in", "/oauth/token", oauth2_tokens, [](im& _im) { _im.login_by_oauth2(3, "code"); }, has_o2new},
    };
    const std::vector<std::chrono::milliseconds> doubling = {1s, 2s, 4s, 8s, 16s, 32s, 60s, 60s};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<manual_scheduler>();
        auto session = make_clocked_im(clock);
        ASSERT_TRUE(service_->script_route("POST", c.path, dropped));
        on_core([&] { c.start(*session); });
        std::vector<std::chrono::milliseconds> delays;
        for (size_t i = 0; i < doubling.size(); ++i)
        {
            // the last try gets through
            if (i + 1 == doubling.size())
            {
                ASSERT_GE(armed_retry(*clock).count(), 0);
                ASSERT_TRUE(service_->script_route("POST", c.path, answer(c.good)));
            }
            delays.push_back(run_next_retry(*clock));
        }
        EXPECT_EQ(delays, doubling);
        ASSERT_TRUE(eventually(
            [&]
            {
                bool done = false;
                on_core([&] { done = c.done(*session); });
                return done;
            }));

        // after the success the next failure waits one second again
        ASSERT_TRUE(service_->script_route("POST", c.path, dropped));
        on_core([&] { c.start(*session); });
        EXPECT_EQ(run_next_retry(*clock), 1s);
        destroy(session);
    }
}

TEST_F(im_test, a_start_stopped_by_a_token_refresh_ends_quietly_and_the_refresh_starts_the_session_again)
{
    auto held = answer(R"({"response": {"statusCode": 408}})");
    held.hold_seconds = 30;
    ASSERT_TRUE(service_->script_route("POST", start_path(), held));
    ASSERT_TRUE(service_->script_route("POST", idm_path("auth/token"), answer(openid_answer)));
    testing_support::log_capture log;
    auto clock = std::make_shared<manual_scheduler>();
    auto session = make_clocked_im(clock);

    on_core([&] { session->start_session(core::wim::is_login(0), 0); });
    ASSERT_EQ(service_->held(start_path(), 1, 20000), 1);
    on_core([&] { session->refresh_access_token(true); });

    // the refresh's own start is the second one, and the only one left
    ASSERT_TRUE(eventually([&] { return requests_to(start_path()) == 2; }));
    on_core(
        [&]
        {
            EXPECT_EQ(session->get_auth_parameters()->access_token.value_or(""), "acc2");
            EXPECT_FALSE(session->is_refresh_token_running());
            EXPECT_TRUE(session->is_start_session_running());
        });
    EXPECT_FALSE(log.contains(QStringLiteral("delay=10"))) << "the stopped start is not tried again\n"
                                                           << log.lines().join('\n').toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("already running, skip")));
    EXPECT_FALSE(log.contains(QStringLiteral("force logout")));
    EXPECT_TRUE(clock->waits().empty());
    EXPECT_EQ(requests_to(idm_path("auth/token")), 1u);
    destroy(session);
}

TEST_F(im_test, a_result_after_the_session_is_gone_posts_nothing)
{
    auto session = make_im();
    auto answered = std::make_shared<answers>();
    testing_support::fake_response slow = answer(R"({"providers": []})");
    slow.delay_seconds = 0.3;
    ASSERT_TRUE(service_->script_route("POST", idm_path("provider/status"), slow));
    on_core(
        [&]
        {
            session->get_auth_parameters()->aimsid = "001.2.3:4";
            session->get_providers_list(9);
        });
    destroy(session);
    std::this_thread::sleep_for(600ms);
    on_core([] {});
    EXPECT_TRUE(posted("glenta/providers/result").empty());
}
