// The emoji catalogue: reading emoji out of text rich in them, against a walk that only decodes
// code points; building the tables, against copying the table's records; a picture from an empty
// cache, against the cached one.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/gui_bench_app.h"
#include "gui/cache/emoji/Emoji.h"

namespace
{
    const QString& emojiText()
    {
        static const QString text = []
        {
            const QString line = QString::fromUtf8(
                "ok \xF0\x9F\x98\x80\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD see you \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                "\xF0\x9F\x91\xA7 \xF0\x9F\x87\xAC\xF0\x9F\x87\xA7 \xE2\x98\xBA\xEF\xB8\x8F 1\xEF\xB8\x8F\xE2\x83\xA3 done! ");
            QString all;
            while (all.size() < (1 << 19))
                all += line;
            return all;
        }();
        return text;
    }

    void ready()
    {
        static const bool done = []
        {
            gui_bench::app();
            Emoji::registerEmojiPictures();
            Emoji::initEmojiTables();
            return true;
        }();
        (void)done;
    }
} // namespace

// The tables are built once per process: one timed build, before any other benchmark builds them.
static void BM_InitEmojiTables(benchmark::State& _state)
{
    gui_bench::app();
    Emoji::registerEmojiPictures();
    for (auto _ : _state)
    {
        const auto start = std::chrono::steady_clock::now();
        Emoji::initEmojiTables();
        _state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_InitEmojiTables)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_EmojiCodeAtWalk(benchmark::State& _state)
{
    ready();
    const auto& text = emojiText();
    for (auto _ : _state)
    {
        int found = 0;
        for (qsizetype pos = 0; pos < text.size();)
        {
            if (Emoji::getEmojiCodeAt(text, pos).isNull())
                ++pos;
            else
                ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    _state.SetBytesProcessed(_state.iterations() * text.size() * 2);
}
BENCHMARK(BM_EmojiCodeAtWalk);

// Baseline: decoding the code points of the same text.
static void BM_CodePointWalk(benchmark::State& _state)
{
    const auto& text = emojiText();
    for (auto _ : _state)
    {
        uint32_t sum = 0;
        for (qsizetype i = 0; i < text.size(); ++i)
        {
            uint32_t point = text.at(i).unicode();
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                point = QChar::surrogateToUcs4(text.at(i), text.at(++i));
            sum += point;
        }
        benchmark::DoNotOptimize(sum);
    }
    _state.SetBytesProcessed(_state.iterations() * text.size() * 2);
}
BENCHMARK(BM_CodePointWalk);

// Baseline: the table's records copied into a vector.
static void BM_CopyEmojiRecords(benchmark::State& _state)
{
    const auto table = Emoji::buildEmojiTable();
    for (auto _ : _state)
    {
        std::vector<Emoji::EmojiRecord> copy(table.begin(), table.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyEmojiRecords)->Unit(benchmark::kMillisecond);

static void BM_GetEmojiUncached(benchmark::State& _state)
{
    ready();
    const Emoji::EmojiCode code(0x1f600);
    for (auto _ : _state)
    {
        Emoji::clearEmojiImageCache();
        benchmark::DoNotOptimize(Emoji::GetEmoji(code, 44).constBits());
    }
}
BENCHMARK(BM_GetEmojiUncached);

static void BM_GetEmojiCached(benchmark::State& _state)
{
    ready();
    const Emoji::EmojiCode code(0x1f600);
    Emoji::GetEmoji(code, 44);
    for (auto _ : _state)
        benchmark::DoNotOptimize(Emoji::GetEmoji(code, 44).constBits());
}
BENCHMARK(BM_GetEmojiCached);
