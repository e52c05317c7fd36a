#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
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
        return rapidjson::Value(_text.data(), rapidjson::SizeType(_text.size()), _a);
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

    inline bool read_time(const rapidjson::Value& _object, const char* _name, time_point& _out)
    {
        int64_t seconds = 0;
        if (!read_int64(_object, _name, seconds))
            return false;
        _out = from_seconds(seconds);
        return true;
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

    inline void add_string_array(coll_helper& _coll, std::string_view _name, const std::vector<std::string>& _texts)
    {
        if (!_coll.get())
            return;
        iarray* array = _coll.get()->create_array();
        array->reserve(int32_t(_texts.size()));
        for (const auto& text : _texts)
        {
            ivalue* value = _coll.get()->create_value();
            value->set_as_string(text);
            array->push_back(value);
            value->release();
        }
        _coll.set_value_as_array(_name, array);
        array->release();
    }

    inline void add_int_array(coll_helper& _coll, std::string_view _name, const std::vector<int32_t>& _values)
    {
        if (!_coll.get())
            return;
        iarray* array = _coll.get()->create_array();
        array->reserve(int32_t(_values.size()));
        for (const auto number : _values)
        {
            ivalue* value = _coll.get()->create_value();
            value->set_as_int(number);
            array->push_back(value);
            value->release();
        }
        _coll.set_value_as_array(_name, array);
        array->release();
    }

    // Appends an array of collections, taking each built child.
    inline void add_collection_array(coll_helper& _coll, std::string_view _name, const std::vector<coll_helper>& _children)
    {
        if (!_coll.get())
            return;
        iarray* array = _coll.get()->create_array();
        array->reserve(int32_t(_children.size()));
        for (const auto& child : _children)
        {
            ivalue* value = _coll.get()->create_value();
            value->set_as_collection(child.get());
            array->push_back(value);
            value->release();
        }
        _coll.set_value_as_array(_name, array);
        array->release();
    }

    // The collections of the array under _name, borrowed; empty when there is no such array.
    inline std::vector<coll_helper> get_collection_array(const coll_helper& _coll, std::string_view _name)
    {
        std::vector<coll_helper> result;
        const auto array = _coll.is_value_exist(_name) ? _coll.get_value_as_array(_name) : nullptr;
        if (!array)
            return result;
        result.reserve(size_t(array->size()));
        for (int32_t i = 0; i < array->size(); ++i)
        {
            const auto value = array->get_at(i);
            result.emplace_back(value ? value->get_as_collection() : nullptr, false);
        }
        return result;
    }

    inline std::vector<int32_t> get_int_array(const coll_helper& _coll, std::string_view _name)
    {
        std::vector<int32_t> result;
        const auto array = _coll.is_value_exist(_name) ? _coll.get_value_as_array(_name) : nullptr;
        if (!array)
            return result;
        result.reserve(size_t(array->size()));
        for (int32_t i = 0; i < array->size(); ++i)
        {
            const auto value = array->get_at(i);
            result.push_back(value ? value->get_as_int() : 0);
        }
        return result;
    }
} // namespace core::tools::records
