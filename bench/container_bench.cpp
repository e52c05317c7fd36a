// Building and reading a message collection of 20 mixed values, the size of a
// typical GUI/core message; time per collection.
#include <benchmark/benchmark.h>

#include <string>

#include "core/coll_helper.h"
#include "core/collection.h"

namespace
{
    // 20 values: numbers, texts, a nested collection, an array of 3 and a stream.
    void fill(core::coll_helper& _coll)
    {
        auto root = _coll.get();
        _coll.set_value_as_int("error", 0);
        _coll.set_value_as_int64("msgid", 7012345678901234567LL);
        _coll.set_value_as_int64("prev_msgid", 7012345678901234566LL);
        _coll.set_value_as_int64("time", 1700000000);
        _coll.set_value_as_string("contact", "alice@example.org");
        _coll.set_value_as_string("text", "Hello, how are you doing today?");
        _coll.set_value_as_string("sender_friendly", "Alice");
        _coll.set_value_as_bool("outgoing", false);
        _coll.set_value_as_bool("has_valid_login", true);
        _coll.set_value_as_double("ratio", 0.75);
        _coll.set_value_as_int("unreads", 3);
        _coll.set_value_as_int("attention", 0);
        _coll.set_value_as_string("chat_id", "12345@chat.example.org");
        _coll.set_value_as_string("state", "online");
        _coll.set_value_as_int64("yours_last_read", 7012345678901234560LL);
        _coll.set_value_as_int64("theirs_last_read", 7012345678901234561LL);

        core::coll_helper quote(root->create_collection(), true);
        quote.set_value_as_string("text", "quoted");
        quote.set_value_as_int64("msgid", 1);
        _coll.set_value_as_collection("quote", quote.get());

        auto ids = root->create_array();
        ids->reserve(3);
        for (int64_t i = 0; i < 3; ++i)
        {
            auto v = root->create_value();
            v->set_as_int64(i);
            ids->push_back(v);
            v->release();
        }
        _coll.set_value_as_array("ids", ids);
        ids->release();

        auto body = root->create_stream();
        const uint8_t bytes[64] = {};
        body->write(bytes, sizeof(bytes));
        _coll.set_value_as_stream("body", body);
        body->release();

        _coll.set_value_as_string("status", "delivered");
    }

    int64_t read_all(const core::coll_helper& _coll)
    {
        int64_t sum = _coll.get_value_as_int("error") + _coll.get_value_as_int64("msgid") + _coll.get_value_as_int64("prev_msgid") +
                      _coll.get_value_as_int64("time") + _coll.get_value_as_int("unreads") + _coll.get_value_as_int("attention") +
                      _coll.get_value_as_int64("yours_last_read") + _coll.get_value_as_int64("theirs_last_read") +
                      int64_t(_coll.get_value_as_double("ratio") * 4) + _coll.get_value_as_bool("outgoing") +
                      _coll.get_value_as_bool("has_valid_login");
        for (const char* key : {"contact", "text", "sender_friendly", "chat_id", "state", "status"})
            sum += int64_t(*_coll.get_value_as_string(key));
        core::coll_helper quote(_coll.get_value_as_collection("quote"), false);
        sum += quote.get_value_as_int64("msgid") + int64_t(*quote.get_value_as_string("text"));
        auto ids = _coll.get_value_as_array("ids");
        for (int32_t i = 0; i < ids->size(); ++i)
            sum += ids->get_at(i)->get_as_int64();
        sum += int64_t(_coll.get_value_as_stream("body")->size());
        return sum;
    }

    void BM_collection_build_and_release(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            core::coll_helper coll(new core::collection(), true);
            fill(coll);
            benchmark::DoNotOptimize(coll.get());
        }
        _state.SetItemsProcessed(_state.iterations());
    }

    void BM_collection_read(benchmark::State& _state)
    {
        core::coll_helper coll(new core::collection(), true);
        fill(coll);
        for (auto _ : _state)
            benchmark::DoNotOptimize(read_all(coll));
        _state.SetItemsProcessed(_state.iterations());
    }

    void BM_collection_build_read_release(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            core::coll_helper coll(new core::collection(), true);
            fill(coll);
            benchmark::DoNotOptimize(read_all(coll));
        }
        _state.SetItemsProcessed(_state.iterations());
    }

    void BM_collection_iterate(benchmark::State& _state)
    {
        core::coll_helper coll(new core::collection(), true);
        fill(coll);
        for (auto _ : _state)
        {
            int n = 0;
            for (auto v = coll.get()->first(); v; v = coll.get()->next())
                ++n;
            benchmark::DoNotOptimize(n);
        }
        _state.SetItemsProcessed(_state.iterations());
    }
} // namespace

BENCHMARK(BM_collection_build_and_release);
BENCHMARK(BM_collection_read);
BENCHMARK(BM_collection_build_read_release);
BENCHMARK(BM_collection_iterate);
