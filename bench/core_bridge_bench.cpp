#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <string_view>
#include <thread>

#include <QTemporaryDir>
#include <QtGlobal>

#include "common.shared/core_gui_settings.h"
#include "core/coll_helper.h"
#include "core/connections/im_container.h"
#include "core/core.h"
#include "core/icore_interface.h"
#include "gui_connector_base.h"
#include "platform/data_location.h"

namespace
{
    constexpr int max_producers = 8;
    // The producer's slot travels in the high bits of the sequence number.
    constexpr int slot_shift = 40;

    // The GUI's side: counts the replies of each producer.
    class counting_connector : public bench_support::gui_connector_base
    {
    public:
        void receive_message(std::string_view, int64_t _seq, core::icollection* _collection) override
        {
            // a GUI keeps the collection for its own thread
            if (_collection)
                _collection->add_ref();
            replies[_seq >> slot_shift].fetch_add(1, std::memory_order_release);
            if (_collection)
                _collection->release();
        }

        std::atomic<int64_t> replies[max_producers] = {};
    };

    // One linked core whose IM container answers every message at once.
    struct bridge
    {
        bridge()
        {
            qputenv(platform::data_location_env, data.path().toUtf8());
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            core::im_container::set_receiver(
                [](const core::im_container::received_message& _m)
                {
                    core::coll_helper reply(core::g_core->create_collection(), true);
                    reply.set_value_as_int64("value", _m.params.get_value_as_int64("value"));
                    core::g_core->post_message_to_gui("bench/reply", _m.seq, reply.get());
                });
            core::create_core_instance(&core);
            connector = core->get_core_connector();
            factory = core->get_factory();
            gui = new counting_connector();
            connector->link(gui, common::core_gui_settings());
        }

        ~bridge()
        {
            connector->unlink();
            factory->release();
            connector->release();
            core->release();
            gui->release();
            core::im_container::set_receiver({});
            qInstallMessageHandler(nullptr);
        }

        void send(int _slot, int64_t _n)
        {
            core::coll_helper params(factory->create_collection(), true);
            params.set_value_as_int64("value", _n);
            connector->receive_message("bench/request", (int64_t(_slot) << slot_shift) | _n, params.get());
        }

        void wait_for_replies(int _slot, int64_t _count) const
        {
            while (gui->replies[_slot].load(std::memory_order_acquire) < _count)
                std::this_thread::yield();
        }

        QTemporaryDir data;
        core::icore_interface* core = nullptr;
        core::iconnector* connector = nullptr;
        core::icore_factory* factory = nullptr;
        counting_connector* gui = nullptr;
    };

    bridge* g_bridge = nullptr;
} // namespace

// One GUI->core->GUI round trip: the message hops onto the core thread, the container answers,
// the answer is logged and handed to the GUI's connector.
static void BM_core_bridge_round_trip(benchmark::State& _state)
{
    bridge b;
    int64_t sent = 0;
    for (auto _ : _state)
    {
        b.send(0, ++sent);
        b.wait_for_replies(0, sent);
    }
    _state.SetItemsProcessed(_state.iterations());
}
BENCHMARK(BM_core_bridge_round_trip)->UseRealTime();

// Messages per second with several GUI-side producers, each keeping a batch in flight.
static void BM_core_bridge_producers(benchmark::State& _state)
{
    constexpr int64_t batch = 64;
    if (_state.thread_index() == 0)
        g_bridge = new bridge();

    const int slot = _state.thread_index();
    int64_t sent = 0;
    for (auto _ : _state)
    {
        for (int64_t i = 0; i < batch; ++i)
            g_bridge->send(slot, ++sent);
        g_bridge->wait_for_replies(slot, sent);
    }
    _state.SetItemsProcessed(_state.iterations() * batch);

    if (_state.thread_index() == 0)
    {
        delete g_bridge;
        g_bridge = nullptr;
    }
}
BENCHMARK(BM_core_bridge_producers)->Threads(1)->Threads(4)->UseRealTime();
