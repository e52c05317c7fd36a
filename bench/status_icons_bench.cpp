// Delivery status icons: a lookup of a colour already in the cache, against the first render of a
// colour's five icons.
#include <benchmark/benchmark.h>

#include "bench/gui_bench_themes.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "gui/main_window/history_control/LastStatusAnimation.h"
#include "gui/styles/ThemesContainer.h"

namespace
{
    void statusIconsCached(benchmark::State& _state)
    {
        gui_bench::themesLoaded();
        const QColor colour(40, 80, 120);
        Ui::getStatusPixmaps(colour);
        for (auto _ : _state)
            benchmark::DoNotOptimize(Ui::getStatusPixmaps(colour)[Ui::SentIcon].cacheKey());
    }
    BENCHMARK(statusIconsCached)->Unit(benchmark::kMicrosecond);

    // baseline: every lookup asks for a colour not seen yet, so all five icons are rendered
    void statusIconsFirstRender(benchmark::State& _state)
    {
        gui_bench::themesLoaded();
        int step = 0;
        for (auto _ : _state)
        {
            ++step;
            const QColor colour((step >> 16) & 0xff, (step >> 8) & 0xff, step & 0xff, 254);
            benchmark::DoNotOptimize(Ui::getStatusPixmaps(colour)[Ui::SentIcon].cacheKey());
        }
    }
    // each new colour stays in the cache, so the run is kept short
    BENCHMARK(statusIconsFirstRender)->Iterations(2000)->Unit(benchmark::kMicrosecond);
} // namespace
