#include "core/connections/wim/caches/chats_threads_cache.h"

namespace core::wim
{
    void chats_threads_cache::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType&) const
    {
        _node.SetObject();
    }

    int32_t chats_threads_cache::unserialize(const rapidjson::Value& _node)
    {
        return _node.IsObject() ? 0 : -1;
    }
} // namespace core::wim
