#include "common.shared/message_processing/text_formatting.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace core::data
{
    namespace
    {
        struct type_name
        {
            format_type type;
            std::string_view name;
        };

        constexpr std::array<type_name, 11> type_names = {{
            {format_type::bold, "bold"},
            {format_type::italic, "italic"},
            {format_type::inline_code, "inline_code"},
            {format_type::underline, "underline"},
            {format_type::strikethrough, "strikethrough"},
            {format_type::link, "link"},
            {format_type::mention, "mention"},
            {format_type::pre, "pre"},
            {format_type::ordered_list, "ordered_list"},
            {format_type::unordered_list, "unordered_list"},
            {format_type::quote, "quote"},
        }};

        // Wider arithmetic: positions come from outside and their sums must not overflow.
        int32_t clamp32(int64_t _v)
        {
            return static_cast<int32_t>(std::clamp<int64_t>(_v, INT32_MIN, INT32_MAX));
        }

        void read_int(const rapidjson::Value& _object, const char* _name, int32_t& _out)
        {
            const auto it = _object.FindMember(_name);
            if (it != _object.MemberEnd() && it->value.IsInt())
                _out = it->value.GetInt();
        }

        std::optional<std::string> read_data(const rapidjson::Value& _object, const char* _name)
        {
            const auto it = _object.FindMember(_name);
            if (it == _object.MemberEnd() || !it->value.IsString() || it->value.GetStringLength() == 0)
                return std::nullopt;
            return std::string(it->value.GetString(), it->value.GetStringLength());
        }

        range_format read_range(format_type _type, const rapidjson::Value& _json)
        {
            range_format result{_type, {}};
            if (!_json.IsObject())
                return result;

            read_int(_json, "offset", result.range.offset);
            read_int(_json, "length", result.range.length);
            read_int(_json, "startIndex", result.range.start_index);
            if (_type == format_type::link)
            {
                result.data = read_data(_json, "url");
            }
            else if (_type == format_type::pre)
            {
                // The writer puts the language under "lang"; read that too so a stored record keeps it.
                result.data = read_data(_json, "pre");
                if (!result.data)
                    result.data = read_data(_json, "lang");
            }
            return result;
        }

        rapidjson::Value write_range(const range_format& _range, rapidjson::Document::AllocatorType& _a)
        {
            rapidjson::Value object(rapidjson::kObjectType);
            object.AddMember("offset", _range.range.offset, _a);
            object.AddMember("length", _range.range.length, _a);
            if (_range.range.start_index > 1)
                object.AddMember("startIndex", _range.range.start_index, _a);
            if (_range.data)
            {
                rapidjson::Value data(_range.data->data(), static_cast<rapidjson::SizeType>(_range.data->size()), _a);
                if (_range.type == format_type::link)
                    object.AddMember("url", data, _a);
                else if (_range.type == format_type::pre)
                    object.AddMember("lang", data, _a);
            }
            return object;
        }
    } // namespace

    std::string_view format_type_to_string(format_type _type)
    {
        if (_type == format_type::none)
            return "none";
        for (const auto& t : type_names)
        {
            if (t.type == _type)
                return t.name;
        }
        return {};
    }

    format_type format_type_from_string(std::string_view _name)
    {
        for (const auto& t : type_names)
        {
            if (t.name == _name)
                return t.type;
        }
        return format_type::none;
    }

    range range::intersect(int32_t _offset, int32_t _count) const
    {
        const int64_t start = std::max<int64_t>(offset, _offset);
        const int64_t end = std::min<int64_t>(int64_t(offset) + length, int64_t(_offset) + _count);
        if (start < end)
            return {clamp32(start), clamp32(end - start), 1};
        return {};
    }

    void range::advance(int32_t _count)
    {
        const int32_t c = std::max(0, std::min(length, _count));
        offset = clamp32(int64_t(offset) + c);
        length -= c;
    }

    void range::limit_length(int32_t _count)
    {
        length = std::min(length, _count);
        if (length < 1)
            length = 0;
    }

    bool range_format::operator==(const range_format& _other) const
    {
        return type == _other.type && range.offset == _other.range.offset && range.length == _other.range.length && data == _other.data;
    }

    bool range_format::operator<(const range_format& _other) const
    {
        // std::optional orders absent first; std::string compares bytes as unsigned.
        return std::tie(range.offset, range.length, type, data) <
               std::tie(_other.range.offset, _other.range.length, _other.type, _other.data);
    }

    format::format(const rapidjson::Value& _json)
    {
        if (!_json.IsObject())
            return;

        for (const auto& member : _json.GetObject())
        {
            const auto type = format_type_from_string(std::string_view(member.name.GetString(), member.name.GetStringLength()));
            // A member that is not an array holds no ranges.
            if (!member.value.IsArray())
                continue;
            for (const auto& item : member.value.GetArray())
                ranges_.push_back(read_range(type, item));
        }
    }

    void format::sort()
    {
        std::sort(ranges_.begin(), ranges_.end());
    }

    void format::set_or_add(const range_format& _range)
    {
        const auto it = std::find_if(ranges_.begin(), ranges_.end(), [&_range](const range_format& _r) { return _r.type == _range.type; });
        if (it == ranges_.end())
        {
            ranges_.push_back(_range);
            return;
        }
        it->range = _range.range;
    }

    void format::set_ordered_list_start(int32_t _start)
    {
        for (auto& r : ranges_)
        {
            if (r.type == format_type::ordered_list)
            {
                r.range.start_index = _start;
                return;
            }
        }
    }

    void format::on_insert(int32_t _pos, int32_t _count)
    {
        for (auto& r : ranges_)
        {
            auto& [offset, length, start] = r.range;
            if (offset >= _pos)
                offset = clamp32(int64_t(offset) + _count);
            else if (int64_t(offset) + length >= _pos)
                length = clamp32(int64_t(length) + _count);
        }
    }

    void format::on_remove(int32_t _pos, int32_t _count)
    {
        if (_count > _pos)
            return;

        const int64_t d = int64_t(_pos) - _count;
        for (auto& r : ranges_)
        {
            auto& [offset, length, start] = r.range;
            const int64_t end = int64_t(offset) + length;
            if (offset >= _pos)
            {
                offset = clamp32(int64_t(offset) - _count);
            }
            else if (end >= _pos)
            {
                length = clamp32(std::max<int64_t>(0, int64_t(length) - std::min<int64_t>(_count, int64_t(_pos) - offset)));
                if (d < offset)
                    offset = clamp32(d);
            }
            else if (end > d)
            {
                length = clamp32(std::max<int64_t>(0, d - offset));
            }
        }
    }

    void format::clip_to_length(int32_t _length)
    {
        bool changed = false;
        for (auto& r : ranges_)
        {
            if (r.range.offset >= _length)
            {
                r.range = {};
                changed = true;
            }
            else if (int64_t(_length) - r.range.offset < r.range.length)
            {
                r.range.length = _length - r.range.offset;
                changed = true;
            }
        }
        if (changed)
            sort();
    }

    rapidjson::Value format::to_json(rapidjson::Document::AllocatorType& _allocator) const
    {
        // One array per kind, in the order the kinds first appear.
        std::vector<std::pair<format_type, rapidjson::Value>> groups;
        for (const auto& r : ranges_)
        {
            if (format_type_to_string(r.type).empty())
                continue; // no wire name to write it under
            auto it = std::find_if(groups.begin(), groups.end(), [&r](const auto& _g) { return _g.first == r.type; });
            if (it == groups.end())
            {
                groups.emplace_back(r.type, rapidjson::Value(rapidjson::kArrayType));
                it = std::prev(groups.end());
            }
            it->second.PushBack(write_range(r, _allocator), _allocator);
        }

        rapidjson::Value result(rapidjson::kObjectType);
        for (auto& [type, array] : groups)
        {
            const auto name = format_type_to_string(type);
            result.AddMember(rapidjson::StringRef(name.data(), name.size()), array, _allocator);
        }
        return result;
    }
} // namespace core::data
