#pragma once

#include <cstdint>
#include <string_view>

#include <rapidjson/document.h>

namespace core::antivirus
{
    // The antivirus check of a shared file as the service reports it.
    struct check
    {
        enum class mode : int32_t
        {
            async = 0,
            sync = 1,
        };

        enum class result : int32_t
        {
            unchecked = 0,
            safe = 1,
            unsafe = 2,
            unknown = 3,
        };

        // The field names match the enumerations' names: elsewhere, name the types as `enum check::mode`.
        enum mode mode = mode::async;
        enum result result = result::unchecked;

        // Appends "check_mode" and "check_result" to the object.
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _allocator) const;
        // Takes each field whose member is present and a text; leaves the others unchanged.
        void unserialize(const rapidjson::Value& _node);
    };

    enum check::result result_from_string(std::string_view _text);
    std::string_view result_to_string(enum check::result _result);
    enum check::mode mode_from_string(std::string_view _text);
    std::string_view mode_to_string(enum check::mode _mode);
} // namespace core::antivirus
