#include "vote_in_poll.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"
#include "get_poll.h"

namespace core::wim
{
    vote_in_poll::vote_in_poll(wim_packet_params _params, const std::string& _poll_id, const std::string& _answer_id)
        : kestrum_packet(std::move(_params)), poll_id_(_poll_id), answer_id_(_answer_id)
    {
    }

    int32_t vote_in_poll::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "id", poll_id_, a);
        tools::records::add_string(params, "answerId", answer_id_, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t vote_in_poll::parse_results(const rapidjson::Value& _results)
    {
        read_poll_answer(_results, result_);
        result_.id = poll_id_;
        result_.my_answer_id = answer_id_;
        return wpie_success;
    }
} // namespace core::wim
