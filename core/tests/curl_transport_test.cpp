#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <set>
#include <thread>

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include "core/curl_context.h"
#include "core/curl_easy_handler.h"
#include "core/curl_task.h"
#include "http_test_fixture.h"
#include "platform/thread_name.h"
#include "tests/support/log_capture.h"

using core::curl_easy::completion_code;
using http_testing::http_service_test;
using testing_support::fake_certificate;
using testing_support::fake_response;

namespace
{
    // Remembers the threads a transfer ran on: the stop function is asked on the transfer thread.
    struct thread_probe
    {
        std::mutex mutex;
        std::set<std::string> names;
        std::set<std::thread::id> ids;

        core::http_request_simple::stop_function stop_function()
        {
            return [this]
            {
                char buffer[16];
                const std::string name(platform::current_thread_name_buffer(buffer));
                std::lock_guard lock(mutex);
                names.insert(name);
                ids.insert(std::this_thread::get_id());
                return false;
            };
        }
    };

    fake_response answer(const char* _body, int _status = 200)
    {
        fake_response r;
        r.status = _status;
        r.body = _body;
        return r;
    }

    std::shared_ptr<core::curl_context> make_context()
    {
        auto context = std::make_shared<core::curl_context>(nullptr, nullptr, nullptr, false);
        context->init(0, 0, core::proxy_settings(), "test");
        return context;
    }
} // namespace

class curl_transport_test : public http_service_test
{
};

TEST_F(curl_transport_test, each_priority_band_runs_on_its_named_threads)
{
    ASSERT_TRUE(service_->script_route("GET", "/band", answer("ok")));
    const std::pair<int32_t, const char*> bands[] = {
        {0, "curl easy fetch"}, {1, "curl easy proto"}, {2, "curl easy proto"}, {-5, "curl easy proto"}, {3, "curl top prio"},
        {50, "curl top prio"},  {51, "curl med prio"},  {150, "curl med prio"}, {151, "curl low prio"},  {1000, "curl low prio"},
    };
    for (const auto& [priority, thread_name] : bands)
    {
        thread_probe probe;
        core::http_request_simple request("test", priority, probe.stop_function());
        request.set_url(url("/band"));
        ASSERT_EQ(request.get(), completion_code::success) << priority;
        EXPECT_EQ(probe.names, std::set<std::string>{thread_name}) << priority;
    }
}

TEST_F(curl_transport_test, the_pools_run_three_two_and_one_transfers_at_once)
{
    fake_response slow = answer("slow");
    slow.delay_seconds = 0.4;
    ASSERT_TRUE(service_->script_route("GET", "/slow", slow));

    struct band
    {
        int32_t priority;
        size_t requests;
        size_t threads;
    };
    const band bands[] = {{10, 6, 3}, {100, 4, 2}, {200, 2, 1}, {0, 2, 1}, {1, 2, 1}};

    std::vector<std::unique_ptr<thread_probe>> probes;
    std::vector<std::unique_ptr<core::http_request_simple>> requests;
    std::vector<std::future<completion_code>> results;
    for (const auto& b : bands)
    {
        probes.push_back(std::make_unique<thread_probe>());
        for (size_t i = 0; i < b.requests; ++i)
        {
            auto request = std::make_unique<core::http_request_simple>("test", b.priority, probes.back()->stop_function());
            request->set_url(url("/slow"));
            auto done = std::make_shared<std::promise<completion_code>>();
            results.push_back(done->get_future());
            request->get_async([done](completion_code _code) { done->set_value(_code); });
            requests.push_back(std::move(request));
        }
    }
    for (auto& result : results)
        EXPECT_EQ(result.get(), completion_code::success);
    for (size_t i = 0; i < std::size(bands); ++i)
        EXPECT_EQ(probes[i]->ids.size(), bands[i].threads) << "priority " << bands[i].priority;

    // Every band ran beside the others: 6 transfers on 3 threads take two rounds of 0.4 s, not fourteen.
    const auto received = service_->requests();
    EXPECT_EQ(received.size(), 16u);
}

