#include "tlv.h"

#include "tlvpack.h"

namespace core::tools
{
    tlv::~tlv() = default;

    void tlv::set_value_string(std::string_view _text)
    {
        value_.reset();
        value_.write(_text);
    }

    void tlv::set_value_view(const char* _data, uint64_t _length)
    {
        value_.reset();
        value_.write(_data, _length);
    }

    void tlv::set_value_stream(const binary_stream& _stream)
    {
        value_ = _stream;
    }

    void tlv::set_value_pack(const tlvpack& _pack)
    {
        _pack.serialize(value_);
    }

    void tlv::set_value_serializable(const iserializable_tlv& _object)
    {
        tlvpack pack;
        _object.serialize(pack);
        set_value_pack(pack);
    }

    std::string tlv::get_value_string(const std::string& _default)
    {
        const std::string_view bytes = value_.read_available();
        if (bytes.empty())
            return _default;
        std::string result(bytes);
        value_.rewind_read();
        return result;
    }

    tlvpack tlv::get_value_pack()
    {
        tlvpack pack;
        pack.unserialize(value_);
        return pack;
    }

    bool seek_tlv_value(binary_stream& _stream, uint32_t _type, uint32_t& _length)
    {
        _length = 0;
        const std::string_view unread = _stream.read_available();
        if (unread.size() < 8)
            return false;
        const auto type = tlv_detail::get_le<uint32_t>(unread.data());
        const auto length = tlv_detail::get_le<uint32_t>(unread.data() + 4);
        if (length > unread.size() - 8)
            return false;

        _stream.read_bytes(8);
        if (length == 0)
            return true;
        if (type == _type)
            _length = length;
        else
            _stream.read_bytes(length);
        return true;
    }
} // namespace core::tools
