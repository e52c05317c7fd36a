#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "core/core.h"
#include "core/core_thread_runner.h"

namespace core::wim::history_detail
{
    // Runs its function once, when the last holder lets go: the end of a read or download made of
    // several asynchronous steps. The function always runs on the core thread, whichever thread
    // dropped the last reference.
    class scope_guard
    {
    public:
        explicit scope_guard(std::function<void()> _on_release) : on_release_(std::move(_on_release)) {}
        scope_guard(const scope_guard&) = delete;
        scope_guard& operator=(const scope_guard&) = delete;

        ~scope_guard()
        {
            if (!on_release_)
                return;
            if (g_core && !g_core->is_core_thread())
                post_to_core_thread(std::move(on_release_));
            else
                on_release_();
        }

    private:
        std::function<void()> on_release_;
    };

    inline std::shared_ptr<scope_guard> make_scope_guard(std::function<void()> _on_release)
    {
        return std::make_shared<scope_guard>(std::move(_on_release));
    }
} // namespace core::wim::history_detail
