#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

namespace core::wim
{
    // One chat folder as the folders event describes it.
    struct folder_info
    {
        int32_t id = -1;
        int32_t content_version = -1;
        std::string type;
        std::string title;

        // 0 when read; -1 when the value is not an object with an integer "id" (the record stays as it was).
        int32_t unserialize(const rapidjson::Value& _node);
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _allocator) const;
    };
} // namespace core::wim
