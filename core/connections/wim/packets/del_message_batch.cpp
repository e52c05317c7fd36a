#include "del_message_batch.h"

#include "aimsid_log_filter.h"
#include "core/features.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    del_message_batch::del_message_batch(wim_packet_params _params, std::vector<int64_t> _message_ids, const std::string& _contact,
                                         bool _shared, bool _silent)
        : kestrum_packet(std::move(_params)), message_ids_(std::move(_message_ids)), contact_(_contact), shared_(_shared), silent_(_silent)
    {
    }

    int32_t del_message_batch::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "sn", contact_, a);
        rapidjson::Value ids(rapidjson::kArrayType);
        ids.Reserve(rapidjson::SizeType(message_ids_.size()), a);
        for (const auto id : message_ids_)
            ids.PushBack(rapidjson::Value(uint64_t(id)), a);
        params.AddMember("msgIds", std::move(ids), a);
        params.AddMember("shared", shared_, a);
        if (shared_ && features::silent_message_delete())
            params.AddMember("silent", silent_, a);

        doc.AddMember("params", std::move(params), a);
        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }
} // namespace core::wim
