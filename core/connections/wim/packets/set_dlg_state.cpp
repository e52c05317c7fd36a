#include "set_dlg_state.h"

#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/connections/wim/log_markers.h"

namespace core::wim
{
    set_dlg_state::set_dlg_state(wim_packet_params _params, set_dlg_state_params _state)
        : kestrum_packet(std::move(_params)), state_(std::move(_state))
    {
    }

    int32_t set_dlg_state::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("sn", rapidjson::Value(state_.aimid.c_str(), rapidjson::SizeType(state_.aimid.size()), a), a);
        if (state_.last_read > 0)
            params.AddMember("lastRead", rapidjson::Value(state_.last_read), a);
        if (state_.last_delivered > 0)
            params.AddMember("lastDelivered", rapidjson::Value(state_.last_delivered), a);
        if (state_.stranger)
            params.AddMember("stranger", rapidjson::Value(*state_.stranger), a);
        if (state_.exclude != 0)
        {
            rapidjson::Value exclude(rapidjson::kArrayType);
            const std::pair<uint64_t, const char*> kinds[] = {{set_dlg_state_params::exclude_call, "call"},
                                                              {set_dlg_state_params::exclude_text, "text"},
                                                              {set_dlg_state_params::exclude_mention, "mention"},
                                                              {set_dlg_state_params::exclude_ptt_listen, "pttListen"}};
            for (const auto& [bit, name] : kinds)
            {
                if (state_.exclude & bit)
                    exclude.PushBack(rapidjson::StringRef(name), a);
            }
            params.AddMember("exclude", std::move(exclude), a);
        }
        doc.AddMember("params", std::move(params), a);
        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);

        log_replace_functor filter;
        log_markers::add_json_value(filter, "aimsid", aimsid_range_evaluator());
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }
} // namespace core::wim
