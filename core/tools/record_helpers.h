#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <rapidjson/document.h>

#include "../coll_helper.h"

// Small helpers shared by the records that travel as JSON, as GUI collections and as TLV packs.
namespace core::tools::records
{
    using json_allocator = rapidjson::Document::AllocatorType;
    using time_point = std::chrono::system_clock::time_point;

    // Times travel as whole seconds; the fraction is dropped.
    inline int64_t to_seconds(time_point _time)
    {
        return std::chrono::duration_cast<std::chrono::seconds>(_time.time_since_epoch()).count();
    }

    // Seconds from outside are clamped to what a time point holds, so a wild value cannot overflow.
    inline time_point from_seconds(int64_t _seconds)
    {
        using duration = time_point::duration;
        constexpr int64_t limit = std::chrono::duration_cast<std::chrono::seconds>(duration::max()).count() - 1;
        if (_seconds > limit)
            _seconds = limit;
        else if (_seconds < -limit)
            _seconds = -limit;
        return time_point(std::chrono::duration_cast<duration>(std::chrono::seconds(_seconds)));
    }

    inline rapidjson::Value make_string(std::string_view _text, json_allocator& _a)
    {
        // an empty view may carry a null pointer, which rapidjson would hand to memcpy
        return rapidjson::Value(_text.empty() ? "" : _text.data(), rapidjson::SizeType(_text.size()), _a);
    }

    inline void add_string(rapidjson::Value& _object, const char* _name, std::string_view _text, json_allocator& _a)
    {
        _object.AddMember(rapidjson::StringRef(_name), make_string(_text, _a), _a);
    }

    inline const rapidjson::Value* find(const rapidjson::Value& _object, const char* _name)
    {
        if (!_object.IsObject())
            return nullptr;
        const auto it = _object.FindMember(_name);
        return it == _object.MemberEnd() ? nullptr : &it->value;
    }

    // Each reader sets the target only when the member is there with the wanted type.
    inline bool read_string(const rapidjson::Value& _object, const char* _name, std::string& _out)
    {
        const auto v = find(_object, _name);
        if (!v || !v->IsString())
            return false;
        _out.assign(v->GetString(), v->GetStringLength());
        return true;
    }

    inline bool read_int64(const rapidjson::Value& _object, const char* _name, int64_t& _out)
    {
        const auto v = find(_object, _name);
        if (!v || !v->IsInt64())
            return false;
        _out = v->GetInt64();
        return true;
    }

    inline bool read_int(const rapidjson::Value& _object, const char* _name, int32_t& _out)
    {
        const auto v = find(_object, _name);
        if (!v || !v->IsInt())
            return false;
        _out = v->GetInt();
        return true;
    }

    // The one reader of numbers from outside: an integer, never a floating-point value, that fits
    // the width and sign of T.
    template <class T> std::optional<T> as_number(const rapidjson::Value& _value)
    {
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
        if (_value.IsInt64())
        {
            const int64_t n = _value.GetInt64();
            if constexpr (std::is_signed_v<T>)
            {
                if (n < int64_t(std::numeric_limits<T>::min()) || n > int64_t(std::numeric_limits<T>::max()))
                    return std::nullopt;
            }
            else
            {
                if (n < 0 || uint64_t(n) > uint64_t(std::numeric_limits<T>::max()))
                    return std::nullopt;
            }
            return T(n);
        }
        if (_value.IsUint64())
        {
            const uint64_t n = _value.GetUint64();
            if (n > uint64_t(std::numeric_limits<T>::max()))
                return std::nullopt;
            return T(n);
        }
        return std::nullopt;
    }

    template <class T> bool read_number(const rapidjson::Value& _object, const char* _name, T& _out)
    {
        const auto v = find(_object, _name);
        if (!v)
            return false;
        const auto n = as_number<T>(*v);
        if (!n)
            return false;
        _out = *n;
        return true;
    }

    // A boolean, or an integer that fits 32 bits (not 0 is true).
    inline bool read_flag(const rapidjson::Value& _object, const char* _name, bool& _out)
    {
        const auto v = find(_object, _name);
        if (!v)
            return false;
        if (v->IsBool())
            _out = v->GetBool();
        else if (v->IsInt() || v->IsUint())
            _out = v->IsInt() ? v->GetInt() != 0 : v->GetUint() != 0;
        else
            return false;
        return true;
    }

