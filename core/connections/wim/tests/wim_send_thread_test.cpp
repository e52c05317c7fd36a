#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/configuration/api_version.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/wim_packet.h"
#include "core/connections/wim/wim_send_thread.h"
#include "core/http_request.h"
#include "core/tests/core_thread_fixture.h"
#include "core/tests/http_test_fixture.h"
#include "tests/support/log_capture.h"

using core::wim::wim_packet;
using core::wim::wim_packet_params;
using core::wim::wim_send_thread;
using testing_support::fake_response;
using namespace std::chrono_literals;

namespace
{
    wim_packet_params send_thread_params()
    {
        wim_packet_params params;
        params.aimsid = "001.1111.2222:333";
        params.serial = wim_packet_params::next_serial();
        return params;
    }

    // Which requests started, in order (worker threads write it).
    class journal
    {
    public:
        void started(const std::string& _name)
        {
            std::lock_guard lock(mutex_);
            starts_.push_back(_name);
        }

        std::vector<std::string> starts() const
        {
            std::lock_guard lock(mutex_);
            return starts_;
        }

    private:
        mutable std::mutex mutex_;
        std::vector<std::string> starts_;
    };

    // Sends nothing: each run gives the next scripted transport result, optionally after a gate.
    class scripted_packet : public wim_packet
    {
    public:
        scripted_packet(std::string _name, std::string _method, int32_t _priority, std::vector<int32_t> _results, journal& _journal,
                        wim_packet_params _params = send_thread_params())
            : wim_packet(std::move(_params)), name_(std::move(_name)), method_(std::move(_method)), priority_(_priority),
              results_(std::move(_results)), journal_(_journal)
        {
        }

        int32_t execute_request(const std::shared_ptr<core::http_request_simple>&) override
        {
            journal_.started(name_);
            if (gate)
                gate->wait();
            const auto run = runs.fetch_add(1);
            return results_[std::min<size_t>(size_t(run), results_.size() - 1)];
        }

        int32_t parse_response(const std::shared_ptr<core::tools::binary_stream>&) override { return 0; }
        std::string_view get_method() const override { return method_; }
        int32_t get_min_api_version() const override { return min_version; }
        int32_t get_priority() const override { return priority_; }

        std::shared_ptr<core_testing::gate> gate;
        std::atomic<int> runs{0};
        int32_t min_version = 71;

    private:
        std::string name_;
        std::string method_;
        int32_t priority_;
        std::vector<int32_t> results_;
        journal& journal_;
    };

    // Time stands still until the test moves it; delayed starts wait for the test to fire them.
    class manual_clock : public wim_send_thread::pause_clock
    {
    public:
        wim_send_thread::clock_type::time_point now() const override { return now_; }
        void run_later(std::chrono::milliseconds _delay, std::function<void()> _function) override
        {
            delays.push_back(_delay);
            pending.push_back(std::move(_function));
        }

        wim_send_thread::clock_type::time_point now_ = wim_send_thread::clock_type::time_point(1000h);
        std::vector<std::chrono::milliseconds> delays;
        std::vector<std::function<void()>> pending;
    };

    // Results as the core thread received them.
    struct results
    {
        std::mutex mutex;
        std::vector<std::pair<std::string, int32_t>> items;
        std::atomic<bool> off_core_thread{false};

        std::function<void(int32_t)> handler(std::string _name, std::thread::id _core)
        {
            return [this, _name, _core](int32_t _result)
            {
                if (std::this_thread::get_id() != _core)
                    off_core_thread = true;
                std::lock_guard lock(mutex);
                items.emplace_back(_name, _result);
            };
        }

        size_t size()
        {
            std::lock_guard lock(mutex);
            return items.size();
        }

        std::vector<std::pair<std::string, int32_t>> all()
        {
            std::lock_guard lock(mutex);
            return items;
        }
    };

