#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/core_thread_runner.h"

TEST(CoreThreadRunner, HandsOverOnlyWhileARunnerIsInstalled)
{
    std::vector<core::core_thread_function> queued;
    int runs = 0;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;

    core::post_to_core_thread([&runs, token] { ++runs; });
    token.reset();
    EXPECT_TRUE(watch.expired()) << "without a runner the function is destroyed unrun";

    core::set_core_thread_runner([&queued](core::core_thread_function _f) { queued.push_back(std::move(_f)); });
    core::post_to_core_thread([&runs] { ++runs; });
    core::set_core_thread_runner({});
    core::post_to_core_thread([&runs] { ++runs; });

    ASSERT_EQ(queued.size(), 1u);
    queued.front()();
    EXPECT_EQ(runs, 1);
}
