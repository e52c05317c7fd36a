#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace common::json
{
    // Appends _name -> _value to the object being built and returns the object.
    // The name is not copied: it must outlive the document (pass a string literal).
    rapidjson::Value& add_string_member(rapidjson::Value& _object, std::string_view _name, std::string _value,
                                        rapidjson::Document::AllocatorType& _allocator);

    // A view of the first member _name of _value when _value is an object and that member is a string.
    // The view points into the document.
    std::optional<std::string_view> get_string_view_value(const rapidjson::Value& _value, const char* _name);

    // Orders the object's members by name (bytewise), descending into member objects and into objects held
    // directly by member arrays. Some requests need this canonical order.
    void sort_members(rapidjson::Value& _object);
} // namespace common::json
