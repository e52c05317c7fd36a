// 200 requests to the fake service started at once: through the non-blocking engine (one multi handle,
// streams of one HTTP/2 connection) and through the blocking priority pools (HTTP/1.1 connections).
// "requests_per_second" is per run; "vs_pools" is the multi engine's rate divided by the pools' rate
// (both measured in the same program).
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>

#include "common.shared/tls/builtin_certificate.h"
#include "core/curl_handler.h"
#include "core/http_request.h"
#include "libquorix/src/quorix.h"
#include "bench/fake_service_main.h"
#include "tests/support/fake_service.h"

namespace
{
    constexpr int concurrent_requests = 200;

    testing_support::fake_service* service = nullptr;
    double pools_rate = 0;

    // Sends the batch at once and waits for every completion; returns the failures.
    int64_t run_batch(const std::string& _url, int32_t _priority)
    {
        std::mutex mutex;
        std::condition_variable signal;
        int done = 0;
        int64_t failures = 0;

        std::vector<std::unique_ptr<core::http_request_simple>> requests;
        requests.reserve(concurrent_requests);
        for (int i = 0; i < concurrent_requests; ++i)
        {
            requests.push_back(std::make_unique<core::http_request_simple>("bench", _priority));
            auto* request = requests.back().get();
            request->set_url(_url);
            request->set_need_log(false);
            request->set_keep_alive();
            request->get_async(
                [&, request](core::curl_easy::completion_code _code)
                {
                    std::lock_guard lock(mutex);
                    if (_code != core::curl_easy::completion_code::success || request->get_response_code() != 200)
                        ++failures;
                    ++done;
                    signal.notify_all();
                });
        }
        std::unique_lock lock(mutex);
        signal.wait(lock, [&]() { return done == concurrent_requests; });
        return failures;
    }

    void batch(benchmark::State& _state, bool _multi)
    {
        const auto url = QString(service->base_url() + QStringLiteral("/ping")).toStdString();
        // the loopback address counts as the API domain only for the multi run
        quorixlib::testing::set_values(_multi ? R"({"one_domain_url": "127.0.0.1"})" : R"({"one_domain_url": "api-domain.invalid"})");
        core::curl_handler::instance().set_max_parallel_tasks(static_cast<int32_t>(_state.range(0)));

        int64_t failures = 0;
        const auto started = std::chrono::steady_clock::now();
        for (auto _ : _state)
            failures += run_batch(url, 100);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double rate = static_cast<double>(_state.iterations() * concurrent_requests) / seconds;

        _state.SetItemsProcessed(_state.iterations() * concurrent_requests);
        _state.counters["requests_per_second"] = rate;
        _state.counters["batch_seconds"] = seconds / static_cast<double>(_state.iterations());
        _state.counters["failures"] = static_cast<double>(failures);
        if (!_multi)
            pools_rate = rate;
        else if (pools_rate > 0)
            _state.counters["vs_pools"] = rate / pools_rate;
    }

    void blocking_pools(benchmark::State& _state)
    {
        batch(_state, false);
    }

    void multi_handle(benchmark::State& _state)
    {
        batch(_state, true);
    }

} // namespace

// the argument is the multi engine's parallel limit (20 is the default of twice 10 packets)
BENCHMARK(blocking_pools)->ArgName("limit")->Arg(20)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(multi_handle)->ArgName("limit")->Arg(20)->Arg(50)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench_support::run_against_fake_service(argc, argv, service);
}
