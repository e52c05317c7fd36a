// Throughput of the binary stream and the TLV pack, next to a plain memcpy of
// the same bytes in the same run: compare the bytes_per_second columns.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/tools/binary_stream.h"
#include "core/tools/tlvpack.h"

using core::tools::binary_stream;
using core::tools::tlv;
using core::tools::tlvpack;

namespace
{
    constexpr size_t total_bytes = 1 << 20;

    std::string make_chunk(size_t _size)
    {
        std::string chunk(_size, '\0');
        for (size_t i = 0; i < _size; ++i)
            chunk[i] = char('a' + i % 26);
        return chunk;
    }

    // A pack shaped like a stored message list: numbers and short texts.
    tlvpack make_pack(size_t _records)
    {
        tlvpack pack;
        pack.reserve(_records);
        for (size_t i = 0; i < _records; ++i)
        {
            switch (i % 4)
            {
            case 0:
                pack.push_child(tlv(uint32_t(i), int64_t(i) * 1000003));
                break;
            case 1:
                pack.push_child(tlv(uint32_t(i), int32_t(i)));
                break;
            case 2:
                pack.push_child(tlv(uint32_t(i), std::string("message text number ") + std::to_string(i)));
                break;
            default:
                pack.push_child(tlv(uint32_t(i), true));
                break;
            }
        }
        return pack;
    }

    void BM_memcpy_write(benchmark::State& _state)
    {
        const std::string chunk = make_chunk(size_t(_state.range(0)));
        std::vector<char> target(total_bytes + 1);
        for (auto _ : _state)
        {
            for (size_t at = 0; at + chunk.size() <= total_bytes; at += chunk.size())
                std::memcpy(target.data() + at, chunk.data(), chunk.size());
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * int64_t(total_bytes));
    }

    void BM_binary_stream_write(benchmark::State& _state)
    {
        const std::string chunk = make_chunk(size_t(_state.range(0)));
        binary_stream stream;
        for (auto _ : _state)
        {
            stream.reset();
            for (size_t at = 0; at + chunk.size() <= total_bytes; at += chunk.size())
                stream.write(chunk.data(), chunk.size());
            benchmark::DoNotOptimize(stream.get_data());
            benchmark::ClobberMemory();
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * int64_t(total_bytes));
    }

    // Growing from empty each time, as a fresh request body does.
    void BM_binary_stream_write_fresh(benchmark::State& _state)
    {
        const std::string chunk = make_chunk(size_t(_state.range(0)));
        for (auto _ : _state)
        {
            binary_stream stream;
            for (size_t at = 0; at + chunk.size() <= total_bytes; at += chunk.size())
                stream.write(chunk.data(), chunk.size());
            benchmark::DoNotOptimize(stream.get_data());
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * int64_t(total_bytes));
    }

    void BM_memcpy_read(benchmark::State& _state)
    {
        const size_t size = size_t(_state.range(0));
        const std::string source = make_chunk(total_bytes);
        std::vector<char> out(size);
        for (auto _ : _state)
        {
            for (size_t at = 0; at + size <= total_bytes; at += size)
                std::memcpy(out.data(), source.data() + at, size);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * int64_t(total_bytes));
    }

    void BM_binary_stream_read(benchmark::State& _state)
    {
        const size_t size = size_t(_state.range(0));
        binary_stream stream;
        stream.write(make_chunk(total_bytes));
        std::vector<char> out(size);
        for (auto _ : _state)
        {
            // Back to the start without touching the content.
            stream.reset();
            stream.set_written_size(total_bytes);
            while (const char* p = stream.read_bytes(size))
                std::memcpy(out.data(), p, size);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * int64_t(total_bytes));
    }

    void BM_memcpy_tlv_bytes(benchmark::State& _state)
    {
        binary_stream bytes;
        make_pack(size_t(_state.range(0))).serialize(bytes);
        const std::string_view source = bytes.read_available();
        std::vector<char> out(source.size());
        for (auto _ : _state)
        {
            std::memcpy(out.data(), source.data(), source.size());
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * int64_t(source.size()));
    }

    void BM_tlvpack_serialize(benchmark::State& _state)
    {
        const tlvpack pack = make_pack(size_t(_state.range(0)));
        binary_stream out;
        uint64_t size = 0;
        for (auto _ : _state)
        {
            out.reset();
            pack.serialize(out);
            size = out.available();
            benchmark::DoNotOptimize(out.get_data());
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * int64_t(size));
    }

    void BM_tlvpack_unserialize(benchmark::State& _state)
    {
        binary_stream bytes;
        make_pack(size_t(_state.range(0))).serialize(bytes);
        const uint64_t size = bytes.available();
        for (auto _ : _state)
        {
            bytes.reset();
            bytes.set_written_size(size);
            tlvpack pack;
            pack.unserialize(bytes);
            benchmark::DoNotOptimize(pack.size());
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * int64_t(size));
    }

    // A file-sized round trip: records written, then read back and every value taken.
    void BM_tlvpack_round_trip(benchmark::State& _state)
    {
        const tlvpack pack = make_pack(size_t(_state.range(0)));
        uint64_t size = 0;
        for (auto _ : _state)
        {
            binary_stream out;
            pack.serialize(out);
            size = out.available();
            tlvpack back;
            back.unserialize(out);
            int64_t sum = 0;
            for (auto r = back.get_first(); r; r = back.get_next())
                sum += r->get_value<int32_t>();
            benchmark::DoNotOptimize(sum);
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * int64_t(size));
    }
} // namespace

BENCHMARK(BM_memcpy_write)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_binary_stream_write)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_binary_stream_write_fresh)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_memcpy_read)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_binary_stream_read)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_memcpy_tlv_bytes)->Arg(1000)->Arg(100000);
BENCHMARK(BM_tlvpack_serialize)->Arg(1000)->Arg(100000);
BENCHMARK(BM_tlvpack_unserialize)->Arg(1000)->Arg(100000);
BENCHMARK(BM_tlvpack_round_trip)->Arg(1000)->Arg(100000);
