#include "json_helper.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace common::json
{
    rapidjson::Value& add_string_member(rapidjson::Value& _object, std::string_view _name, std::string _value,
                                        rapidjson::Document::AllocatorType& _allocator)
    {
        rapidjson::Value name(rapidjson::StringRef(_name.data(), _name.size()));
        rapidjson::Value value(_value.data(), static_cast<rapidjson::SizeType>(_value.size()), _allocator);
        _object.AddMember(name, value, _allocator);
        return _object;
    }

    std::optional<std::string_view> get_string_view_value(const rapidjson::Value& _value, const char* _name)
    {
        if (!_value.IsObject())
            return std::nullopt;
        const auto it = _value.FindMember(_name);
        if (it == _value.MemberEnd() || !it->value.IsString())
            return std::nullopt;
        return std::string_view(it->value.GetString(), it->value.GetStringLength());
    }

    namespace
    {
        std::string_view name_of(const rapidjson::Value::Member& _member)
        {
            return std::string_view(_member.name.GetString(), _member.name.GetStringLength());
        }
    } // namespace

    void sort_members(rapidjson::Value& _object)
    {
        if (!_object.IsObject() || _object.MemberCount() == 0)
            return;

        // std::string_view compares as unsigned bytes, the shorter prefix first.
        auto* const members = &*_object.MemberBegin();
        std::vector<size_t> order(_object.MemberCount());
        std::iota(order.begin(), order.end(), size_t(0));
        std::sort(order.begin(), order.end(), [members](size_t _a, size_t _b) { return name_of(members[_a]) < name_of(members[_b]); });

        // Place the members by following the permutation's cycles; members move by swapping.
        for (size_t start = 0; start < order.size(); ++start)
        {
            size_t current = start;
            while (order[current] != start)
            {
                const auto next = order[current];
                members[current].name.Swap(members[next].name);
                members[current].value.Swap(members[next].value);
                order[current] = current;
                current = next;
            }
            order[current] = current;
        }

        for (auto it = _object.MemberBegin(); it != _object.MemberEnd(); ++it)
        {
            auto& value = it->value;
            if (value.IsObject())
            {
                sort_members(value);
            }
            else if (value.IsArray())
            {
                for (auto& element : value.GetArray())
                {
                    if (element.IsObject())
                        sort_members(element);
                }
            }
        }
    }
} // namespace common::json
