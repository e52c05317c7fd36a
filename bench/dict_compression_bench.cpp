// Request and response bodies with the shipped trained dictionaries, against zstd without a
// dictionary and gzip level 9, over the same 10,000 typical bodies.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <zstd.h>

#include "core/tools/binary_stream.h"
#include "core/tools/compression.h"
#include "core/zstd_helper.h"

namespace
{
    constexpr int body_count = 10'000;
    constexpr int zstd_level = 3;

    std::string request_body(int _i)
    {
        return "{\"reqId\":\"" + std::to_string(_i) + "-" + std::to_string(1700000000 + _i) + "\",\"aimsid\":\"0a1b2c3d." +
               std::to_string(123456789 + _i * 7) + ".987654321:user" + std::to_string(_i % 97) +
               "@palvex.invalid\",\"params\":{\"sn\":\"" + std::to_string(100000000 + _i % 997) +
               "\",\"fromMsgId\":" + std::to_string(7123456789012345678LL - _i) + ",\"count\":" + std::to_string(-(20 + _i % 40)) +
               ",\"patchVersion\":\"" + std::to_string(_i % 50) + "\",\"lang\":\"en\"}}";
    }

    std::string response_body(int _i)
    {
        std::string body = "{\"status\":{\"code\":20000},\"results\":{\"messages\":[";
        for (int m = 0; m < 1 + _i % 5; ++m)
        {
            body += (m ? "," : "") + std::string("{\"msgId\":") + std::to_string(7123456789012345678LL - _i * 10 - m) +
                    ",\"outgoing\":" + ((_i + m) % 2 ? "true" : "false") + ",\"text\":\"message " + std::to_string(_i * 5 + m) +
                    " about the plan for tomorrow\",\"time\":" + std::to_string(1700000000 + _i * 60 + m) + ",\"wid\":\"" +
                    std::to_string(0x0a1b2c3d + _i) + "-0A1B-0A1B-0A1B-0A1B2C3D4E5F\"}";
        }
        return body + "],\"persons\":[{\"firstName\":\"Anna\",\"friendly\":\"Anna Weber " + std::to_string(_i % 31) +
               "\",\"lastName\":\"Weber\",\"sn\":\"" + std::to_string(100000000 + _i % 997) + "\"}]}}";
    }

    struct corpus
    {
        std::vector<std::string> requests;
        std::vector<std::string> responses;
        size_t request_bytes = 0;
        size_t response_bytes = 0;
        std::shared_ptr<core::zstd_helper> store;

        corpus()
        {
            for (int i = 0; i < body_count; ++i)
            {
                requests.push_back(request_body(i));
                responses.push_back(response_body(i));
                request_bytes += requests.back().size();
                response_bytes += responses.back().size();
            }
            // an empty folder: the store holds the shipped pair
            const auto folder = std::filesystem::temp_directory_path() / ("palvex_dict_bench_" + std::to_string(::getpid()));
            store = std::make_shared<core::zstd_helper>(folder);
        }

        const std::vector<std::string>& bodies(bool _response) const { return _response ? responses : requests; }
        size_t bytes(bool _response) const { return _response ? response_bytes : request_bytes; }
        std::string dictionary(bool _response) const
        {
            return _response ? store->get_last_response_dict() : store->get_last_request_dict();
        }
    };

    const corpus& data()
    {
        static const corpus c;
        return c;
    }

    enum class codec
    {
        dictionary,
        zstd_plain,
        gzip9,
    };

    bool compress(codec _codec, const std::string& _body, const std::string& _dict, core::tools::binary_stream& _out)
    {
        switch (_codec)
        {
        case codec::dictionary:
            return core::tools::compress_zstd(_body.data(), _body.size(), _dict, _out, data().store.get());
        case codec::zstd_plain:
        {
            thread_local std::string buffer;
            buffer.resize(ZSTD_compressBound(_body.size()));
            const auto size = ZSTD_compress(buffer.data(), buffer.size(), _body.data(), _body.size(), zstd_level);
            if (ZSTD_isError(size))
                return false;
            _out.write(buffer.data(), size);
            return true;
        }
        case codec::gzip9:
            return core::tools::compress(_body.data(), uint32_t(_body.size()), _out, 9);
        }
        return false;
    }

    bool decompress(codec _codec, const std::string_view _packed, const std::string& _dict, core::tools::binary_stream& _out)
    {
        switch (_codec)
        {
        case codec::dictionary:
            return core::tools::decompress_zstd(_packed.data(), _packed.size(), _dict, _out, data().store.get());
        case codec::zstd_plain:
            return core::tools::decompress_zstd(_packed.data(), _packed.size(), {}, _out, data().store.get());
        case codec::gzip9:
            return core::tools::decompress(_packed.data(), _packed.size(), _out);
        }
        return false;
    }

    void bm_compress(benchmark::State& _state, codec _codec, bool _response)
    {
        const auto& bodies = data().bodies(_response);
        const auto dict = data().dictionary(_response);
        size_t packed = 0;
        for (auto _ : _state)
        {
            packed = 0;
            for (const auto& body : bodies)
            {
                core::tools::binary_stream out;
                if (!compress(_codec, body, dict, out))
                {
                    _state.SkipWithError("compression failed");
                    return;
                }
                packed += out.available();
            }
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * int64_t(data().bytes(_response)));
        _state.counters["ratio"] = double(data().bytes(_response)) / double(packed);
    }

    void bm_decompress(benchmark::State& _state, codec _codec, bool _response)
    {
        const auto& bodies = data().bodies(_response);
        const auto dict = data().dictionary(_response);
        std::vector<std::string> packed;
        packed.reserve(bodies.size());
        for (const auto& body : bodies)
        {
            core::tools::binary_stream out;
            if (!compress(_codec, body, dict, out))
            {
                _state.SkipWithError("compression failed");
                return;
            }
            packed.emplace_back(out.read_available());
        }
        for (auto _ : _state)
        {
            for (const auto& p : packed)
            {
                core::tools::binary_stream out;
                if (!decompress(_codec, p, dict, out))
                {
                    _state.SkipWithError("decompression failed");
                    return;
                }
                benchmark::DoNotOptimize(out.available());
            }
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * int64_t(data().bytes(_response)));
    }
} // namespace

BENCHMARK_CAPTURE(bm_compress, request_dictionary, codec::dictionary, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_compress, request_zstd_plain, codec::zstd_plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_compress, request_gzip9, codec::gzip9, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_compress, response_dictionary, codec::dictionary, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_compress, response_zstd_plain, codec::zstd_plain, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_compress, response_gzip9, codec::gzip9, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_decompress, request_dictionary, codec::dictionary, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_decompress, request_zstd_plain, codec::zstd_plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_decompress, request_gzip9, codec::gzip9, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_decompress, response_dictionary, codec::dictionary, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_decompress, response_zstd_plain, codec::zstd_plain, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_decompress, response_gzip9, codec::gzip9, true)->Unit(benchmark::kMillisecond);
