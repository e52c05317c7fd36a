// Merging a 30-message answer into a chat window of 3,000 stored messages and resolving one pending
// among 20, against inserting the same ids into a std::map of 3,000 entries.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench/gui_bench_app.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/history_control/history/History.h"
#include "bench/gui_bench_fake_core.h"

namespace
{
    constexpr int64_t storedCount = 3000;
    constexpr int answerSize = 30;
    constexpr int pendingCount = 20;
    const QString benchChat = QStringLiteral("bench@chat.agent");

    Data::MessageBuddySptr makeRecord(int64_t _id, int64_t _prev)
    {
        auto m = std::make_shared<Data::MessageBuddy>();
        m->aimId = benchChat;
        m->id = _id;
        m->prev = _prev;
        m->setTime(int32_t(1'700'000'000 + _id));
        m->setText(QStringLiteral("message"));
        return m;
    }

    Data::MessageBuddySptr makePending(int _n)
    {
        auto m = std::make_shared<Data::MessageBuddy>();
        m->aimId = benchChat;
        m->internalId = QStringLiteral("bench-%1").arg(_n);
        m->pendingId = _n;
        m->outgoing = true;
        m->setTime(1'800'000'000 + _n);
        m->setText(QStringLiteral("pending"));
        return m;
    }

    // The process's dispatcher over a fake core that records the window's requests.
    void ensureDispatcher()
    {
        gui_bench::app();
        gui_bench::fakeCore();
    }

    struct Fixture
    {
        std::unique_ptr<hist::History> window;
        Data::MessageBuddies answer;
    };

    Fixture makeFixture()
    {
        Fixture f;
        f.window = std::make_unique<hist::History>(Utils::ContactKey(benchChat));
        Data::MessageBuddies stored;
        stored.reserve(int(storedCount + pendingCount));
        for (int64_t id = 1; id <= storedCount; ++id)
            stored.push_back(makeRecord(id, id - 1));
        for (int n = 1; n <= pendingCount; ++n)
            stored.push_back(makePending(n));
        gui_bench::fakeCore().clear_received();
        f.window->initForLast();
        gui_bench::fakeCore().wait_posted();
        const auto initSeq = gui_bench::fakeCore().received("archive/messages/get").back().seq;
        f.window->messageBuddies(stored, benchChat, Ui::MessagesBuddiesOpt::Requested, true, initSeq, storedCount);
        f.window->getInitBuddies();
        for (int i = 0; i < answerSize; ++i)
        {
            const int64_t id = storedCount + 1 + i;
            auto m = makeRecord(id, id - 1);
            if (i == answerSize / 2)
            {
                m->outgoing = true;
                m->internalId = QStringLiteral("bench-%1").arg(pendingCount / 2);
            }
            f.answer.push_back(m);
        }
        return f;
    }

    void mergeAnswer(benchmark::State& _state)
    {
        ensureDispatcher();
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto f = makeFixture();
            _state.ResumeTiming();
            f.window->messageBuddies(f.answer, benchChat, Ui::MessagesBuddiesOpt::DlgState, false, 0, -1);
            benchmark::DoNotOptimize(f.window->storedCount());
            _state.PauseTiming();
            f.window.reset();
            _state.ResumeTiming();
        }
        _state.SetItemsProcessed(_state.iterations() * answerSize);
    }

    void mapInsertBaseline(benchmark::State& _state)
    {
        std::map<int64_t, Data::MessageBuddySptr> base;
        for (int64_t id = 1; id <= storedCount; ++id)
            base.emplace(id, makeRecord(id, id - 1));
        Data::MessageBuddies answer;
        for (int i = 0; i < answerSize; ++i)
            answer.push_back(makeRecord(storedCount + 1 + i, storedCount + i));
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto copy = base;
            _state.ResumeTiming();
            for (const auto& m : answer)
                copy.emplace(m->id, m);
            benchmark::DoNotOptimize(copy.size());
            _state.PauseTiming();
            copy.clear();
            _state.ResumeTiming();
        }
        _state.SetItemsProcessed(_state.iterations() * answerSize);
    }
} // namespace

BENCHMARK(mergeAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK(mapInsertBaseline)->Unit(benchmark::kMicrosecond);
