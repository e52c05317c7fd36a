// A 50 MB file uploaded to the fake service's gateway on loopback: through the upload loader in
// 1 MiB ranges, next to one plain curl POST of the same file in the same run. Compare the
// bytes_per_second columns.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include <QJsonObject>
#include <QTemporaryDir>
#include <curl/curl.h>

#include "bench/fake_service_main.h"
#include "core/configuration/external_config.h"
#include "core/configuration/url_config.h"
#include "core/connections/wim/loader/loader.h"
#include "core/core_thread_runner.h"
#include "core/main_thread.h"
#include "libquorix/src/quorix.h"
#include "tests/support/fake_service.h"

namespace
{
    constexpr int64_t file_size = 50 * 1024 * 1024;

    testing_support::fake_service* service = nullptr;

    size_t discard(char*, size_t _size, size_t _count, void*)
    {
        return _size * _count;
    }

    // The gateway afresh: the service keeps what it received, and 50 MB a run adds up.
    bool serve_gateway()
    {
        if (!service->clear())
            return false;
        QJsonObject gateway;
        gateway[QStringLiteral("cmd")] = QStringLiteral("gateway");
        gateway[QStringLiteral("init_path")] =
            QUrl(QString::fromStdString(core::urls::get_url(core::urls::url_type::files, 1) + "/init")).path();
        return service->call(gateway).value(QStringLiteral("ok")).toBool();
    }

    const std::filesystem::path& bench_file()
    {
        static QTemporaryDir dir;
        static const auto path = [&]
        {
            const auto p = std::filesystem::u8path(dir.path().toStdString()) / "upload.bin";
            std::ofstream out(p, std::ios::binary);
            std::string block(1024 * 1024, '\0');
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = char((i * 31 + 7) % 251);
            for (int64_t written = 0; written < file_size; written += int64_t(block.size()))
                out.write(block.data(), std::streamsize(block.size()));
            return p;
        }();
        return path;
    }

    bool prepare()
    {
        static const bool ready = []
        {
            quorixlib::testing::set_values(R"({"one_domain_url":"api-domain.invalid"})");
            const auto host = QStringLiteral("127.0.0.1:%1").arg(service->https_port()).toStdString();
            auto document = std::make_shared<config::hosts::external_url_config::config_p>();
            document->hosts = {{config::hosts::host_url_type::base, host}, {config::hosts::host_url_type::base_binary, host}};
            config::hosts::external_url_config::instance().install(document);
            return !bench_file().empty();
        }();
        return ready;
    }

    void plain_curl_post(benchmark::State& _state)
    {
        if (!prepare() || !serve_gateway())
        {
            _state.SkipWithError("the gateway did not start");
            return;
        }
        std::ifstream in(bench_file(), std::ios::binary);
        const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto target = service->base_url().toStdString() + "/upload/1";
        const auto ca = service->ca_path().toStdString();
        const auto range = "Content-Range: bytes 0-" + std::to_string(file_size - 1) + "/" + std::to_string(file_size);
        curl_slist* headers = curl_slist_append(nullptr, range.c_str());
        headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_URL, target.c_str());
        curl_easy_setopt(handle, CURLOPT_CAINFO, ca.c_str());
        curl_easy_setopt(handle, CURLOPT_PROXY, "");
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, discard);
        int64_t failures = 0;
        for (auto _ : _state)
        {
            if (curl_easy_perform(handle) != CURLE_OK)
                ++failures;
            _state.PauseTiming();
            serve_gateway();
            _state.ResumeTiming();
        }
        curl_easy_cleanup(handle);
        curl_slist_free_all(headers);
        _state.SetBytesProcessed(_state.iterations() * file_size);
        _state.counters["failures"] = static_cast<double>(failures);
    }

    void loader_upload(benchmark::State& _state)
    {
        if (!prepare() || !serve_gateway())
        {
            _state.SkipWithError("the gateway did not start");
            return;
        }
        core::main_thread core_thread;
        core::set_core_thread_runner([&core_thread](core::core_thread_function _f) { core_thread.execute_core_context(std::move(_f)); });
        std::shared_ptr<core::wim::loader> loader;
        core_thread.execute_core_context([&] { loader = std::make_shared<core::wim::loader>(); });
        core::wim::wim_packet_params params;
        params.aimsid = "001.1.2:bench";

        int64_t failures = 0;
        int n = 0;
        for (auto _ : _state)
        {
            std::promise<int32_t> done;
            core_thread.execute_core_context(
                [&]
                {
                    core::wim::upload_file_params file;
                    file.file_path = QString::fromStdString(bench_file().u8string()).toStdWString();
                    const auto handler = loader->upload_file_sharing("bench-" + std::to_string(++n), std::move(file), params);
                    handler->on_result = [&done](int32_t _error, const core::wim::web_file_info&) { done.set_value(_error); };
                });
            auto result = done.get_future();
            if (result.wait_for(std::chrono::minutes(2)) != std::future_status::ready)
            {
                _state.SkipWithError("no result in time");
                break;
            }
            if (result.get() != 0)
                ++failures;
            _state.PauseTiming();
            serve_gateway();
            _state.ResumeTiming();
        }
        std::promise<void> gone;
        core_thread.execute_core_context(
            [&]
            {
                loader.reset();
                gone.set_value();
            });
        gone.get_future().wait();
        core::set_core_thread_runner({});
        _state.SetBytesProcessed(_state.iterations() * file_size);
        _state.counters["failures"] = static_cast<double>(failures);
    }
} // namespace

BENCHMARK(plain_curl_post)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(loader_upload)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench_support::run_against_fake_service(argc, argv, service);
}
