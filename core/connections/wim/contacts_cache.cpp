#include "core/connections/wim/contacts_cache.h"

namespace core::wim
{
    void contacts_cache::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType&) const
    {
        _node.SetObject();
    }

    int32_t contacts_cache::unserialize(const rapidjson::Value& _node)
    {
        return _node.IsObject() ? 0 : -1;
    }

    void contacts_multicache::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType&) const
    {
        _node.SetObject();
    }

    int32_t contacts_multicache::unserialize(const rapidjson::Value& _node)
    {
        return _node.IsObject() ? 0 : -1;
    }
} // namespace core::wim
