// The link parser over 10,000 words and links, as the message splitter hands them over one by one,
// against a plain scan that only classifies word characters.
#include <benchmark/benchmark.h>

#include <random>

#include <QStringList>

#include "gui/utils/UrlParser.h"

namespace
{
    const QStringList& corpus()
    {
        static const QStringList words = []
        {
            const QStringList samples = {
                QStringLiteral("hello"),
                QStringLiteral("tomorrow,"),
                QStringLiteral("https://example.com/articles/2024/03/notes?utm_source=chat#changes"),
                QStringLiteral("example.org"),
                QStringLiteral("alice.smith@example.org"),
                QStringLiteral("10.0.12.7:8080/jobs/1532"),
                QStringLiteral("https://cdn.example.net/img/Photo.JPG"),
                QStringLiteral("https://fs.palvex.invalid/files/0123456789abcdef?src=x"),
                QStringLiteral("\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444"),
                QStringLiteral("(see"),
                QStringLiteral("main.cpp"),
                QStringLiteral("\u0421\u043C\u043E\u0442\u0440\u0438"),
            };
            QStringList list;
            std::mt19937 rng(11);
            for (int i = 0; i < 10000; ++i)
                list.push_back(samples.at(int(rng() % samples.size())));
            return list;
        }();
        return words;
    }

    int64_t corpusBytes()
    {
        int64_t bytes = 0;
        for (const auto& w : corpus())
            bytes += w.size() * 2;
        return bytes;
    }

    bool isWordUnit(QChar _c)
    {
        const auto u = _c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || (u >= 0x00A0 && u <= 0xD7FF);
    }
} // namespace

static void BM_UrlParserProcess(benchmark::State& _state)
{
    Utils::UrlParser parser;
    for (auto _ : _state)
    {
        int links = 0;
        for (const auto& w : corpus())
        {
            parser.process(w);
            links += parser.hasUrl();
        }
        benchmark::DoNotOptimize(links);
    }
    _state.SetBytesProcessed(_state.iterations() * corpusBytes());
}
BENCHMARK(BM_UrlParserProcess);

// Baseline: one pass that only tells word characters from the rest.
static void BM_WordCharScan(benchmark::State& _state)
{
    for (auto _ : _state)
    {
        int words = 0;
        for (const auto& w : corpus())
        {
            for (const auto c : w)
                words += isWordUnit(c);
        }
        benchmark::DoNotOptimize(words);
    }
    _state.SetBytesProcessed(_state.iterations() * corpusBytes());
}
BENCHMARK(BM_WordCharScan);
