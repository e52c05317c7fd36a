#include "core/connections/wim/caches/threads_unread_cache.h"

namespace core::wim
{
    void threads_unread_cache::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType&) const
    {
        _node.SetObject();
    }

    int32_t threads_unread_cache::unserialize(const rapidjson::Value& _node)
    {
        return _node.IsObject() ? 0 : -1;
    }
} // namespace core::wim