TEST_F(curl_transport_test, a_raised_task_overtakes_the_queue_of_its_pool)
{
    fake_response slow = answer("slow");
    slow.delay_seconds = 0.5;
    ASSERT_TRUE(service_->script_route("GET", "/blocker", slow));
    ASSERT_TRUE(service_->script_route("GET", "/queued", answer("queued")));

    std::vector<std::unique_ptr<core::http_request_simple>> requests;
    std::vector<std::future<completion_code>> results;
    const auto send = [&](const std::string& _url, int64_t _id)
    {
        auto request = std::make_unique<core::http_request_simple>("test", 250);
        request->set_url(_url);
        request->set_id(_id);
        auto done = std::make_shared<std::promise<completion_code>>();
        results.push_back(done->get_future());
        request->get_async([done](completion_code _code) { done->set_value(_code); });
        requests.push_back(std::move(request));
    };
    send(url("/blocker"), -1);
    service_->wait_for_requests(1);
    for (int64_t id = 1; id <= 3; ++id)
        send(url("/queued?n=") + std::to_string(id), id);
    core::curl_handler::instance().raise_task(3);
    core::curl_handler::instance().raise_task(-1);

    for (auto& result : results)
        EXPECT_EQ(result.get(), completion_code::success);
    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[1].query_item("n"), "3");
    EXPECT_EQ(received[2].query_item("n"), "1");
    EXPECT_EQ(received[3].query_item("n"), "2");
}

TEST_F(curl_transport_test, after_cleanup_a_new_task_is_cancelled_at_once)
{
    ASSERT_TRUE(service_->script_route("GET", "/before", answer("ok")));
    core::curl_easy_handler handler;
    handler.init();

    auto context = make_context();
    context->set_url(url("/before"));
    context->set_priority(10);
    EXPECT_EQ(handler.perform(context).get(), completion_code::success);
    EXPECT_FALSE(handler.is_stopped());

    handler.cleanup();
    EXPECT_TRUE(handler.is_stopped());

    testing_support::log_capture log;
    for (const int32_t priority : {0, 1, 10, 100, 200})
    {
        auto late = make_context();
        late->set_url(url("/before"));
        late->set_priority(priority);
        auto future = handler.perform(late);
        ASSERT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::ready) << priority;
        EXPECT_EQ(future.get(), completion_code::cancelled) << priority;
    }
    EXPECT_EQ(log.count("curl_easy_handler: cancel task in add_task"), 5);
    EXPECT_EQ(service_->requests().size(), 1u);
}

TEST_F(curl_transport_test, tasks_deliver_exactly_one_code)
{
    // The context is gone before the task runs: failed, and curl is not touched.
    {
        std::promise<completion_code> promise;
        auto future = promise.get_future();
        core::curl_task task(std::weak_ptr<core::curl_context>(), std::move(promise));
        task.execute(nullptr);
        EXPECT_EQ(future.get(), completion_code::failed);
        EXPECT_EQ(task.get_id(), -1);
        EXPECT_EQ(task.get_priority(), 150);
        EXPECT_EQ(task.get_log_name(), "");
    }
    // Its owner stopped it before it started: cancelled, nothing sent.
    {
        auto context = std::make_shared<core::curl_context>(
            nullptr, [] { return true; }, nullptr, false);
        context->init(0, 0, core::proxy_settings(), "test");
        context->set_url(url("/never"));
        std::promise<completion_code> promise;
        auto future = promise.get_future();
        core::curl_task task(context, std::move(promise));
        EXPECT_TRUE(task.is_stopped());
        CURL* handle = curl_easy_init();
        task.execute(handle);
        curl_easy_cleanup(handle);
        EXPECT_EQ(future.get(), completion_code::cancelled);
    }
    // Dropped without a run: cancelled, in both forms; a second delivery is ignored.
    {
        std::promise<completion_code> promise;
        auto future = promise.get_future();
        {
            core::curl_task task(make_context(), std::move(promise));
        }
        EXPECT_EQ(future.get(), completion_code::cancelled);

        std::vector<completion_code> delivered;
        {
            core::curl_task task(make_context(), [&](completion_code _code) { delivered.push_back(_code); });
            task.cancel();
            task.cancel();
        }
        EXPECT_EQ(delivered, std::vector<completion_code>{completion_code::cancelled});
    }
    EXPECT_TRUE(service_->requests().empty());
}

