// Raw history reads for local search: the facade's get_history_block over the data files of chats
// of 1, 4, 10 and 20 MiB and of 1,000 small chats, plain and encrypted, next to a plain sequential
// read of the same windows of the same files in the same run: compare the bytes_per_second
// columns (wall time, since the reads run on the facade's thread). The last pair is the wait of a
// get_messages queued behind one 4 MiB read, against the same get_messages alone (manual time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <QLoggingCategory>

#include "common.shared/encryption/cipher.h"
#include "core/archive/contact_archive.h"
#include "core/archive/history_file_reader.h"
#include "core/archive/local_history.h"
#include "core/archive/storage.h"
#include "core/core.h"
#include "core/core_thread_runner.h"
#include "core/main_thread.h"
#include "core/tools/binary_stream.h"
#include "libquorix/src/quorix.h"

namespace
{
    namespace fs = std::filesystem;
    using core::archive::contact_archive;
    using core::archive::face;
    using core::archive::history_block_max_size;

    constexpr int64_t mib = 1048576;
    constexpr int64_t small_chat_size = 4096;
    constexpr int small_chats = 1000;
    const char* const window_chat = "window@x";

    struct bench_folder
    {
        bench_folder()
        {
            path = fs::temp_directory_path() / ("palvex_history_block_bench_" + std::to_string(::getpid()));
            fs::create_directories(path);
            common::encryption::set_master_key("benchmark master key");
            QLoggingCategory::setFilterRules(QStringLiteral("history.info=false\nhistory.debug=false"));
            // the facade is called, and answers, on a core thread
            core_thread = std::make_unique<core::main_thread>();
            core::set_core_thread_runner([c = core_thread.get()](core::core_thread_function _f)
                                         { c->execute_core_context(std::move(_f)); });
        }
        ~bench_folder()
        {
            core::set_core_thread_runner({});
            core_thread.reset();
            std::error_code ec;
            fs::remove_all(path, ec);
        }
        fs::path path;
        std::unique_ptr<core::main_thread> core_thread;
    };

    bench_folder& bench()
    {
        static bench_folder f;
        return f;
    }

    const fs::path& folder()
    {
        return bench().path;
    }

    // Runs _f on the core thread and waits for it.
    template <typename F> void on_core(F _f)
    {
        std::promise<void> done;
        bench().core_thread->execute_core_context(
            [&]
            {
                _f();
                done.set_value();
            });
        done.get_future().wait();
    }

    void set_encryption(bool _on)
    {
        core::g_core.reset();
        quorixlib::testing::set_values(_on ? R"({"encryption_enabled":true})" : R"({"encryption_enabled":false})");
        core::g_core = std::make_unique<core::core_dispatcher>();
    }

    struct chat_file
    {
        std::string contact;
        int64_t size;
    };

    std::vector<chat_file> chat_files()
    {
        std::vector<chat_file> chats{{"big1@x", mib}, {"big4@x", 4 * mib}, {"big10@x", 10 * mib}, {"big20@x", 20 * mib}};
        for (int i = 0; i < small_chats; ++i)
            chats.push_back({"small" + std::to_string(i) + "@x", small_chat_size});
        return chats;
    }

    // Record files of about _size bytes, written as the archive writes its data files.
    void write_data_file(const fs::path& _file, int64_t _size)
    {
        fs::create_directories(_file.parent_path());
        core::archive::storage file(_file);
        file.open({}, core::archive::encryption_mode::master_key_if_enabled, std::string(), true);
        const std::string record(core::archive::max_data_block_size, 'x');
        // each record adds its four length fields to its content
        for (int64_t left = _size; left > 16;)
        {
            const auto length = std::min<int64_t>(left - 16, int64_t(record.size()));
            core::tools::binary_stream data;
            data.write(std::string_view(record).substr(0, size_t(length)));
            int64_t offset = 0;
            file.write_data_block(data, offset);
            left -= length + 16;
        }
        file.close();
    }

    // The archive root of one mode, made once: the chats' data files and a chat of 1,000 messages.
    fs::path archive_root(bool _encrypted)
    {
        static fs::path made[2];
        auto& root = made[_encrypted ? 1 : 0];
        if (!root.empty())
            return root;
        root = folder() / (_encrypted ? "encrypted" : "plain");
        for (const auto& chat : chat_files())
            write_data_file(contact_archive::chat_folder(root, chat.contact) / contact_archive::get_db_filename(), chat.size);

        contact_archive window(contact_archive::chat_folder(root, window_chat), window_chat);
        window.load();
        core::archive::history_block block;
        for (int64_t id = 1; id <= 1000; ++id)
        {
            auto m = std::make_shared<core::archive::history_message>();
            m->set_msgid(id);
            m->set_prev_msgid(id == 1 ? -1 : id - 1);
            m->set_text("message number " + std::to_string(id) + " with a text of a usual length for a chat");
            block.push_back(m);
        }
        core::archive::headers_list headers;
        core::archive::dlg_state state;
        core::archive::dlg_state_changes changes;
        core::archive::storage::result_type result;
        window.insert_history_block(block, headers, state, changes, result, -1, false);
        return root;
    }

