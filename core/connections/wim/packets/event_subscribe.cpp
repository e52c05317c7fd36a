#include "event_subscribe.h"

#include <algorithm>
#include <string>

#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    event_subscribe::event_subscribe(wim_packet_params _params, subscription_list _subscriptions) : kestrum_packet(std::move(_params))
    {
        for (auto& subscription : _subscriptions)
        {
            if (!subscription)
                continue;
            const auto type = subscription->get_type();
            auto group = std::find_if(groups_.begin(), groups_.end(), [type](const auto& _group) { return _group.first == type; });
            if (group == groups_.end())
                group = groups_.insert(groups_.end(), {type, {}});
            group->second.push_back(std::move(subscription));
        }
    }

    int32_t event_subscribe::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        std::vector<std::string> hidden_keys;
        rapidjson::Value items(rapidjson::kArrayType);
        items.Reserve(rapidjson::SizeType(groups_.size()), a);
        for (const auto& [type, list] : groups_)
        {
            rapidjson::Value data(rapidjson::kObjectType);
            bool first = true;
            for (const auto& subscription : list)
            {
                if (first)
                    subscription->add_payload(data, a);
                else
                    subscription->append_payload(data, a);
                first = false;
                for (auto& key : subscription->hidden_log_keys())
                {
                    if (std::find(hidden_keys.begin(), hidden_keys.end(), key) == hidden_keys.end())
                        hidden_keys.push_back(std::move(key));
                }
            }
            rapidjson::Value item(rapidjson::kObjectType);
            tools::records::add_string(item, "type", subscriptions::subscription_type_name(type), a);
            item.AddMember("data", std::move(data), a);
            items.PushBack(std::move(item), a);
        }

        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("subscriptions", std::move(items), a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);

        log_replace_functor filter;
        log_markers::add_json_value(filter, "aimsid", aimsid_range_evaluator());
        if (!get_params().full_log)
        {
            for (const auto& key : hidden_keys)
                filter.add_json_array_marker(key);
        }
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }
} // namespace core::wim
