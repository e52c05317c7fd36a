// Avatars: drawing a default avatar (painted eight times larger and scaled down) and clipping it
// to a circle, against the smooth scaling of an 8n x 8n picture to n x n alone; a round avatar
// from the cache for a size it holds, against the first call for that size.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPixmap>

#include "bench/gui_bench_themes.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "gui/cache/avatars/AvatarStorage.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/default_avatars.h"
#include "gui/utils/image_utils.h"

namespace
{
    void defaultAvatar(benchmark::State& _state)
    {
        gui_bench::themesLoaded();
        const int size = int(_state.range(0));
        for (auto _ : _state)
            benchmark::DoNotOptimize(Utils::getDefaultAvatar(QStringLiteral("alice@example.org"), QStringLiteral("Alice"), size));
    }
    BENCHMARK(defaultAvatar)->Arg(32)->Arg(52)->Arg(104)->Unit(benchmark::kMicrosecond);

    void defaultAvatarCroppedToCircle(benchmark::State& _state)
    {
        gui_bench::themesLoaded();
        const int size = int(_state.range(0));
        const QPixmap avatar = Utils::getDefaultAvatar(QStringLiteral("alice@example.org"), QStringLiteral("Alice"), size);
        for (auto _ : _state)
            benchmark::DoNotOptimize(Utils::cropToCircle(avatar));
    }
    BENCHMARK(defaultAvatarCroppedToCircle)->Arg(32)->Arg(52)->Arg(104)->Unit(benchmark::kMicrosecond);

    // the baseline: only the reduction a default avatar ends with
    void smoothScaleOfEightTimesLarger(benchmark::State& _state)
    {
        gui_bench::themesLoaded();
        const int size = int(_state.range(0));
        QImage big(size * 8, size * 8, QImage::Format_ARGB32);
        big.fill(QColor(0xff, 0x9e, 0x5c));
        for (auto _ : _state)
            benchmark::DoNotOptimize(big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    BENCHMARK(smoothScaleOfEightTimesLarger)->Arg(32)->Arg(52)->Arg(104)->Unit(benchmark::kMicrosecond);

    void roundedFromCache(benchmark::State& _state)
    {
        gui_bench::themesLoaded();
        Logic::AvatarStorage storage;
        bool isDefault = false;
        storage.GetRounded(QStringLiteral("alice@example.org"), QStringLiteral("Alice"), 52, isDefault, false);
        for (auto _ : _state)
            benchmark::DoNotOptimize(
                storage.GetRounded(QStringLiteral("alice@example.org"), QStringLiteral("Alice"), 52, isDefault, false));
    }
    BENCHMARK(roundedFromCache)->Unit(benchmark::kMicrosecond);

    // a new id each time: drawn, scaled and clipped for the first time; a fixed number of runs, as
    // every id stays in the cache
    void roundedFirstCall(benchmark::State& _state)
    {
        gui_bench::themesLoaded();
        Logic::AvatarStorage storage;
        bool isDefault = false;
        int next = 0;
        for (auto _ : _state)
        {
            const QString id = QStringLiteral("user%1@example.org").arg(next++);
            benchmark::DoNotOptimize(storage.GetRounded(id, QStringLiteral("Alice"), 52, isDefault, false));
        }
    }
    BENCHMARK(roundedFirstCall)->Iterations(2000)->Unit(benchmark::kMicrosecond);
} // namespace
