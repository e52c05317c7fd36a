// Small GET requests to the fake service on loopback, one kept-alive connection per priority band,
// next to a plain curl_easy_perform loop on one handle in the same run. Compare the items_per_second
// columns; "vs_plain" is a band's rate divided by the plain loop's rate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include <QCoreApplication>
#include <QFile>
#include <curl/curl.h>

#include "common.shared/tls/builtin_certificate.h"
#include "core/curl_handler.h"
#include "core/http_request.h"
#include "bench/fake_service_main.h"
#include "tests/support/fake_service.h"

namespace
{
    constexpr int64_t requests_per_run = 2000;

    testing_support::fake_service* service = nullptr;
    double plain_rate = 0;

    std::string url()
    {
        return QString(service->base_url() + QStringLiteral("/ping")).toStdString();
    }

    size_t discard(char*, size_t _size, size_t _count, void*)
    {
        return _size * _count;
    }

    double rate(int64_t _count, std::chrono::steady_clock::duration _elapsed)
    {
        return static_cast<double>(_count) / std::chrono::duration<double>(_elapsed).count();
    }

    void plain_curl(benchmark::State& _state)
    {
        const auto target = url();
        const auto ca = service->ca_path().toStdString();
        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_URL, target.c_str());
        curl_easy_setopt(handle, CURLOPT_CAINFO, ca.c_str());
        curl_easy_setopt(handle, CURLOPT_PROXY, "");
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, discard);

        int64_t failures = 0;
        const auto started = std::chrono::steady_clock::now();
        for (auto _ : _state)
        {
            if (curl_easy_perform(handle) != CURLE_OK)
                ++failures;
        }
        const auto elapsed = std::chrono::steady_clock::now() - started;
        curl_easy_cleanup(handle);

        plain_rate = rate(_state.iterations(), elapsed);
        _state.SetItemsProcessed(_state.iterations());
        _state.counters["failures"] = static_cast<double>(failures);
    }

    void http_request_band(benchmark::State& _state)
    {
        const auto priority = static_cast<int32_t>(_state.range(0));
        const auto target = url();

        int64_t failures = 0;
        const auto started = std::chrono::steady_clock::now();
        for (auto _ : _state)
        {
            core::http_request_simple request("bench", priority);
            request.set_url(target);
            request.set_keep_alive();
            if (request.get() != core::curl_easy::completion_code::success || request.get_response_code() != 200)
                ++failures;
        }
        const auto elapsed = std::chrono::steady_clock::now() - started;

        _state.SetItemsProcessed(_state.iterations());
        _state.counters["failures"] = static_cast<double>(failures);
        if (plain_rate > 0)
            _state.counters["vs_plain"] = rate(_state.iterations(), elapsed) / plain_rate;
    }

    // Every transfer writes its log line; the figures should not measure the terminal.
} // namespace

BENCHMARK(plain_curl)->Iterations(requests_per_run)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(http_request_band)
    ->ArgName("priority")
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(requests_per_run)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return bench_support::run_against_fake_service(argc, argv, service);
}
