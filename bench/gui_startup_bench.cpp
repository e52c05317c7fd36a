// Start-up of the GUI as a person waits for it: from the application object's init to the main
// window shown, with the fake core playing the start messages; against making and showing a
// plain QWidget in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include "gui/core_dispatcher.h"
#include "gui/main_window/MainWindow.h"
#include "gui/utils/CommandLineParser.h"
#include "gui/utils/application/Application.h"
#include "platform/data_location.h"
#include "platform/registry_store.h"
#include "platform/runtime_dir.h"
#include "tests/gui_support/fake_core.h"

namespace
{
    int argc = 1;
    char arg0[] = "palvex";
    char* argv[] = {arg0, nullptr};

    QApplication& app()
    {
        static QTemporaryDir data;
        static QTemporaryDir registry;
        static QTemporaryDir runtime;
        static bool prepared = []
        {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qputenv(platform::data_location_env, data.path().toUtf8());
            qputenv(platform::registry::location_env, registry.path().toUtf8());
            qputenv(platform::runtime_dir_env, runtime.path().toUtf8());
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            return true;
        }();
        (void)prepared;
        static QApplication application(argc, argv);
        return application;
    }

    void plainWidget(benchmark::State& _state)
    {
        app();
        for (auto _ : _state)
        {
            QWidget widget;
            widget.resize(1000, 700);
            widget.show();
            QCoreApplication::processEvents();
        }
    }
    BENCHMARK(plainWidget)->Unit(benchmark::kMillisecond);

    void initToMainWindow(benchmark::State& _state)
    {
        app();
        const Utils::CommandLineParser parser(QStringList{QStringLiteral("palvex")});
        for (auto _ : _state)
        {
            auto core = new testing_support::fake_core();
            core->set_start(QJsonArray{QJsonObject{{"name", "core/logins"}, {"data", QJsonObject{{"has_valid_login", false}}}}});
            {
                Utils::Application::Seams seams;
                seams.dispatcher.factory = [core](core::icore_interface** _out)
                {
                    core->add_ref();
                    *_out = core;
                    return true;
                };
                Utils::Application application(argc, argv, seams);
                application.init(parser);
                while (!application.mainWindow() || !application.mainWindow()->isVisible())
                {
                    core->wait_posted();
                    QCoreApplication::processEvents();
                }
                _state.PauseTiming();
                application.resetMainWindow();
                Ui::destroyDispatcher();
            }
            core->release();
            _state.ResumeTiming();
        }
    }
    BENCHMARK(initToMainWindow)->Unit(benchmark::kMillisecond);
} // namespace
