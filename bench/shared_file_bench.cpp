// A 50 MB shared file from the fake service on loopback: through the async loader in 512 KB ranges
// (priority 150) and in one ranged request (priority 50), next to one plain curl transfer of the same
// file in the same run. Compare the bytes_per_second columns.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>

#include <QJsonObject>
#include <QTemporaryDir>
#include <curl/curl.h>

#include "bench/fake_service_main.h"
#include "core/configuration/external_config.h"
#include "core/configuration/url_config.h"
#include "core/connections/wim/async_loader/async_loader.h"
#include "core/core_thread_runner.h"
#include "core/main_thread.h"
#include "libquorix/src/quorix.h"
#include "tests/support/fake_service.h"

namespace
{
    constexpr int file_size = 50 * 1024 * 1024;
    const std::string file_id = "Zbench";

    testing_support::fake_service* service = nullptr;

    std::string url(const std::string& _path)
    {
        return service->base_url().toStdString() + _path;
    }

    size_t discard(char*, size_t _size, size_t _count, void*)
    {
        return _size * _count;
    }

    bool prepare_service()
    {
        static const bool ready = []
        {
            QJsonObject file;
            file[QStringLiteral("cmd")] = QStringLiteral("file");
            file[QStringLiteral("path")] = QString::fromStdString("/get/" + file_id);
            file[QStringLiteral("size")] = file_size;
            if (!service->call(file).value(QStringLiteral("ok")).toBool())
                return false;
            // the transfers go through the transport's priority pools, as file downloads do
            quorixlib::testing::set_values(R"({"one_domain_url":"api-domain.invalid"})");

            const auto host = QStringLiteral("127.0.0.1:%1").arg(service->https_port()).toStdString();
            auto document = std::make_shared<config::hosts::external_url_config::config_p>();
            document->hosts = {{config::hosts::host_url_type::base, host}, {config::hosts::host_url_type::base_binary, host}};
            config::hosts::external_url_config::instance().install(document);

            testing_support::fake_response meta;
            meta.body = QByteArray::fromStdString(R"({"status":{"code":200},"result":{"info":{"file_size":)" + std::to_string(file_size) +
                                                  R"(,"file_name":"bench.bin","dlink":")" + url("/get/" + file_id) +
                                                  R"("},"extra":{"file_type":"file"}}})");
            const auto info_path =
                QUrl(QString::fromStdString(core::urls::get_url(core::urls::url_type::files_info, 1) + file_id + "/")).path();
            return service->script_route(QStringLiteral("GET"), info_path, meta);
        }();
        return ready;
    }

    void plain_curl(benchmark::State& _state)
    {
        if (!prepare_service())
        {
            _state.SkipWithError("the file host did not start");
            return;
        }
        const auto target = url("/get/" + file_id);
        const auto ca = service->ca_path().toStdString();
        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_URL, target.c_str());
        curl_easy_setopt(handle, CURLOPT_CAINFO, ca.c_str());
        curl_easy_setopt(handle, CURLOPT_PROXY, "");
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, discard);
        int64_t failures = 0;
        for (auto _ : _state)
        {
            if (curl_easy_perform(handle) != CURLE_OK)
                ++failures;
        }
        curl_easy_cleanup(handle);
        _state.SetBytesProcessed(_state.iterations() * file_size);
        _state.counters["failures"] = static_cast<double>(failures);
    }

    void loader_shared_file(benchmark::State& _state)
    {
        if (!prepare_service())
        {
            _state.SkipWithError("the file host did not start");
            return;
        }
        const auto priority = static_cast<int32_t>(_state.range(0));
        QTemporaryDir dir;
        const auto root = std::filesystem::u8path(dir.path().toStdString());
        core::main_thread core_thread;
        core::set_core_thread_runner([&core_thread](core::core_thread_function _f) { core_thread.execute_core_context(std::move(_f)); });
        auto loader = std::make_shared<core::wim::async_loader>((root / "content").wstring());
        loader->set_download_dir((root / "downloads").wstring());
        core::wim::wim_packet_params params;
        params.aimsid = "001.1.2:bench";

        int64_t failures = 0;
        for (auto _ : _state)
        {
            std::promise<loader_errors> done;
            core::wim::file_info_handler handler;
            handler.on_result = [&done](loader_errors _e, const core::wim::transferred_data<core::wim::downloaded_file_info>&)
            { done.set_value(_e); };
            core_thread.execute_core_context(
                [&] { loader->download_file_sharing(priority, "bench", url("/get/" + file_id), {}, params, 1, handler); });
            auto result = done.get_future();
            if (result.wait_for(std::chrono::minutes(2)) != std::future_status::ready)
            {
                std::fprintf(stderr, "no result; %zu waiting for the network\n", loader->suspended_count());
                _state.SkipWithError("no result in time");
                break;
            }
            if (result.get() != loader_errors::success)
                ++failures;
            _state.PauseTiming();
            std::error_code ec;
            std::filesystem::remove_all(root / "downloads", ec);
            _state.ResumeTiming();
        }
        loader.reset();
        core::set_core_thread_runner({});
        _state.SetBytesProcessed(_state.iterations() * file_size);
        _state.counters["failures"] = static_cast<double>(failures);
    }
} // namespace

BENCHMARK(plain_curl)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(loader_shared_file)->ArgName("priority")->Arg(150)->Arg(50)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench_support::run_against_fake_service(argc, argv, service);
}
