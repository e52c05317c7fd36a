#include "hheaders_list.h"

#include <new>

namespace core
{
    hheaders_list::hheaders_list() : cursor_(entries_.end()) {}

    hheaders_list::~hheaders_list()
    {
        // Entries are plain records: their memory goes, no destructor runs.
        for (auto entry : entries_)
            ::operator delete(entry);
    }

    void hheaders_list::push_back(void* _entry)
    {
        if (_entry)
            entries_.push_back(_entry);
    }

    void* hheaders_list::first()
    {
        cursor_ = entries_.begin();
        return cursor_ == entries_.end() ? nullptr : *cursor_;
    }

    void* hheaders_list::next()
    {
        if (cursor_ == entries_.end())
            return nullptr;
        ++cursor_;
        return cursor_ == entries_.end() ? nullptr : *cursor_;
    }

    int32_t hheaders_list::count() const
    {
        return int32_t(entries_.size());
    }

    bool hheaders_list::empty() const
    {
        return entries_.empty();
    }
} // namespace core
