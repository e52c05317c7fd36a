#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

namespace core
{
    // One completion that always happens: calling it runs the function once with the caller's code;
    // releasing the last reference without a call runs it with -1. Held through a shared pointer by
    // whoever may finish the work.
    class auto_callback
    {
    public:
        using callback_function = std::function<void(int32_t)>;

        explicit auto_callback(callback_function _function);
        ~auto_callback();

        auto_callback(const auto_callback&) = delete;
        auto_callback& operator=(const auto_callback&) = delete;

        // Later calls do nothing.
        void callback(int32_t _code);

    private:
        std::mutex mutex_;
        callback_function function_;
    };
} // namespace core
