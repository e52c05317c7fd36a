#include "core/curl_multi_handler.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QRegularExpression>

#include "core/core_thread_runner.h"
#include "core/curl_context.h"
#include "http_test_fixture.h"
#include "tests/support/log_capture.h"

using core::curl_easy::completion_code;
using namespace std::chrono_literals;

namespace
{
    std::shared_ptr<core::curl_context> make_context(int32_t _priority)
    {
        auto context = std::make_shared<core::curl_context>(nullptr, nullptr, nullptr, false);
        context->set_priority(_priority);
        return context;
    }

    // Completion codes of asynchronous requests, by name, with a wait.
    // Handlers share the state, so a completion that comes after a failed test returned lands safely.
    class completions
    {
    public:
        core::http_request_simple::completion_function handler(std::string _name)
        {
            return [state = state_, _name](completion_code _code)
            {
                std::lock_guard lock(state->mutex);
                state->done.emplace_back(_name, _code);
                state->signal.notify_all();
            };
        }

        bool wait_for(size_t _count, std::chrono::milliseconds _timeout)
        {
            std::unique_lock lock(state_->mutex);
            return state_->signal.wait_for(lock, _timeout, [&]() { return state_->done.size() >= _count; });
        }

        std::vector<std::pair<std::string, completion_code>> done()
        {
            std::lock_guard lock(state_->mutex);
            return state_->done;
        }

    private:
        struct state
        {
            std::mutex mutex;
            std::condition_variable signal;
            std::vector<std::pair<std::string, completion_code>> done;
        };
        std::shared_ptr<state> state_ = std::make_shared<state>();
    };

    // Requests to the fake service that count as the API domain, so they run on the "curl multi thread".
    class curl_multi_test : public http_testing::http_service_test
    {
    protected:
        void SetUp() override
        {
            http_service_test::SetUp();
            ASSERT_TRUE(quorixlib::testing::set_values(R"({"one_domain_url": "127.0.0.1"})"));
            core::curl_handler::instance().set_max_parallel_tasks(20);
        }

        void TearDown() override
        {
            core::curl_handler::instance().set_max_parallel_tasks(20);
            http_service_test::TearDown();
        }

        core::http_request_simple& request(const char* _path, int32_t _priority)
        {
            requests_.push_back(std::make_unique<core::http_request_simple>("test", _priority));
            requests_.back()->set_url(url(_path));
            return *requests_.back();
        }

        std::vector<std::unique_ptr<core::http_request_simple>> requests_;
    };
} // namespace

TEST(curl_multi_queue_test, pending_transfers_wait_in_priority_order)
{
    core::curl_multi_handler handler; // not started: everything stays queued
    std::vector<std::shared_ptr<core::curl_context>> contexts;
    std::vector<std::future<completion_code>> futures;
    for (int32_t priority : {5, 100, 5, 5, 1})
    {
        contexts.push_back(make_context(priority));
        futures.push_back(handler.perform(contexts.back()));
    }
    EXPECT_EQ(handler.pending_priorities(), (std::deque<int32_t>{1, 5, 5, 5, 100}));

    // a raised id goes in again by its priority; an unknown id changes nothing
    contexts[1]->set_id(7);
    contexts[1]->set_priority(2);
    handler.raise_task(7);
    handler.raise_task(99);
    EXPECT_EQ(handler.pending_priorities(), (std::deque<int32_t>{1, 2, 5, 5, 5}));
}

TEST(curl_multi_queue_test, socket_waits_are_capped_at_a_second)
{
    for (const auto& [timer, wait] : std::vector<std::pair<long, int32_t>>{{-1, 1000}, {0, 0}, {800, 800}, {1500, 1000}, {5000, 1000}})
        EXPECT_EQ(core::curl_multi_handler::wait_time_ms(timer), wait) << timer;
}

TEST(curl_multi_queue_test, resolving_before_start_fails_with_code_6)
{
    core::curl_multi_handler handler;
    std::string address = "x";
    int32_t code = 0;
    handler.resolve_host("localhost", [&](const std::string& _address, int32_t _code) { address = _address, code = _code; });
    EXPECT_EQ(address, "");
    EXPECT_EQ(code, 6);
}

