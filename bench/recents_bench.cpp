// The chat list: merging a batch of new dialog states into the list, and a batch that re-reports
// a tenth of them, against std::sort of the same records by the activity key alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include <QVector>

#include "bench/gui_bench_app.h"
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
} // namespace

BENCHMARK(mergeNewStates)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(mergeReReportedTenth)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(sortByActivityKey)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
