#include "hide_chat.h"

#include "aimsid_log_filter.h"

#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/strings.h"

namespace core::wim
{
    hide_chat::hide_chat(wim_packet_params _params, const std::string& _aimid, int64_t _last_msg_id)
        : wim_packet(std::move(_params)), aimid_(_aimid), last_msg_id_(_last_msg_id)
    {
    }

    int32_t hide_chat::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        const auto url = urls::get_url(urls::url_type::wim, 1) +
                         "buddylist/hideChat?f=json&aimsid=" + tools::percent_encode(get_params().aimsid) +
                         "&buddy=" + tools::percent_encode(aimid_) + "&r=" + tools::percent_encode(make_uuid()) +
                         "&lastMsgId=" + std::to_string(last_msg_id_);
        _request->set_url(url);
        _request->set_normalized_url(get_method());
        _request->set_keep_alive();

        set_aimsid_url_log_filter(*_request);
        return wpie_success;
    }

    int32_t hide_chat::read_response_data(const rapidjson::Value&)
    {
        return wpie_success;
    }

    int32_t hide_chat::on_missing_data()
    {
        return wpie_success;
    }
} // namespace core::wim
