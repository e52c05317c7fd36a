// Start-up of the GUI as a person waits for it: from the messenger's main function until the
// first page (the sign-in page, or the apps page with a valid login) is painted, with the fake
// core playing the start messages; against a bare QMainWindow shown until painted, in the same
// run. Each repetition is one start; the figures to read are the medians.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include "gui/launch.h"
#include "gui/main_window/AppsPage.h"
#include "gui/main_window/LoginPage.h"
#include "gui/utils/CommandLineParser.h"
#include "platform/data_location.h"
#include "platform/registry_store.h"
#include "platform/runtime_dir.h"
#include "tests/gui_support/fake_core.h"
#include "gui_bench_app.h"

namespace gui_startup_bench_detail
{
    using gui_bench::app;

    // the command line of the measured starts
    int argc = 1;
    char arg0[] = "palvex";
    char* argv[] = {arg0, nullptr};

    // Notes the time of the first paint of a widget the test accepts; with _endLoop it also ends
    // the application's event loop (only while one runs: an exit without one would cut short the
    // next start's waits).
    class FirstPaint : public QObject
    {
    public:
        FirstPaint(const QElapsedTimer& _clock, std::function<bool(QObject*)> _isPage, bool _endLoop)
            : clock_(_clock), isPage_(std::move(_isPage)), endLoop_(_endLoop)
        {
            qApp->installEventFilter(this);
        }
        ~FirstPaint() override { qApp->removeEventFilter(this); }
        double seconds() const { return seconds_; }
        bool painted() const { return seconds_ > 0; }

    protected:
        bool eventFilter(QObject* _object, QEvent* _event) override
        {
            if (_event->type() == QEvent::Paint && !painted() && isPage_(_object))
            {
                seconds_ = double(clock_.nsecsElapsed()) / 1e9;
                if (endLoop_)
                    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            }
            return false;
        }

    private:
        const QElapsedTimer& clock_;
        std::function<bool(QObject*)> isPage_;
        bool endLoop_;
        double seconds_ = 0;
    };

    void bareMainWindow(benchmark::State& _state)
    {
        app();
        for (auto _ : _state)
        {
            QElapsedTimer clock;
            clock.start();
            auto window = std::make_unique<QMainWindow>();
            auto page = new QWidget(window.get());
            window->setCentralWidget(page);
            FirstPaint paint(
                clock, [page](QObject* _o) { return _o == page; }, false);
            window->resize(1068, 600);
            window->show();
            while (!paint.painted())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            _state.SetIterationTime(paint.seconds());
            QCoreApplication::processEvents();
        }
    }

    // From the main function to the first paint of the page that the core's logins lead to.
    void mainToFirstPage(benchmark::State& _state, bool _validLogin)
    {
        app();
        for (auto _ : _state)
        {
            auto core = new testing_support::fake_core();
            core->set_start(QJsonArray{QJsonObject{
                {"name", "core/logins"},
                {"data",
                 QJsonObject{{"has_valid_login", _validLogin}, {"locked", false}, {"login", _validLogin ? "user@example.org" : ""}}}}});
            launch::Seams seams;
            seams.installerIsRunning = [] { return false; };
            seams.runStagedUpdate = [] { return false; };
            seams.application.dispatcher.factory = [core](core::icore_interface** _out)
            {
                core->add_ref();
                *_out = core;
                return true;
            };
            // the run goes through the messenger's own; set, it also lets main run again
            seams.run = [&seams](const Utils::CommandLineParser& _parser, int& _argc, char** _argv)
            {
                auto inner = seams;
                inner.run = nullptr;
                return launch::runApplication(_parser, _argc, _argv, inner);
            };
            QElapsedTimer clock;
            clock.start();
            const auto isPage = [_validLogin](QObject* _o)
            { return _validLogin ? qobject_cast<Ui::AppsPage*>(_o) != nullptr : qobject_cast<Ui::LoginPage*>(_o) != nullptr; };
            FirstPaint paint(clock, isPage, true);
            launch::main(argc, argv, seams);
            if (!paint.painted())
            {
                _state.SkipWithError("the first page was never painted");
                core->release();
                break;
            }
            _state.SetIterationTime(paint.seconds());
            core->release();
        }
    }

    void mainToSignInPage(benchmark::State& _state)
    {
        mainToFirstPage(_state, false);
    }

    void mainToAppsPage(benchmark::State& _state)
    {
        mainToFirstPage(_state, true);
    }

    BENCHMARK(bareMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);
    BENCHMARK(mainToSignInPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);
    BENCHMARK(mainToAppsPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);
} // namespace gui_startup_bench_detail
