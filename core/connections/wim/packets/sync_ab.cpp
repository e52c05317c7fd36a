#include "sync_ab.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    sync_ab::sync_ab(wim_packet_params _params, const std::string& _name, const std::vector<std::string>& _phones)
        : kestrum_packet(std::move(_params)), name_(_name), phones_(_phones)
    {
    }

    int32_t sync_ab::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        // nothing to upload
        if (name_.empty() && phones_.empty())
            return -1;

        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value entry(rapidjson::kObjectType);
        tools::records::add_string(entry, "name", name_, a);
        if (!phones_.empty())
        {
            rapidjson::Value list(rapidjson::kArrayType);
            for (const auto& phone : phones_)
                list.PushBack(tools::records::make_string(phone, a), a);
            entry.AddMember("phoneList", std::move(list), a);
        }
        rapidjson::Value update(rapidjson::kArrayType);
        update.PushBack(std::move(entry), a);
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("update", std::move(update), a);
        doc.AddMember("params", std::move(params), a);

        setup_request(doc, a, _request, get_method(), false);
        if (get_params().full_log)
            set_aimsid_log_filter(*_request);
        else
            set_aimsid_log_filter(*_request, {"aimsid", "keyword"});
        return wpie_success;
    }

    int32_t sync_ab::map_sync_http_status(int32_t _http_code)
    {
        return _http_code == 200 ? wpie_success : wpie_http_error;
    }

    int32_t sync_ab::execute_request(const std::shared_ptr<http_request_simple>& _request)
    {
        if (const auto error = post_request(*_request))
            return *error;
        return map_sync_http_status(get_http_code());
    }

    void sync_ab::execute_request_async(const std::shared_ptr<http_request_simple>& _request, completion_function _handler)
    {
        set_url(_request->get_url());
        _request->post_async(make_async_completion(
            _request,
            [](wim_packet& _self, const http_request_simple& _answer)
            {
                auto& self = static_cast<sync_ab&>(_self);
                self.set_url(_answer.get_url());
                self.set_http_code(_answer.get_response_code());
                return map_sync_http_status(self.get_http_code());
            },
            std::move(_handler)));
    }
} // namespace core::wim
