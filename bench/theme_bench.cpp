// Themes: reading the built-in description into both variants of every theme with their
// wallpapers, as the first theme settings do, against QJsonDocument::fromJson of the same bytes
// (once, and once per variant) in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "gui/styles/ThemesContainer.h"
#include "platform/data_location.h"
#include "platform/registry_store.h"
#include "platform/runtime_dir.h"

namespace
{
    int themeBenchArgc = 1;
    char themeBenchArg0[] = "palvex";
    char* themeBenchArgv[] = {themeBenchArg0, nullptr};

    QApplication& themeBenchApp()
    {
        static QTemporaryDir data;
        static QTemporaryDir registry;
        static QTemporaryDir runtime;
        static bool prepared = []
        {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            qputenv(platform::data_location_env, data.path().toUtf8());
            qputenv(platform::registry::location_env, registry.path().toUtf8());
            qputenv(platform::runtime_dir_env, runtime.path().toUtf8());
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            Styling::setSystemDarkModeProvider([] { return false; });
            return true;
        }();
        (void)prepared;
        static QApplication application(themeBenchArgc, themeBenchArgv);
        return application;
    }

    const QByteArray& builtInMeta()
    {
        themeBenchApp();
        static const QByteArray meta = Styling::getDefaultThemesMeta();
        return meta;
    }

    void loadBuiltInDescription(benchmark::State& _state)
    {
        const QByteArray& meta = builtInMeta();
        // the container reads the stream without using it up, so one message serves every run
        core::coll_helper c(new core::collection(), true);
        auto* stream = c.get()->create_stream();
        stream->write(reinterpret_cast<const uint8_t*>(meta.constData()), uint64_t(meta.size()));
        c.set_value_as_stream("meta", stream);
        stream->release();
        for (auto _ : _state)
        {
            Styling::ThemesContainer container;
            container.onThemeSettings(c);
            benchmark::DoNotOptimize(container.getCurrentTheme());
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * meta.size());
    }
    BENCHMARK(loadBuiltInDescription)->Unit(benchmark::kMicrosecond);

    void qjsonFromJson(benchmark::State& _state)
    {
        const QByteArray& meta = builtInMeta();
        for (auto _ : _state)
            benchmark::DoNotOptimize(QJsonDocument::fromJson(meta));
        _state.SetBytesProcessed(int64_t(_state.iterations()) * meta.size());
    }
    BENCHMARK(qjsonFromJson)->Unit(benchmark::kMicrosecond);

    void qjsonFromJsonPerVariant(benchmark::State& _state)
    {
        const QByteArray& meta = builtInMeta();
        for (auto _ : _state)
        {
            benchmark::DoNotOptimize(QJsonDocument::fromJson(meta));
            benchmark::DoNotOptimize(QJsonDocument::fromJson(meta));
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * meta.size());
    }
    BENCHMARK(qjsonFromJsonPerVariant)->Unit(benchmark::kMicrosecond);
} // namespace
