#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>

#include <QTemporaryDir>
#include <QtGlobal>

#include "common.shared/core_gui_settings.h"
#include "common.shared/utils/paths.h"
#include "core/core.h"
#include "core/core_settings.h"
#include "core/icore_interface.h"
#include "gui_connector_base.h"
#include "core/theme_settings.h"
#include "platform/data_location.h"

namespace
{
    // Counts messages until the start's last one arrives.
    class start_waiter : public bench_support::gui_connector_base
    {
    public:
        void receive_message(std::string_view _name, int64_t, core::icollection*) override
        {
            if (_name != "core/logins")
                return;
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
            condition_.notify_all();
        }
        void wait()
        {
            std::unique_lock<std::mutex> lock(mutex_);
            condition_.wait(lock, [this] { return done_; });
        }

    private:
        std::mutex mutex_;
        std::condition_variable condition_;
        bool done_ = false;
    };

    // A settings folder as a long-used profile has it: many GUI values, themes, core values.
    void fill_profile()
    {
        const std::filesystem::path settings = std::filesystem::path(common::utils::getProductDataPath().toStdString()) / "settings";
        {
            core::core_settings core_store(settings / "core.stg", settings / "exported_core.json");
            core_store.set_string(core::core_settings_values::device_id, "0123456789abcdef");
            core_store.set_string(core::core_settings_values::locale, "en-us");
            core_store.set_int64(core::core_settings_values::last_stat_send_time, 1700000000);
            core_store.save();
        }
        {
            core::gui_settings gui_store(settings / "ui2.stg", {});
            for (int i = 0; i < 400; ++i)
                gui_store.set_value("value_" + std::to_string(i), std::string(64 + i % 256, char('a' + i % 26)));
        }
        {
            core::theme_settings theme_store(settings / "theme.stg");
            for (int i = 0; i < 50; ++i)
                theme_store.set_value("wallpaper_" + std::to_string(i), std::string(128, 'w'));
            theme_store.set_theme("dark");
        }
    }

    void run_start(benchmark::State& _state, bool _full)
    {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QTemporaryDir data;
        qputenv(platform::data_location_env, data.path().toUtf8());
        if (_full)
            fill_profile();

        for (auto _ : _state)
        {
            core::icore_interface* instance = nullptr;
            if (!core::create_core_instance(&instance) || !instance)
            {
                _state.SkipWithError("no core instance");
                break;
            }
            core::iconnector* connector = instance->get_core_connector();
            auto gui = new start_waiter();
            connector->link(gui, {32, "10", "en-US"});
            gui->wait();

            _state.PauseTiming();
            connector->unlink();
            connector->release();
            instance->release();
            gui->release();
            if (!_full)
                std::filesystem::remove_all(common::utils::getProductDataPath().toStdString());
            _state.ResumeTiming();
        }
        qunsetenv(platform::data_location_env);
    }

    void BM_StartEmptyProfile(benchmark::State& _state)
    {
        run_start(_state, false);
    }

    void BM_StartFullProfile(benchmark::State& _state)
    {
        run_start(_state, true);
    }
} // namespace

BENCHMARK(BM_StartEmptyProfile)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartFullProfile)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
