#include "folder_info.h"

#include "../../tools/record_helpers.h"

namespace core::wim
{
    using namespace core::tools::records;

    int32_t folder_info::unserialize(const rapidjson::Value& _node)
    {
        int32_t new_id = -1;
        if (!read_int(_node, "id", new_id))
            return -1;
        id = new_id;
        read_int(_node, "contentVersion", content_version);
        read_string(_node, "type", type);
        read_string(_node, "title", title);
        return 0;
    }

    void folder_info::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        _node.AddMember("id", id, _a);
        _node.AddMember("contentVersion", content_version, _a);
        add_string(_node, "type", type, _a);
        add_string(_node, "title", title, _a);
    }
} // namespace core::wim
