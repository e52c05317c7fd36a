// Cutting 1,000 mixed message lines into words, links on and off, against a plain walk that only
// finds the spaces.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/gui_bench_app.h"
#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/textrendering/TextDrawingBlock.h"

namespace
{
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
                QStringLiteral("the build log is at 10.0.12.7:8080/jobs/1532/console (see line 42)."),
            };
            std::vector<Data::FString> list;
            std::mt19937 rng(5);
            for (int i = 0; i < 1000; ++i)
                list.emplace_back(samples.at(int(rng() % samples.size())));
            return list;
        }();
        return result;
    }

    int64_t bytes()
    {
        int64_t total = 0;
        for (const auto& l : lines())
            total += l.size() * 2;
        return total;
    }

    void cut(benchmark::State& _state, Ui::TextRendering::LinkDetection _links)
    {
        gui_bench::app();
        Emoji::initEmojiTables();
        const Ui::TextRendering::TextDrawingBlock cutter(Data::FStringView(), 0, _links);
        for (auto _ : _state)
        {
            size_t count = 0;
            for (const auto& line : lines())
            {
                std::vector<Ui::TextRendering::TextWord> words;
                cutter.cutWords(Data::FStringView(line), _links, words);
                count += words.size();
            }
            benchmark::DoNotOptimize(count);
        }
        _state.SetBytesProcessed(_state.iterations() * bytes());
    }
} // namespace

static void BM_CutWordsLinksOn(benchmark::State& _state)
{
    cut(_state, Ui::TextRendering::LinkDetection::LINKS_ON);
}
BENCHMARK(BM_CutWordsLinksOn);

static void BM_CutWordsLinksOff(benchmark::State& _state)
{
    cut(_state, Ui::TextRendering::LinkDetection::LINKS_OFF);
}
BENCHMARK(BM_CutWordsLinksOff);

// Baseline: only finding where the spaces are.
static void BM_SpaceWalk(benchmark::State& _state)
{
    for (auto _ : _state)
    {
        size_t spaces = 0;
        for (const auto& line : lines())
        {
            for (const QChar c : line.string())
                spaces += c.isSpace();
        }
        benchmark::DoNotOptimize(spaces);
    }
    _state.SetBytesProcessed(_state.iterations() * bytes());
}
BENCHMARK(BM_SpaceWalk);
