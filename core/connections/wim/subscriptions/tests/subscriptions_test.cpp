#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "core/connections/wim/subscriptions/manager.h"
#include "libquorix/src/quorix.h"
#include "tests/support/json_text.h"

namespace
{
    using namespace core::wim::subscriptions;
    using namespace std::chrono_literals;
    using strings = std::vector<std::string>;

    subscription_ptr status(strings _contacts)
    {
        return std::make_shared<status_subscription>(std::move(_contacts));
    }

    class subscriptions_test : public ::testing::Test
    {
    protected:
        void TearDown() override { quorixlib::testing::clear_values(); }
    };
} // namespace

TEST_F(subscriptions_test, equality_needs_the_same_kind_class_and_payload_in_order)
{
    struct equal_case
    {
        subscription_ptr a;
        subscription_ptr b;
        bool equal;
    };
    const equal_case cases[] = {
        {status({"a", "b"}), status({"a", "b"}), true},
        {status({"a", "b"}), status({"b", "a"}), false},
        {status({"a"}), status({"a", "b"}), false},
        {status({"a"}), std::make_shared<user_state_subscription>(strings{"a"}), false},
        {std::make_shared<antivirus_subscription>(strings{"h"}), std::make_shared<cloud_status_subscription>(strings{"h"}), false},
        {std::make_shared<tasks_counter_subscription>(), std::make_shared<tasks_counter_subscription>(), true},
        {std::make_shared<tasks_counter_subscription>(), std::make_shared<mails_counter_subscription>(), false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.a->equal(*c.b), c.equal) << int(c.a->get_type()) << " " << int(c.b->get_type());
        EXPECT_EQ(c.b->equal(*c.a), c.equal);
    }
}

TEST_F(subscriptions_test, payloads_of_one_kind_merge_into_one_array)
{
    rapidjson::Document doc(rapidjson::kObjectType);
    const auto first = status({"a"});
    const auto second = status({"b", "c"});
    first->add_payload(doc, doc.GetAllocator());
    second->append_payload(doc, doc.GetAllocator());
    EXPECT_EQ(testing_support::json_text(doc), R"({"contacts":["a","b","c"]})");

    rapidjson::Document counter(rapidjson::kObjectType);
    mails_counter_subscription().add_payload(counter, counter.GetAllocator());
    EXPECT_EQ(testing_support::json_text(counter), "{}");

    EXPECT_EQ(antivirus_subscription({"h"}).hidden_log_keys(), strings{"fileHashes"});
    EXPECT_TRUE(status({"a"})->hidden_log_keys().empty());
}

TEST_F(subscriptions_test, renewal_intervals_come_from_the_remote_configuration)
{
    EXPECT_EQ(status({})->renew_interval(), 60s);
    EXPECT_EQ(antivirus_subscription({}).renew_interval(), 570s);
    EXPECT_EQ(user_state_subscription({}).renew_interval(), 300s);
    quorixlib::testing::set_values(R"({"subscr_renew_interval_status":5,"subscr_renew_interval_user_state":7})");
    EXPECT_EQ(status({})->renew_interval(), 5s);
    EXPECT_EQ(user_state_subscription({}).renew_interval(), 7s);
}

TEST_F(subscriptions_test, manager_holds_each_subscription_once)
{
    manager m;
    EXPECT_FALSE(m.has_subscriptions());
    m.add(nullptr);
    m.remove(nullptr);
    EXPECT_FALSE(m.has_subscriptions());
    EXPECT_TRUE(m.get_due().empty());

    const auto held = status({"a"});
    m.add(held);
    m.add(status({"b"}));
    m.add(status({"a"}));
    const auto due = m.get_due(1'000);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0], held) << "the first of equals stays, in list order";

    m.remove(status({"zzz"}));
    EXPECT_EQ(m.get_due(1'000'000'000'000).size(), 2u);
    m.remove(status({"a"}));
    const auto left = m.get_due(2'000'000'000'000);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->equal(*status({"b"})), true);
}

TEST_F(subscriptions_test, manager_hands_out_subscriptions_when_their_interval_has_passed)
{
    manager m;
    const auto sub = status({"a"});
    m.add(sub);

    constexpr int64_t start = 1'000'000'000'000;
    constexpr int64_t interval = 60'000'000'000;
    EXPECT_EQ(m.get_due(start).size(), 1u) << "never sent: due";
    EXPECT_EQ(sub->renewal_time(), start);
    EXPECT_TRUE(m.get_due(start).empty());
    EXPECT_TRUE(m.get_due(start + interval - 1).empty());
    EXPECT_EQ(m.get_due(start + interval).size(), 1u) << "due when the elapsed time reaches the interval";

    m.add(status({"a"}));
    EXPECT_FALSE(sub->has_renewal_time());
    EXPECT_EQ(m.get_due(start + interval + 1).size(), 1u) << "adding it again makes it due at once";
    EXPECT_TRUE(m.has_subscriptions()) << "the list keeps what it handed out";

    // the same moment again: only a zero interval makes it due
    quorixlib::testing::set_values(R"({"subscr_renew_interval_status":0})");
    EXPECT_EQ(m.get_due(start + interval + 1).size(), 1u);
    EXPECT_EQ(m.get_due(start + interval + 1).size(), 1u) << "a zero interval is due at every check";
}
