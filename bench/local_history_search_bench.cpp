// Local message search over 200 MB of generated history in 100 chats, plain and encrypted: the
// session's whole search (block reads, matching on "histSearch", the deletion filter, the 100 ms
// flush) from the request to its last block, with the time to the first result the GUI receives;
// against a plain byte search for the same keyword over the same data, decrypted and in memory, in
// the same run. Compare the bytes_per_second columns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QTemporaryDir>

#include <rapidjson/document.h>

#include "common.shared/core_gui_settings.h"
#include "common.shared/encryption/cipher.h"
#include "core/archive/contact_archive.h"
#include "core/archive/messages_data.h"
#include "core/connections/wim/im.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "core/core.h"
#include "core/icore_interface.h"
#include "core/search/search_data.h"
#include "core/tools/binary_stream.h"
#include "gui_connector_base.h"
#include "libquorix/src/quorix.h"
#include "platform/data_location.h"

namespace
{
    namespace fs = std::filesystem;
    using clock_type = std::chrono::steady_clock;

    constexpr int chat_count = 100;
    constexpr int64_t chat_bytes = 2 * 1000 * 1000;
    constexpr int32_t session_id = 9;
    // rare enough that the search reads everything: one message in about 2,000
    constexpr const char* keyword = "quokka";
    constexpr int keyword_every = 1999;

    // The GUI's side: when the first result and the end of the search arrived.
    class search_watch : public bench_support::gui_connector_base
    {
    public:
        void receive_message(std::string_view _name, int64_t _seq, core::icollection*) override
        {
            if (_seq != seq.load(std::memory_order_acquire))
                return;
            if (_name == "dialogs/search/local/result" && first_result_ns.load(std::memory_order_acquire) == 0)
                first_result_ns.store(now_ns(), std::memory_order_release);
            else if (_name == "dialogs/search/local/empty")
                empty.store(true, std::memory_order_release);
        }

        static int64_t now_ns()
        {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(clock_type::now().time_since_epoch()).count();
        }

        std::atomic<int64_t> seq{0};
        std::atomic<int64_t> first_result_ns{0};
        std::atomic<bool> empty{false};
    };

    std::string chat_id(int _index)
    {
        return "chat" + std::to_string(1000 + _index) + "@chat.corp.org";
    }

    // About chat_bytes of messages of 200 to 1,800 bytes of words; ids are unique over all chats.
    core::archive::history_block chat_messages(int _index, std::mt19937& _rng)
    {
        static const char* const words[] = {"meeting", "report", "tomorrow", "deploy", "coffee", "review", "budget", "and",
                                            "the",     "with",   "please",   "привет", "отчёт",  "завтра", "client", "release"};
        core::archive::history_block block;
        int64_t bytes = 0;
        int64_t id = int64_t(_index) * 1000000 + 1;
        while (bytes < chat_bytes)
        {
            std::string text;
            const auto length = 200 + _rng() % 1600;
            while (text.size() < length)
            {
                text += words[_rng() % std::size(words)];
                text += ' ';
            }
            if (id % keyword_every == 0)
                text += keyword;
            auto m = std::make_shared<core::archive::history_message>();
            m->set_msgid(id);
            m->set_prev_msgid(id - 1);
            m->set_time(1700000000 + id % 100000);
            m->set_text(std::move(text));
            bytes += int64_t(m->get_text().size()) + 60;
            block.push_back(std::move(m));
            ++id;
        }
        block.front()->set_prev_msgid(-1);
        return block;
    }

