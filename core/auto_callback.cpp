#include "auto_callback.h"

#include <utility>

namespace core
{
    auto_callback::auto_callback(callback_function _function) : function_(std::move(_function)) {}

    auto_callback::~auto_callback()
    {
        // nobody can call any more; the work ends as dropped
        if (function_)
            function_(-1);
    }

    void auto_callback::callback(int32_t _code)
    {
        callback_function function;
        {
            std::lock_guard lock(mutex_);
            function = std::exchange(function_, nullptr);
        }
        // outside the lock: the function may start further work that takes a new callback
        if (function)
            function(_code);
    }
} // namespace core
