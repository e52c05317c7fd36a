#include "get_chat_home.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    get_chat_home::get_chat_home(wim_packet_params _params, const std::string& _tag) : kestrum_packet(std::move(_params)), tag_(_tag) {}

    int32_t get_chat_home::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        if (!tag_.empty())
            tools::records::add_string(params, "tag", tag_, a);
        doc.AddMember("params", std::move(params), a);

        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t get_chat_home::parse_results(const rapidjson::Value& _results)
    {
        using namespace tools::records;
        if (const auto restart = find(_results, "restart"); restart && restart->IsBool())
            restart_ = restart->GetBool();
        if (restart_)
            return wpie_success;

        if (const auto finish = find(_results, "finish"); finish && finish->IsBool())
            finished_ = finish->GetBool();
        read_string(_results, "newTag", new_tag_);
        if (const auto chats = find(_results, "chats"); chats && chats->IsArray())
        {
            chats_.reserve(chats->Size());
            for (const auto& element : chats->GetArray())
            {
                chat_info info;
                info.unserialize(element);
                chats_.push_back(std::move(info));
            }
        }
        return wpie_success;
    }
} // namespace core::wim
