#include "core/smartreply/suggest_storage.h"

namespace core::smartreply
{
    void suggest_storage::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType&) const
    {
        _node.SetObject();
    }

    int32_t suggest_storage::unserialize(const rapidjson::Value& _node)
    {
        return _node.IsObject() ? 0 : -1;
    }
} // namespace core::smartreply
