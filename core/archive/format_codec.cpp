#include "format_codec.h"

#include <cstdint>

#include "core/coll_helper.h"
#include "core/tools/record_helpers.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"

namespace core::archive::format_codec
{
    using core::data::format_type;
    using core::data::range_format;
    using tools::tlv;
    using tools::tlvpack;

    namespace
    {
        namespace tag
        {
            constexpr uint32_t offset = 101;
            constexpr uint32_t length = 102;
            constexpr uint32_t data = 103;
            // Items are keyed by kind: 104 stands for bold and for any kind this build does not know,
            // 105 to 114 for the kinds 1 << 1 to 1 << 10.
            constexpr uint32_t first_kind = 104;
            constexpr uint32_t last_kind = 114;
            constexpr uint32_t start_index = 124;
        } // namespace tag

        uint32_t kind_tag(format_type _type)
        {
            const auto bits = static_cast<uint32_t>(_type);
            for (uint32_t bit = 1; bit <= tag::last_kind - tag::first_kind; ++bit)
            {
                if (bits == (1u << bit))
                    return tag::first_kind + bit;
            }
            return tag::first_kind;
        }

        format_type kind_of_tag(uint32_t _tag)
        {
            if (_tag > tag::first_kind && _tag <= tag::last_kind)
                return static_cast<format_type>(1u << (_tag - tag::first_kind));
            return format_type::bold;
        }
    } // namespace

    void serialize(const core::data::format& _format, tlvpack& _pack)
    {
        for (const auto& item : _format)
        {
            tlvpack fields;
            fields.push_child(tlv(tag::offset, item.range.offset));
            fields.push_child(tlv(tag::length, item.range.length));
            fields.push_child(tlv(tag::start_index, item.range.start_index));
            if (item.data)
                fields.push_child(tlv(tag::data, *item.data));
            _pack.push_child(tlv(kind_tag(item.type), fields));
        }
    }

    void unserialize(core::data::format& _format, const tlvpack& _pack)
    {
        _format = core::data::format();
        for (auto record = _pack.get_first(); record; record = _pack.get_next())
        {
            range_format item(kind_of_tag(record->get_type()), {});
            const auto fields = record->get_value_pack();
            if (const auto r = fields.get_item(tag::offset))
                item.range.offset = r->get_value<int32_t>(0);
            if (const auto r = fields.get_item(tag::length))
                item.range.length = r->get_value<int32_t>(0);
            if (const auto r = fields.get_item(tag::start_index))
                item.range.start_index = r->get_value<int32_t>(0);
            if (const auto r = fields.get_item(tag::data))
                item.data = r->get_value_string();
            _format.push_back(std::move(item));
        }
    }

    void serialize(const core::data::format& _format, coll_helper& _coll, std::string_view _name)
    {
        std::vector<coll_helper> items;
        items.reserve(_format.size());
        for (const auto& range : _format)
        {
            auto item = tools::records::make_child(_coll);
            item.set_value_as_uint32("type", static_cast<uint32_t>(range.type));
            item.set_value_as_int("offset", range.range.offset);
            item.set_value_as_int("length", range.range.length);
            item.set_value_as_int("start_index", range.range.start_index);
            if (range.data && !range.data->empty())
                item.set_value_as_string("data", *range.data);
            items.push_back(std::move(item));
        }
        tools::records::add_collection_array(_coll, _name, items);
    }

    void unserialize(core::data::format& _format, const coll_helper& _coll, std::string_view _name)
    {
        if (!_coll.is_value_exist(_name))
            return;
        _format = core::data::format();
        for (const auto& item : tools::records::get_collection_array(_coll, _name))
        {
            if (!item.get())
                continue;
            range_format range(static_cast<format_type>(item.get_value_as_uint32("type")), {});
            tools::records::read_int(item, "offset", range.range.offset);
            tools::records::read_int(item, "length", range.range.length);
            tools::records::read_int(item, "start_index", range.range.start_index);
            tools::records::read_string(item, "data", range.data);
            _format.push_back(std::move(range));
        }
    }
} // namespace core::archive::format_codec
