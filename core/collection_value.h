#pragma once

#include "icollection.h"
#include "ref_counted.h"

namespace core
{
    // Type codes of a value.
    enum class value_type : int32_t
    {
        none = 0,
        int32 = 1,
        double_value = 2,
        string = 3,
        boolean = 4,
        collection = 5,
        stream = 6,
        array = 7,
        int64 = 8,
        hheaders = 9,
        pointer = 10,
    };

    class collection_value : public ref_counted<ivalue>
    {
    public:
        collection_value() = default;
        collection_value(const collection_value&) = delete;
        collection_value& operator=(const collection_value&) = delete;

        void set_as_int(int32_t _value) override;
        int32_t get_as_int() const override;
        void set_as_int64(int64_t _value) override;
        int64_t get_as_int64() const override;
        void set_as_string(const char* _data, size_t _length) override;
        void set_as_string(const std::string& _value) override;
        const char* get_as_string() const override;
        QString get_as_qstring() const override;
        void set_as_double(double _value) override;
        double get_as_double() const override;
        void set_as_bool(bool _value) override;
        bool get_as_bool() const override;
        void set_as_collection(icollection* _value) override;
        icollection* get_as_collection() const override;
        void set_as_stream(istream* _value) override;
        istream* get_as_stream() const override;
        void set_as_array(iarray* _value) override;
        iarray* get_as_array() const override;
        void set_as_hheaders(ihheaders_list* _value) override;
        ihheaders_list* get_as_hheaders() const override;
        void set_as_pointer(void* _value) override;
        void* get_as_pointer() const override;
        void set_as_uint32(uint32_t _value) override;
        uint32_t get_as_uint32() const override;

        // What the value holds; test tools that print a collection need it.
        value_type get_type() const noexcept { return type_; }

    protected:
        ~collection_value() override;

    private:
        // Frees or releases the current content.
        void clear();
        void set_counted(value_type _type, ibase* _value);
        ibase* get_counted(value_type _type) const;

        value_type type_ = value_type::none;
        union
        {
            int32_t int32;
            int64_t int64;
            double double_value;
            bool boolean;
            char* string;
            ibase* counted; // collection, stream, array or header list
            void* pointer;
        } content_{};
    };
} // namespace core
