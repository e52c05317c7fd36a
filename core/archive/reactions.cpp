#include "reactions.h"

#include "core/coll_helper.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"

namespace core::archive
{
    using tools::tlv;
    using tools::tlvpack;
    namespace records = tools::records;

    namespace
    {
        namespace tag
        {
            constexpr uint32_t msg_id = 1;
            constexpr uint32_t my_reaction = 2;
            constexpr uint32_t item = 3;
            constexpr uint32_t reaction = 4;
            constexpr uint32_t count = 5;
        } // namespace tag
    } // namespace

    bool reaction_item::unserialize(const rapidjson::Value& _node)
    {
        // the service calls the count "counter"
        const bool has_reaction = records::read_string(_node, "reaction", reaction);
        const bool has_count = records::read_int64(_node, "counter", count);
        return has_reaction && has_count;
    }

    void reaction_item::serialize(tlvpack& _pack) const
    {
        tlvpack item;
        item.push_child(tlv(tag::reaction, reaction));
        item.push_child(tlv(tag::count, count));
        _pack.push_child(tlv(tag::item, item));
    }

    void reaction_item::serialize(icollection* _coll) const
    {
        coll_helper coll(_coll, false);
        if (!reaction.empty())
            coll.set_value_as_string("reaction", reaction);
        coll.set_value_as_int64("count", count);
    }

    bool reactions_data::unserialize(const rapidjson::Value& _node)
    {
        const bool has_id = records::read_int64(_node, "msgId", msg_id);
        const bool has_chat = records::read_string(_node, "chatId", chat_id);
        records::read_string(_node, "myReaction", my_reaction);
        if (const auto items = records::find(_node, "reactions"); items && items->IsArray())
        {
            for (const auto& element : items->GetArray())
            {
                reaction_item item;
                if (item.unserialize(element))
                    reactions.push_back(std::move(item));
            }
        }
        return has_id && has_chat;
    }

    void reactions_data::serialize(tools::binary_stream& _data) const
    {
        tlvpack pack;
        pack.push_child(tlv(tag::msg_id, msg_id));
        pack.push_child(tlv(tag::my_reaction, my_reaction));
        for (const auto& item : reactions)
            item.serialize(pack);
        pack.serialize(_data);
    }

    bool reactions_data::unserialize(tools::binary_stream& _data)
    {
        tlvpack pack;
        if (!pack.unserialize(_data) || pack.size() == 0)
            return false;

        for (auto record = pack.get_first(); record; record = pack.get_next())
        {
            switch (record->get_type())
            {
                case tag::msg_id:
                    msg_id = record->get_value<int64_t>(0);
                    break;
                case tag::my_reaction:
                    my_reaction = record->get_value_string();
                    break;
                case tag::item:
                {
                    const auto nested = record->get_value_pack();
                    const auto text = nested.get_item(tag::reaction);
                    if (!text)
                        break;
                    reaction_item item;
                    item.reaction = text->get_value_string();
                    if (const auto count = nested.get_item(tag::count))
                        item.count = count->get_value<int64_t>(0);
                    reactions.push_back(std::move(item));
                    break;
                }
                default:
                    // padding of the store reads as records of type 0
                    break;
            }
        }
        return msg_id != 0;
    }

    void reactions_data::serialize(icollection* _coll) const
    {
        coll_helper coll(_coll, false);
        std::vector<coll_helper> items;
        items.reserve(reactions.size());
        for (const auto& item : reactions)
        {
            auto child = records::make_child(coll);
            item.serialize(child.get());
            items.push_back(std::move(child));
        }
        records::add_collection_array(coll, "reactions", items);
        if (!my_reaction.empty())
            coll.set_value_as_string("my_reaction", my_reaction);
        coll.set_value_as_int64("msg_id", msg_id);
    }
} // namespace core::archive
