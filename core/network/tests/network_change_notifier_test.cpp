#include <gtest/gtest.h>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstring>
#include <map>
#include <vector>

#include "core/network/network_change_notifier.h"
#include "core/network/network_change_notifier_linux.h"
#include "platform/network_interfaces.h"
#include "tests/support/log_capture.h"

namespace
{
    using core::network_change_notifier;
    using core::network_change_notifier_linux;

    // Virtual time: timers fire only when the test advances the clock.
    class fake_clock
    {
    public:
        network_change_notifier::scheduler make()
        {
            network_change_notifier::scheduler s;
            s.add_timer = [this](std::function<void()> _f, int64_t _delay)
            {
                const int32_t id = ++last_id_;
                timers_[id] = {now_ + _delay, _delay, std::move(_f)};
                return id;
            };
            s.stop_timer = [this](int32_t _id) { timers_.erase(_id); };
            s.post = [this](std::function<void()> _f) { posted_.push_back(std::move(_f)); };
            return s;
        }

        // Runs posted tasks, then every timer due up to now + _ms in time order.
        void advance(int64_t _ms)
        {
            run_posted();
            const int64_t until = now_ + _ms;
            for (;;)
            {
                auto next = timers_.end();
                for (auto it = timers_.begin(); it != timers_.end(); ++it)
                    if (it->second.due <= until && (next == timers_.end() || it->second.due < next->second.due))
                        next = it;
                if (next == timers_.end())
                    break;
                now_ = next->second.due;
                next->second.due += next->second.period;
                auto f = next->second.function;
                f();
                run_posted();
            }
            now_ = until;
        }

        void run_posted()
        {
            while (!posted_.empty())
            {
                auto f = std::move(posted_.front());
                posted_.erase(posted_.begin());
                f();
            }
        }

        int64_t now() const { return now_; }
        size_t timer_count() const { return timers_.size(); }

    private:
        struct timer
        {
            int64_t due;
            int64_t period;
            std::function<void()> function;
        };
        int64_t now_ = 0;
        int32_t last_id_ = 0;
        std::map<int32_t, timer> timers_;
        std::vector<std::function<void()>> posted_;
    };

    // Stands in for the netlink socket: the test feeds it raw netlink bytes.
    class injected_source : public platform::route_event_source
    {
    public:
        explicit injected_source(injected_source** _self, int* _failures_left = nullptr) : failures_left_(_failures_left) { *_self = this; }

        bool start(std::function<void()> _on_change) override
        {
            if (failures_left_ && *failures_left_ > 0)
            {
                --*failures_left_;
                return false;
            }
            callback_ = std::move(_on_change);
            return true;
        }
        void stop() override { callback_ = nullptr; }

        void inject(const std::vector<uint8_t>& _bytes)
        {
            if (callback_ && platform::contains_route_change(_bytes.data(), _bytes.size()))
                callback_();
        }

    private:
        int* failures_left_;
        std::function<void()> callback_;
    };

    std::vector<uint8_t> netlink_message(uint16_t _type)
    {
        std::vector<uint8_t> bytes(NLMSG_SPACE(sizeof(ifaddrmsg)), 0);
        nlmsghdr header{};
        header.nlmsg_len = NLMSG_LENGTH(sizeof(ifaddrmsg));
        header.nlmsg_type = _type;
        std::memcpy(bytes.data(), &header, sizeof(header));
        return bytes;
    }

    const std::vector<uint8_t> new_address = netlink_message(RTM_NEWADDR);

    struct recording_observer : network_change_notifier::network_change_observer
    {
        explicit recording_observer(std::vector<std::string>* _calls) : calls(_calls) {}
        void on_network_down() override { calls->push_back("down"); }
        void on_network_up() override { calls->push_back("up"); }
        void on_connection_type_changed() override { calls->push_back("changed"); }
        std::vector<std::string>* calls;
    };

