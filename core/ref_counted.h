#pragma once

#include <atomic>
#include <cstdint>

namespace core
{
    // The reference count of the container's implementations.
    template <class Interface> class ref_counted : public Interface
    {
    public:
        int32_t add_ref() override { return ref_count_.fetch_add(1, std::memory_order_relaxed) + 1; }

        int32_t release() override
        {
            const int32_t count = ref_count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
            if (count == 0)
                delete this;
            return count;
        }

    protected:
        ~ref_counted() override = default;

    private:
        std::atomic<int32_t> ref_count_{1};
    };
} // namespace core
