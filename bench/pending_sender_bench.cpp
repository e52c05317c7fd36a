// 1,000 messages to 10 chats, the way the GUI sends them: each becomes a pending message in the
// store, goes out as a "sendIM" request to the fake service on loopback (one at a time per chat)
// and is stored in the chat's archive with the service's id. The baseline posts the same requests
// straight to the send thread, with neither store nor archive nor the one-per-chat order.
// Figures per run: "messages_per_second", and "p50_ms" / "p99_ms" from a message's hand-over
// to its confirmation ("messages/received/message_status" resp. the request's completion).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench/gui_connector_base.h"
#include "common.shared/core_gui_settings.h"
#include "common.shared/tls/builtin_certificate.h"
#include "core/coll_helper.h"
#include "core/configuration/external_config.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/im.h"
#include "core/connections/wim/packets/send_message.h"
#include "core/connections/wim/wim_send_thread.h"
#include "core/core.h"
#include "core/icore_interface.h"
#include "core/tools/record_helpers.h"
#include "platform/data_location.h"
#include "tests/support/fake_service.h"

namespace
{
    using clock_type = std::chrono::steady_clock;

    constexpr int message_count = 1000;
    constexpr int chat_count = 10;

    // When each message was handed over and when it was confirmed, by request id.
    class latencies
    {
    public:
        void start(const std::string& _id)
        {
            std::lock_guard lock(mutex_);
            started_[_id] = clock_type::now();
        }

        void finish(const std::string& _id)
        {
            const auto now = clock_type::now();
            std::lock_guard lock(mutex_);
            const auto found = started_.find(_id);
            if (found == started_.end())
                return;
            done_.push_back(std::chrono::duration<double, std::milli>(now - found->second).count());
            started_.erase(found);
            signal_.notify_all();
        }

        // Waits for _count confirmations; false when they do not all come within five minutes.
        bool wait(size_t _count)
        {
            std::unique_lock lock(mutex_);
            return signal_.wait_for(lock, std::chrono::minutes(5), [&] { return done_.size() >= _count; });
        }

        void report(benchmark::State& _state, double _seconds)
        {
            std::lock_guard lock(mutex_);
            auto sorted = done_;
            std::sort(sorted.begin(), sorted.end());
            const auto at = [&](double _q) { return sorted.empty() ? 0.0 : sorted[size_t(_q * double(sorted.size() - 1))]; };
            _state.counters["messages_per_second"] = double(sorted.size()) / _seconds;
            _state.counters["p50_ms"] = at(0.50);
            _state.counters["p99_ms"] = at(0.99);
        }

        void clear()
        {
            std::lock_guard lock(mutex_);
            started_.clear();
            done_.clear();
        }

    private:
        std::mutex mutex_;
        std::condition_variable signal_;
        std::map<std::string, clock_type::time_point> started_;
        std::vector<double> done_;
    };

    latencies measured;

    // The GUI's side: a confirmed message ends its measurement.
    class status_listener : public bench_support::gui_connector_base
    {
    public:
        void receive_message(std::string_view _name, int64_t, core::icollection* _params) override
        {
            if (_name == "session_finished")
                signed_out.set_value();
            if (_name != "messages/received/message_status" || !_params)
                return;
            core::coll_helper coll(_params, false);
            for (const auto& message : core::tools::records::get_collection_array(coll, "messages"))
                measured.finish(message.get_value_as_string("internal_id"));
        }

        // The core's start signs out the session it finds without a stored sign-in.
        std::promise<void> signed_out;
    };

    struct environment
    {
        testing_support::fake_service* service = nullptr;
        core::icore_interface* core = nullptr;
        core::iconnector* connector = nullptr;
        status_listener* gui = nullptr;
        std::shared_ptr<core::wim::im> session;
    };

    environment env;
    int run_number = 0;

    void on_core(std::function<void()> _f)
    {
        std::promise<void> done;
        core::g_core->run_in_core_thread(
            [&]
            {
                _f();
                done.set_value();
            });
        done.get_future().wait();
    }

    std::string chat_of(int _i)
    {
        return "chat" + std::to_string(_i % chat_count) + "@example.org";
    }

    std::string request_id(int _i)
    {
        return "bench-" + std::to_string(run_number) + "-" + std::to_string(_i);
    }

