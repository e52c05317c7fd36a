// Laying out 1,000 mixed message lines at 300 and then 200 pixels, and drawing them into an
// image, against QTextLayout with the same texts and font.
#include <benchmark/benchmark.h>

#include <random>

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include "bench/gui_bench_app.h"
#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/textrendering/TextDrawingBlock.h"

namespace
{
    using namespace Ui::TextRendering;

    const std::vector<Data::FString>& lines()
    {
        static const std::vector<Data::FString> result = []
        {
            const QStringList samples = {
                QStringLiteral("Hi! Are we still meeting at 10:30 tomorrow? I'll bring the slides."),
                QStringLiteral("Check this out: https://example.com/articles/2024/03/release-notes?utm_source=chat#changes"),
                QStringLiteral("@john.doe can you look at #release-42 before /deploy, please"),
                QStringLiteral("lol \U0001F602\U0001F602 that's great \U0001F44D\U0001F3FD"),
                QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442! \u041A\u0430\u043A \u0434\u0435\u043B\u0430? example.org"),
                QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD with some English inside \u05D5\u05E2\u05D5\u05D3"),
            };
            std::vector<Data::FString> list;
            std::mt19937 rng(5);
            for (int i = 0; i < 1000; ++i)
                list.emplace_back(samples.at(int(rng() % samples.size())));
            return list;
        }();
        return result;
    }

    QFont benchFont()
    {
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(15);
        return font;
    }

    std::vector<std::unique_ptr<TextDrawingBlock>> makeBlocks()
    {
        std::vector<std::unique_ptr<TextDrawingBlock>> blocks;
        for (const auto& line : lines())
        {
            auto b = std::make_unique<TextDrawingBlock>(Data::FStringView(line), 0, LinkDetection::LINKS_ON);
            b->init(benchFont(), benchFont(), Qt::black, Qt::blue, Qt::yellow, Qt::green, 0, EmojiSizing::EMOJI_NORMAL,
                    LinkUnderlineMode::Underlined, false);
            blocks.push_back(std::move(b));
        }
        return blocks;
    }

    std::vector<std::unique_ptr<QTextLayout>> makeLayouts()
    {
        std::vector<std::unique_ptr<QTextLayout>> layouts;
        for (const auto& line : lines())
            layouts.push_back(std::make_unique<QTextLayout>(line.string(), benchFont()));
        return layouts;
    }

    int layoutQt(QTextLayout& _layout, int _width)
    {
        _layout.beginLayout();
        double y = 0;
        for (QTextLine line = _layout.createLine(); line.isValid(); line = _layout.createLine())
        {
            line.setLineWidth(_width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        _layout.endLayout();
        return int(y);
    }

    void prepareApp()
    {
        gui_bench::app();
        Emoji::initEmojiTables();
    }
} // namespace

static void BM_BlockLayout300Then200(benchmark::State& _state)
{
    prepareApp();
    auto blocks = makeBlocks();
    for (auto _ : _state)
    {
        int64_t height = 0;
        for (auto& b : blocks)
        {
            height += b->getHeight(300, 4, MeasureMode::Again, false);
            height += b->getHeight(200, 4, MeasureMode::Again, false);
        }
        benchmark::DoNotOptimize(height);
    }
    _state.SetItemsProcessed(_state.iterations() * int64_t(blocks.size()) * 2);
}
BENCHMARK(BM_BlockLayout300Then200);

// Baseline: QTextLayout over the same texts and font.
static void BM_QTextLayout300Then200(benchmark::State& _state)
{
    prepareApp();
    auto layouts = makeLayouts();
    for (auto _ : _state)
    {
        int64_t height = 0;
        for (auto& l : layouts)
        {
            height += layoutQt(*l, 300);
            height += layoutQt(*l, 200);
        }
        benchmark::DoNotOptimize(height);
    }
    _state.SetItemsProcessed(_state.iterations() * int64_t(layouts.size()) * 2);
}
BENCHMARK(BM_QTextLayout300Then200);

static void BM_BlockDraw(benchmark::State& _state)
{
    prepareApp();
    auto blocks = makeBlocks();
    for (auto& b : blocks)
        b->getHeight(300, 4, MeasureMode::Again, false);
    QImage image(320, 200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : _state)
    {
        image.fill(Qt::white);
        QPainter p(&image);
        for (auto& b : blocks)
        {
            QPoint point(0, 0);
            b->draw(p, point, ANCHOR_TOP);
        }
    }
    _state.SetItemsProcessed(_state.iterations() * int64_t(blocks.size()));
}
BENCHMARK(BM_BlockDraw);

// Baseline: QTextLayout::draw of the same texts laid out at the same width.
static void BM_QTextLayoutDraw(benchmark::State& _state)
{
    prepareApp();
    auto layouts = makeLayouts();
    for (auto& l : layouts)
        layoutQt(*l, 300);
    QImage image(320, 200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : _state)
    {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::black);
        for (auto& l : layouts)
            l->draw(&p, QPointF(0, 0));
    }
    _state.SetItemsProcessed(_state.iterations() * int64_t(layouts.size()));
}
BENCHMARK(BM_QTextLayoutDraw);
