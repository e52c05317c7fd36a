// The chat page's message flow over the fake core: the first 30 rows from the window's ready
// answer to laid out and then 30 older by a fetch, each against handing the same rows to the
// messages area directly; 30 sent messages resolved in place against the same 30 replaced; and the
// live row count after scrolling through 1,000 and 2,000 messages.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/gui_bench_themes.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/history_control/DateInserter.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/history_control/MessagesScrollArea.h"
#include "gui/main_window/history_control/MessagesScrollAreaLayout.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemBuilder.h"
#include "gui/utils/utils.h"
#include "bench/gui_bench_fake_core.h"

namespace
{
    const QString pageBenchChat = QStringLiteral("reader@uin.bench");
    constexpr int64_t pageBatch = 30;

    Data::MessageBuddySptr pageRecord(int64_t _id, int64_t _last)
    {
        auto m = std::make_shared<Data::MessageBuddy>();
        m->aimId = pageBenchChat;
        m->id = _id;
        m->prev = _id - 1;
        m->outgoing = _id % 3 == 0;
        m->setTime(int32_t(1'800'000'000 - (_last - _id) * 600));
        m->date = QDateTime::fromSecsSinceEpoch(m->time).date();
        m->setText(_id % 2 ? QStringLiteral("Could you send me the figures from last week, the ones per region?")
                           : QStringLiteral("ok, on it"));
        return m;
    }

    Data::MessageBuddies pageChain(int64_t _from, int64_t _to, int64_t _last)
    {
        Data::MessageBuddies list;
        for (auto id = _from; id <= _to; ++id)
            list.push_back(pageRecord(id, _last));
        return list;
    }

    void pageBenchReady()
    {
        static bool created = []
        {
            gui_bench::themesLoaded();
            Utils::setScaleCoefficient(1);
            gui_bench::fakeCore();
            return true;
        }();
        (void)created;
    }

    // A shown page, 800 × 600 of messages, whose window waits for its first answer.
    struct OpenPage
    {
        OpenPage()
        {
            page = std::make_unique<Ui::HistoryControlPage>(pageBenchChat, nullptr);
            page->resize(800, 652);
            page->show();
            QCoreApplication::processEvents();
            gui_bench::fakeCore().clear_received();
            page->initFor(-1, hist::scroll_mode_type::none, Ui::PageBase::FirstInit::No);
            page->open();
            gui_bench::fakeCore().wait_posted();
            seq = gui_bench::fakeCore().received("archive/messages/get").back().seq;
        }

        ~OpenPage()
        {
            page.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        void answer(const Data::MessageBuddies& _records, int64_t _last)
        {
            page->history()->messageBuddies(_records, pageBenchChat, Ui::MessagesBuddiesOpt::Requested, false, seq, _last);
        }

        int rows() const { return page->rowCount(); }

        std::unique_ptr<Ui::HistoryControlPage> page;
        int64_t seq = 0;
    };

    // The baseline: the same rows built and handed to a bare messages area.
    struct BareArea
    {
        BareArea()
        {
            host.resize(800, 600);
            area =
                new Ui::MessagesScrollArea(&host, nullptr, new hist::DateInserter(pageBenchChat, &host), Utils::ContactKey(pageBenchChat));
            area->setGeometry(0, 0, 800, 600);
            host.show();
            area->messagesLayout()->activate();
            area->messagesLayout()->setGeometry(area->rect());
        }

        void insert(const Data::MessageBuddies& _records, bool _toBottom)
        {
            Ui::WidgetsInsertion batch;
            for (const auto& r : _records)
                batch.widgets.push_back({r->toKey(), Ui::ComplexMessage::makeComplexItem(area, *r)});
            batch.bottomScrollEnabled = _toBottom;
            batch.bottomScrollMode = _toBottom ? 2 : 1;
            area->insertWidgets(batch);
            for (auto& entry : batch.widgets)
                delete entry.widget;
        }

        QWidget host;
        Ui::MessagesScrollArea* area = nullptr;
    };

    void BM_Page_First30FromReady(benchmark::State& _state)
    {
        pageBenchReady();
        const auto records = pageChain(1, 200, 200);
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto p = std::make_unique<OpenPage>();
            _state.ResumeTiming();
            p->answer(records, 200);
            benchmark::DoNotOptimize(p->rows());
            _state.PauseTiming();
            p.reset();
            _state.ResumeTiming();
        }
    }
    BENCHMARK(BM_Page_First30FromReady)->Unit(benchmark::kMillisecond);

    void BM_Area_First30Baseline(benchmark::State& _state)
    {
        pageBenchReady();
        const auto records = pageChain(171, 200, 200);
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto a = std::make_unique<BareArea>();
            _state.ResumeTiming();
            a->insert(records, true);
            benchmark::DoNotOptimize(a->area->messagesLayout()->getViewportAbsY());
            _state.PauseTiming();
            a.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            _state.ResumeTiming();
        }
    }
    BENCHMARK(BM_Area_First30Baseline)->Unit(benchmark::kMillisecond);

    void BM_Page_Older30ByFetch(benchmark::State& _state)
    {
        pageBenchReady();
        const auto records = pageChain(1, 200, 200);
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto p = std::make_unique<OpenPage>();
            p->answer(records, 200);
            _state.ResumeTiming();
            p->page->fetch(hist::FetchDirection::toOlder);
            benchmark::DoNotOptimize(p->rows());
            _state.PauseTiming();
            p.reset();
            _state.ResumeTiming();
        }
    }
    BENCHMARK(BM_Page_Older30ByFetch)->Unit(benchmark::kMillisecond);

