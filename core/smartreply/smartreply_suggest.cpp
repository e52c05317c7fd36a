#include "core/smartreply/smartreply_suggest.h"

#include <charconv>

#include "common.shared/config/config.h"
#include "core/coll_helper.h"
#include "core/features.h"
#include "core/tools/record_helpers.h"

namespace core::smartreply
{
    namespace
    {
        // A decimal that does not parse whole gives -1: the pack is kept, bound to no message.
        int64_t msg_id_from_text(std::string_view _text)
        {
            int64_t id = -1;
            const auto end = _text.data() + _text.size();
            const auto [ptr, ec] = std::from_chars(_text.data(), end, id);
            if (ec != std::errc() || ptr != end)
                return -1;
            return id;
        }

        suggest_vec read_pack(const rapidjson::Value& _node, type _type, std::string_view _array_name)
        {
            using namespace tools::records;
            suggest_vec result;
            if (_type == type::invalid || _array_name.empty())
                return result;

            std::string contact;
            if (!read_string(_node, "sn", contact) || contact.empty())
                return result;

            int64_t msg_id = -1;
            if (const auto id = find(_node, "msgId"))
            {
                if (id->IsInt64())
                    msg_id = id->GetInt64();
                else if (id->IsString() && id->GetStringLength() > 0)
                    msg_id = msg_id_from_text(as_view(*id));
            }

            const std::string name(_array_name);
            const auto array = find(_node, name.c_str());
            if (!array || !array->IsArray())
                return result;

            result.reserve(array->Size());
            for (const auto& element : array->GetArray())
            {
                // only texts make a sticker id or a reply
                if (!element.IsString())
                    continue;
                result.push_back({contact, _type, msg_id, std::string(element.GetString(), element.GetStringLength())});
            }
            return result;
        }
    } // namespace

    suggest_vec unserialize_suggests(const rapidjson::Value& _node)
    {
        std::string name;
        if (!tools::records::read_string(_node, "type", name))
            return {};
        const auto t = string_to_type(name);
        return read_pack(_node, t, type_to_group(t));
    }

    suggest_vec unserialize_suggests(const rapidjson::Value& _node, type _type)
    {
        return read_pack(_node, _type, type_to_string(_type));
    }

    void serialize_suggest(const suggest& _suggest, rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a)
    {
        using tools::records::add_string;
        using tools::records::make_string;
        _node.SetObject();
        add_string(_node, "type", type_to_string(_suggest.type_), _a);
        add_string(_node, "sn", _suggest.contact, _a);
        if (_suggest.msg_id != -1)
            _node.AddMember("msgId", _suggest.msg_id, _a);
        const auto key = type_to_group(_suggest.type_);
        if (key.empty())
            return;
        rapidjson::Value array(rapidjson::kArrayType);
        array.PushBack(make_string(_suggest.data, _a), _a);
        _node.AddMember(make_string(key, _a), std::move(array), _a);
    }

    void serialize_suggest(const suggest& _suggest, coll_helper& _coll)
    {
        if (!_suggest.contact.empty())
            _coll.set_value_as_string("contact", _suggest.contact);
        _coll.set_value_as_int64("msgId", _suggest.msg_id);
        _coll.set_value_as_int("type", int32_t(_suggest.type_));
        if (!_suggest.data.empty())
            _coll.set_value_as_string("data", _suggest.data);
    }

    void serialize_suggests(const suggest_vec& _suggests, coll_helper& _coll)
    {
        std::vector<coll_helper> items;
        items.reserve(_suggests.size());
        for (const auto& s : _suggests)
        {
            auto child = tools::records::make_child(_coll);
            serialize_suggest(s, child);
            items.push_back(std::move(child));
        }
        tools::records::add_collection_array(_coll, "suggests", items);
    }

    std::vector<int32_t> get_supported_suggest_types()
    {
        std::vector<int32_t> types;
        const auto& product = config::get();
        if (!product.is_on(config::features::smartreplies) || !product.is_on(config::features::smartreply_suggests_feature_enabled))
            return types;
        if (features::smartreply_suggests_text())
            types.push_back(int32_t(type::text));
        if (features::smartreply_suggests_stickers())
            types.push_back(int32_t(type::sticker));
        return types;
    }

    bool marker::unserialize(const coll_helper& _coll)
    {
        if (!_coll.is_value_exist("type") || !_coll.is_value_exist("msgId"))
            return false;
        type_ = _coll.get_value_as_int("type");
        msg_id = _coll.get_value_as_int64("msgId");
        return true;
    }
} // namespace core::smartreply
