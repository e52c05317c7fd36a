// gzip and zstd (with and without a trained dictionary) over JSON bodies of the service's shape.
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <zdict.h>

#include "core/tools/binary_stream.h"
#include "core/tools/compression.h"
#include "core/tools/zstd_context.h"

namespace
{
    std::string json_message(int _i)
    {
        return "{\"msgId\":" + std::to_string(7000000000LL + _i * 17) + ",\"time\":" + std::to_string(1700000000 + _i * 31) +
               ",\"wid\":\"" + std::to_string(_i * 7919) + "-0a1b2c3d\",\"chat\":{\"sender\":\"user" + std::to_string(_i % 41) +
               "@example.org\",\"name\":\"Person " + std::to_string(_i % 41) + "\"},\"text\":\"Message " + std::to_string(_i) +
               " about the release plan and the meeting at " + std::to_string(9 + _i % 8) +
               ":00\",\"outgoing\":" + (_i % 3 ? "false" : "true") + ",\"reactions\":{\"exist\":" + (_i % 5 ? "false" : "true") + "}}";
    }

    // A history answer with _count messages: the typical response body.
    std::string json_body(int _seed, int _count)
    {
        std::string body = "{\"status\":{\"code\":20000},\"results\":{\"lastMsgId\":" + std::to_string(7000000000LL + _seed) +
                           ",\"patchVersion\":\"" + std::to_string(_seed * 13) + "\",\"messages\":[";
        for (int i = 0; i < _count; ++i)
            body += (i ? "," : "") + json_message(_seed * 100 + i);
        return body + "]}}";
    }

    std::string train_dictionary()
    {
        std::string samples;
        std::vector<size_t> sizes;
        for (int i = 0; i < 1000; ++i)
        {
            const auto sample = json_body(1000 + i, 1 + i % 4);
            samples += sample;
            sizes.push_back(sample.size());
        }
        std::string dict(64 * 1024, '\0');
        const auto size = ZDICT_trainFromBuffer(dict.data(), dict.size(), samples.data(), sizes.data(), unsigned(sizes.size()));
        dict.resize(ZDICT_isError(size) ? 0 : size);
        return dict;
    }

    class bench_store : public core::tools::zstd_dictionary_store
    {
    public:
        explicit bench_store(std::string _dict) : dict_(std::move(_dict)) {}

        int32_t compress(const char* _src, size_t _size, char* _dst, size_t _capacity, uint32_t& _out_size, std::string_view _name,
                         int _level) override
        {
            const int level = _level < 0 ? 3 : _level;
            if (_name == "none")
                return core::tools::zstd_compress(_src, _size, _dst, _capacity, &_out_size, {}, level);
            return core::tools::zstd_compress_with_dict_data(_src, _size, _dst, _capacity, &_out_size, _name, dict_.data(), dict_.size(),
                                                             level);
        }

        int32_t decompress(const char* _src, size_t _size, char* _dst, size_t _capacity, uint32_t& _out_size,
                           std::string_view _name) override
        {
            if (_name.empty() || _name == "none")
                return core::tools::zstd_decompress(_src, _size, _dst, _capacity, &_out_size, {});
            return core::tools::zstd_decompress_with_dict_data(_src, _size, _dst, _capacity, &_out_size, _name, dict_.data(), dict_.size());
        }

        void on_dictionary_failure(std::string_view) override {}

    private:
        std::string dict_;
    };

    bench_store& store()
    {
        static bench_store instance(train_dictionary());
        return instance;
    }

    const std::string& body(int64_t _messages)
    {
        static std::map<int64_t, std::string> bodies;
        auto& b = bodies[_messages];
        if (b.empty())
            b = json_body(7, int(_messages));
        return b;
    }

    const char* dict_name(int64_t _with_dict)
    {
        return _with_dict ? "im-zstd-dict-desktop-response-210720.zdict" : "none";
    }

    void report(benchmark::State& _state, size_t _raw, size_t _packed)
    {
        _state.SetBytesProcessed(int64_t(_state.iterations()) * int64_t(_raw));
        _state.counters["raw_bytes"] = double(_raw);
        _state.counters["ratio"] = double(_raw) / double(_packed ? _packed : 1);
    }
} // namespace

static void gzip_compress(benchmark::State& _state)
{
    const auto& data = body(_state.range(0));
    core::tools::binary_stream out;
    for (auto _ : _state)
    {
        core::tools::compress(data.data(), uint32_t(data.size()), out, 9);
        benchmark::DoNotOptimize(out.get_data());
    }
    report(_state, data.size(), size_t(out.available()));
}

static void gzip_decompress(benchmark::State& _state)
{
    const auto& data = body(_state.range(0));
    core::tools::binary_stream packed;
    core::tools::compress(data.data(), uint32_t(data.size()), packed, 9);
    core::tools::binary_stream out;
    for (auto _ : _state)
    {
        core::tools::decompress(packed, out);
        benchmark::DoNotOptimize(out.get_data());
    }
    report(_state, data.size(), size_t(packed.available()));
}

static void zstd_compress(benchmark::State& _state)
{
    const auto& data = body(_state.range(0));
    const auto* name = dict_name(_state.range(1));
    auto& dictionaries = store(); // trained once, outside the timing
    core::tools::binary_stream out;
    for (auto _ : _state)
    {
        core::tools::compress_zstd(data.data(), data.size(), name, out, &dictionaries);
        benchmark::DoNotOptimize(out.get_data());
    }
    report(_state, data.size(), size_t(out.available()));
}

static void zstd_decompress(benchmark::State& _state)
{
    const auto& data = body(_state.range(0));
    const auto* name = dict_name(_state.range(1));
    core::tools::binary_stream packed;
    core::tools::compress_zstd(data.data(), data.size(), name, packed, &store());
    core::tools::binary_stream out;
    for (auto _ : _state)
    {
        core::tools::decompress_zstd(packed, name, out, &store());
        benchmark::DoNotOptimize(out.get_data());
    }
    report(_state, data.size(), size_t(packed.available()));
}

// Argument: messages per body (1 is a small request/event, 50 a history page, 500 a large answer);
// second argument for zstd: without (0) or with (1) the dictionary.
BENCHMARK(gzip_compress)->Arg(1)->Arg(50)->Arg(500);
BENCHMARK(gzip_decompress)->Arg(1)->Arg(50)->Arg(500);
BENCHMARK(zstd_compress)->ArgsProduct({{1, 50, 500}, {0, 1}});
BENCHMARK(zstd_decompress)->ArgsProduct({{1, 50, 500}, {0, 1}});