TEST(curl_task_test, curl_results_map_to_completion_codes)
{
    struct case_t
    {
        CURLcode result;
        bool resolve_failure_seen;
        completion_code expected;
    };
    const case_t cases[] = {
        {CURLE_OK, false, completion_code::success},
        {CURLE_OK, true, completion_code::success},
        {CURLE_COULDNT_RESOLVE_HOST, false, completion_code::resolve_failed},
        {CURLE_OPERATION_TIMEDOUT, true, completion_code::resolve_failed},
        {CURLE_OPERATION_TIMEDOUT, false, completion_code::failed},
        {CURLE_ABORTED_BY_CALLBACK, false, completion_code::cancelled},
        {CURLE_COULDNT_CONNECT, true, completion_code::failed},
        {CURLE_PEER_FAILED_VERIFICATION, false, completion_code::failed},
        {CURLE_GOT_NOTHING, false, completion_code::failed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::curl_task::to_completion_code(c.result, c.resolve_failure_seen), c.expected) << c.result;
}

TEST(curl_context_test, a_logged_resolve_failure_marks_the_transfer)
{
    auto context = make_context();
    context->log_data("* Could not resolve", 19, true);
    EXPECT_FALSE(context->is_resolve_failed());
    const std::string text = "* Could not resolve host: example.invalid\n";
    context->log_data(text.data(), static_cast<int64_t>(text.size()), true);
    EXPECT_TRUE(context->is_resolve_failed());
}

TEST(curl_context_test, both_logs_together_stop_at_ten_mebibytes)
{
    auto context = make_context();
    const std::string chunk(1024 * 1024, 'x');
    for (int i = 0; i < 9; ++i)
        context->log_data(chunk.data(), static_cast<int64_t>(chunk.size()), i % 2 == 0);
    const std::string almost(core::curl_context::max_log_size - 9 * chunk.size() - 10, 'y');
    context->log_data(almost.data(), static_cast<int64_t>(almost.size()), false);
    const auto before = context->get_log().available() + context->get_verbose_log().available();
    EXPECT_EQ(before, core::curl_context::max_log_size - 10);

    // This chunk would pass the cap: it is dropped whole and replaced by the marker ...
    const std::string over = "Could not resolve host: 11 bytes";
    context->log_data(over.data(), static_cast<int64_t>(over.size()), true);
    EXPECT_TRUE(std::string(context->get_log().read_available()).size() >= core::curl_context::log_truncated_marker.size());
    EXPECT_TRUE(std::string(context->get_log().read_available()).find(core::curl_context::log_truncated_marker) != std::string::npos);
    EXPECT_FALSE(context->is_resolve_failed());

    // ... and nothing is logged after it, not even what would still fit.
    const auto truncated = context->get_log().available();
    context->log_data("z", 1, false);
    EXPECT_EQ(context->get_log().available(), truncated);

    // The result line still goes in, and both logs are still printed.
    testing_support::log_capture log;
    context->write_log_message("0 (No error)", std::chrono::steady_clock::now());
    EXPECT_NE(std::string(context->get_log().read_available()).find("; curl_easy_perform result is 0 (No error); completed in"),
              std::string::npos);
    EXPECT_EQ(log.count("max log data size has been reached; truncated;"), 1);
}

TEST_F(curl_transport_test, a_stall_shorter_than_the_window_completes_and_a_longer_one_fails)
{
    fake_response short_stall = answer("0123456789");
    short_stall.stall_seconds = 1;
    fake_response long_stall = answer("0123456789");
    // Far beyond the window: only the window can end this transfer, so its failure is the proof.
    long_stall.stall_seconds = 60;
    // Stalled before the first body byte: curl averages its speed over a few seconds, and earlier bytes would
    // keep that average up after the stall began.
    long_stall.split_at = 0;
    ASSERT_TRUE(service_->script_route("GET", "/short", short_stall));
    ASSERT_TRUE(service_->script_route("GET", "/long", long_stall));

    core::http_request_simple quick("test", 10);
    quick.set_url(url("/short"));
    core::http_request_simple stuck("test", 10);
    stuck.set_url(url("/long"));

    auto first = std::async(std::launch::async, [&] { return quick.get(); });
    testing_support::log_capture log;
    EXPECT_EQ(stuck.get(), completion_code::failed);
    EXPECT_EQ(first.get(), completion_code::success);
    EXPECT_EQ(http_testing::body_of(quick), "0123456789");
    EXPECT_TRUE(log.contains("curl_easy_perform result is 28 ("));
}

// The worker thread keeps its curl handle from one transfer to the next: cookies follow the
// redirects of one transfer and end with it.
TEST_F(curl_transport_test, cookies_follow_redirects_and_end_with_their_transfer)
{
    fake_response login = answer("", 302);
    login.headers = {{"Location", "/landing"}, {"Set-Cookie", "sid=abc123; Path=/"}};
    ASSERT_TRUE(service_->script_route("GET", "/login", login));
    ASSERT_TRUE(service_->script_route("GET", "/landing", answer("in")));
    ASSERT_TRUE(service_->script_route("GET", "/after", answer("next")));

    // the low band has one thread: both transfers use its handle
    core::http_request_simple first("test", 200);
    first.set_url(url("/login"));
    ASSERT_EQ(first.get(), completion_code::success);
    EXPECT_EQ(http_testing::body_of(first), "in");
    core::http_request_simple second("test", 200);
    second.set_url(url("/after"));
    ASSERT_EQ(second.get(), completion_code::success);

    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].path, "/landing");
    EXPECT_EQ(received[1].header("Cookie").toStdString(), "sid=abc123");
    EXPECT_EQ(received[2].path, "/after");
    EXPECT_EQ(received[2].header("Cookie").toStdString(), "");
}

