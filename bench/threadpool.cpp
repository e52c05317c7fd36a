#include <benchmark/benchmark.h>

#include <atomic>

#include "core/tools/threadpool.h"

// Cost of one push_back and its run on a worker, with the worker kept busy.
static void BM_threadpool_push_and_run(benchmark::State& _state)
{
    core::tools::threadpool pool("bench", static_cast<unsigned>(_state.range(0)));
    std::atomic<int64_t> done{0};
    const int64_t batch = 1000;
    for (auto _ : _state)
    {
        done = 0;
        for (int64_t i = 0; i < batch; ++i)
        {
            core::tools::task t;
            t.work = [&done] { done.fetch_add(1, std::memory_order_relaxed); };
            pool.push_back(std::move(t));
        }
        while (done.load(std::memory_order_relaxed) != batch)
        {
        }
    }
    _state.SetItemsProcessed(_state.iterations() * batch);
}
BENCHMARK(BM_threadpool_push_and_run)->Arg(1)->Arg(3)->UseRealTime();
