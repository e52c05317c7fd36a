// The messages area: the first 30 rows built and laid out, 30 older rows put on top, and one
// wheel step with a paint, each against the same work on word-wrapped labels in a scroll area.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "bench/gui_bench_themes.h"
#include "gui/main_window/history_control/DateInserter.h"
#include "gui/main_window/history_control/MessagesScrollArea.h"
#include "gui/main_window/history_control/MessagesScrollAreaLayout.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemBuilder.h"
#include "gui/utils/utils.h"

namespace
{
    const QString benchChat = QStringLiteral("7@chat.hollis");
    constexpr int rowsPerBatch = 30;

    QString textFor(qint64 _id)
    {
        static const QStringList samples = {
            QStringLiteral("Hi! Are we still meeting at 10:30 tomorrow? I'll bring the slides."),
            QStringLiteral("The release notes are ready; please read them before the call and leave comments where something is "
                           "unclear or missing, so that we can fix it today."),
            QStringLiteral("ok"),
            QStringLiteral("Could you send me the figures from last week? The ones with the response times per region."),
        };
        return samples.at(int(_id % samples.size()));
    }

    Data::MessageBuddy message(qint64 _id)
    {
        Data::MessageBuddy m;
        m.id = _id;
        m.prev = _id - 1;
        m.aimId = benchChat;
        m.time = 1797508800 + int32_t(_id) * 30;
        m.date = QDateTime::fromSecsSinceEpoch(m.time, Qt::UTC).date();
        m.chatSender = (_id % 3) ? QStringLiteral("ann@uin") : QStringLiteral("bob@uin");
        m.hasChatSender = true;
        m.type = Data::MessageContentType::base;
        m.text = Data::FString(textFor(_id));
        return m;
    }

    void prepare()
    {
        gui_bench::themesLoaded();
        Utils::setScaleCoefficient(1);
    }

    // One chat's messages area, 800 × 600.
    struct History
    {
        History()
        {
            host.resize(800, 600);
            dates = new hist::DateInserter(benchChat, &host);
            area = new Ui::MessagesScrollArea(&host, nullptr, dates, Utils::ContactKey(benchChat));
            area->setGeometry(0, 0, 800, 600);
            host.show();
            area->messagesLayout()->activate();
            area->messagesLayout()->setGeometry(area->rect());
        }

        void insert(qint64 _first, qint64 _last, bool _toBottom)
        {
            Ui::WidgetsInsertion batch;
            for (auto id = _first; id <= _last; ++id)
            {
                const auto msg = message(id);
                batch.widgets.push_back({msg.toKey(), Ui::ComplexMessage::makeComplexItem(area, msg)});
            }
            batch.bottomScrollEnabled = _toBottom;
            batch.bottomScrollMode = 2;
            area->insertWidgets(batch);
            for (auto& entry : batch.widgets)
                delete entry.widget;
        }

        QWidget host;
        hist::DateInserter* dates = nullptr;
        Ui::MessagesScrollArea* area = nullptr;
    };

    // The baseline: labels stacked in a vertical box inside a scroll area.
    struct Labels
    {
        Labels()
        {
            scroll.resize(800, 600);
            scroll.setWidgetResizable(true);
            content = new QWidget;
            box = new QVBoxLayout(content);
            scroll.setWidget(content);
            scroll.show();
        }

        void insert(qint64 _first, qint64 _last, bool _onTop)
        {
            int at = 0;
            for (auto id = _first; id <= _last; ++id)
            {
                auto label = new QLabel(textFor(id), content);
                label->setWordWrap(true);
                if (_onTop)
                    box->insertWidget(at++, label);
                else
                    box->addWidget(label);
            }
            const int oldHeight = content->height();
            const int oldValue = scroll.verticalScrollBar()->value();
            box->activate();
            content->adjustSize();
            scroll.widget()->layout()->activate();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (_onTop)
                scroll.verticalScrollBar()->setValue(oldValue + content->height() - oldHeight);
            else
                scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
        }

        QScrollArea scroll;
        QWidget* content = nullptr;
        QVBoxLayout* box = nullptr;
    };