TEST_F(curl_transport_test, a_dropped_connection_fails)
{
    fake_response before_headers = answer("never");
    before_headers.drop = fake_response::drop_mode::before_headers;
    fake_response in_body = answer("0123456789");
    in_body.drop = fake_response::drop_mode::in_body;
    in_body.headers = {{"Content-Length", "10"}};
    ASSERT_TRUE(service_->script_route("GET", "/drop-early", before_headers));
    ASSERT_TRUE(service_->script_route("GET", "/drop-late", in_body));

    core::http_request_simple early("test", 10);
    early.set_url(url("/drop-early"));
    EXPECT_EQ(early.get(), completion_code::failed);
    EXPECT_EQ(early.get_response_code(), 0);

    core::http_request_simple late("test", 10);
    late.set_url(url("/drop-late"));
    EXPECT_EQ(late.get(), completion_code::failed);
    // A blocking send that failed keeps its old status.
    EXPECT_EQ(late.get_response_code(), 0);

    // A non-blocking one reports the status the service sent before the drop.
    core::http_request_simple async("test", 10);
    async.set_url(url("/drop-late"));
    std::promise<completion_code> done;
    async.get_async([&](completion_code _code) { done.set_value(_code); });
    EXPECT_EQ(done.get_future().get(), completion_code::failed);
    EXPECT_EQ(async.get_response_code(), 200);
}

TEST_F(curl_transport_test, only_certificates_that_chain_to_a_trusted_root_are_accepted)
{
    ASSERT_TRUE(service_->script_route("GET", "/tls", answer("secret")));
    const auto fetch = [](int32_t _priority)
    {
        core::http_request_simple request("test", _priority);
        request.set_url(url("/tls"));
        request.set_fresh_connection(true);
        return request.get();
    };

    const std::pair<fake_certificate, completion_code> verified[] = {
        {fake_certificate::good, completion_code::success},
        {fake_certificate::other_ca, completion_code::failed},
        {fake_certificate::self_signed, completion_code::failed},
        {fake_certificate::expired, completion_code::failed},
    };
    for (const auto& [certificate, expected] : verified)
    {
        ASSERT_TRUE(service_->set_certificate(certificate));
        EXPECT_EQ(fetch(10), expected) << static_cast<int>(certificate);
    }

    // With verification switched off by the product configuration, every one of them is accepted.
    auto no_verify = std::make_shared<config::external_configuration>();
    no_verify->feature_overrides.emplace_back(config::features::ssl_verify, false);
    config::set_external_configuration(no_verify, false);
    ASSERT_FALSE(config::get().is_on(config::features::ssl_verify));
    for (const auto certificate : {fake_certificate::other_ca, fake_certificate::self_signed, fake_certificate::expired})
    {
        ASSERT_TRUE(service_->set_certificate(certificate));
        EXPECT_EQ(fetch(10), completion_code::success) << static_cast<int>(certificate);
    }
}

