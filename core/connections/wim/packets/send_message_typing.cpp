#include "send_message_typing.h"

#include "aimsid_log_filter.h"

#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/strings.h"

namespace core::wim
{
    namespace typing_detail
    {
        constexpr int32_t looking_status = 4;
    }

    send_message_typing::send_message_typing(wim_packet_params _params, const std::string& _contact, int32_t _status,
                                             const std::string& _id)
        : wim_packet(std::move(_params)), contact_(_contact), status_(_status), id_(_id)
    {
    }

    std::string_view send_message_typing::status_name(int32_t _status)
    {
        switch (_status)
        {
        case 2:
            return "typing";
        case 3:
            return "typed";
        case typing_detail::looking_status:
            return "looking";
        default:
            return "none";
        }
    }

    int32_t send_message_typing::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        auto url = urls::get_url(urls::url_type::wim, 1) + "im/setTyping?f=json&aimsid=" + tools::percent_encode(get_params().aimsid) +
                   "&t=" + tools::percent_encode(contact_) + "&r=" + tools::percent_encode(make_uuid()) +
                   "&typingStatus=" + std::string(status_name(status_));
        if (status_ == typing_detail::looking_status && !id_.empty())
            url += "&id=" + tools::percent_encode(id_);
        _request->set_url(url);
        _request->set_normalized_url(get_method());
        _request->set_keep_alive();

        set_aimsid_url_log_filter(*_request);
        return wpie_success;
    }

    int32_t send_message_typing::read_response_data(const rapidjson::Value&)
    {
        return wpie_success;
    }

    int32_t send_message_typing::on_missing_data()
    {
        return wpie_success;
    }
} // namespace core::wim