    void BM_Area_Older30Baseline(benchmark::State& _state)
    {
        pageBenchReady();
        const auto newest = pageChain(171, 200, 200);
        const auto older = pageChain(141, 170, 200);
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto a = std::make_unique<BareArea>();
            a->insert(newest, true);
            _state.ResumeTiming();
            a->insert(older, false);
            benchmark::DoNotOptimize(a->area->messagesLayout()->getViewportAbsY());
            _state.PauseTiming();
            a.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            _state.ResumeTiming();
        }
    }
    BENCHMARK(BM_Area_Older30Baseline)->Unit(benchmark::kMillisecond);

    // 30 messages sent from here get their server ids; with _changed each also gains a quote, so
    // its row is rebuilt instead of updated.
    void resolvePendings(benchmark::State& _state, bool _changed)
    {
        pageBenchReady();
        const auto history = pageChain(1, 60, 60);
        for (auto _ : _state)
        {
            _state.PauseTiming();
            auto p = std::make_unique<OpenPage>();
            p->answer(history, 60);
            Data::MessageBuddies pendings;
            Data::MessageBuddies resolved;
            for (int n = 1; n <= pageBatch; ++n)
            {
                auto pending = pageRecord(-1, 60);
                pending->prev = 60;
                pending->outgoing = true;
                pending->internalId = QStringLiteral("bench-%1").arg(n);
                pendings.push_back(pending);
                auto sent = std::make_shared<Data::MessageBuddy>(*pending);
                sent->id = 60 + n;
                sent->prev = 59 + n;
                if (_changed)
                {
                    Data::Quote quote;
                    quote.text = Data::FString(QStringLiteral("the figures"));
                    quote.senderId = pageBenchChat;
                    quote.msgId = 59;
                    sent->quotes.push_back(quote);
                }
                resolved.push_back(sent);
            }
            p->page->insertedBuddies(pendings);
            _state.ResumeTiming();
            p->page->pendingResolves(resolved, resolved);
            benchmark::DoNotOptimize(p->rows());
            _state.PauseTiming();
            p.reset();
            _state.ResumeTiming();
        }
    }

    void BM_Resolve30InPlace(benchmark::State& _state)
    {
        resolvePendings(_state, false);
    }
    BENCHMARK(BM_Resolve30InPlace)->Unit(benchmark::kMillisecond);

    void BM_Resolve30Replaced(benchmark::State& _state)
    {
        resolvePendings(_state, true);
    }
    BENCHMARK(BM_Resolve30Replaced)->Unit(benchmark::kMillisecond);

    // Page by page to the top of a chat of _count + 100 messages: the rows alive at the end.
    int liveRowsAfter(int64_t _count)
    {
        const int64_t last = _count + 100;
        OpenPage p;
        p.answer(pageChain(1, last, last), last);
        auto layout = p.page->messagesArea()->messagesLayout();
        for (int64_t seen = 0; seen < _count; seen += pageBatch)
        {
            layout->setViewportAbsY(layout->getItemsBounds().first);
            Q_EMIT p.page->messagesArea()->fetchRequestedEvent(true);
        }
        return p.rows();
    }

    void BM_LiveRowsAfterScrolling(benchmark::State& _state)
    {
        pageBenchReady();
        int after1000 = 0;
        int after2000 = 0;
        for (auto _ : _state)
        {
            after1000 = liveRowsAfter(1000);
            after2000 = liveRowsAfter(2000);
        }
        _state.counters["rows_after_1000"] = after1000;
        _state.counters["rows_after_2000"] = after2000;
        if (after2000 > after1000)
            _state.SkipWithError("more rows alive after 2,000 messages than after 1,000");
    }
    BENCHMARK(BM_LiveRowsAfterScrolling)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