    class wim_send_thread_test : public core_testing::core_thread_test
    {
    protected:
        void SetUp() override
        {
            core_thread_test::SetUp();
            clock_ = std::make_shared<manual_clock>();
            sender_ = std::make_shared<wim_send_thread>(clock_);
        }

        void TearDown() override
        {
            sender_.reset();
            core_thread_test::TearDown();
        }

        std::shared_ptr<scripted_packet> packet(const char* _name, const char* _method, int32_t _priority,
                                                std::vector<int32_t> _results = {0})
        {
            return std::make_shared<scripted_packet>(_name, _method, _priority, std::move(_results), journal_);
        }

        void post(const std::shared_ptr<wim_packet>& _packet, const char* _name)
        {
            on_core_thread([&] { sender_->post_packet(_packet, results_.handler(_name, core_id())); });
        }

        void wait_results(size_t _count)
        {
            ASSERT_TRUE(core_testing::eventually([&] { return results_.size() >= _count; }));
        }

        std::shared_ptr<manual_clock> clock_;
        std::shared_ptr<wim_send_thread> sender_;
        journal journal_;
        results results_;
    };
} // namespace

TEST_F(wim_send_thread_test, urgent_requests_start_first_and_equal_ones_keep_their_order)
{
    testing_support::log_capture log;
    on_core_thread([&] { sender_->lock_sending(); });
    post(packet("first 45", "methodA", 45), "first 45");
    post(packet("3", "methodB", 3), "3");
    post(packet("second 45", "methodC", 45), "second 45");
    EXPECT_TRUE(journal_.starts().empty());
    EXPECT_TRUE(log.contains("failed to send next packet: sending locked"));

    on_core_thread([&] { sender_->unlock_sending(); });
    wait_results(3);
    EXPECT_EQ(journal_.starts(), (std::vector<std::string>{"3", "first 45", "second 45"}));
    EXPECT_FALSE(results_.off_core_thread);
}

TEST_F(wim_send_thread_test, one_request_per_method_runs_at_a_time)
{
    on_core_thread([&] { sender_->set_max_parallel_packets_count(10); });
    auto gate = std::make_shared<core_testing::gate>();
    auto first = packet("first", "history", 45);
    first->gate = gate;
    post(first, "first");
    ASSERT_TRUE(core_testing::eventually([&] { return journal_.starts().size() == 1; }));
    post(packet("second", "history", 45), "second");
    post(packet("other", "profile", 45), "other");

    // the other method goes ahead while the first history request holds its method
    wait_results(1);
    EXPECT_EQ(results_.all()[0].first, "other");
    flush_core_thread();
    EXPECT_EQ(journal_.starts(), (std::vector<std::string>{"first", "other"}));

    gate->open();
    wait_results(3);
    EXPECT_EQ(journal_.starts(), (std::vector<std::string>{"first", "other", "second"}));
}

TEST_F(wim_send_thread_test, a_network_error_is_repeated_once)
{
    testing_support::log_capture log;
    auto recovers = packet("recovers", "m1", 45, {2, 0});
    auto fails_twice = packet("fails twice", "m2", 45, {44, 2});
    auto params = send_thread_params();
    params.stop_handler = [] { return true; };
    auto stopped = std::make_shared<scripted_packet>("stopped", "m3", 45, std::vector<int32_t>{2, 0}, journal_, params);
    on_core_thread([&] { sender_->set_max_parallel_packets_count(6); });
    post(recovers, "recovers");
    post(fails_twice, "fails twice");
    post(stopped, "stopped");
    wait_results(3);
    flush_core_thread();

    std::map<std::string, int32_t> got;
    for (const auto& [name, result] : results_.all())
    {
        EXPECT_EQ(got.count(name), 0u) << name << " completed twice";
        got[name] = result;
    }
    EXPECT_EQ(got, (std::map<std::string, int32_t>{{"recovers", 0}, {"fails twice", 2}, {"stopped", 2}}));
    EXPECT_EQ(recovers->get_repeat_count(), 2);
    EXPECT_EQ(fails_twice->get_repeat_count(), 2);
    EXPECT_EQ(stopped->get_repeat_count(), 1);
    EXPECT_EQ(log.count("failed to send packet[m1]: network error"), 1);
}