    using chats_ptr = std::shared_ptr<core::archive::history_file_chats>;

    chats_ptr fresh_chats()
    {
        auto chats = std::make_shared<core::archive::history_file_chats>();
        for (const auto& chat : chat_files())
            chats->emplace_back(chat.contact, std::make_shared<int64_t>(0), std::make_shared<int64_t>(0));
        return chats;
    }

    // One get_history_block; the bytes it copied.
    int64_t read_block(face& _face, const chats_ptr& _chats, const chats_ptr& _rest,
                       const std::shared_ptr<core::tools::binary_stream>& _data)
    {
        std::promise<int64_t> done;
        on_core(
            [&]
            {
                _face.get_history_block(_chats, _rest, _data, [] { return false; })->on_result =
                    [&done](std::shared_ptr<core::archive::history_file_layout> _layout, auto, auto)
                { done.set_value(_layout->empty() ? 0 : _layout->back().second); };
            });
        return done.get_future().get();
    }

    // Every chat read to its end, block after block, as local search goes through them.
    void history_block_read(benchmark::State& _state)
    {
        const bool encrypted = _state.range(0) != 0;
        folder();
        set_encryption(encrypted);
        auto archive = std::make_shared<face>(archive_root(encrypted));
        auto data = std::make_shared<core::tools::binary_stream>();
        data->resize(uint64_t(history_block_max_size));
        int64_t bytes = 0;
        for (auto _ : _state)
        {
            auto chats = fresh_chats();
            while (!chats->empty())
            {
                auto rest = std::make_shared<core::archive::history_file_chats>();
                bytes += read_block(*archive, chats, rest, data);
                // the chats stopped part-way go on first
                auto next = std::make_shared<core::archive::history_file_chats>();
                for (const auto& chat : *chats)
                {
                    if (*std::get<1>(chat) >= 0)
                        next->push_back(chat);
                }
                next->insert(next->end(), rest->begin(), rest->end());
                chats = next;
            }
        }
        _state.SetBytesProcessed(bytes);
        on_core([&] { archive.reset(); });
    }

    // Baseline: the same windows (a file's last 4 MiB at most) read with one plain read each.
    void plain_sequential_read(benchmark::State& _state)
    {
        const bool encrypted = _state.range(0) != 0;
        folder();
        set_encryption(encrypted);
        const auto root = archive_root(encrypted);
        std::vector<char> buffer(static_cast<size_t>(history_block_max_size));
        int64_t bytes = 0;
        for (auto _ : _state)
        {
            for (const auto& chat : chat_files())
            {
                const auto file = contact_archive::chat_folder(root, chat.contact) / contact_archive::get_db_filename();
                std::ifstream in(file, std::ios::binary);
                in.seekg(0, std::ios::end);
                const int64_t size = in.tellg();
                const int64_t length = std::min(size, history_block_max_size);
                in.seekg(size - length);
                in.read(buffer.data(), length);
                bytes += in.gcount();
                benchmark::DoNotOptimize(buffer.data());
            }
        }
        _state.SetBytesProcessed(bytes);
    }

    // The wait of a window read queued behind one 4 MiB raw read (1), or alone (0).
    void get_messages_wait(benchmark::State& _state)
    {
        const bool behind_read = _state.range(0) != 0;
        folder();
        set_encryption(false);
        auto archive = std::make_shared<face>(archive_root(false));
        auto data = std::make_shared<core::tools::binary_stream>();
        data->resize(uint64_t(history_block_max_size));
        for (auto _ : _state)
        {
            std::promise<void> read_done;
            std::promise<void> window_done;
            std::chrono::steady_clock::time_point posted;
            on_core(
                [&]
                {
                    if (behind_read)
                    {
                        archive
                            ->get_history_block(fresh_chats(), std::make_shared<core::archive::history_file_chats>(), data,
                                                [] { return false; })
                            ->on_result = [&read_done](auto, auto, auto) { read_done.set_value(); };
                    }
                    posted = std::chrono::steady_clock::now();
                    archive->get_messages(window_chat, -1, 100, 0)->on_result = [&window_done](auto, auto, auto)
                    { window_done.set_value(); };
                });
            window_done.get_future().wait();
            _state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - posted).count());
            if (behind_read)
                read_done.get_future().wait();
        }
        on_core([&] { archive.reset(); });
    }
} // namespace

BENCHMARK(history_block_read)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(plain_sequential_read)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(get_messages_wait)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