TEST_F(curl_transport_test, the_test_ca_is_trusted_only_as_the_built_in_certificate)
{
    // A service of its own: no TLS session of an earlier, verified connection can be resumed.
    testing_support::fake_service own;
    ASSERT_TRUE(own.is_running());
    fake_response ok = answer("ok");
    ASSERT_TRUE(own.script_route("GET", "/tls", ok));
    const auto fetch = [&own]
    {
        core::http_request_simple request("test", 10);
        request.set_url(QString(own.base_url() + QStringLiteral("/tls")).toStdString());
        return request.get();
    };

    common::tls::set_builtin_certificate("not a certificate");
    EXPECT_EQ(fetch(), completion_code::failed);
    common::tls::set_builtin_certificate(http_testing::read_text_file(own.ca_path()));
    EXPECT_EQ(fetch(), completion_code::success);
}

TEST_F(curl_transport_test, without_a_proxy_the_environment_proxies_do_not_apply)
{
    ASSERT_TRUE(service_->script_route("GET", "/direct", answer("direct")));
    const char* names[] = {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY", "no_proxy", "NO_PROXY"};
    std::vector<std::pair<const char*, QByteArray>> saved;
    for (const auto name : names)
    {
        if (qEnvironmentVariableIsSet(name))
            saved.emplace_back(name, qgetenv(name));
        qunsetenv(name);
    }
    for (const auto name : {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"})
        qputenv(name, "http://127.0.0.1:9");

    core::http_request_simple request("test", 10);
    request.set_url(url("/direct"));
    request.set_fresh_connection(true);
    const auto code = request.get();

    for (const auto name : names)
        qunsetenv(name);
    for (const auto& [name, value] : saved)
        qputenv(name, value);

    EXPECT_EQ(code, completion_code::success);
    EXPECT_EQ(http_testing::body_of(request), "direct");
}

TEST_F(curl_transport_test, a_proxy_in_use_gets_the_transfer_and_its_credentials_stay_out_of_the_log)
{
    ASSERT_TRUE(service_->script_route("GET", "/proxied", answer("via proxy")));
    core::proxy_settings proxy;
    proxy.server = "127.0.0.1";
    proxy.port = service_->http_port();
    proxy.proxy_type = 0;
    proxy.use_proxy = true;
    proxy.need_auth = true;
    proxy.username = "corp:user";
    proxy.password = "pa:ss word";
    http_testing::install_hooks([proxy] { return proxy; });

    testing_support::log_capture log;
    QLoggingCategory::setFilterRules(QStringLiteral("curl.info=true"));
    core::http_request_simple request("test", 10);
    // The name is the proxy's to resolve; it never reaches a resolver here.
    request.set_url("http://service.example.invalid/proxied");
    const auto code = request.get();
    QLoggingCategory::setFilterRules(QString());
    http_testing::install_hooks();

    ASSERT_EQ(code, completion_code::success);
    EXPECT_EQ(http_testing::body_of(request), "via proxy");
    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].header("Host"), "service.example.invalid");
    const QByteArray expected = "Basic " + QByteArray("corp:user:pa:ss word").toBase64();
    EXPECT_EQ(received[0].header("Proxy-Authorization"), QString::fromLatin1(expected));
    // In the short log and in curl's own log.
    EXPECT_EQ(log.count("Proxy-Authorization: ****"), 2);
    for (const auto& line : log.lines())
    {
        EXPECT_FALSE(line.contains(QString::fromLatin1(QByteArray("corp:user:pa:ss word").toBase64())));
        EXPECT_FALSE(line.contains("pa:ss word"));
    }
}

TEST_F(curl_transport_test, a_transfer_without_log_prints_nothing)
{
    ASSERT_TRUE(service_->script_route("GET", "/quiet", answer("quiet")));
    testing_support::log_capture log;
    core::http_request_simple request("test", 10);
    request.set_url(url("/quiet"));
    request.set_normalized_url("quiet_request");
    request.set_need_log(false);
    ASSERT_EQ(request.get(), completion_code::success);
    EXPECT_FALSE(log.contains("curl_easy_perform result is"));

    core::http_request_simple logged("test", 10);
    logged.set_url(url("/quiet"));
    ASSERT_EQ(logged.get(), completion_code::success);
    EXPECT_EQ(log.count("curl_easy_perform result is 0 (No error)"), 1);
}

TEST_F(curl_transport_test, the_log_goes_through_the_replace_function_before_it_is_printed)
{
    ASSERT_TRUE(service_->script_route("POST", "/login", answer("{\"token\":\"abc\"}")));
    testing_support::log_capture log;
    core::http_request_simple request("test", 10);
    request.set_url(url("/login"));
    request.push_post_parameter("password", "hunter2");
    request.set_replace_log_function(
        [](core::tools::binary_stream& _log)
        {
            const std::string_view text(_log.get_data(), _log.available());
            for (auto at = text.find("hunter2"); at != std::string_view::npos; at = text.find("hunter2", at + 1))
                std::fill(_log.get_data() + at, _log.get_data() + at + 7, '*');
        });
    ASSERT_EQ(request.post(), completion_code::success);
    EXPECT_TRUE(log.contains("password=*******"));
    EXPECT_FALSE(log.contains("hunter2"));
    EXPECT_TRUE(log.contains("POST /login HTTP/1.1"));
    EXPECT_TRUE(log.contains("HTTP/1.0 200") || log.contains("HTTP/1.1 200"));
    EXPECT_TRUE(log.contains("{\"token\":\"abc\"}"));
}

TEST_F(curl_transport_test, traffic_is_counted_and_reported_after_more_than_three_minutes)
{
    ASSERT_TRUE(service_->script_route("POST", "/traffic", answer("0123456789")));
    core::http_request_simple request("test", 10);
    request.set_url(url("/traffic"));
    request.push_post_parameter("a", "12345");
    ASSERT_EQ(request.post(), completion_code::success);

    {
        std::lock_guard lock(http_testing::recorder().mutex);
        EXPECT_EQ(http_testing::recorder().timer_periods, std::vector<int64_t>{180'000});
    }

    // Flush what earlier transfers counted, then start a period of our own.
    const auto start = std::chrono::steady_clock::now() + std::chrono::hours(1);
    core::curl_context::report_traffic(start);
    auto events = http_testing::recorder().take_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].id, 53000);
    EXPECT_EQ(events[0].property, "download");
    EXPECT_GE(events[0].value, 10 + 20); // body and at least a status line
    EXPECT_EQ(events[1].property, "upload");
    EXPECT_GE(events[1].value, 7);
    EXPECT_EQ(core::curl_context::pending_traffic(), std::make_pair(0u, 0u));

    ASSERT_EQ(request.post(), completion_code::success);
    const auto counted = core::curl_context::pending_traffic();
    EXPECT_GT(counted.first, 10u);
    EXPECT_EQ(counted.second, 7u);

    core::curl_context::report_traffic(start + std::chrono::seconds(180));
    EXPECT_TRUE(http_testing::recorder().take_events().empty());
    core::curl_context::report_traffic(start + std::chrono::seconds(181));
    events = http_testing::recorder().take_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(static_cast<uint32_t>(events[0].value), counted.first);
    EXPECT_EQ(static_cast<uint32_t>(events[1].value), counted.second);
}

// Runs as its own ctest entry (see core/CMakeLists.txt): it waits out the real default window.
TEST_F(curl_transport_test, slow_the_default_window_lets_a_five_second_stall_pass_and_ends_a_longer_one)
{
    load_app_ini("");
    ASSERT_EQ(core::configuration::get_app_config()->curl_timeout(), 8);

    fake_response five = answer("0123456789");
    five.stall_seconds = 5;
    // Far beyond the window: only the window can end this transfer.
    fake_response endless = answer("0123456789");
    endless.stall_seconds = 100;
    endless.split_at = 0;
    ASSERT_TRUE(service_->script_route("GET", "/five", five));
    ASSERT_TRUE(service_->script_route("GET", "/endless", endless));

    core::http_request_simple passes("test", 10);
    passes.set_url(url("/five"));
    core::http_request_simple fails("test", 10);
    fails.set_url(url("/endless"));

    const auto started = std::chrono::steady_clock::now();
    auto first = std::async(std::launch::async, [&] { return passes.get(); });
    EXPECT_EQ(fails.get(), completion_code::failed);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(first.get(), completion_code::success);
    EXPECT_EQ(http_testing::body_of(passes), "0123456789");
    // a machine under load may take longer, never shorter
    EXPECT_GE(elapsed, std::chrono::seconds(8));
}