TEST_F(wim_send_thread_test, rate_limit_answers_pause_new_requests)
{
    struct case_t
    {
        int32_t result;
        int64_t remaining_ms;
    };
    for (const auto& c : {case_t{17, 25000}, case_t{9003, 5000}})
    {
        SCOPED_TRACE(c.result);
        testing_support::log_capture log;
        const auto before = journal_.starts().size();
        const auto done = results_.size();
        post(packet("limited", "limited", 45, {c.result}), "limited");
        wait_results(done + 1);
        EXPECT_EQ(results_.all().back().second, c.result);

        on_core_thread([&] { clock_->now_ += 5s; });
        post(packet("later", "later", 45), "later");
        EXPECT_TRUE(log.contains(QStringLiteral("post_packet[later] postponed. Timeout remaining: %1 ms").arg(c.remaining_ms)));
        flush_core_thread();
        EXPECT_EQ(journal_.starts().size(), before + 1);
        ASSERT_EQ(clock_->delays.size(), 1u);
        EXPECT_EQ(clock_->delays[0], std::chrono::milliseconds(c.remaining_ms));

        // the scheduled start runs it once the pause is over
        on_core_thread(
            [&]
            {
                clock_->now_ += std::chrono::milliseconds(c.remaining_ms);
                auto start = std::move(clock_->pending[0]);
                clock_->pending.clear();
                clock_->delays.clear();
                start();
            });
        wait_results(done + 2);
        EXPECT_EQ(results_.all().back(), (std::pair<std::string, int32_t>{"later", 0}));
    }
}

TEST_F(wim_send_thread_test, the_parallel_count_is_split_between_the_queues)
{
    testing_support::log_capture log;
    on_core_thread([&] { sender_->set_max_parallel_packets_count(7); });
    EXPECT_TRUE(log.contains("Applying new packet queue limits: hi = 4, low = 3"));
    on_core_thread([&] { sender_->set_max_parallel_packets_count(1); });
    EXPECT_TRUE(log.contains("Applying new packet queue limits: hi = 1, low = 0"));

    // with no slot for urgent requests they wait; the other queue is not affected
    post(packet("fetch", "fetchEvents", 0), "fetch");
    post(packet("info", "getInfo", 45), "info");
    wait_results(1);
    flush_core_thread();
    EXPECT_EQ(journal_.starts(), std::vector<std::string>{"info"});
}

TEST_F(wim_send_thread_test, requests_that_are_never_sent_still_complete)
{
    testing_support::log_capture log;
    auto no_session =
        std::make_shared<scripted_packet>("no session", "noSession", 45, std::vector<int32_t>{0}, journal_, wim_packet_params{});
    auto too_new = packet("too new", "tooNew", 45);
    too_new->min_version = 999;
    post(no_session, "no session");
    post(too_new, "too new");

    on_core_thread([&] { sender_->lock_sending(); });
    post(packet("cleared", "cleared", 45), "cleared");
    on_core_thread([&] { sender_->clear(); });
    wait_results(3);

    EXPECT_EQ(results_.all(),
              (std::vector<std::pair<std::string, int32_t>>{
                  {"no session", wim_send_thread::dropped_result}, {"too new", 51}, {"cleared", wim_send_thread::dropped_result}}));
    EXPECT_TRUE(journal_.starts().empty());
    EXPECT_TRUE(log.contains("post_packet[noSession] failed. Invalid packet"));
    EXPECT_TRUE(log.contains("post_packet[tooNew] failed: api version mismatch"));
}

