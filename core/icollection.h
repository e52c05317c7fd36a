#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include <QString>

#include "ibase.h"

// The message container of the GUI/core boundary: both sides reach it only
// through these interfaces; the core owns the implementation.
namespace core
{
    class ivalue;
    class iarray;
    class istream;
    class ihheaders_list;

    // An ordered map from name to value (names compare byte-wise as unsigned,
    // a prefix first) that also creates the values stored in it.
    class icollection : public ibase
    {
    public:
        virtual bool is_value_exist(std::string_view _name) const = 0;

        // New objects with count 1, stored nowhere yet.
        virtual ivalue* create_value() = 0;
        virtual icollection* create_collection() = 0;
        virtual iarray* create_array() = 0;
        virtual istream* create_stream() = 0;
        virtual ihheaders_list* create_hheaders_list() = 0;

        // Stores the value under the name, replacing the old one; takes a reference.
        virtual void set_value(std::string_view _name, ivalue* _value) = 0;
        // Borrowed: no reference is added. Null when the name is absent.
        virtual ivalue* get_value(std::string_view _name) const = 0;

        // Iteration over the values in name order; null at the end. One
        // iteration at a time, and no changes while it runs.
        virtual ivalue* first() = 0;
        virtual ivalue* next() = 0;

        virtual int32_t count() const = 0;
        virtual bool empty() const = 0;
    };

    // One typed value. Getters never convert: another type reads as 0, 0.0,
    // false, "" (never null) or null, and they never add a reference.
    class ivalue : public ibase
    {
    public:
        virtual void set_as_int(int32_t _value) = 0;
        virtual int32_t get_as_int() const = 0;
        virtual void set_as_int64(int64_t _value) = 0;
        virtual int64_t get_as_int64() const = 0;
        // Stored whole with a zero byte after it; reads stop at the first zero byte.
        virtual void set_as_string(const char* _data, size_t _length) = 0;
        virtual void set_as_string(const std::string& _value) = 0;
        virtual const char* get_as_string() const = 0;
        virtual QString get_as_qstring() const = 0;
        virtual void set_as_double(double _value) = 0;
        virtual double get_as_double() const = 0;
        virtual void set_as_bool(bool _value) = 0;
        virtual bool get_as_bool() const = 0;
        // Containers: the value holds one reference.
        virtual void set_as_collection(icollection* _value) = 0;
        virtual icollection* get_as_collection() const = 0;
        virtual void set_as_stream(istream* _value) = 0;
        virtual istream* get_as_stream() const = 0;
        virtual void set_as_array(iarray* _value) = 0;
        virtual iarray* get_as_array() const = 0;
        virtual void set_as_hheaders(ihheaders_list* _value) = 0;
        virtual ihheaders_list* get_as_hheaders() const = 0;
        // Not reference-counted and never freed.
        virtual void set_as_pointer(void* _value) = 0;
        virtual void* get_as_pointer() const = 0;
        // Unsigned 32-bit words travel in that same pointer kind; a value of another kind reads 0.
        virtual void set_as_uint32(uint32_t _value) = 0;
        virtual uint32_t get_as_uint32() const = 0;
    };

    class iarray : public ibase
    {
    public:
        // Takes a reference.
        virtual void push_back(ivalue* _value) = 0;
        // Borrowed; null when the index is out of range.
        virtual ivalue* get_at(int32_t _index) const = 0;
        virtual void reserve(int32_t _count) = 0;
        virtual int32_t size() const = 0;
        virtual bool empty() const = 0;
    };

    // A byte stream with separate write and read positions.
    class istream : public ibase
    {
    public:
        // The next _size unread bytes, consumed; null (nothing consumed) when
        // _size is 0 or more than is unread. Valid until the next write.
        virtual const uint8_t* read(uint64_t _size) = 0;
        virtual void write(const uint8_t* _data, uint64_t _size) = 0;
        // Appends everything left in the source.
        virtual void write(std::istream& _source) = 0;
        virtual bool empty() const = 0;
        // Unread bytes.
        virtual uint64_t size() const = 0;
        // Both positions back to 0; later writes overwrite the buffer.
        virtual void reset() = 0;
    };

    // A list of fixed-size plain records (no destructor of their own). An entry
    // must come from operator new (e.g. `new record{...}` of a trivially
    // destructible type); once pushed the list owns and frees it.
    class ihheaders_list : public ibase
    {
    public:
        virtual void push_back(void* _entry) = 0;
        // Iteration in insertion order; null at the end.
        virtual void* first() = 0;
        virtual void* next() = 0;
        virtual int32_t count() const = 0;
        virtual bool empty() const = 0;
    };
} // namespace core
