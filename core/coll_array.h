#pragma once

#include <vector>

#include "icollection.h"
#include "ref_counted.h"

namespace core
{
    class coll_array : public ref_counted<iarray>
    {
    public:
        coll_array() = default;
        coll_array(const coll_array&) = delete;
        coll_array& operator=(const coll_array&) = delete;

        void push_back(ivalue* _value) override;
        ivalue* get_at(int32_t _index) const override;
        void reserve(int32_t _count) override;
        int32_t size() const override;
        bool empty() const override;

    protected:
        ~coll_array() override;

    private:
        std::vector<ivalue*> values_;
    };
} // namespace core
