#include "collection_value.h"

#include <cstring>

namespace core
{
    collection_value::~collection_value()
    {
        clear();
    }

    void collection_value::clear()
    {
        switch (type_)
        {
        case value_type::string:
            delete[] content_.string;
            break;
        case value_type::collection:
        case value_type::stream:
        case value_type::array:
        case value_type::hheaders:
            if (content_.counted)
                content_.counted->release();
            break;
        default:
            break;
        }
        content_ = {};
        type_ = value_type::none;
    }

    void collection_value::set_as_int(int32_t _value)
    {
        clear();
        content_.int32 = _value;
        type_ = value_type::int32;
    }

    int32_t collection_value::get_as_int() const
    {
        return type_ == value_type::int32 ? content_.int32 : 0;
    }

    void collection_value::set_as_int64(int64_t _value)
    {
        clear();
        content_.int64 = _value;
        type_ = value_type::int64;
    }

    int64_t collection_value::get_as_int64() const
    {
        return type_ == value_type::int64 ? content_.int64 : 0;
    }

    void collection_value::set_as_string(const char* _data, size_t _length)
    {
        // Copied before the old content goes: the source may be this value's own string.
        auto copy = new char[_length + 1];
        if (_length)
            std::memcpy(copy, _data, _length);
        copy[_length] = 0;
        clear();
        content_.string = copy;
        type_ = value_type::string;
    }

    void collection_value::set_as_string(const std::string& _value)
    {
        set_as_string(_value.data(), _value.size());
    }

    const char* collection_value::get_as_string() const
    {
        return type_ == value_type::string ? content_.string : "";
    }

    QString collection_value::get_as_qstring() const
    {
        return QString::fromUtf8(get_as_string());
    }

    void collection_value::set_as_double(double _value)
    {
        clear();
        content_.double_value = _value;
        type_ = value_type::double_value;
    }

    double collection_value::get_as_double() const
    {
        return type_ == value_type::double_value ? content_.double_value : 0.0;
    }

    void collection_value::set_as_bool(bool _value)
    {
        clear();
        content_.boolean = _value;
        type_ = value_type::boolean;
    }

    bool collection_value::get_as_bool() const
    {
        return type_ == value_type::boolean ? content_.boolean : false;
    }

    void collection_value::set_counted(value_type _type, ibase* _value)
    {
        // The new reference is taken first, so setting the same container again keeps it alive.
        if (_value)
            _value->add_ref();
        clear();
        content_.counted = _value;
        type_ = _type;
    }

    ibase* collection_value::get_counted(value_type _type) const
    {
        return type_ == _type ? content_.counted : nullptr;
    }

    void collection_value::set_as_collection(icollection* _value)
    {
        set_counted(value_type::collection, _value);
    }

    icollection* collection_value::get_as_collection() const
    {
        return static_cast<icollection*>(get_counted(value_type::collection));
    }

    void collection_value::set_as_stream(istream* _value)
    {
        set_counted(value_type::stream, _value);
    }

    istream* collection_value::get_as_stream() const
    {
        return static_cast<istream*>(get_counted(value_type::stream));
    }

    void collection_value::set_as_array(iarray* _value)
    {
        set_counted(value_type::array, _value);
    }

    iarray* collection_value::get_as_array() const
    {
        return static_cast<iarray*>(get_counted(value_type::array));
    }

    void collection_value::set_as_hheaders(ihheaders_list* _value)
    {
        set_counted(value_type::hheaders, _value);
    }

    ihheaders_list* collection_value::get_as_hheaders() const
    {
        return static_cast<ihheaders_list*>(get_counted(value_type::hheaders));
    }

    void collection_value::set_as_pointer(void* _value)
    {
        clear();
        content_.pointer = _value;
        type_ = value_type::pointer;
    }

    void* collection_value::get_as_pointer() const
    {
        return type_ == value_type::pointer ? content_.pointer : nullptr;
    }

    void collection_value::set_as_uint32(uint32_t _value)
    {
        set_as_pointer(reinterpret_cast<void*>(static_cast<uintptr_t>(_value)));
    }

    uint32_t collection_value::get_as_uint32() const
    {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(get_as_pointer()));
    }
} // namespace core
