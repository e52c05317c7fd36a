// 1,000 "histDlgState" events of one message each, applied by a session one after another through
// the whole chain (stored state read, state stored, message stored, holes decision) until the GUI
// has received all 1,000 dialog states; against storing the same 1,000 messages straight into
// their chats' archives with insert_history_block. Compare the items_per_second (events/s).
#include <benchmark/benchmark.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtGlobal>

#include "common.shared/core_gui_settings.h"
#include "core/archive/contact_archive.h"
#include "core/archive/dlg_state.h"
#include "core/coll_helper.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/events/fetch_event_dispatch.h"
#include "core/connections/wim/events/fetch_event_dlg_state.h"
#include "core/connections/wim/im.h"
#include "core/connections/wim/session_scheduler.h"
#include "core/core.h"
#include "core/icore_interface.h"
#include "gui_connector_base.h"
#include "platform/data_location.h"

namespace
{
    namespace fs = std::filesystem;
    constexpr int event_count = 1000;

    // The GUI's side: counts the dialog states it receives.
    class state_counter : public bench_support::gui_connector_base
    {
    public:
        void receive_message(std::string_view _name, int64_t, core::icollection* _params) override
        {
            if (_name != "dlg_states" || !_params)
                return;
            core::coll_helper coll(_params, false);
            if (auto* array = coll.get_value_as_array("dlg_states"))
                states.fetch_add(array->size(), std::memory_order_release);
        }

        std::atomic<int64_t> states{0};
    };

    // A clock that always finds the last fetch a second old, so each state leaves at once.
    class current_fetch_clock : public core::wim::session_scheduler
    {
    public:
        explicit current_fetch_clock(core::tools::ticks _now) : now_(_now) {}
        core::tools::ticks now() const override { return now_; }

    private:
        core::tools::ticks now_;
    };

    std::string event_json(int _round, int _index)
    {
        const auto contact = "user" + std::to_string(_index) + "@corp.org";
        const int64_t id = int64_t(_round + 1) * 10 + 1;
        return R"({"sn":")" + contact + R"(","lastMsgId":)" + std::to_string(id) +
               R"(,"unreadCnt":1,"theirs":{"lastRead":1,"lastDelivered":1},"tail":{"olderMsgId":)" + std::to_string(id - 1) +
               R"(,"messages":[{"msgId":)" + std::to_string(id) + R"(,"time":1700000000,"wid":"w)" + std::to_string(id) +
               R"(","text":"a message of ordinary length for the benchmark"}]}})";
    }

    std::vector<std::shared_ptr<core::wim::fetch_event>> make_events(int _round)
    {
        std::vector<std::shared_ptr<core::wim::fetch_event>> events;
        events.reserve(event_count);
        for (int i = 0; i < event_count; ++i)
        {
            const auto text = event_json(_round, i);
            rapidjson::Document doc;
            doc.Parse(text.c_str(), text.size());
            auto e = std::make_shared<core::wim::fetch_event_dlg_state>();
            e->parse(doc);
            events.push_back(std::move(e));
        }
        return events;
    }

    struct linked_core
    {
        linked_core()
        {
            qputenv(platform::data_location_env, data.path().toUtf8());
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            QLoggingCategory::setFilterRules(QStringLiteral("history.info=false\nhistory.debug=false"));
            core::create_core_instance(&core);
            connector = core->get_core_connector();
            gui = new state_counter();
            connector->link(gui, common::core_gui_settings());
        }

        ~linked_core()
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

        QTemporaryDir data;
        core::icore_interface* core = nullptr;
        core::iconnector* connector = nullptr;
        state_counter* gui = nullptr;
    };
} // namespace

static void BM_dlg_state_events_through_the_chain(benchmark::State& _state)
{
    linked_core c;
    std::shared_ptr<core::wim::im> im;
    c.on_core(
        [&]
        {
            im = std::make_shared<core::wim::im>(core::im_login_id(std::string(), 9), nullptr, nullptr);
            auto& auth = *im->get_auth_parameters();
            auth.aimid = "me@corp.org";
            auth.atoken = "TOKEN";
            auth.devid = "dev";
            auth.aimsid = "001.2.3:4";
            im->set_scheduler(std::make_shared<current_fetch_clock>(im->get_last_fetch_time() + std::chrono::seconds(1)));
        });

    int round = 0;
    for (auto _ : _state)
    {
        _state.PauseTiming();
        auto events = std::make_shared<std::deque<std::shared_ptr<core::wim::fetch_event>>>();
        for (auto& e : make_events(round++))
            events->push_back(std::move(e));
        const auto target = c.gui->states.load(std::memory_order_acquire) + event_count;
        std::atomic<bool> applied{false};
        _state.ResumeTiming();

        c.on_core(
            [&]
            {
                core::wim::dispatch_fetch_events(
                    [events]() -> std::shared_ptr<core::wim::fetch_event>
                    {
                        if (events->empty())
                            return nullptr;
                        auto e = events->front();
                        events->pop_front();
                        return e;
                    },
                    im, [&applied](int32_t) { applied.store(true, std::memory_order_release); });
            });
        while (!applied.load(std::memory_order_acquire) || c.gui->states.load(std::memory_order_acquire) < target)
            std::this_thread::yield();
    }
    _state.SetItemsProcessed(_state.iterations() * event_count);
    c.on_core([&] { im.reset(); });
}
BENCHMARK(BM_dlg_state_events_through_the_chain)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same messages stored straight into each chat's archive.
static void BM_same_messages_with_insert_history_block(benchmark::State& _state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("history.info=false\nhistory.debug=false"));
    QTemporaryDir folder;
    std::vector<std::unique_ptr<core::archive::contact_archive>> chats;
    for (int i = 0; i < event_count; ++i)
    {
        const auto contact = "user" + std::to_string(i) + "@corp.org";
        chats.push_back(std::make_unique<core::archive::contact_archive>(fs::path(folder.path().toStdString()) / contact, contact));
    }

    int round = 0;
    for (auto _ : _state)
    {
        _state.PauseTiming();
        const auto events = make_events(round++);
        _state.ResumeTiming();
        for (int i = 0; i < event_count; ++i)
        {
            const auto& e = static_cast<const core::wim::fetch_event_dlg_state&>(*events[i]);
            core::archive::headers_list headers;
            core::archive::dlg_state state;
            core::archive::dlg_state_changes changes;
            core::archive::storage::result_type result;
            chats[i]->insert_history_block(*e.get_messages(), headers, state, changes, result, -1, false);
            benchmark::DoNotOptimize(result.success);
        }
    }
    _state.SetItemsProcessed(_state.iterations() * event_count);
}
BENCHMARK(BM_same_messages_with_insert_history_block)->Unit(benchmark::kMillisecond)->UseRealTime();
