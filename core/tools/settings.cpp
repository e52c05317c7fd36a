#include "settings.h"

#include "tlv.h"
#include "tlvpack.h"

namespace core::tools
{
    settings::~settings() = default;

    void settings::serialize(binary_stream& _stream) const
    {
        tlvpack pack;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pack.reserve(values_.size());
            for (const auto& [id, record] : values_)
                pack.push_child(*record);
        }
        pack.serialize(_stream);
    }

    bool settings::unserialize(binary_stream& _stream)
    {
        tlvpack pack;
        if (!pack.unserialize(_stream))
            return false;

        std::lock_guard<std::mutex> lock(mutex_);
        for (auto record = pack.get_first(); record; record = pack.get_next())
            values_[int32_t(record->get_type())] = record;
        return true;
    }

    bool settings::value_exists(int32_t _id) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_.count(_id) != 0;
    }

    void settings::remove_value(int32_t _id)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (values_.erase(_id) != 0)
            changed_ = true;
    }

    bool settings::get_bytes(int32_t _id, std::string& _bytes) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = values_.find(_id);
        if (it == values_.end())
            return false;
        // a copy of the value's stream: reading it leaves the record as it is
        _bytes = std::string(it->second->get_value_stream().read_available());
        return true;
    }

    bool settings::is_changed() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return changed_;
    }

    void settings::set_changed(bool _changed)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        changed_ = _changed;
    }

    void settings::set_bytes(int32_t _id, std::string_view _bytes)
    {
        auto record = std::make_shared<tlv>(uint32_t(_id));
        record->set_value_view(_bytes.data(), _bytes.size());
        std::lock_guard<std::mutex> lock(mutex_);
        values_[_id] = std::move(record);
        changed_ = true;
    }

    void settings::set_number(int32_t _id, uint64_t _value, size_t _width)
    {
        char bytes[sizeof(uint64_t)];
        tlv_detail::put_le<uint64_t>(_value, bytes);
        set_bytes(_id, std::string_view(bytes, _width));
    }

    uint64_t settings::get_number(const std::string& _bytes, size_t _width)
    {
        if (_bytes.size() < _width)
            return 0;
        return _width == sizeof(uint32_t) ? uint64_t(int64_t(int32_t(tlv_detail::get_le<uint32_t>(_bytes.data()))))
                                          : tlv_detail::get_le<uint64_t>(_bytes.data());
    }
} // namespace core::tools
