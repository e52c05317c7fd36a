#include "get_smartreplies.h"

#include "core/http_request.h"

namespace core::wim
{
    get_smartreplies::get_smartreplies(wim_packet_params _params, std::string _contact, int64_t _msg_id, std::vector<int32_t> _types)
        : kestrum_packet(std::move(_params)), contact_(std::move(_contact)), msg_id_(_msg_id), types_(std::move(_types))
    {
    }

    int32_t get_smartreplies::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("sn", rapidjson::Value(contact_.c_str(), rapidjson::SizeType(contact_.size()), a), a);
        params.AddMember("msgId", rapidjson::Value(msg_id_), a);
        rapidjson::Value types(rapidjson::kArrayType);
        types.Reserve(rapidjson::SizeType(types_.size()), a);
        for (const auto t : types_)
        {
            // an unknown type keeps its place as an empty name
            const auto name = smartreply::type_to_string(smartreply::type(t));
            types.PushBack(rapidjson::Value(name.empty() ? "" : name.data(), rapidjson::SizeType(name.size()), a), a);
        }
        params.AddMember("suggestTypes", std::move(types), a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t get_smartreplies::parse_results(const rapidjson::Value& _results)
    {
        if (!_results.IsObject())
            return wpie_success;
        for (const auto t : types_)
        {
            const auto type = smartreply::type(t);
            const auto name = std::string(smartreply::type_to_string(type));
            if (name.empty())
                continue;
            const auto it = _results.FindMember(name.c_str());
            if (it == _results.MemberEnd() || !it->value.IsArray())
                continue;
            for (const auto& element : it->value.GetArray())
            {
                if (element.IsString())
                    suggests_.push_back({contact_, type, msg_id_, std::string(element.GetString(), element.GetStringLength())});
            }
        }
        return wpie_success;
    }
} // namespace core::wim
