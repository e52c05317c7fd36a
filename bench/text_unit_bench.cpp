// The rich-text engine over 1,000 mixed messages (plain, formatted, links, mentions, emoji, a quote,
// a list): creating, initialising and laying out units at 300 pixels, laying out again at 200,
// drawing into an image, and the heap bytes a unit keeps. The baseline is QTextLayout with the same
// texts and font.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include "bench/gui_bench_app.h"
#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/textrendering/TextRendering.h"

namespace text_unit_bench_detail
{
    // live heap bytes, counted while enabled
    std::atomic<long long> liveBytes{0};
    std::atomic<bool> counting{false};
} // namespace text_unit_bench_detail

void* operator new(std::size_t _size)
{
    void* p = std::malloc(_size ? _size : 1);
    if (!p)
        throw std::bad_alloc();
    if (text_unit_bench_detail::counting.load(std::memory_order_relaxed))
        text_unit_bench_detail::liveBytes += (long long)malloc_usable_size(p);
    return p;
}

void operator delete(void* _p) noexcept
{
    if (_p && text_unit_bench_detail::counting.load(std::memory_order_relaxed))
        text_unit_bench_detail::liveBytes -= (long long)malloc_usable_size(_p);
    std::free(_p);
}

void operator delete(void* _p, std::size_t) noexcept
{
    operator delete(_p);
}

namespace text_unit_bench_detail
{
    using core::data::format_type;
    using namespace Ui::TextRendering;

    void ready()
    {
        static const bool done = []
        {
            gui_bench::app();
            Emoji::initEmojiTables();
            return true;
        }();
        (void)done;
    }