TEST_F(wim_send_thread_test, a_request_above_the_configured_versions_is_refused_unsent)
{
    const auto client = core::get_api_version_info().client_version();
    const auto server = core::get_api_version_info().server_version();
    core::wim::reset_request_state_for_tests(118, 130);
    testing_support::log_capture log;
    auto late = packet("late", "lateMethod", 45);
    late->min_version = 121;
    auto current = packet("current", "currentMethod", 45);
    current->min_version = 118;
    post(late, "late");
    post(current, "current");
    wait_results(2);
    core::get_api_version_info().set_versions(client, server);

    auto results = results_.all();
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<std::pair<std::string, int32_t>>{{"current", 0}, {"late", 51}}));
    EXPECT_EQ(journal_.starts(), std::vector<std::string>{"current"});
    EXPECT_TRUE(log.contains("post_packet[lateMethod] failed: api version mismatch"));
}

TEST_F(wim_send_thread_test, a_completion_after_the_send_thread_is_gone_calls_nothing)
{
    auto gate = std::make_shared<core_testing::gate>();
    auto running = packet("running", "running", 45);
    running->gate = gate;
    post(running, "running");
    ASSERT_TRUE(core_testing::eventually([&] { return journal_.starts().size() == 1; }));

    // the workers finish while the core thread is busy dropping the send thread
    on_core_thread(
        [&]
        {
            gate->open();
            sender_.reset();
        });
    flush_core_thread();
    flush_core_thread();
    EXPECT_EQ(running->runs, 1);
    EXPECT_EQ(results_.size(), 0u);
}

namespace
{
    // A real request of the main API, posted through the send thread to the fake service.
    class send_probe_packet : public wim_packet
    {
    public:
        send_probe_packet(std::string _url) : wim_packet(send_thread_params()), url_(std::move(_url)) {}
        int32_t init_request(const std::shared_ptr<core::http_request_simple>& _request) override
        {
            _request->set_url(url_);
            return 0;
        }
        std::string_view get_method() const override { return "probe"; }
        int32_t get_min_api_version() const override { return 71; }

    private:
        std::string url_;
    };

    class wim_send_thread_service_test : public http_testing::http_service_test
    {
    protected:
        void SetUp() override
        {
            http_service_test::SetUp();
            core_ = std::make_unique<core::main_thread>();
            core::set_core_thread_runner([c = core_.get()](core::core_thread_function _f) { c->execute_core_context(std::move(_f)); });
        }

        void TearDown() override
        {
            core::set_core_thread_runner({});
            core_.reset();
            http_service_test::TearDown();
        }

        std::unique_ptr<core::main_thread> core_;
    };
} // namespace

TEST_F(wim_send_thread_service_test, a_dropped_connection_is_sent_again_and_completes_on_the_core_thread)
{
    fake_response dropped;
    dropped.drop = fake_response::drop_mode::before_headers;
    fake_response ok;
    ok.body = R"({"response": {"statusCode": 200, "data": {}}})";
    ASSERT_TRUE(service_->script_route("GET", "/wim/probe", std::vector<fake_response>{dropped, ok}));

    auto sender = std::make_shared<wim_send_thread>();
    auto packet = std::make_shared<send_probe_packet>(url("/wim/probe"));
    std::promise<std::pair<int32_t, bool>> done;
    core_->execute_core_context(
        [&]
        {
            sender->post_packet(packet,
                                [&, core = core_->get_core_thread_id()](int32_t _result) {
                                    done.set_value({_result, std::this_thread::get_id() == core});
                                });
        });
    auto result = done.get_future();
    ASSERT_EQ(result.wait_for(core_testing::patience), std::future_status::ready);
    EXPECT_EQ(result.get(), (std::pair<int32_t, bool>{0, true}));
    EXPECT_EQ(packet->get_repeat_count(), 2);
    EXPECT_EQ(service_->requests().size(), 2u);
    sender.reset();
}
