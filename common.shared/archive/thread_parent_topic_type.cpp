#include "common.shared/archive/thread_parent_topic_type.h"

namespace core::archive
{
    std::string_view thread_parent_topic_type::type_to_string(type _type)
    {
        switch (_type)
        {
        case type::message:
            return "message";
        case type::task:
            return "task";
        case type::call:
            return "call";
        case type::unknown:
            break;
        }
        return {};
    }

    thread_parent_topic_type::type thread_parent_topic_type::type_from_string(std::string_view _name)
    {
        for (auto t : {type::message, type::task, type::call})
        {
            if (type_to_string(t) == _name)
                return t;
        }
        return type::unknown;
    }
} // namespace core::archive
