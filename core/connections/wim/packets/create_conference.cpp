#include "create_conference.h"

#include "aimsid_log_filter.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    std::string_view conference_type_text(conference_type _type)
    {
        switch (_type)
        {
        case conference_type::equitable:
            return "equitable";
        case conference_type::webinar:
            return "webinar";
        }
        return "unknown";
    }

    namespace conference_detail
    {
        // A string member that must be there, a string and not empty.
        bool read_required(const rapidjson::Value& _results, const char* _name, std::string& _out)
        {
            return tools::records::read_string(_results, _name, _out) && !_out.empty();
        }

        void set_log_filter(http_request_simple& _request)
        {
            log_replace_functor filter;
            log_markers::add_json_value(filter, "aimsid", aimsid_range_evaluator());
            filter.add_json_marker("conferencePin");
            _request.set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        }
    } // namespace conference_detail

    namespace v1
    {
        create_conference::create_conference(wim_packet_params _params, std::string_view _name, conference_type _type,
                                             std::vector<std::string> _participants, bool _call_participants)
            : kestrum_packet(std::move(_params)), name_(_name), type_(_type), participants_(std::move(_participants)),
              call_participants_(_call_participants)
        {
        }

        int32_t create_conference::init_request(const std::shared_ptr<http_request_simple>& _request)
        {
            rapidjson::Document doc(rapidjson::kObjectType);
            auto& a = doc.GetAllocator();

            rapidjson::Value params(rapidjson::kObjectType);
            tools::records::add_string(params, "name", name_, a);
            tools::records::add_string(params, "type", conference_type_text(type_), a);
            rapidjson::Value participants(rapidjson::kArrayType);
            participants.Reserve(rapidjson::SizeType(participants_.size()), a);
            for (const auto& participant : participants_)
                participants.PushBack(tools::records::make_string(participant, a), a);
            params.AddMember("participants", std::move(participants), a);
            params.AddMember("callParticipants", call_participants_, a);
            doc.AddMember("params", std::move(params), a);

            setup_json_request(doc, a, _request, get_method(), false);
            set_aimsid_log_filter(*_request);
            return wpie_success;
        }

        int32_t create_conference::parse_results(const rapidjson::Value& _results)
        {
            if (!conference_detail::read_required(_results, "conferenceUrl", conference_url_))
                return wpie_json_parse_error;
            tools::records::read_number(_results, "expiresOn", expires_on_);
            return wpie_success;
        }
    } // namespace v1

    namespace v2
    {
        create_conference::create_conference(wim_packet_params _params, const conference_params& _settings, bool _pin_required)
            : kestrum_packet(std::move(_params)), settings_(_settings), pin_required_(_pin_required)
        {
        }

        int32_t create_conference::init_request(const std::shared_ptr<http_request_simple>& _request)
        {
            rapidjson::Document doc(rapidjson::kObjectType);
            auto& a = doc.GetAllocator();

            rapidjson::Value params(rapidjson::kObjectType);
            params.AddMember("pinRequired", pin_required_, a);
            settings_.serialize(params, a);
            doc.AddMember("params", std::move(params), a);

            setup_json_request(doc, a, _request, get_method(), false);
            _request->set_url(override_api_version(_request->get_url(), conference_api_version));
            conference_detail::set_log_filter(*_request);
            return wpie_success;
        }

        int32_t create_conference::parse_results(const rapidjson::Value& _results)
        {
            using namespace tools::records;
            if (!conference_detail::read_required(_results, "conferenceId", conference_id_))
                return wpie_json_parse_error;
            if (!conference_detail::read_required(_results, "conferenceUrl", conference_url_))
                return wpie_json_parse_error;
            read_number(_results, "expiresOn", expires_on_);
            read_string(_results, "numericId", numeric_id_);
            read_string(_results, "conferencePin", conference_pin_);
            read_string(_results, "phoneNumber", phone_number_);
            return wpie_success;
        }
    } // namespace v2
} // namespace core::wim