    inline bool read_time(const rapidjson::Value& _object, const char* _name, time_point& _out)
    {
        int64_t seconds = 0;
        if (!read_int64(_object, _name, seconds))
            return false;
        _out = from_seconds(seconds);
        return true;
    }

    // A boolean, or a number that counts as true when it is not 0; nothing for other types.
    inline std::optional<bool> as_flag(const rapidjson::Value& _value)
    {
        if (_value.IsBool())
            return _value.GetBool();
        if (_value.IsInt64())
            return _value.GetInt64() != 0;
        if (_value.IsUint64())
            return true; // above the signed range, so never 0
        return std::nullopt;
    }

    inline std::string_view as_view(const rapidjson::Value& _string)
    {
        return std::string_view(_string.GetString(), _string.GetStringLength());
    }

    // A new collection owned by the returned helper, made by the factory of _parent.
    inline coll_helper make_child(const coll_helper& _parent)
    {
        return coll_helper(_parent.get() ? _parent.get()->create_collection() : nullptr, true);
    }

    inline void add_collection(coll_helper& _parent, std::string_view _name, const coll_helper& _child)
    {
        _parent.set_value_as_collection(_name, _child.get());
    }

    // The collection readers, like the JSON ones, set the target only when the value is there;
    // the target may be optional.
    template <class T> bool read_string(const coll_helper& _coll, std::string_view _name, T& _out)
    {
        if (!_coll.is_value_exist(_name))
            return false;
        _out = _coll.get_value_as_string(_name);
        return true;
    }

    template <class T> bool read_int(const coll_helper& _coll, std::string_view _name, T& _out)
    {
        if (!_coll.is_value_exist(_name))
            return false;
        _out = _coll.get_value_as_int(_name);
        return true;
    }

    template <class T> bool read_time(const coll_helper& _coll, std::string_view _name, T& _out)
    {
        if (!_coll.is_value_exist(_name))
            return false;
        _out = from_seconds(_coll.get_value_as_int64(_name));
        return true;
    }

    // Sets under _name an array of one value per item; _fill writes an item into its value.
    template <class T, class Fill> void add_array(coll_helper& _coll, std::string_view _name, const std::vector<T>& _items, Fill _fill)
    {
        if (!_coll.get())
            return;
        iarray* array = _coll.get()->create_array();
        array->reserve(int32_t(_items.size()));
        for (const auto& item : _items)
        {
            ivalue* value = _coll.get()->create_value();
            _fill(*value, item);
            array->push_back(value);
            value->release();
        }
        _coll.set_value_as_array(_name, array);
        array->release();
    }

    inline void add_string_array(coll_helper& _coll, std::string_view _name, const std::vector<std::string>& _texts)
    {
        add_array(_coll, _name, _texts, [](ivalue& _value, const std::string& _text) { _value.set_as_string(_text); });
    }

    inline void add_int_array(coll_helper& _coll, std::string_view _name, const std::vector<int32_t>& _values)
    {
        add_array(_coll, _name, _values, [](ivalue& _value, int32_t _number) { _value.set_as_int(_number); });
    }

    // Appends an array of collections, taking each built child.
    inline void add_collection_array(coll_helper& _coll, std::string_view _name, const std::vector<coll_helper>& _children)
    {
        add_array(_coll, _name, _children, [](ivalue& _value, const coll_helper& _child) { _value.set_as_collection(_child.get()); });
    }

    // One item per value of the array under _name, made by _read from the value (null for a missing
    // one); empty when there is no such array.
    template <class T, class Read> std::vector<T> get_array(const coll_helper& _coll, std::string_view _name, Read _read)
    {
        std::vector<T> result;
        const auto array = _coll.is_value_exist(_name) ? _coll.get_value_as_array(_name) : nullptr;
        if (!array)
            return result;
        result.reserve(size_t(array->size()));
        for (int32_t i = 0; i < array->size(); ++i)
            result.push_back(_read(array->get_at(i)));
        return result;
    }

    // The collections of the array under _name, borrowed; empty when there is no such array.
    inline std::vector<coll_helper> get_collection_array(const coll_helper& _coll, std::string_view _name)
    {
        return get_array<coll_helper>(
            _coll, _name, [](const ivalue* _value) { return coll_helper(_value ? _value->get_as_collection() : nullptr, false); });
    }

    inline std::vector<int32_t> get_int_array(const coll_helper& _coll, std::string_view _name)
    {
        return get_array<int32_t>(_coll, _name, [](const ivalue* _value) { return _value ? _value->get_as_int() : 0; });
    }
} // namespace core::tools::records
