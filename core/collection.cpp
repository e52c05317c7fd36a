#include "collection.h"

#include <QtGlobal>

#include "coll_array.h"
#include "coll_stream.h"
#include "collection_value.h"
#include "hheaders_list.h"

namespace core
{
    collection::collection() : cursor_(values_.end()) {}

    collection::~collection()
    {
        for (auto& [name, value] : values_)
            value->release();
    }

    bool collection::is_value_exist(std::string_view _name) const
    {
        return values_.find(_name) != values_.end();
    }

    ivalue* collection::create_value()
    {
        return new collection_value();
    }

    icollection* collection::create_collection()
    {
        return new collection();
    }

    iarray* collection::create_array()
    {
        return new coll_array();
    }

    istream* collection::create_stream()
    {
        return new coll_stream();
    }

    ihheaders_list* collection::create_hheaders_list()
    {
        return new hheaders_list();
    }

    void collection::set_value(std::string_view _name, ivalue* _value)
    {
        if (!_value)
        {
            qWarning("collection: null value for %.*s ignored", int(_name.size()), _name.data());
            return;
        }

        _value->add_ref();
        if (auto it = values_.find(_name); it != values_.end())
        {
            // Replaced in place, so that no entry (and no cursor) goes away.
            ivalue* old = it->second;
            it->second = _value;
            old->release();
            return;
        }
        values_.emplace(std::string(_name), _value);
    }

    ivalue* collection::get_value(std::string_view _name) const
    {
        const auto it = values_.find(_name);
        return it == values_.end() ? nullptr : it->second;
    }

    ivalue* collection::first()
    {
        cursor_ = values_.begin();
        return cursor_ == values_.end() ? nullptr : cursor_->second;
    }

    ivalue* collection::next()
    {
        if (cursor_ == values_.end())
            return nullptr;
        ++cursor_;
        return cursor_ == values_.end() ? nullptr : cursor_->second;
    }

    int32_t collection::count() const
    {
        return int32_t(values_.size());
    }

    bool collection::empty() const
    {
        return values_.empty();
    }
    std::vector<std::string> collection::names() const
    {
        std::vector<std::string> result;
        result.reserve(values_.size());
        for (const auto& [name, value] : values_)
            result.push_back(name);
        return result;
    }
} // namespace core
