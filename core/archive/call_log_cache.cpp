#include "core/archive/call_log_cache.h"

namespace core::archive
{
    void call_log_cache::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType&) const
    {
        _node.SetObject();
    }

    int32_t call_log_cache::unserialize(const rapidjson::Value& _node)
    {
        return _node.IsObject() ? 0 : -1;
    }
} // namespace core::archive