    class network_change_test : public ::testing::Test
    {
    protected:
        std::shared_ptr<network_change_notifier_linux> make(int32_t _initial, int* _failures = nullptr)
        {
            type = _initial;
            auto n = network_change_notifier_linux::make(network_change_notifier_linux::options{}, clock.make(),
                                                         std::make_unique<recording_observer>(&calls),
                                                         std::make_unique<injected_source>(&source, _failures), [this] { return type; });
            n->start();
            return n;
        }

        fake_clock clock;
        injected_source* source = nullptr;
        int32_t type = 0;
        std::vector<std::string> calls;
        testing_support::log_capture log;
    };

    TEST(network_change_basics, TypeTextsAndDefaultDelays)
    {
        EXPECT_EQ(network_change_notifier::connection_type_to_string(0), "CONNECTION_UNKNOWN");
        EXPECT_EQ(network_change_notifier::connection_type_to_string(1), "CONNECTION_ETHERNET");
        EXPECT_EQ(network_change_notifier::connection_type_to_string(2), "CONNECTION_WIFI");
        EXPECT_EQ(network_change_notifier::connection_type_to_string(3), "CONNECTION_NONE");
        EXPECT_EQ(network_change_notifier::connection_type_to_string(7), "[Error when detect connection type]");

        const network_change_notifier::change_delays d;
        EXPECT_EQ(d.address_delay_offline, 1500);
        EXPECT_EQ(d.address_delay_online, 1500);
        EXPECT_EQ(d.type_delay_offline, 1500);
        EXPECT_EQ(d.type_delay_online, 1000);
        EXPECT_EQ(network_change_notifier_linux::options{}.max_offline_polls, 20);
        EXPECT_EQ(network_change_notifier_linux::options{}.poll_delay, 1000);
    }

    TEST(network_change_basics, NetlinkMessagesThatCountAsChanges)
    {
        EXPECT_TRUE(platform::contains_route_change(new_address.data(), new_address.size()));
        for (uint16_t type : {RTM_NEWLINK, RTM_DELLINK, RTM_DELADDR})
            EXPECT_TRUE(platform::contains_route_change(netlink_message(type).data(), netlink_message(type).size())) << type;
        const auto route = netlink_message(RTM_NEWROUTE);
        EXPECT_FALSE(platform::contains_route_change(route.data(), route.size()));

        // A route message followed by an address message in one read.
        auto both = route;
        both.insert(both.end(), new_address.begin(), new_address.end());
        EXPECT_TRUE(platform::contains_route_change(both.data(), both.size()));

        // Truncated or lying about its length: no change, no read past the end.
        EXPECT_FALSE(platform::contains_route_change(new_address.data(), 8));
        auto lying = new_address;
        reinterpret_cast<nlmsghdr*>(lying.data())->nlmsg_len = 4096;
        EXPECT_FALSE(platform::contains_route_change(lying.data(), lying.size()));
    }

    TEST_F(network_change_test, BurstOfAddressChangesGivesOneAnnouncementTwoSecondsAfterTheLast)
    {
        auto n = make(network_change_notifier::CONNECTION_ETHERNET);
        for (int i = 0; i < 3; ++i)
        {
            source->inject(new_address);
            clock.advance(i < 2 ? 200 : 0);
        }
        clock.advance(1999);
        EXPECT_TRUE(calls.empty());
        clock.advance(1);
        EXPECT_EQ(calls, std::vector<std::string>{"changed"});
        EXPECT_EQ(
            log.count("[network_change_notifier]: Notify about change network connection type: CONNECTION_ETHERNET -> CONNECTION_ETHERNET"),
            1);
        EXPECT_EQ(log.count("internal: interface changed"), 3);
        clock.advance(10000);
        EXPECT_EQ(calls.size(), 1u);
    }