    std::string contact_list_json()
    {
        std::string json = R"({"groups":[{"id":1,"name":"General","buddies":[)";
        for (int i = 0; i < chat_count; ++i)
            json += (i ? "," : "") + std::string(R"({"aimId":")") + chat_id(i) + R"("})";
        return json + "]}]}";
    }

    // A linked core with one session whose archive holds the generated chats.
    struct account
    {
        explicit account(bool _encrypted)
        {
            qputenv(platform::data_location_env, data.path().toUtf8());
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            common::encryption::set_master_key("benchmark master key");
            quorixlib::testing::set_values(_encrypted ? R"({"encryption_enabled":true})" : R"({"encryption_enabled":false})");
            core::create_core_instance(&core);
            connector = core->get_core_connector();
            gui = new search_watch();
            connector->link(gui, common::core_gui_settings());

            on_core(
                [&]
                {
                    im = std::make_shared<core::wim::im>(core::im_login_id(std::string(), session_id), nullptr, nullptr);
                    root = im->get_im_data_path() / "archive";
                });
            std::mt19937 rng(7);
            for (int i = 0; i < chat_count; ++i)
            {
                const auto contact = chat_id(i);
                core::archive::contact_archive chat(core::archive::contact_archive::chat_folder(root, contact), contact);
                chat.load();
                core::archive::headers_list headers;
                core::archive::dlg_state state;
                core::archive::dlg_state_changes changes;
                core::archive::storage::result_type result;
                chat.insert_history_block(chat_messages(i, rng), headers, state, changes, result, -1, false);
            }
            rapidjson::Document doc;
            const auto json = contact_list_json();
            doc.Parse(json.c_str());
            on_core([&] { im->get_contact_list()->unserialize(doc); });
        }

        ~account()
        {
            on_core([&] { im.reset(); });
            connector->unlink();
            connector->release();
            core->release();
            gui->release();
            quorixlib::testing::clear_values();
            qInstallMessageHandler(nullptr);
        }

        void on_core(const std::function<void()>& _f)
        {
            std::promise<void> done;
            core::g_core->run_in_core_thread(
                [&]
                {
                    _f();
                    done.set_value();
                });
            done.get_future().wait();
        }

        // The chats' data files as the search reads them: decrypted, in their record framing.
        std::string decrypted_data()
        {
            std::string all;
            on_core(
                [&]
                {
                    for (int i = 0; i < chat_count; ++i)
                    {
                        const auto file = core::archive::contact_archive::chat_folder(root, chat_id(i)) /
                                          core::archive::contact_archive::get_db_filename();
                        core::archive::messages_data data(file);
                        core::tools::binary_stream bytes;
                        data.read_logical_bytes(bytes);
                        all += bytes.read_available();
                    }
                });
            return all;
        }

        // One search to its end; the nanoseconds to its first result (0 when none).
        int64_t search(int64_t _seq)
        {
            gui->first_result_ns.store(0, std::memory_order_release);
            gui->empty.store(false, std::memory_order_release);
            gui->seq.store(_seq, std::memory_order_release);
            const auto started = search_watch::now_ns();
            on_core(
                [&]
                {
                    im->setup_search_params(_seq, core::search::search_kind_dialogs);
                    im->search_dialogs_local(keyword, {});
                });
            for (bool done = false; !done;)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                on_core([&]
                        { done = im->get_local_search(core::search::search_kind_dialogs)->idle_workers == core::search::search_workers; });
            }
            // the last results go out with the next flush
            while (gui->first_result_ns.load(std::memory_order_acquire) == 0 && !gui->empty.load(std::memory_order_acquire))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto first = gui->first_result_ns.load(std::memory_order_acquire);
            return first == 0 ? 0 : first - started;
        }

        QTemporaryDir data;
        core::icore_interface* core = nullptr;
        core::iconnector* connector = nullptr;
        search_watch* gui = nullptr;
        std::shared_ptr<core::wim::im> im;
        fs::path root;
    };

    // The decrypted data of each mode, kept from the search's run for the baseline.
    std::string& decrypted(bool _encrypted)
    {
        static std::string data[2];
        return data[_encrypted ? 1 : 0];
    }
} // namespace

// The session's search, from the request until every chat is read.
static void BM_local_history_search(benchmark::State& _state)
{
    const bool encrypted = _state.range(0) != 0;
    account a(encrypted);
    decrypted(encrypted) = a.decrypted_data();
    const auto bytes = int64_t(decrypted(encrypted).size());
    int64_t seq = 1;
    double first_result_ms = 0;
    for (auto _ : _state)
        first_result_ms += double(a.search(seq++)) / 1e6;
    _state.SetBytesProcessed(_state.iterations() * bytes);
    _state.counters["first_result_ms"] = benchmark::Counter(first_result_ms, benchmark::Counter::kAvgIterations);
    _state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_local_history_search)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Baseline: the keyword's bytes searched in the same data, decrypted and already in memory.
static void BM_plain_byte_search(benchmark::State& _state)
{
    const bool encrypted = _state.range(0) != 0;
    if (decrypted(encrypted).empty())
        decrypted(encrypted) = account(encrypted).decrypted_data();
    const std::string& bytes = decrypted(encrypted);
    const std::string_view needle(keyword);
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    double first_hit_ms = 0;
    for (auto _ : _state)
    {
        const auto started = clock_type::now();
        size_t found = 0;
        bool first = true;
        for (auto it = bytes.cbegin();;)
        {
            it = std::search(it, bytes.cend(), searcher);
            if (it == bytes.cend())
                break;
            if (first)
            {
                first_hit_ms += std::chrono::duration<double, std::milli>(clock_type::now() - started).count();
                first = false;
            }
            ++found;
            ++it;
        }
        benchmark::DoNotOptimize(found);
    }
    _state.SetBytesProcessed(_state.iterations() * int64_t(bytes.size()));
    _state.counters["first_result_ms"] = benchmark::Counter(first_hit_ms, benchmark::Counter::kAvgIterations);
    _state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_plain_byte_search)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