TEST(curl_multi_queue_test, resolving_runs_in_the_background_and_answers_on_the_core_thread)
{
    // This thread plays the core thread: completions are queued to it, and the caller sets its
    // completion before the core thread can run it, as on the real core thread.
    std::mutex mutex;
    std::condition_variable queued;
    std::vector<core::core_thread_function> queue;
    core::set_core_thread_runner(
        [&](core::core_thread_function _function)
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(_function));
            queued.notify_one();
        });
    core::curl_multi_handler handler;
    handler.init();
    std::optional<std::pair<std::string, int32_t>> answer;
    const auto caller = std::this_thread::get_id();
    std::thread::id answered_on;
    handler.resolve_host("127.0.0.1",
                         [&](const std::string& _address, int32_t _code)
                         {
                             answer.emplace(_address, _code);
                             answered_on = std::this_thread::get_id();
                         });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!answer)
    {
        std::unique_lock lock(mutex);
        if (!queued.wait_until(lock, deadline, [&] { return !queue.empty(); }))
            break;
        auto pending = std::move(queue);
        queue.clear();
        lock.unlock();
        for (auto& f : pending)
            f();
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (std::pair<std::string, int32_t>{"127.0.0.1", 0}));
    EXPECT_EQ(answered_on, caller);
    handler.cleanup();
    core::set_core_thread_runner({});
}

TEST_F(curl_multi_test, api_domain_transfers_run_on_the_multi_thread)
{
    ASSERT_TRUE(service_->script_route("GET", "/ping", testing_support::fake_response{200, {}, "pong"}));
    auto& r = request("/ping", 100);
    EXPECT_EQ(r.get(), completion_code::success);
    EXPECT_EQ(r.get_response_code(), 200);
    EXPECT_EQ(http_testing::body_of(r), "pong");
}

TEST_F(curl_multi_test, above_the_limit_only_urgent_transfers_start)
{
    ASSERT_TRUE(service_->script_route("GET", "/ping", testing_support::fake_response{200, {}, "pong"}));
    core::curl_handler::instance().set_max_parallel_tasks(0);
    completions results;
    request("/ping", 50).get_async(results.handler("normal"));
    request("/ping", 2).get_async(results.handler("urgent"));

    ASSERT_TRUE(results.wait_for(1, 5s));
    EXPECT_FALSE(results.wait_for(2, 500ms)) << "priority 50 waits while the limit is 0";
    EXPECT_EQ(results.done()[0].first, "urgent");

    core::curl_handler::instance().set_max_parallel_tasks(4);
    ASSERT_TRUE(results.wait_for(2, 5s));
    EXPECT_EQ(results.done()[1], (std::pair<std::string, completion_code>{"normal", completion_code::success}));
}

TEST_F(curl_multi_test, a_stalled_transfer_never_blocks_the_others)
{
    // a wider window than the suite's, so the pings have time on a loaded machine
    load_app_ini("[dev]\ncurl_timeout=6\ncurl_connection_timeout=6\n");
    testing_support::fake_response stalled{200, {}, "slow"};
    stalled.delay_seconds = 8;
    ASSERT_TRUE(service_->script_route("GET", "/stall", stalled));
    ASSERT_TRUE(service_->script_route("GET", "/ping", testing_support::fake_response{200, {}, "pong"}));

    completions results;
    request("/stall", 100).get_async(results.handler("stall"));
    ASSERT_EQ(service_->wait_for_requests(1).size(), 1u);
    for (int i = 0; i < 10; ++i)
        request("/ping", 100).get_async(results.handler("ping"));

    ASSERT_TRUE(results.wait_for(10, 6s));
    for (const auto& [name, code] : results.done())
    {
        EXPECT_EQ(name, "ping");
        EXPECT_EQ(code, completion_code::success);
    }
    // the pings were streams of the stalled transfer's HTTP/2 connection
    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 11u);
    for (const auto& r : requests)
    {
        EXPECT_EQ(r.protocol, "h2");
        EXPECT_EQ(r.connection, requests.front().connection) << r.path.toStdString();
    }

    // the stall outlasts the 6 s window
    ASSERT_TRUE(results.wait_for(11, 10s));
    EXPECT_EQ(results.done().back(), (std::pair<std::string, completion_code>{"stall", completion_code::failed}));
}

