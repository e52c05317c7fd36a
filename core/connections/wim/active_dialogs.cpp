#include "core/connections/wim/active_dialogs.h"

namespace core::wim
{
    void active_dialogs::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType&) const
    {
        _node.SetObject();
    }

    int32_t active_dialogs::unserialize(const rapidjson::Value& _node)
    {
        return _node.IsObject() ? 0 : -1;
    }
} // namespace core::wim
