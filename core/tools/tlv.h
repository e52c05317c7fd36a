#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include <QString>

#include "binary_stream.h"
#include "iserializable_tlv.h"

namespace core::tools
{
    class tlvpack;

    namespace tlv_detail
    {
        // Numbers in records are fixed-width little-endian, whatever the host.
        template <class U> void put_le(U _value, char* _out)
        {
            for (size_t i = 0; i < sizeof(U); ++i)
                _out[i] = char(uint8_t(_value >> (8 * i)));
        }

        template <class U> U get_le(const char* _in)
        {
            U value = 0;
            for (size_t i = 0; i < sizeof(U); ++i)
                value |= U(uint8_t(_in[i])) << (8 * i);
            return value;
        }

        template <size_t N> struct unsigned_of;
        template <> struct unsigned_of<2>
        {
            using type = uint16_t;
        };
        template <> struct unsigned_of<4>
        {
            using type = uint32_t;
        };
        template <> struct unsigned_of<8>
        {
            using type = uint64_t;
        };

        template <class T>
        constexpr bool is_number_v = std::is_same_v<T, bool> || std::is_same_v<T, double> ||
                                     (std::is_integral_v<T> && (sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8));
    } // namespace tlv_detail

    // One record of a TLV pack: a 32-bit type and a value held in a binary stream.
    // The value's encoding (fixed-width little-endian numbers, raw bytes for
    // text) carries no tag: the reader must know what the type holds.
    class tlv
    {
    public:
        tlv() = default;
        explicit tlv(uint32_t _type) : type_(_type) {}

        // A record with a typed value: bool (1 byte), 16-, 32- or 64-bit integer,
        // double, byte string or QString (its bytes, UTF-8), binary stream (its
        // unread bytes), nested pack or serialisable object (their records).
        template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, tlv>>>
        tlv(uint32_t _type, const T& _value) : type_(_type)
        {
            write_typed(_value);
        }

        tlv(const tlv&) = default;
        tlv(tlv&&) noexcept = default;
        tlv& operator=(const tlv&) = default;
        tlv& operator=(tlv&&) noexcept = default;
        virtual ~tlv();

        void set_type(uint32_t _type) { type_ = _type; }
        uint32_t get_type() const { return type_; }

        void set_value_string(std::string_view _text);
        void set_value_view(const char* _data, uint64_t _length);
        void set_value_stream(const binary_stream& _stream);
        void set_value_pack(const tlvpack& _pack);
        void set_value_serializable(const iserializable_tlv& _object);

        // All unread value bytes, or the default when there are none.
        std::string get_value_string(const std::string& _default = {});

        // The number at the start of the value, or the default when the value is shorter.
        template <class T> T get_value(T _default = T())
        {
            static_assert(tlv_detail::is_number_v<T>, "a TLV value is read as bool, 16/32/64-bit integer or double");
            const std::string_view bytes = value_.read_available();
            if constexpr (std::is_same_v<T, bool>)
            {
                if (bytes.empty())
                    return _default;
                value_.rewind_read();
                return bytes[0] != 0;
            }
            else
            {
                if (bytes.size() < sizeof(T))
                    return _default;
                using U = typename tlv_detail::unsigned_of<sizeof(T)>::type;
                const U raw = tlv_detail::get_le<U>(bytes.data());
                value_.rewind_read();
                T result;
                std::memcpy(&result, &raw, sizeof(T));
                return result;
            }
        }

        // A copy of the value stream, positions included.
        binary_stream get_value_stream() const { return value_; }
        // The nested pack held in the value. Reading consumes the value: a second
        // call on the same record gives an empty pack.
        tlvpack get_value_pack();

    private:
        friend class tlvpack;

        template <class T> void write_typed(const T& _value)
        {
            if constexpr (tlv_detail::is_number_v<T>)
            {
                if constexpr (std::is_same_v<T, bool>)
                {
                    const char byte = _value ? 1 : 0;
                    value_.write(&byte, 1);
                }
                else
                {
                    using U = typename tlv_detail::unsigned_of<sizeof(T)>::type;
                    U raw;
                    std::memcpy(&raw, &_value, sizeof(T));
                    char bytes[sizeof(T)];
                    tlv_detail::put_le<U>(raw, bytes);
                    value_.write(bytes, sizeof(T));
                }
            }
            else if constexpr (std::is_convertible_v<const T&, std::string_view>)
            {
                value_.write(std::string_view(_value));
            }
            else if constexpr (std::is_same_v<T, QString>)
            {
                value_.write(_value);
            }
            else if constexpr (std::is_same_v<T, binary_stream>)
            {
                value_.write(_value.read_available());
            }
            else if constexpr (std::is_same_v<T, tlvpack>)
            {
                set_value_pack(_value);
            }
            else
            {
                static_assert(std::is_base_of_v<iserializable_tlv, T>, "no TLV encoding for this type");
                set_value_serializable(_value);
            }
        }

        uint32_t type_ = 0;
        binary_stream value_;
    };

    // Reads one record header from the stream without building a record (for
    // scanning large files). False, with the stream unchanged, when no whole
    // header is unread or its length runs past the unread bytes. When the
    // record has the wanted type and a non-empty value, _length is set and the
    // stream stands at the first value byte; otherwise the record is skipped
    // and _length is 0.
    bool seek_tlv_value(binary_stream& _stream, uint32_t _type, uint32_t& _length);
} // namespace core::tools
