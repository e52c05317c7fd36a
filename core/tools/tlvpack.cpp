#include "tlvpack.h"

namespace core::tools
{
    tlvpack::~tlvpack() = default;

    void tlvpack::push_child(const tlv& _record)
    {
        records_.push_back(std::make_shared<tlv>(_record));
    }

    void tlvpack::push_child(std::shared_ptr<tlv> _record)
    {
        if (_record)
            records_.push_back(std::move(_record));
    }

    std::shared_ptr<tlv> tlvpack::get_item(uint32_t _type) const
    {
        for (const auto& record : records_)
        {
            if (record->get_type() == _type)
                return record;
        }
        return nullptr;
    }

    std::shared_ptr<tlv> tlvpack::get_first() const
    {
        cursor_ = 0;
        return records_.empty() ? nullptr : records_.front();
    }

    std::shared_ptr<tlv> tlvpack::get_next() const
    {
        if (cursor_ >= records_.size())
            return nullptr;
        ++cursor_;
        return cursor_ < records_.size() ? records_[cursor_] : nullptr;
    }

    void tlvpack::serialize(binary_stream& _stream) const
    {
        // Size the target once instead of growing it record by record.
        uint64_t total = 0;
        for (const auto& record : records_)
        {
            if (record->value_.all_size() != 0)
                total += record->value_.all_size() + 8;
        }
        if (_stream.all_size() < total)
            _stream.resize(total);

        for (const auto& record : records_)
        {
            binary_stream& value = record->value_;
            if (value.all_size() != 0)
            {
                const uint64_t length = value.available();
                char header[8];
                tlv_detail::put_le<uint32_t>(record->get_type(), header);
                tlv_detail::put_le<uint32_t>(uint32_t(length), header + 4);
                _stream.write(header, sizeof(header));
                // Taken after the header: writing may move the buffer when a
                // value is serialised into its own stream.
                if (length != 0)
                    _stream.write(value.read_available().data(), length);
            }
            value.rewind_read();
        }
    }

    bool tlvpack::unserialize(binary_stream& _stream)
    {
        while (_stream.available() > 0)
        {
            if (_stream.available() < 8)
            {
                // A fragment shorter than a header is not a record.
                _stream.read_bytes(_stream.available());
                break;
            }

            const char* header = _stream.read_bytes(8);
            const auto type = tlv_detail::get_le<uint32_t>(header);
            const auto length = tlv_detail::get_le<uint32_t>(header + 4);
            // The length is checked against the bytes really there before
            // anything is allocated for it.
            if (length != 0 && _stream.available() < length)
                return false;

            auto record = std::make_shared<tlv>(type);
            if (length != 0)
                record->value_.write(_stream.read_bytes(length), length);
            records_.push_back(std::move(record));
        }
        return true;
    }
} // namespace core::tools
