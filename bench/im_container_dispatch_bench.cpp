// Dispatch of GUI message names by the IM container: one hash lookup and one call, with no
// allocation of its own, for known and unknown names alike.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <QTemporaryDir>

#include "core/collection.h"
#include "core/connections/im_container.h"
#include "platform/data_location.h"
// Replaces malloc in this program: the allocations of the benchmark thread are counted.
#include "tests/support/allocation_counter.h"

namespace
{
    void dispatch(benchmark::State& _state, const char* _name)
    {
        QTemporaryDir data;
        qputenv(platform::data_location_env, data.path().toUtf8());
        auto container = std::make_shared<core::im_container>(nullptr, nullptr);
        core::coll_helper params(new core::collection(), true);
        params.set_value_as_string("contact", "a@palvex.invalid");
        // a view, as the core dispatcher hands the name over
        const std::string name(_name);
        const std::string_view view(name);

        const size_t before = testing_support::thread_allocations();
        for (auto _ : _state)
            container->on_message_from_gui(view, 1, params);
        const size_t allocs = testing_support::thread_allocations() - before;

        _state.SetItemsProcessed(_state.iterations());
        _state.counters["allocs_per_dispatch"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    }

    void empty_handler(benchmark::State& _state)
    {
        dispatch(_state, "archive/log/model");
    }

    void handler_without_session(benchmark::State& _state)
    {
        dispatch(_state, "archive/invalidate/message_data");
    }

    void unknown_name(benchmark::State& _state)
    {
        dispatch(_state, "archive/invalidate/message_datA");
    }
} // namespace

BENCHMARK(empty_handler);
BENCHMARK(handler_without_session);
BENCHMARK(unknown_name);
