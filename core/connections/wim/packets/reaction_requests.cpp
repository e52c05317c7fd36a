#include "reaction_requests.h"

#include "core/coll_helper.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    get_reaction::get_reaction(wim_packet_params _params, const std::string& _chat_id, const std::vector<int64_t>& _msg_ids)
        : kestrum_packet(std::move(_params)), chat_id_(_chat_id), msg_ids_(_msg_ids)
    {
    }

    int32_t get_reaction::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("chatId", tools::records::make_string(chat_id_, a), a);
        rapidjson::Value ids(rapidjson::kArrayType);
        ids.Reserve(rapidjson::SizeType(msg_ids_.size()), a);
        for (const auto id : msg_ids_)
            ids.PushBack(id, a);
        params.AddMember("msgIds", std::move(ids), a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t get_reaction::parse_results(const rapidjson::Value& _results)
    {
        result_ = std::make_shared<archive::reactions_vector>();
        const auto reactions = tools::records::find(_results, "reactions");
        if (!reactions || !reactions->IsArray())
            return -1;
        result_->reserve(reactions->Size());
        for (const auto& item : reactions->GetArray())
        {
            archive::reactions_data data;
            if (data.unserialize(item))
                result_->push_back(std::move(data));
        }
        return wpie_success;
    }

    add_reaction::add_reaction(wim_packet_params _params, int64_t _msg_id, const std::string& _chat_id, const std::string& _reaction,
                               const std::vector<std::string>& _reactions)
        : kestrum_packet(std::move(_params)), msg_id_(_msg_id), chat_id_(_chat_id), reaction_(_reaction), reactions_(_reactions)
    {
    }

    int32_t add_reaction::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("msgId", msg_id_, a);
        params.AddMember("chatId", tools::records::make_string(chat_id_, a), a);
        params.AddMember("reaction", tools::records::make_string(reaction_, a), a);
        rapidjson::Value offered(rapidjson::kArrayType);
        offered.Reserve(rapidjson::SizeType(reactions_.size()), a);
        for (const auto& r : reactions_)
            offered.PushBack(tools::records::make_string(r, a), a);
        params.AddMember("reactions", std::move(offered), a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t add_reaction::parse_results(const rapidjson::Value& _results)
    {
        return result_.unserialize(_results) ? wpie_success : -1;
    }

    remove_reaction::remove_reaction(wim_packet_params _params, int64_t _msg_id, const std::string& _chat_id)
        : kestrum_packet(std::move(_params)), msg_id_(_msg_id), chat_id_(_chat_id)
    {
    }

    int32_t remove_reaction::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("msgId", msg_id_, a);
        params.AddMember("chatId", tools::records::make_string(chat_id_, a), a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t reactions_list::unserialize(const rapidjson::Value& _results)
    {
        namespace records = tools::records;
        records::read_flag(_results, "exhausted", exhausted);
        records::read_string(_results, "newest", newest);
        records::read_string(_results, "oldest", oldest);
        if (const auto items = records::find(_results, "reactions"); items && items->IsArray())
        {
            reactions.reserve(reactions.size() + items->Size());
            for (const auto& element : items->GetArray())
            {
                reactions_list_item item;
                if (element.IsObject())
                {
                    records::read_string(element, "user", item.user);
                    records::read_string(element, "reaction", item.reaction);
                    records::read_int64(element, "time", item.time);
                }
                reactions.push_back(std::move(item));
            }
        }
        persons = parse_persons(_results);
        return wpie_success;
    }

    void reactions_list::serialize(coll_helper _coll) const
    {
        _coll.set_value_as_bool("exhausted", exhausted);
        if (!newest.empty())
            _coll.set_value_as_string("newest", newest);
        if (!oldest.empty())
            _coll.set_value_as_string("oldest", oldest);
        std::vector<coll_helper> items;
        items.reserve(reactions.size());
        for (const auto& item : reactions)
        {
            auto entry = tools::records::make_child(_coll);
            if (!item.user.empty())
                entry.set_value_as_string("user", item.user);
            if (!item.reaction.empty())
                entry.set_value_as_string("reaction", item.reaction);
            entry.set_value_as_int64("time", item.time);
            items.push_back(std::move(entry));
        }
        tools::records::add_collection_array(_coll, "reactions", items);
    }

    list_reaction::list_reaction(wim_packet_params _params, int64_t _msg_id, const std::string& _chat_id, const std::string& _reaction,
                                 const std::string& _newer_than, const std::string& _older_than, int64_t _limit)
        : kestrum_packet(std::move(_params)), msg_id_(_msg_id), chat_id_(_chat_id), reaction_(_reaction), newer_than_(_newer_than),
          older_than_(_older_than), limit_(_limit)
    {
    }

    int32_t list_reaction::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("msgId", msg_id_, a);
        params.AddMember("chatId", tools::records::make_string(chat_id_, a), a);
        params.AddMember("reaction", tools::records::make_string(reaction_, a), a);
        if (!newer_than_.empty())
            params.AddMember("newerThan", tools::records::make_string(newer_than_, a), a);
        if (!older_than_.empty())
            params.AddMember("olderThan", tools::records::make_string(older_than_, a), a);
        params.AddMember("limit", limit_, a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t list_reaction::parse_results(const rapidjson::Value& _results)
    {
        result_.unserialize(_results);
        return wpie_success;
    }
} // namespace core::wim