    std::string text_of(int _i)
    {
        return "Message " + std::to_string(_i) + " of the benchmark, long enough to look like a real line of chat.";
    }

    void BM_PendingSender(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            ++run_number;
            measured.clear();
            const auto started = clock_type::now();
            for (int i = 0; i < message_count; ++i)
            {
                const auto id = request_id(i);
                measured.start(id);
                core::g_core->run_in_core_thread(
                    [i, id]
                    {
                        core::coll_helper coll(core::g_core->create_collection(), true);
                        coll.set_value_as_string("contact", chat_of(i));
                        coll.set_value_as_string("message", text_of(i));
                        coll.set_value_as_string("internal_id", id);
                        env.session->send_message(0, coll);
                    });
            }
            if (!measured.wait(message_count))
            {
                _state.SkipWithError("not every message was confirmed");
                return;
            }
            measured.report(_state, std::chrono::duration<double>(clock_type::now() - started).count());
        }
    }
    BENCHMARK(BM_PendingSender)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

    void BM_SendThreadDirect(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            ++run_number;
            measured.clear();
            std::vector<std::shared_ptr<core::wim::send_message>> packets;
            on_core(
                [&]
                {
                    for (int i = 0; i < message_count; ++i)
                    {
                        packets.push_back(std::make_shared<core::wim::send_message>(
                            env.session->build_packet_params(), std::nullopt, -1, 0, request_id(i), chat_of(i), text_of(i),
                            core::data::format(), std::vector<core::archive::quote>(), std::map<std::string, std::string>(), std::string(),
                            core::data::format(), std::string(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt));
                    }
                });
            const auto started = clock_type::now();
            for (int i = 0; i < message_count; ++i)
            {
                const auto id = request_id(i);
                measured.start(id);
                env.session->get_send_thread()->post_packet(packets[size_t(i)], [id](int32_t) { measured.finish(id); });
            }
            if (!measured.wait(message_count))
            {
                _state.SkipWithError("not every request completed");
                return;
            }
            measured.report(_state, std::chrono::duration<double>(clock_type::now() - started).count());
        }
    }
    BENCHMARK(BM_SendThreadDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!qEnvironmentVariableIsSet("PALVEX_BENCH_LOG"))
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // the benchmark's own data folder: the account's archive and pending store live there
    QTemporaryDir data;
    qputenv(platform::data_location_env, data.path().toUtf8());

    testing_support::fake_service fake;
    if (!fake.is_running())
    {
        std::fprintf(stderr, "the fake service did not start: %s\n", qPrintable(fake.error()));
        return 1;
    }
    fake.call(QJsonObject{{"cmd", "send_im"}});
    env.service = &fake;
    QFile ca(fake.ca_path());
    if (ca.open(QIODevice::ReadOnly))
        common::tls::set_builtin_certificate(ca.readAll().toStdString());
    core::create_core_instance(&env.core);
    env.connector = env.core->get_core_connector();
    env.gui = new status_listener();
    auto signed_out = env.gui->signed_out.get_future();
    env.connector->link(env.gui, common::core_gui_settings());
    // that sign-out forgets the organisation's hosts: they are set after it
    if (signed_out.wait_for(std::chrono::minutes(1)) != std::future_status::ready)
    {
        std::fprintf(stderr, "the core did not start\n");
        return 1;
    }
    const auto host = QStringLiteral("127.0.0.1:%1").arg(fake.https_port()).toStdString();
    auto hosts = std::make_shared<config::hosts::external_url_config::config_p>();
    hosts->hosts = {{config::hosts::host_url_type::base, host}};
    config::hosts::external_url_config::instance().install(hosts);
    on_core(
        [&]
        {
            env.session = std::make_shared<core::wim::im>(core::im_login_id(std::string(), 9), nullptr, nullptr);
            auto& auth = *env.session->get_auth_parameters();
            auth.aimsid = "001.1234567890.0987654321:55555";
            auth.aimid = "me@example.org";
            auth.atoken = "token";
            auth.devid = "dev";
        });

    benchmark::RunSpecifiedBenchmarks();

    on_core([&] { env.session.reset(); });
    env.connector->unlink();
    env.connector->release();
    env.core->release();
    env.gui->release();
    config::hosts::external_url_config::instance().clear();
    env.service = nullptr;
    benchmark::Shutdown();
    return 0;
}
