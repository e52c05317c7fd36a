#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "core/core_thread_runner.h"
#include "core/main_thread.h"

namespace core_testing
{
    using namespace std::chrono_literals;

    // Generous on purpose: only a hang should hit it.
    constexpr auto patience = 20s;

    // Polls until _done() holds or patience runs out.
    template <typename F> bool eventually(F _done)
    {
        const auto until = std::chrono::steady_clock::now() + patience;
        while (!_done())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // Holds a worker until opened.
    class gate
    {
    public:
        void open() { promise_.set_value(); }
        void wait() const { future_.wait(); }

    private:
        std::promise<void> promise_;
        std::shared_future<void> future_ = promise_.get_future().share();
    };

    // A running core thread that timers and background completions reach.
    class core_thread_test : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            core_ = std::make_unique<core::main_thread>();
            core::set_core_thread_runner([c = core_.get()](core::core_thread_function _f) { c->execute_core_context(std::move(_f)); });
        }

        void TearDown() override
        {
            core::set_core_thread_runner({});
            core_.reset();
        }

        // Returns once everything queued on the core thread so far has run.
        void flush_core_thread()
        {
            std::promise<void> done;
            auto f = done.get_future();
            core_->execute_core_context([&done] { done.set_value(); });
            ASSERT_EQ(f.wait_for(patience), std::future_status::ready);
        }

        // Runs _f on the core thread and waits for it.
        template <typename F> void on_core_thread(F _f)
        {
            std::promise<void> done;
            auto fut = done.get_future();
            core_->execute_core_context(
                [&]
                {
                    _f();
                    done.set_value();
                });
            ASSERT_EQ(fut.wait_for(patience), std::future_status::ready);
        }

        std::thread::id core_id() const { return core_->get_core_thread_id(); }

        std::unique_ptr<core::main_thread> core_;
    };
} // namespace core_testing
