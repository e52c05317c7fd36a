#pragma once

#include <list>

#include "icollection.h"
#include "ref_counted.h"

namespace core
{
    class hheaders_list : public ref_counted<ihheaders_list>
    {
    public:
        hheaders_list();
        hheaders_list(const hheaders_list&) = delete;
        hheaders_list& operator=(const hheaders_list&) = delete;

        void push_back(void* _entry) override;
        void* first() override;
        void* next() override;
        int32_t count() const override;
        bool empty() const override;

    protected:
        ~hheaders_list() override;

    private:
        std::list<void*> entries_;
        std::list<void*>::iterator cursor_;
    };
} // namespace core
