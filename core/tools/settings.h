#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include <QString>

#include "binary_stream.h"

namespace core::tools
{
    class tlv;

    // A settings file's values: TLV records addressed by a 32-bit id, written in ascending id order.
    // Ids nobody reads are kept and written back unchanged. Reads never disturb a stored record.
    class settings
    {
    public:
        settings() = default;
        settings(const settings&) = delete;
        settings& operator=(const settings&) = delete;
        virtual ~settings();

        // Appends every record (empty values are left out by the pack).
        void serialize(binary_stream& _stream) const;
        // False, and nothing changed, when the input is not one whole TLV pack. A later record of an
        // id wins; ids not in the input keep their values.
        bool unserialize(binary_stream& _stream);

        // Also true for a value stored empty.
        bool value_exists(int32_t _id) const;
        void remove_value(int32_t _id);

        // bool: 1 byte; int32: 4 bytes; int64: 8 bytes; text (std::string, string view, QString as UTF-8):
        // its bytes without terminator; binary_stream: its unread bytes. Setting never saves.
        template <class T> void set_value(int32_t _id, const T& _value)
        {
            if constexpr (std::is_same_v<T, bool>)
                set_bytes(_id, std::string(1, _value ? '\1' : '\0'));
            else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
                set_number(_id, uint64_t(_value), sizeof(T));
            else if constexpr (std::is_same_v<T, QString>)
                set_bytes(_id, _value.toStdString());
            else if constexpr (std::is_same_v<T, binary_stream>)
                set_bytes(_id, _value.read_available());
            else
            {
                static_assert(std::is_convertible_v<const T&, std::string_view>, "no settings encoding for this type");
                set_bytes(_id, std::string_view(_value));
            }
        }
        void set_value(int32_t _id, const char* _data, uint64_t _size) { set_bytes(_id, std::string_view(_data, size_t(_size))); }

        // Absent: the default. bool: empty reads false; int32/int64: shorter than the width reads 0;
        // text: empty reads the default; binary_stream: a copy of the bytes.
        template <class T> T get_value(int32_t _id, const T& _default) const
        {
            std::string bytes;
            if (!get_bytes(_id, bytes))
                return _default;
            if constexpr (std::is_same_v<T, bool>)
                return !bytes.empty() && bytes[0] != 0;
            else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
                return T(get_number(bytes, sizeof(T)));
            else if constexpr (std::is_same_v<T, std::string>)
                return bytes.empty() ? _default : bytes;
            else if constexpr (std::is_same_v<T, QString>)
                return bytes.empty() ? _default : QString::fromStdString(bytes);
            else
            {
                static_assert(std::is_same_v<T, binary_stream>, "no settings decoding for this type");
                binary_stream stream;
                stream.write(std::string_view(bytes));
                return stream;
            }
        }

        std::string get_value(int32_t _id, const char* _default) const { return get_value<std::string>(_id, std::string(_default)); }

        // The stored bytes; false when the id is absent.
        bool get_bytes(int32_t _id, std::string& _bytes) const;

    protected:
        // Values set or removed since the last successful save.
        bool is_changed() const;
        void set_changed(bool _changed);

    private:
        void set_bytes(int32_t _id, std::string_view _bytes);
        void set_number(int32_t _id, uint64_t _value, size_t _width);
        static uint64_t get_number(const std::string& _bytes, size_t _width);

        // The dispatcher's accessors may be reached from other threads than the core's.
        mutable std::mutex mutex_;
        std::map<int32_t, std::shared_ptr<tlv>> values_;
        bool changed_ = false;
    };
} // namespace core::tools
