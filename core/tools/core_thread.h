#pragma once

#include <functional>
#include <memory>

namespace core::tools
{
    // Runs the function on the core thread: at once when called there, else queued and returned from.
    void call_in_core_thread(std::function<void()> _function);

    // A shared guard whose final function runs when the last owner lets go: with _in_core_thread 1
    // always on the core thread, with 0 on whichever thread lets go last.
    template <int _in_core_thread> class auto_scope_impl
    {
    public:
        explicit auto_scope_impl(std::function<void()> _final) : final_(std::move(_final)) {}
        auto_scope_impl(const auto_scope_impl&) = delete;
        auto_scope_impl& operator=(const auto_scope_impl&) = delete;
        ~auto_scope_impl()
        {
            if (!final_)
                return;
            if constexpr (_in_core_thread == 1)
                call_in_core_thread(std::move(final_));
            else
                final_();
        }

    private:
        std::function<void()> final_;
    };

    // The same with a flag that owners may set on the way; the final function receives it.
    template <int _in_core_thread> class auto_scope_bool_impl
    {
    public:
        explicit auto_scope_bool_impl(std::function<void(bool)> _final) : final_(std::move(_final)) {}
        auto_scope_bool_impl(const auto_scope_bool_impl&) = delete;
        auto_scope_bool_impl& operator=(const auto_scope_bool_impl&) = delete;
        ~auto_scope_bool_impl()
        {
            if (!final_)
                return;
            if constexpr (_in_core_thread == 1)
                call_in_core_thread([f = std::move(final_), v = value_] { f(v); });
            else
                final_(value_);
        }

        void set_value(bool _value) { value_ = _value; }
        bool get_value() const { return value_; }

    private:
        std::function<void(bool)> final_;
        bool value_ = false;
    };

    using auto_scope = auto_scope_impl<0>;
    using auto_scope_main = auto_scope_impl<1>;
    using auto_scope_bool = auto_scope_bool_impl<0>;
    using auto_scope_bool_main = auto_scope_bool_impl<1>;
} // namespace core::tools
