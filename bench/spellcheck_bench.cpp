// 10,000 checks through the spell-check engine over the installed dictionaries: every word new
// to the cache against words the cache already holds (the baseline).
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "libspellcheck/src/SpellCheckEngine.h"
#include "libspellcheck/src/WordCache.h"
#include "libspellcheck/src/backend/HunspellBackend.h"

namespace
{
    constexpr int checkCount = 10000;

    // Half real words, half near misses, all distinct.
    QStringList benchWords(int _count)
    {
        static const char* bases[] = {"message", "window", "contact", "morning", "picture", "answer",  "question", "meeting",
                                      "friend",  "letter", "travel",  "number",  "office",  "weather", "evening",  "history"};
        QStringList words;
        for (int i = 0; words.size() < _count; ++i)
        {
            auto word = QString::fromLatin1(bases[i % 16]);
            int n = i / 16;
            do
            {
                word += QChar(u'a' + n % 26);
                n /= 26;
            } while (n > 0);
            words.push_back(word);
        }
        return words;
    }

    // An engine over the system's dictionaries, answering on its worker thread.
    class BenchEngine
    {
    public:
        BenchEngine()
            : engine_([folders = SpellChecking::HunspellBackend::dictionaryFolders(), path = dir_.filePath("user_dictionary.txt")]()
                      { return std::make_unique<SpellChecking::HunspellBackend>(folders, path); },
                      true)
        {
            QObject::connect(
                &engine_, &SpellChecking::SpellCheckEngine::completed, &engine_,
                [this](QObject*)
                {
                    std::lock_guard lock(mutex_);
                    ++completed_;
                    done_.notify_all();
                },
                Qt::DirectConnection);
            // the dictionaries load before the first request is served
            checkAll({});
        }

        void checkAll(const QStringList& _words)
        {
            for (int i = 0; i < _words.size(); ++i)
                engine_.spellCheck(_words[i], i, nullptr);
            std::unique_lock lock(mutex_);
            const int expected = completed_ + 1;
            engine_.spellCheck(QString(), -1, nullptr);
            done_.wait(lock, [&]() { return completed_ >= expected; });
        }

    private:
        QTemporaryDir dir_;
        SpellChecking::SpellCheckEngine engine_;
        std::mutex mutex_;
        std::condition_variable done_;
        int completed_ = 0;
    };

    void BM_checksEmptyCache(benchmark::State& _state)
    {
        const auto words = benchWords(checkCount);
        for (auto _ : _state)
        {
            _state.PauseTiming();
            BenchEngine engine;
            _state.ResumeTiming();
            engine.checkAll(words);
        }
        _state.SetItemsProcessed(_state.iterations() * checkCount);
    }
    BENCHMARK(BM_checksEmptyCache)->Unit(benchmark::kMillisecond)->UseRealTime();

    // the same number of checks over words that all fit the cache
    void BM_checksCachedBaseline(benchmark::State& _state)
    {
        const auto distinct = benchWords(SpellChecking::WordCache::maxSize / 2);
        QStringList words;
        while (words.size() < checkCount)
            words += distinct.mid(0, checkCount - words.size());
        BenchEngine engine;
        engine.checkAll(distinct);
        for (auto _ : _state)
            engine.checkAll(words);
        _state.SetItemsProcessed(_state.iterations() * checkCount);
    }
    BENCHMARK(BM_checksCachedBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_LOGGING_RULES", "*=false");
    if (!SpellChecking::HunspellBackend::hasDictionaries(SpellChecking::HunspellBackend::dictionaryFolders()))
    {
        fprintf(stderr, "no hunspell dictionary installed\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
