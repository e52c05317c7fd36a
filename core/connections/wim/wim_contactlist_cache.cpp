#include "core/connections/wim/wim_contactlist_cache.h"

namespace core::wim
{
    void contactlist::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType&) const
    {
        _node.SetObject();
    }

    int32_t contactlist::unserialize(const rapidjson::Value&)
    {
        return 0;
    }
} // namespace core::wim
