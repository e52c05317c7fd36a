#include "create_task.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"

namespace core::wim
{
    create_task::create_task(wim_packet_params _params, const tasks::task& _task) : kestrum_packet(std::move(_params)), task_(_task) {}

    int32_t create_task::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        task_.serialize(params, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false, urls::url_type::tasks);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }
} // namespace core::wim
