#pragma once

#include <cstdint>
#include <string_view>

namespace core::archive
{
    // The kind of object a thread hangs on, and its wire names under "type".
    // The full record (core::archive::thread_parent_topic) derives from this to share the names.
    struct thread_parent_topic_type
    {
        enum class type : int32_t
        {
            unknown = 0,
            message = 1,
            task = 2,
            call = 3,
        };

        // Empty for unknown values.
        static std::string_view type_to_string(type _type);
        // Exact names only; anything else is unknown.
        static type type_from_string(std::string_view _name);
    };
} // namespace core::archive
