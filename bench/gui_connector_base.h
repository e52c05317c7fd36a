#pragma once

#include <atomic>
#include <cstdint>

#include "core/icore_interface.h"

namespace bench_support
{
    // The reference counting and linking a stand-in GUI needs; benchmarks add receive_message.
    class gui_connector_base : public core::iconnector
    {
    public:
        int32_t add_ref() override { return ++count_; }
        int32_t release() override
        {
            const int32_t n = --count_;
            if (n == 0)
                delete this;
            return n;
        }
        void link(core::iconnector*, const common::core_gui_settings&) override {}
        void unlink() override {}

    private:
        std::atomic<int32_t> count_{1};
    };
} // namespace bench_support
