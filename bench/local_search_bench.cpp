// One keystroke of the local contact search over 5,000 contacts and 1,000 chats, beside a plain
// case-folded substring scan of the same names as the baseline.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include <QString>

#include "core/connections/wim/wim_contactlist_cache.h"
#include "core/search/search_patterns.h"

namespace
{
    constexpr int contact_count = 5000;
    constexpr int chat_count = 1000;

    struct roster
    {
        std::string json;
        std::vector<std::string> names;
    };

    const roster& make_roster()
    {
        static const roster result = []
        {
            static const char* const first[] = {"Mark",  "Maria", "Olga",   "Ivan",  "Anna",  "Peter", "Kira",  "Lev",
                                                "Nadia", "Oscar", "Марина", "Костя", "Дарья", "Zoe",   "Boris", "Elena"};
            static const char* const last[] = {"Smith", "Korolev", "Marino", "Petrova", "Novak",    "Schulz",
                                               "Орлов", "Lind",    "Moreau", "Tanaka",  "Kowalski", "Berg"};
            std::mt19937 rng(11);
            roster r;
            r.json = R"({"groups":[{"id":1,"name":"General","buddies":[)";
            for (int i = 0; i < contact_count + chat_count; ++i)
            {
                const bool chat = i >= contact_count;
                std::string name = chat ? std::string("Team ") + last[rng() % std::size(last)] + ' ' + std::to_string(i)
                                        : std::string(first[rng() % std::size(first)]) + ' ' + last[rng() % std::size(last)];
                const std::string id = chat ? std::to_string(700000 + i) + "@chat.agent" : std::to_string(100000 + i);
                if (i > 0)
                    r.json += ',';
                r.json += R"({"aimId":")" + id + R"(","friendly":")" + name + R"(","nick":"u)" + std::to_string(i) + R"("})";
                r.names.push_back(std::move(name));
            }
            r.json += "]}]}";
            return r;
        }();
        return result;
    }

    std::unique_ptr<core::wim::contactlist> make_list()
    {
        rapidjson::Document doc;
        doc.Parse(make_roster().json.c_str());
        auto list = std::make_unique<core::wim::contactlist>();
        list->unserialize(doc);
        return list;
    }

    core::search::search_patterns typed(const char* _text)
    {
        core::search::search_patterns p;
        p.init_pattern = _text;
        return p;
    }

    // A keystroke that rebuilds the candidates: each pattern neither extends nor repeats the last one.
    void BM_LocalSearchFirstKeystroke(benchmark::State& _state)
    {
        const auto list = make_list();
        const core::search::search_patterns patterns[] = {typed("MA"), typed("KO")};
        size_t hits = 0;
        int i = 0;
        for (auto _ : _state)
        {
            const auto results = list->search(patterns[i++ & 1]);
            hits += results.size();
            benchmark::DoNotOptimize(results.data());
        }
        _state.counters["hits"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_LocalSearchFirstKeystroke)->Unit(benchmark::kMicrosecond);

    // The next keystroke: "MAR" after "MA" looks only at the hits of "MA".
    void BM_LocalSearchNarrowingKeystroke(benchmark::State& _state)
    {
        const auto list = make_list();
        const auto before = typed("MA");
        const auto after = typed("MAR");
        for (auto _ : _state)
        {
            _state.PauseTiming();
            list->search(before);
            _state.ResumeTiming();
            const auto results = list->search(after);
            benchmark::DoNotOptimize(results.data());
        }
    }
    BENCHMARK(BM_LocalSearchNarrowingKeystroke)->Unit(benchmark::kMicrosecond);

    // Baseline: the names case-folded once, the typed text folded per keystroke, then a substring scan.
    void BM_PlainCaseFoldedScan(benchmark::State& _state)
    {
        std::vector<std::string> folded;
        for (const auto& name : make_roster().names)
            folded.push_back(QString::fromStdString(name).toCaseFolded().toStdString());
        const char* const patterns[] = {"ma", "ko"};
        int i = 0;
        size_t hits = 0;
        std::vector<size_t> found;
        for (auto _ : _state)
        {
            const auto pattern = QString::fromUtf8(patterns[i++ & 1]).toCaseFolded().toStdString();
            found.clear();
            for (size_t n = 0; n < folded.size(); ++n)
            {
                if (folded[n].find(pattern) != std::string::npos)
                    found.push_back(n);
            }
            hits += found.size();
            benchmark::DoNotOptimize(found.data());
        }
        _state.counters["hits"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_PlainCaseFoldedScan)->Unit(benchmark::kMicrosecond);
} // namespace
