#include "block_chat_member.h"

#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    block_chat_member::block_chat_member(wim_packet_params _params, std::string_view _chat_id, std::string_view _member_id, bool _block,
                                         bool _remove_messages)
        : kestrum_packet(std::move(_params)), chat_id_(_chat_id), member_id_(_member_id), block_(_block), remove_messages_(_remove_messages)
    {
    }

    int32_t block_chat_member::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        using tools::records::add_string;
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        add_string(params, "sn", chat_id_, a);
        if (block_)
            params.AddMember("deleteLastMessages", remove_messages_, a);
        rapidjson::Value members(rapidjson::kArrayType);
        rapidjson::Value member(rapidjson::kObjectType);
        add_string(member, "sn", member_id_, a);
        members.PushBack(std::move(member), a);
        params.AddMember("members", std::move(members), a);
        doc.AddMember("params", std::move(params), a);

        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);

        log_replace_functor filter;
        log_markers::add_json_value(filter, "aimsid", aimsid_range_evaluator());
        // a token is a secret even when everything else is logged
        log_markers::add_json_value(filter, "authToken");
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    bool block_chat_member::is_status_ok() const
    {
        const auto code = get_status_code();
        return code == 20000 || code == status_partial_success;
    }

    int32_t block_chat_member::on_response_error_code()
    {
        switch (get_status_code())
        {
        case 40001:
            return 47;
        case 40002:
            return 43;
        case 40003:
            return block_ ? 49 : kestrum_packet::on_response_error_code();
        case 40101:
            return 48;
        case 40501:
            return 19;
        default:
            return kestrum_packet::on_response_error_code();
        }
    }

    int32_t block_chat_member::parse_results(const rapidjson::Value& _results)
    {
        if (get_status_code() == status_partial_success)
            read_chat_member_failures(_results, failures_);
        return wpie_success;
    }
} // namespace core::wim
