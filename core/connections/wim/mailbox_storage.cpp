#include "core/connections/wim/mailbox_storage.h"

namespace core::wim
{
    void mailbox_storage::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType&) const
    {
        _node.SetObject();
    }

    int32_t mailbox_storage::unserialize(const rapidjson::Value& _node)
    {
        return _node.IsObject() ? 0 : -1;
    }
} // namespace core::wim