    QFont benchFont()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(15);
        return font;
    }

    const std::vector<Data::FString>& messages()
    {
        static const std::vector<Data::FString> all = []
        {
            const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
            std::vector<Data::FString> kinds = {
                Data::FString(QStringLiteral("Good morning, the build is green again and the release notes are ready for review.")),
                Data::FString(QStringLiteral("Please read the bold part before the meeting starts"), {{format_type::bold, {12, 9, 1}}}),
                Data::FString(QStringLiteral("The docs live at https://docs.example.org/guide and the tracker at example.com/issues")),
                Data::FString(QStringLiteral("@[ann@example.org] can you look at this? @[bob@example.org] too")),
                Data::FString(QStringLiteral("Thanks ") + smile + smile + QStringLiteral(" see you tomorrow ") + smile),
                Data::FString(QStringLiteral("quoted line one\nquoted line two\nand my answer below it"),
                              {{format_type::quote, {0, 31, 1}}}),
                Data::FString(QStringLiteral("first item\nsecond item\nthird item"), {{format_type::ordered_list, {0, 33, 1}}}),
            };
            std::vector<Data::FString> out;
            for (int i = 0; i < 1000; ++i)
                out.push_back(kinds[size_t(i) % kinds.size()]);
            return out;
        }();
        return all;
    }

    const Data::MentionMap& mentions()
    {
        static const Data::MentionMap map = {{QStringLiteral("ann@example.org"), QStringLiteral("Ann Lee")},
                                             {QStringLiteral("bob@example.org"), QStringLiteral("Bob")}};
        return map;
    }

    TextUnitPtr makeUnit(const Data::FString& _text, int _width)
    {
        auto unit = createTextUnitFromFormatted(_text, mentions(), LinkDetection::LINKS_ON);
        unit->init(TextUnitParams(benchFont(), Styling::ColorParameter(QColor(Qt::black))));
        unit->getHeight(_width);
        return unit;
    }

    std::unique_ptr<QTextLayout> makeLayout(const Data::FString& _text, int _width)
    {
        auto layout = std::make_unique<QTextLayout>(_text.string(), benchFont());
        layout->beginLayout();
        qreal y = 0;
        for (auto line = layout->createLine(); line.isValid(); line = layout->createLine())
        {
            line.setLineWidth(_width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        return layout;
    }

    void relayout(QTextLayout& _layout, int _width)
    {
        _layout.beginLayout();
        qreal y = 0;
        for (auto line = _layout.createLine(); line.isValid(); line = _layout.createLine())
        {
            line.setLineWidth(_width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        _layout.endLayout();
    }
} // namespace text_unit_bench_detail

using namespace text_unit_bench_detail;

static void BM_TextUnitCreate(benchmark::State& _state)
{
    ready();
    for (auto _ : _state)
    {
        for (const auto& m : messages())
            benchmark::DoNotOptimize(makeUnit(m, 300));
    }
    _state.SetItemsProcessed(_state.iterations() * int64_t(messages().size()));
}
BENCHMARK(BM_TextUnitCreate)->Unit(benchmark::kMillisecond);

static void BM_QTextLayoutCreate(benchmark::State& _state)
{
    ready();
    for (auto _ : _state)
    {
        for (const auto& m : messages())
            benchmark::DoNotOptimize(makeLayout(m, 300));
    }
    _state.SetItemsProcessed(_state.iterations() * int64_t(messages().size()));
}
BENCHMARK(BM_QTextLayoutCreate)->Unit(benchmark::kMillisecond);

static void BM_TextUnitRelayout(benchmark::State& _state)
{
    ready();
    std::vector<TextUnitPtr> units;
    for (const auto& m : messages())
        units.push_back(makeUnit(m, 300));
    for (auto _ : _state)
    {
        for (auto& u : units)
            benchmark::DoNotOptimize(u->getHeight(200, MeasureMode::Again));
    }
}
BENCHMARK(BM_TextUnitRelayout)->Unit(benchmark::kMillisecond);

static void BM_QTextLayoutRelayout(benchmark::State& _state)
{
    ready();
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    for (const auto& m : messages())
        layouts.push_back(makeLayout(m, 300));
    for (auto _ : _state)
    {
        for (auto& l : layouts)
            relayout(*l, 200);
    }
}
BENCHMARK(BM_QTextLayoutRelayout)->Unit(benchmark::kMillisecond);

static void BM_TextUnitDraw(benchmark::State& _state)
{
    ready();
    std::vector<TextUnitPtr> units;
    for (const auto& m : messages())
        units.push_back(makeUnit(m, 300));
    QImage image(320, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (auto _ : _state)
    {
        for (auto& u : units)
            u->draw(painter);
    }
}
BENCHMARK(BM_TextUnitDraw)->Unit(benchmark::kMillisecond);

static void BM_QTextLayoutDraw(benchmark::State& _state)
{
    ready();
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    for (const auto& m : messages())
        layouts.push_back(makeLayout(m, 300));
    QImage image(320, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (auto _ : _state)
    {
        for (auto& l : layouts)
            l->draw(&painter, QPointF(0, 0));
    }
}
BENCHMARK(BM_QTextLayoutDraw)->Unit(benchmark::kMillisecond);

// Heap bytes kept per laid-out message, with the other one's figure as the baseline.
static void BM_HeapBytesPerMessage(benchmark::State& _state)
{
    ready();
    const bool units = _state.range(0) == 0;
    double perMessage = 0;
    for (auto _ : _state)
    {
        liveBytes = 0;
        counting = true;
        {
            std::vector<TextUnitPtr> keptUnits;
            std::vector<std::unique_ptr<QTextLayout>> keptLayouts;
            for (const auto& m : messages())
            {
                if (units)
                    keptUnits.push_back(makeUnit(m, 300));
                else
                    keptLayouts.push_back(makeLayout(m, 300));
            }
            perMessage = double(liveBytes.load()) / double(messages().size());
        }
        counting = false;
    }
    _state.SetLabel(units ? "TextUnit" : "QTextLayout");
    _state.counters["bytes_per_message"] = perMessage;
}
BENCHMARK(BM_HeapBytesPerMessage)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