TEST_F(curl_multi_test, a_socket_timing_out_three_times_in_a_row_is_killed_with_its_transfers)
{
    load_app_ini("[dev]\ncurl_timeout=1\ncurl_connection_timeout=5\n");
    testing_support::fake_response stalled{200, {}, "slow"};
    stalled.delay_seconds = 10;
    ASSERT_TRUE(service_->script_route("GET", "/stall", stalled));
    ASSERT_TRUE(service_->script_route("GET", "/ping", testing_support::fake_response{200, {}, "pong"}));
    testing_support::log_capture log;
    // no connection left over from earlier tests
    core::curl_handler::instance().reset_connections();
    for (int i = 0; i < 100 && !log.contains("multi_handle: cancel_tasks"); ++i)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(log.contains("multi_handle: cancel_tasks"));

    // Two time-outs, a success, then two more do not kill the connection.
    completions first;
    request("/stall", 100).get_async(first.handler("stall"));
    request("/stall", 100).get_async(first.handler("stall"));
    ASSERT_TRUE(first.wait_for(2, 5s));
    EXPECT_EQ(request("/ping", 100).get(), completion_code::success);
    request("/stall", 100).get_async(first.handler("stall"));
    request("/stall", 100).get_async(first.handler("stall"));
    ASSERT_TRUE(first.wait_for(4, 5s));
    EXPECT_FALSE(log.contains("timed out >="));

    // A third one in a row does; the transfer still running on that socket ends with it.
    completions second;
    request("/stall", 100).get_async(second.handler("third"));
    ASSERT_EQ(service_->wait_for_requests(6).size(), 6u);
    std::this_thread::sleep_for(300ms);
    auto& victim = request("/stall", 100);
    victim.set_timeout(10000);
    victim.get_async(second.handler("victim"));
    ASSERT_TRUE(second.wait_for(2, 5s));
    EXPECT_EQ(second.done(), (std::vector<std::pair<std::string, completion_code>>{{"third", completion_code::failed},
                                                                                   {"victim", completion_code::cancelled}}));
    for (const auto& [name, code] : first.done())
        EXPECT_EQ(code, completion_code::failed) << name;

    const auto lines = log.lines().filter(QRegularExpression("^socket \\d+ timed out >= 3 times, killing socket and tasks$"));
    EXPECT_EQ(lines.size(), 1) << log.lines().join('\n').toStdString();

    // all of it came on one HTTP/2 connection; the next transfer gets a fresh one
    EXPECT_EQ(request("/ping", 100).get(), completion_code::success);
    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 8u);
    for (size_t i = 0; i + 1 < requests.size(); ++i)
        EXPECT_EQ(requests[i].connection, requests.front().connection) << i;
    EXPECT_EQ(requests.front().protocol, "h2");
    EXPECT_NE(requests.back().connection, requests.front().connection);
}

TEST_F(curl_multi_test, reset_and_network_change_end_running_transfers)
{
    testing_support::fake_response stalled{200, {}, "slow"};
    stalled.delay_seconds = 3;
    ASSERT_TRUE(service_->script_route("GET", "/stall", stalled));

    completions results;
    request("/stall", 100).get_async(results.handler("reset"));
    ASSERT_EQ(service_->wait_for_requests(1).size(), 1u);
    core::curl_handler::instance().reset_connections();
    ASSERT_TRUE(results.wait_for(1, 1s));
    EXPECT_EQ(results.done()[0].second, completion_code::cancelled);

    request("/stall", 100).get_async(results.handler("network"));
    ASSERT_EQ(service_->wait_for_requests(2).size(), 2u);
    core::curl_handler::instance().close_connections(true);
    ASSERT_TRUE(results.wait_for(2, 1s));
    EXPECT_EQ(results.done()[1].second, completion_code::failed);

    // a fresh multi handle carries the next transfer
    ASSERT_TRUE(service_->script_route("GET", "/ping", testing_support::fake_response{200, {}, "pong"}));
    EXPECT_EQ(request("/ping", 100).get(), completion_code::success);
}
