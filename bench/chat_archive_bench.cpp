// The chat archive: blocks of 1 and of 50 service messages inserted into chats of 1,000 and
// 30,000 stored messages, plain and encrypted, and windows of 100 read from the end and the
// middle; each next to plain appends and reads of the same message packs as records of a
// plain file in the same run: compare the items_per_second columns (messages per second).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include <QLoggingCategory>

#include "common.shared/encryption/cipher.h"
#include "core/archive/contact_archive.h"
#include "core/core.h"
#include "core/tools/binary_stream.h"
#include "libquorix/src/quorix.h"

using core::archive::contact_archive;
using core::archive::history_block;
using core::archive::storage;
using core::tools::binary_stream;

namespace
{
    struct bench_folder
    {
        bench_folder()
        {
            path = std::filesystem::temp_directory_path() / ("palvex_chat_archive_bench_" + std::to_string(::getpid()));
            std::filesystem::create_directories(path);
            common::encryption::set_master_key("benchmark master key");
            // A log line per insert and per window would be most of what is measured.
            QLoggingCategory::setFilterRules(QStringLiteral("history.info=false\nhistory.debug=false"));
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

    // The archive-encryption switch of the core, as the archive reads it at every open.
    void set_encryption(bool _on)
    {
        core::g_core.reset();
        quorixlib::testing::set_values(_on ? R"({"encryption_enabled":true})" : R"({"encryption_enabled":false})");
        core::g_core = std::make_unique<core::core_dispatcher>();
    }

    history_block block_after(int64_t _last, int64_t _count)
    {
        history_block block;
        for (int64_t id = _last + 1; id <= _last + _count; ++id)
        {
            auto m = std::make_shared<core::archive::history_message>();
            m->set_msgid(id);
            m->set_prev_msgid(id - 1 == 0 ? -1 : id - 1);
            m->set_text("message number " + std::to_string(id) + " with a text of a usual length for a chat");
            block.push_back(m);
        }
        return block;
    }

    bool insert(contact_archive& _archive, const history_block& _block)
    {
        core::archive::headers_list headers;
        core::archive::dlg_state state;
        core::archive::dlg_state_changes changes;
        storage::result_type result;
        _archive.insert_history_block(_block, headers, state, changes, result, -1, false);
        return result.success;
    }

    // A chat filled with _size messages, made once per size and mode and kept open.
    contact_archive& chat(int64_t _size, bool _encrypted)
    {
        static std::map<std::pair<int64_t, bool>, std::unique_ptr<contact_archive>> chats;
        auto& archive = chats[{_size, _encrypted}];
        if (!archive)
        {
            const auto path = folder() / ("chat_" + std::to_string(_size) + (_encrypted ? "_e" : "_p"));
            archive = std::make_unique<contact_archive>(path, "bench@chat");
            archive->load();
            for (int64_t at = 0; at < _size; at += 1000)
                insert(*archive, block_after(at, std::min<int64_t>(1000, _size - at)));
        }
        return *archive;
    }

    void chat_insert(benchmark::State& _state)
    {
        const auto block_size = _state.range(0);
        const auto chat_size = _state.range(1);
        const bool encrypted = _state.range(2) != 0;
        folder();
        set_encryption(encrypted);
        auto& archive = chat(chat_size, encrypted);
        for (auto _ : _state)
        {
            _state.PauseTiming();
            const auto block = block_after(archive.last_id(), block_size);
            _state.ResumeTiming();
            if (!insert(archive, block))
                _state.SkipWithError("insert failed");
        }
        _state.SetItemsProcessed(_state.iterations() * block_size);
    }

    // Baseline: the same packs appended as records of a plain file, opened per block as the archive does.
    void plain_append(benchmark::State& _state)
    {
        const auto block_size = _state.range(0);
        const auto file = folder() / "plain_records";
        std::filesystem::remove(file);
        int64_t last = 0;
        for (auto _ : _state)
        {
            _state.PauseTiming();
            const auto block = block_after(last, block_size);
            last += block_size;
            _state.ResumeTiming();
            storage s(file);
            s.open({}, core::archive::encryption_mode::none, {});
            for (const auto& m : block)
            {
                binary_stream pack;
                m->serialize(pack);
                int64_t offset = 0;
                s.write_data_block(pack, offset);
            }
            s.close();
        }
        _state.SetItemsProcessed(_state.iterations() * block_size);
    }

    void chat_read_window(benchmark::State& _state)
    {
        const auto chat_size = _state.range(0);
        const bool encrypted = _state.range(1) != 0;
        const bool middle = _state.range(2) != 0;
        folder();
        set_encryption(encrypted);
        auto& archive = chat(chat_size, encrypted);
        const int64_t from = middle ? chat_size / 2 : -1;
        for (auto _ : _state)
        {
            history_block out;
            archive.get_history_block(from, 100, 0, out, 1);
            if (out.size() != 100)
                _state.SkipWithError("short window");
            benchmark::DoNotOptimize(out);
        }
        _state.SetItemsProcessed(_state.iterations() * 100);
    }

    // Baseline: 100 packs read back from a plain record file at known offsets and decoded.
    void plain_read(benchmark::State& _state)
    {
        const auto file = folder() / "plain_read_records";
        std::vector<int64_t> offsets;
        {
            std::filesystem::remove(file);
            storage s(file);
            s.open({}, core::archive::encryption_mode::none, {});
            for (const auto& m : block_after(0, 100))
            {
                binary_stream pack;
                m->serialize(pack);
                int64_t offset = 0;
                s.write_data_block(pack, offset);
                offsets.push_back(offset);
            }
        }
        for (auto _ : _state)
        {
            storage s(file);
            s.open({true, false}, core::archive::encryption_mode::none, {});
            history_block out;
            for (const auto offset : offsets)
            {
                binary_stream record;
                s.read_data_block(offset, record);
                auto m = std::make_shared<core::archive::history_message>();
                m->unserialize(record);
                out.push_back(m);
            }
            benchmark::DoNotOptimize(out);
        }
        _state.SetItemsProcessed(_state.iterations() * 100);
    }
} // namespace

BENCHMARK(chat_insert)
    ->ArgNames({"block", "chat", "encrypted"})
    ->ArgsProduct({{1, 50}, {1000, 30000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(plain_append)->ArgNames({"block"})->Args({1})->Args({50})->Unit(benchmark::kMicrosecond);
BENCHMARK(chat_read_window)
    ->ArgNames({"chat", "encrypted", "middle"})
    ->ArgsProduct({{1000, 30000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(plain_read)->Unit(benchmark::kMicrosecond);
