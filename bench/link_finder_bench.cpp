// Finding links in 1 MB of mixed chat text: the link finder and the tokenizer run on every message.
#include <benchmark/benchmark.h>

#include <random>

#include <QString>
#include <QStringList>

#include "common.shared/message_processing/link_finder.h"
#include "common.shared/message_processing/message_tokenizer.h"
// Replaces malloc in this program: the allocations of the benchmark thread are counted, C++ or not.
#include "tests/support/allocation_counter.h"

namespace
{
    // Chat lines: mostly prose in several scripts, some links, addresses, code and emoji.
    const QStringList& samples()
    {
        static const QStringList lines = {
            QStringLiteral("Hi! Are we still meeting at 10:30 tomorrow? I'll bring the slides."),
            QStringLiteral("ok"),
            QStringLiteral("Check this out: https://example.com/articles/2024/03/release-notes?utm_source=chat#changes"),
            QStringLiteral(
                "\u041F\u0440\u0438\u0432\u0435\u0442! \u041A\u0430\u043A \u0434\u0435\u043B\u0430? \u0421\u043C\u043E\u0442\u0440\u0438 "
                "\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444 \u0438 \u043F\u0438\u0448\u0438."),
            QStringLiteral("mail me at alice.smith@example.org or call +1 555 0100"),
            QStringLiteral("the build log is at 10.0.12.7:8080/jobs/1532/console (see line 42)."),
            QStringLiteral("lol \U0001F602\U0001F602 that's great \U0001F44D"),
            QStringLiteral("open quillo://chat/12345 in the app, or www.example.net/docs"),
            QStringLiteral("I pushed the fix in main.cpp and notes.txt, please review (and merge)."),
            QStringLiteral("Gr\u00FC\u00DFe aus M\u00FCnchen! Wir sehen uns am Montag."),
            QStringLiteral("\u4F60\u597D\uFF0C\u660E\u5929\u89C1\u3002 example.cn/path"),
            QStringLiteral("see (https://en.example.org/wiki/Link_(disambiguation)) for details."),
        };
        return lines;
    }

    // About 1 MB of UTF-8 text, as the messages it is made of.
    const QStringList& messages()
    {
        static const QStringList result = []
        {
            QStringList list;
            std::mt19937 rng(7);
            int bytes = 0;
            while (bytes < (1 << 20))
            {
                const QString& line = samples().at(int(rng() % samples().size()));
                list.push_back(line);
                bytes += line.toUtf8().size() + 1;
            }
            return list;
        }();
        return result;
    }

    const QString& text()
    {
        static const QString joined = messages().join(QLatin1Char('\n'));
        return joined;
    }

    int64_t utf8_size()
    {
        static const int64_t size = text().toUtf8().size();
        return size;
    }

    // Links found in [_first, _last), scanning as the tokenizer does.
    size_t find_all_links(const char16_t* _first, const char16_t* _last)
    {
        size_t links = 0;
        for (const char16_t* p = _first; p != _last;)
        {
            common::tools::link_range range;
            uint16_t kind = 0;
            p = common::tools::find_next_link(p, _last, range, kind, true, false);
            links += range.length > 0;
        }
        return links;
    }

    void BM_find_next_link(benchmark::State& _state)
    {
        const auto* first = reinterpret_cast<const char16_t*>(text().utf16());
        const auto* last = first + text().size();
        // The thread's first call builds its searchers and expressions: not part of a run.
        size_t links = find_all_links(first, last);
        const size_t before = testing_support::thread_allocations();
        for (auto _ : _state)
        {
            links = find_all_links(first, last);
            benchmark::DoNotOptimize(links);
        }
        const size_t allocs = testing_support::thread_allocations() - before;
        _state.SetBytesProcessed(int64_t(_state.iterations()) * utf8_size());
        _state.counters["links"] = double(links);
        // Every allocation made by any run, averaged over the runs.
        _state.counters["allocs_per_run"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_find_next_link)->Unit(benchmark::kMillisecond);

    void BM_message_tokenizer(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            size_t tokens = 0;
            for (const auto& message : messages())
            {
                common::tools::message_tokenizer tokenizer(message);
                for (; tokenizer.has_token(); tokenizer.next())
                    ++tokens;
            }
            benchmark::DoNotOptimize(tokens);
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * utf8_size());
    }
    BENCHMARK(BM_message_tokenizer)->Unit(benchmark::kMillisecond);

    // The searchers alone over the whole text: every candidate at every position, no allocation.
    void BM_tld_searcher_find(benchmark::State& _state)
    {
        const auto* first = reinterpret_cast<const char16_t*>(text().utf16());
        const auto* last = first + text().size();
        auto& tlds = common::tools::thread_tld_searcher<char16_t>();
        size_t allocs = 0;
        for (auto _ : _state)
        {
            const size_t before = testing_support::thread_allocations();
            size_t found = 0;
            tlds.reset();
            for (auto r = tlds.find(first, last); r.second != tlds.end(); r = tlds.find(r.first, last))
                ++found;
            allocs = testing_support::thread_allocations() - before;
            benchmark::DoNotOptimize(found);
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * utf8_size());
        _state.counters["allocs_per_run"] = double(allocs);
    }
    BENCHMARK(BM_tld_searcher_find)->Unit(benchmark::kMillisecond);
} // namespace