    TEST_F(network_change_test, NetworkDownThenUp)
    {
        auto n = make(network_change_notifier::CONNECTION_WIFI);
        type = network_change_notifier::CONNECTION_NONE;
        source->inject(new_address);
        clock.advance(1999);
        EXPECT_TRUE(calls.empty());
        clock.advance(1);
        EXPECT_EQ(calls, std::vector<std::string>{"down"});
        EXPECT_TRUE(log.contains("[network_change_notifier]: Notify about network down: CONNECTION_WIFI -> CONNECTION_NONE"));

        type = network_change_notifier::CONNECTION_ETHERNET;
        source->inject(netlink_message(RTM_NEWLINK));
        clock.advance(5000);
        EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
        EXPECT_TRUE(log.contains("[network_change_notifier]: Notify about network up: CONNECTION_NONE -> CONNECTION_ETHERNET"));
    }

    TEST_F(network_change_test, StayingOfflinePollsUpToTwentyTimesThenSuppressesRepeats)
    {
        auto n = make(network_change_notifier::CONNECTION_NONE);
        source->inject(new_address);
        // The address delay (1500 offline) runs out first: "changed" NONE -> NONE before any announcement.
        clock.advance(1500);
        EXPECT_EQ(calls, std::vector<std::string>{"changed"});
        // Polls every second while offline, 20 of them, then the type goes to the calculator, whose
        // announcement of NONE -> NONE is suppressed.
        clock.advance(19 * 1000 - 500 - 1);
        EXPECT_EQ(clock.timer_count(), 1u) << "still polling";
        clock.advance(1 + 1000 + 1500);
        EXPECT_EQ(clock.timer_count(), 0u);
        EXPECT_EQ(calls, std::vector<std::string>{"changed"});
    }

    TEST_F(network_change_test, OfflinePollCounterLastsTheNotifiersLife)
    {
        auto n = make(network_change_notifier::CONNECTION_NONE);
        source->inject(new_address);
        clock.advance(30000); // 21 polls used up
        calls.clear();
        source->inject(new_address);
        clock.advance(1000);
        EXPECT_EQ(clock.timer_count(), 1u) << "the poll hands the type over at once";
        clock.advance(1500);
        EXPECT_EQ(clock.timer_count(), 0u);
        EXPECT_TRUE(calls.empty()) << "none after none is not announced again";
    }

    TEST_F(network_change_test, EventsAreIgnoredOnceTheNotifierIsGone)
    {
        auto n = make(network_change_notifier::CONNECTION_ETHERNET);
        source->inject(new_address);
        n.reset();
        clock.advance(5000);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(clock.timer_count(), 0u);
        EXPECT_TRUE(log.contains("[network_change_notifier]: Stop service"));
    }

    TEST_F(network_change_test, FailedWatchIsRetriedAndCatchesUp)
    {
        int failures = 2;
        auto n = make(network_change_notifier::CONNECTION_ETHERNET, &failures);
        type = network_change_notifier::CONNECTION_NONE;
        clock.advance(999);
        EXPECT_EQ(failures, 0);
        clock.advance(5000);
        EXPECT_EQ(calls, std::vector<std::string>{"down"}) << "changes missed while not watching are picked up";
        source->inject(netlink_message(RTM_DELADDR));
        clock.advance(30000);
        EXPECT_EQ(calls, std::vector<std::string>{"down"});
    }

    TEST(network_change_observer_test, ClosesConnectionsAsFailureOnlyWhenDown)
    {
        std::vector<bool> closes;
        core::network_change_observer observer([&closes](bool _as_failure) { closes.push_back(_as_failure); });
        observer.on_network_down();
        observer.on_network_up();
        observer.on_connection_type_changed();
        EXPECT_EQ(closes, (std::vector<bool>{true, false, false}));
    }

    TEST(netlink_route_source_test, StartsAndStopsWithoutRoot)
    {
        auto source = platform::make_netlink_route_source();
        ASSERT_TRUE(source->start([] {}));
        EXPECT_FALSE(source->start([] {})) << "one watch per source";
        source->stop();
        source->stop();
    }
} // namespace
