#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "core/network/network_change_notifier_linux.h"
#include "core/network/network_interface.h"
#include "platform/network_interfaces.h"
#include "tests/support/log_capture.h"

namespace
{
    using core::network_change_notifier;
    using core::network_change_notifier_linux;
    using namespace std::chrono_literals;

    // Core-thread stand-in: tasks posted from the netlink thread, timers run by the test in order.
    class manual_core
    {
    public:
        network_change_notifier::scheduler make()
        {
            network_change_notifier::scheduler s;
            s.add_timer = [this](std::function<void()> _f, int64_t _delay)
            {
                timers_[++last_id_] = {now_ + _delay, std::move(_f)};
                return last_id_;
            };
            s.stop_timer = [this](int32_t _id) { timers_.erase(_id); };
            s.post = [this](std::function<void()> _f)
            {
                std::lock_guard lock(mutex_);
                posted_.push_back(std::move(_f));
                changed_.notify_all();
            };
            return s;
        }

        // Waits for the netlink thread's first report, runs it, then lets every timer fire.
        bool settle_after_event()
        {
            std::unique_lock lock(mutex_);
            if (!changed_.wait_for(lock, 10s, [this] { return !posted_.empty(); }))
                return false;
            // Let a burst of kernel messages arrive.
            lock.unlock();
            std::this_thread::sleep_for(100ms);
            lock.lock();
            auto tasks = std::move(posted_);
            posted_.clear();
            lock.unlock();
            for (auto& task : tasks)
                task();
            // Virtual time: each timer fires at its turn, however long its delay.
            while (!timers_.empty())
            {
                auto next = timers_.begin();
                for (auto it = timers_.begin(); it != timers_.end(); ++it)
                    if (it->second.first < next->second.first)
                        next = it;
                now_ = next->second.first;
                auto f = next->second.second;
                f();
            }
            return true;
        }

    private:
        std::mutex mutex_;
        std::condition_variable changed_;
        std::deque<std::function<void()>> posted_;
        std::map<int32_t, std::pair<int64_t, std::function<void()>>> timers_;
        int64_t now_ = 0;
        int32_t last_id_ = 0;
    };

    struct calls_observer : network_change_notifier::network_change_observer
    {
        explicit calls_observer(std::vector<std::string>* _calls) : calls(_calls) {}
        void on_network_down() override { calls->push_back("down"); }
        void on_network_up() override { calls->push_back("up"); }
        void on_connection_type_changed() override { calls->push_back("changed"); }
        std::vector<std::string>* calls;
    };

    // A real netlink socket in a network namespace of its own, with a veth pair that comes and goes.
    TEST(network_namespace_test, RealLinkGoesUpAndDown)
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root for a network namespace";

        testing_support::log_capture log;
        std::vector<std::string> calls;
        std::string skip;
        std::thread worker(
            [&]
            {
                // The namespace belongs to this thread only; the sockets and `ip` started here live in it.
                if (::unshare(CLONE_NEWNET) != 0)
                {
                    skip = "unshare failed";
                    return;
                }
                if (std::system("ip link add t4a0 type veth peer name t4a1 2>/dev/null") != 0)
                {
                    skip = "no veth links here";
                    return;
                }
                manual_core core;
                network_change_notifier_linux::options opts;
                auto notifier = network_change_notifier_linux::make(opts, core.make(), std::make_unique<calls_observer>(&calls),
                                                                    platform::make_netlink_route_source(),
                                                                    [] { return core::compute_connection_type(); });
                notifier->start();
                EXPECT_EQ(notifier->get_current_connection_type(), network_change_notifier::CONNECTION_NONE);

                ASSERT_EQ(std::system("ip link set t4a0 up && ip link set t4a1 up && ip addr add 10.77.0.1/24 dev t4a0"), 0);
                ASSERT_TRUE(core.settle_after_event());
                ASSERT_EQ(calls, std::vector<std::string>{"up"});
                EXPECT_NE(notifier->get_current_connection_type(), network_change_notifier::CONNECTION_NONE);

                ASSERT_EQ(std::system("ip link del t4a0"), 0);
                ASSERT_TRUE(core.settle_after_event());
                EXPECT_EQ(calls, (std::vector<std::string>{"up", "down"}));
            });
        worker.join();
        if (!skip.empty())
            GTEST_SKIP() << skip;
        EXPECT_TRUE(log.contains("[network_change_notifier]: Notify about network down: "));
    }
} // namespace