    void BM_Area_First30(benchmark::State& _state)
    {
        prepare();
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto h = std::make_unique<History>();
            _state.ResumeTiming();
            h->insert(1000, 1000 + rowsPerBatch - 1, true);
            benchmark::DoNotOptimize(h->area->messagesLayout()->getViewportAbsY());
            _state.PauseTiming();
            h.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            _state.ResumeTiming();
        }
    }
    BENCHMARK(BM_Area_First30)->Unit(benchmark::kMillisecond);

    void BM_Labels_First30(benchmark::State& _state)
    {
        prepare();
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto l = std::make_unique<Labels>();
            _state.ResumeTiming();
            l->insert(1000, 1000 + rowsPerBatch - 1, false);
            benchmark::DoNotOptimize(l->content->height());
            _state.PauseTiming();
            l.reset();
            _state.ResumeTiming();
        }
    }
    BENCHMARK(BM_Labels_First30)->Unit(benchmark::kMillisecond);

    void BM_Area_Older30OnTop(benchmark::State& _state)
    {
        prepare();
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto h = std::make_unique<History>();
            h->insert(1000, 1000 + rowsPerBatch - 1, true);
            _state.ResumeTiming();
            h->insert(1000 - rowsPerBatch, 999, false);
            benchmark::DoNotOptimize(h->area->messagesLayout()->getViewportAbsY());
            _state.PauseTiming();
            h.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            _state.ResumeTiming();
        }
    }
    BENCHMARK(BM_Area_Older30OnTop)->Unit(benchmark::kMillisecond);

    void BM_Labels_Older30OnTop(benchmark::State& _state)
    {
        prepare();
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto l = std::make_unique<Labels>();
            l->insert(1000, 1000 + rowsPerBatch - 1, false);
            _state.ResumeTiming();
            l->insert(1000 - rowsPerBatch, 999, true);
            benchmark::DoNotOptimize(l->content->height());
            _state.PauseTiming();
            l.reset();
            _state.ResumeTiming();
        }
    }
    BENCHMARK(BM_Labels_Older30OnTop)->Unit(benchmark::kMillisecond);

    void wheelUp(QWidget* _target)
    {
        QWheelEvent e(QPointF(100, 300), QPointF(100, 300), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(_target, &e);
    }

    void BM_Area_WheelStepAndPaint(benchmark::State& _state)
    {
        prepare();
        History h;
        h.insert(1000, 1000 + 2 * rowsPerBatch - 1, true);
        qint64 now = 0;
        h.area->setClockForTests([&now] { return now; });
        QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
        for (auto _ : _state)
        {
            wheelUp(h.area);
            now += 16;
            h.area->onAnimationTimer();
            h.area->render(&image);
            _state.PauseTiming();
            h.area->scrollToBottom();
            _state.ResumeTiming();
        }
    }
    BENCHMARK(BM_Area_WheelStepAndPaint)->Unit(benchmark::kMillisecond);

    void BM_Labels_WheelStepAndPaint(benchmark::State& _state)
    {
        prepare();
        Labels l;
        l.insert(1000, 1000 + 2 * rowsPerBatch - 1, false);
        QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
        for (auto _ : _state)
        {
            wheelUp(l.scroll.viewport());
            l.scroll.render(&image);
            _state.PauseTiming();
            l.scroll.verticalScrollBar()->setValue(l.scroll.verticalScrollBar()->maximum());
            _state.ResumeTiming();
        }
    }
    BENCHMARK(BM_Labels_WheelStepAndPaint)->Unit(benchmark::kMillisecond);

    // How much of the first batch is building the rows themselves.
    void BM_Rows_BuiltOnly(benchmark::State& _state)
    {
        prepare();
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto h = std::make_unique<History>();
            _state.ResumeTiming();
            for (auto id = 1000; id < 1000 + rowsPerBatch; ++id)
                benchmark::DoNotOptimize(Ui::ComplexMessage::makeComplexItem(h->area, message(id)));
            _state.PauseTiming();
            h.reset();
            _state.ResumeTiming();
        }
    }
    BENCHMARK(BM_Rows_BuiltOnly)->Unit(benchmark::kMillisecond);
} // namespace
