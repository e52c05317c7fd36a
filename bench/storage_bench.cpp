// Record files of the archive: append and read 10,000 records of 200 bytes, plain and
// block-encrypted, next to plain write(2)/read(2) calls of the same bytes in the same run:
// compare the bytes_per_second columns. Every append reaches the system before it
// returns, as the archive's writes do.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "common.shared/encryption/cipher.h"
#include "core/archive/storage.h"
#include "core/tools/binary_stream.h"

using core::archive::encryption_mode;
using core::archive::storage;
using core::tools::binary_stream;

namespace
{
    constexpr int record_count = 10000;
    constexpr size_t record_size = 200;
    constexpr int64_t bytes_per_pass = int64_t(record_count) * int64_t(record_size);

    // A folder of this run, removed at exit.
    struct bench_folder
    {
        bench_folder()
        {
            path = std::filesystem::temp_directory_path() / ("palvex_storage_bench_" + std::to_string(::getpid()));
            std::filesystem::create_directories(path);
            common::encryption::set_master_key("benchmark master key");
        }
        ~bench_folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    };

    const std::filesystem::path& folder()
    {
        static bench_folder f;
        return f.path;
    }

    const std::string& record()
    {
        static const std::string r = []
        {
            std::string s(record_size, '\0');
            for (size_t i = 0; i < record_size; ++i)
                s[i] = char('a' + i % 26);
            return s;
        }();
        return r;
    }

    encryption_mode mode_of(const benchmark::State& _state)
    {
        return _state.range(0) ? encryption_mode::master_key : encryption_mode::none;
    }

    void append_all(const std::filesystem::path& _file, encryption_mode _mode, benchmark::State& _state)
    {
        std::filesystem::remove(_file);
        storage s(_file);
        if (!s.open({false, false}, _mode, {}, true))
        {
            _state.SkipWithError("open failed");
            return;
        }
        for (int i = 0; i < record_count; ++i)
        {
            binary_stream data;
            data.write(record());
            int64_t offset = 0;
            if (!s.write_data_block(data, offset).success)
            {
                _state.SkipWithError("write failed");
                return;
            }
        }
    }

    void records_append(benchmark::State& _state)
    {
        const auto file = folder() / (_state.range(0) ? "append_encrypted" : "append_plain");
        for (auto _ : _state)
            append_all(file, mode_of(_state), _state);
        _state.SetBytesProcessed(int64_t(_state.iterations()) * bytes_per_pass);
    }
    BENCHMARK(records_append)->Arg(0)->Arg(1)->ArgName("encrypted")->Unit(benchmark::kMillisecond);

    void records_read(benchmark::State& _state)
    {
        const auto file = folder() / (_state.range(0) ? "read_encrypted" : "read_plain");
        append_all(file, mode_of(_state), _state);
        for (auto _ : _state)
        {
            storage s(file);
            if (!s.open({true, false}, mode_of(_state), {}, true))
            {
                _state.SkipWithError("open failed");
                break;
            }
            binary_stream out;
            int count = 0;
            while (s.read_data_block(-1, out))
            {
                ++count;
                out.reset();
            }
            if (count != record_count)
                _state.SkipWithError("records missing");
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * bytes_per_pass);
    }
    BENCHMARK(records_read)->Arg(0)->Arg(1)->ArgName("encrypted")->Unit(benchmark::kMillisecond);

    // The same bytes through one write(2) per record, as the record appends make one system call each.
    void plain_write(benchmark::State& _state)
    {
        const auto file = folder() / "plain_write";
        for (auto _ : _state)
        {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            for (int i = 0; i < record_count; ++i)
                benchmark::DoNotOptimize(::write(fd, record().data(), record_size));
            ::close(fd);
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * bytes_per_pass);
    }
    BENCHMARK(plain_write)->Unit(benchmark::kMillisecond);

    void plain_read(benchmark::State& _state)
    {
        const auto file = folder() / "plain_write";
        {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            for (int i = 0; i < record_count; ++i)
                benchmark::DoNotOptimize(::write(fd, record().data(), record_size));
            ::close(fd);
        }
        char buffer[record_size];
        for (auto _ : _state)
        {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            for (int i = 0; i < record_count; ++i)
                benchmark::DoNotOptimize(::read(fd, buffer, record_size));
            ::close(fd);
        }
        _state.SetBytesProcessed(int64_t(_state.iterations()) * bytes_per_pass);
    }
    BENCHMARK(plain_read)->Unit(benchmark::kMillisecond);

    // Opening an encrypted file: the master key's key and IV come from memory after the first
    // open; a custom key is derived on every open.
    void open_encrypted(benchmark::State& _state)
    {
        const auto file = folder() / "open_encrypted";
        const auto mode = _state.range(0) ? encryption_mode::custom_key : encryption_mode::master_key;
        for (auto _ : _state)
        {
            storage s(file);
            if (!s.open({false, false}, mode, "custom key", true))
                _state.SkipWithError("open failed");
        }
    }
    BENCHMARK(open_encrypted)->Arg(0)->Arg(1)->ArgName("custom_key")->Unit(benchmark::kMicrosecond);
} // namespace
