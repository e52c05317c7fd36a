#include "coll_array.h"

#include <QtGlobal>

namespace core
{
    coll_array::~coll_array()
    {
        for (auto value : values_)
            value->release();
    }

    void coll_array::push_back(ivalue* _value)
    {
        if (!_value)
        {
            qWarning("array: null value ignored");
            return;
        }
        _value->add_ref();
        values_.push_back(_value);
    }

    ivalue* coll_array::get_at(int32_t _index) const
    {
        if (_index < 0 || size_t(_index) >= values_.size())
            return nullptr;
        return values_[size_t(_index)];
    }

    void coll_array::reserve(int32_t _count)
    {
        if (_count > 0)
            values_.reserve(size_t(_count));
    }

    int32_t coll_array::size() const
    {
        return int32_t(values_.size());
    }

    bool coll_array::empty() const
    {
        return values_.empty();
    }
} // namespace core
