// The chat list: merging a batch of new dialog states into the list, and a batch that re-reports
// a tenth of them, against std::sort of the same records by the activity key alone; and painting
// 11 rows of a 1,000-chat list from the picture cache and past it, against Qt's own delegate
// painting the same 11 names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVector>

#include "bench/gui_bench_app.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/main_window/contact_list/RecentItemDelegate.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/types/dlg_state.h"

namespace
{
    QVector<Data::DlgState> newStates(int _count, int _timeBase)
    {
        QVector<Data::DlgState> states;
        states.reserve(_count);
        for (int i = 0; i < _count; ++i)
        {
            Data::DlgState s;
            s.aimId = QStringLiteral("chat%1@example.org").arg(i);
            s.lastMsgId = 1000 + i;
            // scattered times, so the sort has work to do
            s.serverTime = _timeBase + int((uint32_t(i) * 2654435761u) % 1000000u);
            s.time = s.serverTime;
            s.previewText = QStringLiteral("message %1").arg(i);
            states.push_back(std::move(s));
        }
        return states;
    }

    void merge(Logic::RecentsModel& _model, const QVector<Data::DlgState>& _batch)
    {
        QMetaObject::invokeMethod(&_model, "dlgStates", Qt::DirectConnection, Q_ARG(QVector<Data::DlgState>, _batch));
    }

    void mergeNewStates(benchmark::State& _state)
    {
        gui_bench::app();
        const auto batch = newStates(int(_state.range(0)), 1000);
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto model = std::make_unique<Logic::RecentsModel>();
            _state.ResumeTiming();
            merge(*model, batch);
            benchmark::DoNotOptimize(model->rowCount());
            _state.PauseTiming();
            model.reset();
            _state.ResumeTiming();
        }
        _state.SetItemsProcessed(_state.iterations() * _state.range(0));
    }

    void mergeReReportedTenth(benchmark::State& _state)
    {
        gui_bench::app();
        const int count = int(_state.range(0));
        Logic::RecentsModel model;
        merge(model, newStates(count, 1000));
        auto again = newStates(count / 10, 2'000'000);
        for (auto _ : _state)
        {
            for (auto& s : again)
                ++s.serverTime;
            merge(model, again);
            benchmark::DoNotOptimize(model.rowCount());
        }
        _state.SetItemsProcessed(_state.iterations() * (count / 10));
    }

    // Baseline: the same records sorted by the activity key, nothing else.
    void sortByActivityKey(benchmark::State& _state)
    {
        const auto batch = newStates(int(_state.range(0)), 1000);
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto copy = batch;
            _state.ResumeTiming();
            std::sort(copy.begin(), copy.end(),
                      [](const Data::DlgState& _a, const Data::DlgState& _b) { return _a.serverTime > _b.serverTime; });
            benchmark::DoNotOptimize(copy.front().serverTime);
        }
        _state.SetItemsProcessed(_state.iterations() * _state.range(0));
    }

    constexpr int paintedRows = 11;
    constexpr int listSize = 1000;
    constexpr int rowWidth = 320;
    constexpr int rowHeight = 72;

    // A 1,000-chat list, its names known, and a view to paint for.
    struct PaintFixture
    {
        PaintFixture()
        {
            auto states = newStates(listSize, 1000);
            for (const auto& s : states)
                Logic::GetFriendlyContainer()->updateFriendly(s.aimId, QStringLiteral("Chat %1 %2").arg(s.lastMsgId).arg(s.aimId));
            merge(model, states);
            view.resize(rowWidth, rowHeight * paintedRows);
        }

        void paint(QAbstractItemDelegate& _delegate, const QAbstractItemModel& _model, int _firstRow)
        {
            QPainter p(&target);
            for (int i = 0; i < paintedRows; ++i)
            {
                QStyleOptionViewItem option;
                option.initFrom(&view);
                option.state &= ~QStyle::State_MouseOver;
                option.rect = QRect(0, i * rowHeight, rowWidth, rowHeight);
                option.widget = &view;
                _delegate.paint(&p, option, _model.index(_firstRow + i, 0));
            }
        }

        // first, so that the application exists before any widget
        QApplication& app = gui_bench::app();
        Logic::RecentsModel model;
        QListView view;
        QImage target = QImage(rowWidth, rowHeight* paintedRows, QImage::Format_ARGB32_Premultiplied);
    };

    // The 11 rows the full cache holds.
    void paintCacheHit(benchmark::State& _state)
    {
        PaintFixture f;
        Ui::RecentItemDelegate delegate(nullptr);
        f.paint(delegate, f.model, 0);
        for (auto _ : _state)
            f.paint(delegate, f.model, 0);
        if (delegate.renderCount() != paintedRows)
            _state.SkipWithError("the cached rows were rendered again");
        _state.SetItemsProcessed(_state.iterations() * paintedRows);
    }

    // 11 rows the cache does not hold: two sets far apart take turns, each pushing the other out.
    void paintCacheMiss(benchmark::State& _state)
    {
        PaintFixture f;
        Ui::RecentItemDelegate delegate(nullptr);
        int turn = 0;
        for (auto _ : _state)
            f.paint(delegate, f.model, (turn++ % 2) == 0 ? 0 : listSize / 2);
        if (delegate.renderCount() != int(_state.iterations()) * paintedRows)
            _state.SkipWithError("a row came from the cache");
        _state.SetItemsProcessed(_state.iterations() * paintedRows);
    }

    // Baseline: Qt's delegate painting the same 11 names as plain items.
    void paintStyledNames(benchmark::State& _state)
    {
        PaintFixture f;
        QStandardItemModel names(listSize, 1);
        for (int i = 0; i < listSize; ++i)
        {
            const auto s = f.model.index(i, 0).data(Qt::DisplayRole).value<Data::DlgState>();
            names.setData(names.index(i, 0), Logic::GetFriendlyContainer()->getFriendly(s.aimId));
        }
        QStyledItemDelegate delegate;
        for (auto _ : _state)
            f.paint(delegate, names, 0);
        _state.SetItemsProcessed(_state.iterations() * paintedRows);
    }
} // namespace

BENCHMARK(paintCacheHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(paintCacheMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(paintStyledNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(mergeNewStates)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(mergeReReportedTenth)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(sortByActivityKey)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
