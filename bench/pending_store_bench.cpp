// The pending store: queue and confirm 1,000 messages, each change rewriting "pending.db"
// whole through a temporary file, as the archive does; and, in the same run, the same number
// of bytes written to one file in one go. Compare items_per_second (operations) and
// bytes_per_second of the two (wall time: the syncs to disk are most of it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "core/archive/not_sent_messages.h"

namespace
{
    constexpr int message_count = 1000;

    struct pending_bench_folder
    {
        pending_bench_folder()
        {
            path = std::filesystem::temp_directory_path() / ("palvex_pending_bench_" + std::to_string(::getpid()));
            std::filesystem::create_directories(path);
        }
        ~pending_bench_folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    };

    const std::filesystem::path& pending_folder()
    {
        static pending_bench_folder f;
        return f.path;
    }

    // The bytes the store wrote in its last pass; the baseline writes as many.
    int64_t written_by_store = 0;

    void BM_pending_insert_and_confirm(benchmark::State& _state)
    {
        const auto messages = pending_folder() / "pending.db";
        const auto deletes = pending_folder() / "pending.delete.db";
        int64_t bytes = 0;
        for (auto _ : _state)
        {
            _state.PauseTiming();
            std::error_code ec;
            std::filesystem::remove(messages, ec);
            bytes = 0;
            _state.ResumeTiming();

            core::archive::pending_operations store(messages, deletes);
            for (int i = 0; i < message_count; ++i)
            {
                const auto iid = "request-" + std::to_string(i);
                store.insert_message("bob@x", std::make_shared<core::archive::not_sent_message>(
                                                  std::nullopt, "bob@x", "message text number " + std::to_string(i), core::data::format(),
                                                  2, 1700000000 + i, iid));
                bytes += int64_t(std::filesystem::file_size(messages, ec));
            }
            for (int i = 0; i < message_count; ++i)
            {
                auto confirmed = core::archive::history_message::make_updated(1000 + i, "request-" + std::to_string(i));
                store.remove("bob@x", false, {confirmed});
                bytes += int64_t(std::filesystem::file_size(messages, ec));
            }
        }
        written_by_store = bytes;
        _state.SetItemsProcessed(_state.iterations() * 2 * message_count);
        _state.SetBytesProcessed(_state.iterations() * bytes);
    }
    BENCHMARK(BM_pending_insert_and_confirm)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

    void BM_pending_same_bytes_in_one_write(benchmark::State& _state)
    {
        const auto path = pending_folder() / "one_go.bin";
        const int64_t total = std::max<int64_t>(written_by_store, 1);
        // one file written front to back and synced once, from a buffer of 1 MiB
        const std::string chunk(size_t(1) << 20, 'x');
        for (auto _ : _state)
        {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            bool ok = fd >= 0;
            for (int64_t left = total; ok && left > 0;)
            {
                const auto n = size_t(std::min<int64_t>(left, int64_t(chunk.size())));
                ok = ::write(fd, chunk.data(), n) == ssize_t(n);
                left -= int64_t(n);
            }
            ok = ok && ::fsync(fd) == 0;
            if (!ok)
                _state.SkipWithError("write failed");
            if (fd >= 0)
                ::close(fd);
        }
        _state.SetBytesProcessed(_state.iterations() * total);
    }
    BENCHMARK(BM_pending_same_bytes_in_one_write)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
