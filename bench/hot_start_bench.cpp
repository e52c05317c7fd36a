#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include <QTemporaryDir>
#include <QtGlobal>

#include "common.shared/core_gui_settings.h"
#include "common.shared/versioninfo.h"
#include "core/archive/call_log_cache.h"
#include "core/archive/storage.h"
#include "core/connections/im_container.h"
#include "core/connections/wim/active_dialogs.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/contacts_cache.h"
#include "core/connections/wim/im.h"
#include "core/connections/wim/mailbox_storage.h"
#include "core/connections/wim/my_info.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "core/connections/wim/wim_im.h"
#include "core/core.h"
#include "core/icore_interface.h"
#include "gui_connector_base.h"
#include "core/smartreply/suggest_storage.h"
#include "core/tasks/task_storage.h"
#include "core/tools/binary_stream.h"
#include "platform/data_location.h"

namespace
{
    namespace fs = std::filesystem;

    constexpr int contacts_count = 5000;
    constexpr int dialogs_count = 500;
    constexpr int32_t session_id = 7;

    // The GUI's side: counts "cachedobjects/loaded".
    class loaded_counter : public bench_support::gui_connector_base
    {
    public:
        void receive_message(std::string_view _name, int64_t, core::icollection*) override
        {
            if (_name == "cachedobjects/loaded")
                loaded.fetch_add(1, std::memory_order_release);
        }

        std::atomic<int64_t> loaded{0};
    };

    std::string contact_list_json()
    {
        std::string json = R"({"groups":[)";
        for (int g = 0; g < 10; ++g)
        {
            if (g)
                json += ',';
            json += R"({"name":"Group )" + std::to_string(g) + R"(","id":)" + std::to_string(g + 1) + R"(,"buddies":[)";
            for (int i = 0; i < contacts_count / 10; ++i)
            {
                const auto id = std::to_string(g * (contacts_count / 10) + i);
                if (i)
                    json += ',';
                json += R"({"aimId":"user)" + id + R"(@corp.org","friendly":"User Number )" + id + R"(","nick":"user)" + id +
                        R"(","state":"online","statusMsg":"At work","userType":"wim","lastseen":1700000000})";
            }
            json += "]}";
        }
        json += R"(],"ignorelist":[]})";
        return json;
    }

    std::string active_dialogs_json()
    {
        std::string json = R"({"dialogs":[)";
        for (int i = 0; i < dialogs_count; ++i)
        {
            if (i)
                json += ',';
            json += R"({"aimId":"user)" + std::to_string(i) + R"(@corp.org"})";
        }
        return json + "]}";
    }

    void write_cache(const fs::path& _path, const std::string& _json)
    {
        core::tools::binary_stream data;
        data.write(std::string_view(_json));
        core::archive::storage::save_to_file(_path, data, core::archive::encryption_mode::master_key_if_enabled, {});
    }

    // A linked core and an account folder holding the caches of a large account.
    struct account
    {
        account()
        {
            qputenv(platform::data_location_env, data.path().toUtf8());
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            core::create_core_instance(&core);
            connector = core->get_core_connector();
            gui = new loaded_counter();
            connector->link(gui, common::core_gui_settings());
        }

        ~account()
        {
            connector->unlink();
            connector->release();
            core->release();
            gui->release();
            qInstallMessageHandler(nullptr);
        }

        void on_core(std::function<void()> _f)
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

        // The files as the session's own save would leave them.
        void write_files()
        {
            std::shared_ptr<core::wim::im> im;
            on_core(
                [&]
                {
                    im = std::make_shared<core::wim::im>(core::im_login_id(std::string(), session_id), nullptr, nullptr);
                    folder = im->get_im_data_path();
                });
            write_cache(folder / "contacts/cache.cl", contact_list_json());
            write_cache(folder / "dialogs/cache2", active_dialogs_json());
            write_cache(folder / "info/cache", R"({"info":{"aimId":"me@corp.org","friendly":"Me"}})");
            write_cache(folder / "mailboxes/cache2", R"({"mailboxes":[]})");
            write_cache(folder / "favorites/cache2", R"({"favorites":[]})");
            write_cache(folder / "smartreply/cache2", "{}");
            write_cache(folder / "tasks/cache2", R"({"tasks":[]})");
            on_core([&] { im.reset(); });
        }

        // One hot start of a fresh session, to "cachedobjects/loaded"; the session is handed back.
        std::shared_ptr<core::wim::im> hot_start()
        {
            const auto before = gui->loaded.load(std::memory_order_acquire);
            std::shared_ptr<core::wim::im> im;
            on_core(
                [&]
                {
                    im = std::make_shared<core::wim::im>(core::im_login_id(std::string(), session_id), nullptr, nullptr);
                    auto& auth = *im->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.app_version = VersionInfo().toString();
                    auth.locale = core::g_core->get_locale();
                    im->connect_with_stored_auth();
                });
            while (gui->loaded.load(std::memory_order_acquire) == before)
                std::this_thread::yield();
            return im;
        }

        // Sessions live and die on the core thread; the shutdown save is not part of the start.
        void destroy(std::shared_ptr<core::wim::im>& _im)
        {
            on_core([&] { _im.reset(); });
        }

        QTemporaryDir data;
        core::icore_interface* core = nullptr;
        core::iconnector* connector = nullptr;
        loaded_counter* gui = nullptr;
        fs::path folder;
    };

    template <class T> void read_into(const fs::path& _path, std::shared_ptr<T> _cache)
    {
        benchmark::DoNotOptimize(core::wim::load_from_disk(_path, _cache));
    }
} // namespace

// A session resuming from its caches: the chain of loads, each on the session's executer with its
// completion on the core thread, up to "cachedobjects/loaded".
static void BM_hot_start_to_cached_objects_loaded(benchmark::State& _state)
{
    account a;
    a.write_files();
    for (auto _ : _state)
    {
        auto im = a.hot_start();
        _state.PauseTiming();
        a.destroy(im);
        _state.ResumeTiming();
    }
    _state.counters["contacts"] = contacts_count;
    _state.counters["dialogs"] = dialogs_count;
}
BENCHMARK(BM_hot_start_to_cached_objects_loaded)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The same files read and parsed one after another on one thread: the floor of the hot start.
static void BM_read_the_same_caches_in_a_loop(benchmark::State& _state)
{
    account a;
    a.write_files();
    const auto& f = a.folder;
    for (auto _ : _state)
    {
        read_into(f / "contacts/cache.cl", std::make_shared<core::wim::contactlist>());
        read_into(f / "mailboxes/cache2", std::make_shared<core::wim::mailbox_storage>());
        read_into(f / "info/cache", std::make_shared<core::wim::my_info_cache>());
        read_into(f / "favorites/cache2", std::make_shared<core::wim::contacts_cache>("favorites"));
        read_into(f / "smartreply/cache2", std::make_shared<core::smartreply::suggest_storage>());
        read_into(f / "dialogs/cache2", std::make_shared<core::wim::active_dialogs>());
        read_into(f / "calls/call_log.cache", std::make_shared<core::archive::call_log_cache>());
        read_into(f / "tasks/cache2", std::make_shared<core::tasks::task_storage>());
    }
}
BENCHMARK(BM_read_the_same_caches_in_a_loop)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
