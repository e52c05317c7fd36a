#include "get_poll.h"

#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    get_poll::get_poll(wim_packet_params _params, const std::string& _poll_id) : kestrum_packet(std::move(_params)), poll_id_(_poll_id) {}

    int32_t get_poll::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "id", poll_id_, a);
        params.AddMember("subscribe", true, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        log_replace_functor filter;
        log_markers::add_json_value(filter, "aimsid", aimsid_range_evaluator());
        // the answer texts are the users' own words
        if (!get_params().full_log)
            filter.add_json_marker("text");
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    void read_poll_answer(const rapidjson::Value& _results, archive::poll_data& _poll)
    {
        _poll.unserialize(_results);
        // the switches also come as 32-bit integers
        tools::records::read_flag(_results, "closed", _poll.closed);
        tools::records::read_flag(_results, "canStop", _poll.can_stop);
    }

    int32_t get_poll::parse_results(const rapidjson::Value& _results)
    {
        read_poll_answer(_results, result_);
        result_.id = poll_id_;
        return wpie_success;
    }
} // namespace core::wim
