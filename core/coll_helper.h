#pragma once

#include <string>
#include <string_view>

#include "icollection.h"

namespace core
{
    // Typed access to a collection. With is_owner set the helper holds one
    // reference and releases it when it goes; a copy of an owning helper takes a
    // reference of its own. A collection read from another is borrowed: wrap it
    // with is_owner false.
    class coll_helper
    {
    public:
        coll_helper(icollection* _collection, bool _is_owner) : collection_(_collection), is_owner_(_is_owner) {}

        coll_helper(const coll_helper& _other) : collection_(_other.collection_), is_owner_(_other.is_owner_)
        {
            if (is_owner_ && collection_)
                collection_->add_ref();
        }

        coll_helper& operator=(const coll_helper& _other)
        {
            if (this == &_other)
                return *this;
            if (_other.is_owner_ && _other.collection_)
                _other.collection_->add_ref();
            if (is_owner_ && collection_)
                collection_->release();
            collection_ = _other.collection_;
            is_owner_ = _other.is_owner_;
            return *this;
        }

        virtual ~coll_helper()
        {
            if (is_owner_ && collection_)
                collection_->release();
        }

        virtual int32_t count() const { return collection_ ? collection_->count() : 0; }
        virtual bool empty() const { return collection_ ? collection_->empty() : true; }

        icollection* get() const { return collection_; }

        bool is_value_exist(std::string_view _name) const { return collection_ && collection_->is_value_exist(_name); }

        void set_value_as_int(std::string_view _name, int32_t _value)
        {
            set(_name, [_value](ivalue* _v) { _v->set_as_int(_value); });
        }
        void set_value_as_int64(std::string_view _name, int64_t _value)
        {
            set(_name, [_value](ivalue* _v) { _v->set_as_int64(_value); });
        }
        void set_value_as_double(std::string_view _name, double _value)
        {
            set(_name, [_value](ivalue* _v) { _v->set_as_double(_value); });
        }
        void set_value_as_bool(std::string_view _name, bool _value)
        {
            set(_name, [_value](ivalue* _v) { _v->set_as_bool(_value); });
        }
        void set_value_as_string(std::string_view _name, std::string_view _value)
        {
            set(_name, [_value](ivalue* _v) { _v->set_as_string(_value.data(), _value.size()); });
        }
        void set_value_as_collection(std::string_view _name, icollection* _value)
        {
            set(_name, [_value](ivalue* _v) { _v->set_as_collection(_value); });
        }
        void set_value_as_stream(std::string_view _name, istream* _value)
        {
            set(_name, [_value](ivalue* _v) { _v->set_as_stream(_value); });
        }
        void set_value_as_array(std::string_view _name, iarray* _value)
        {
            set(_name, [_value](ivalue* _v) { _v->set_as_array(_value); });
        }
        void set_value_as_hheaders(std::string_view _name, ihheaders_list* _value)
        {
            set(_name, [_value](ivalue* _v) { _v->set_as_hheaders(_value); });
        }
        void set_value_as_pointer(std::string_view _name, void* _value)
        {
            set(_name, [_value](ivalue* _v) { _v->set_as_pointer(_value); });
        }
        void set_value_as_uint32(std::string_view _name, uint32_t _value)
        {
            set(_name, [_value](ivalue* _v) { _v->set_as_uint32(_value); });
        }

        int32_t get_value_as_int(std::string_view _name) const
        {
            const auto v = value(_name);
            return v ? v->get_as_int() : 0;
        }
        int64_t get_value_as_int64(std::string_view _name) const
        {
            const auto v = value(_name);
            return v ? v->get_as_int64() : 0;
        }
        double get_value_as_double(std::string_view _name) const
        {
            const auto v = value(_name);
            return v ? v->get_as_double() : 0.0;
        }
        bool get_value_as_bool(std::string_view _name) const
        {
            const auto v = value(_name);
            return v ? v->get_as_bool() : false;
        }
        const char* get_value_as_string(std::string_view _name) const
        {
            const auto v = value(_name);
            return v ? v->get_as_string() : "";
        }
        icollection* get_value_as_collection(std::string_view _name) const
        {
            const auto v = value(_name);
            return v ? v->get_as_collection() : nullptr;
        }
        istream* get_value_as_stream(std::string_view _name) const
        {
            const auto v = value(_name);
            return v ? v->get_as_stream() : nullptr;
        }
        iarray* get_value_as_array(std::string_view _name) const
        {
            const auto v = value(_name);
            return v ? v->get_as_array() : nullptr;
        }
        ihheaders_list* get_value_as_hheaders(std::string_view _name) const
        {
            const auto v = value(_name);
            return v ? v->get_as_hheaders() : nullptr;
        }
        void* get_value_as_pointer(std::string_view _name) const
        {
            const auto v = value(_name);
            return v ? v->get_as_pointer() : nullptr;
        }
        uint32_t get_value_as_uint32(std::string_view _name) const
        {
            const auto v = value(_name);
            return v ? v->get_as_uint32() : 0;
        }

    private:
        template <class Setter> void set(std::string_view _name, Setter&& _setter)
        {
            if (!collection_)
                return;
            ivalue* v = collection_->create_value();
            _setter(v);
            collection_->set_value(_name, v);
            v->release(); // the collection now holds the only reference
        }

        ivalue* value(std::string_view _name) const { return collection_ ? collection_->get_value(_name) : nullptr; }

        icollection* collection_;
        bool is_owner_;
    };
} // namespace core
