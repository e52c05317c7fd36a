#include "kestrum_packet.h"

#include "packets/aimsid_log_filter.h"

#include <atomic>
#include <chrono>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "common.shared/json_helper.h"
#include "core/connections/wim/packets/aimsid_log_filter.h"
#include "core/configuration/api_version.h"
#include "core/features.h"
#include "core/http_request.h"
#include "core/tools/binary_stream.h"

namespace core::wim
{
    namespace
    {
        std::atomic<int32_t> kestrum_request_counter{0};

        int32_t next_request_number()
        {
            return kestrum_request_counter.fetch_add(1, std::memory_order_relaxed) + 1;
        }
    } // namespace

    void reset_request_state_for_tests(int32_t _client_version, int32_t _server_version)
    {
        kestrum_request_counter = 0;
        set_effective_api_version_source({});
        get_api_version_info().set_versions(_client_version, _server_version);
    }

    kestrum_packet::kestrum_packet(wim_packet_params _params) : wim_packet(std::move(_params)), request_number_(next_request_number()) {}

    kestrum_packet::~kestrum_packet() = default;

    std::string kestrum_packet::make_request_id() const
    {
        return std::to_string(request_number_) + '-' + std::to_string(now_seconds() - get_params().timeoffset);
    }

    void kestrum_packet::setup_json_request(rapidjson::Document& _doc, rapidjson::Document::AllocatorType& _allocator,
                                            const std::shared_ptr<http_request_simple>& _request, std::string_view _method,
                                            bool _without_aimsid, urls::url_type _url_type)
    {
        if (!_doc.IsObject())
            _doc.SetObject();
        if (!_without_aimsid)
            _doc.AddMember("aimsid", rapidjson::Value(get_params().aimsid.c_str(), _allocator), _allocator);
        _doc.AddMember("reqId", rapidjson::Value(make_request_id().c_str(), _allocator), _allocator);

        const bool dictionary_compression = features::zstd_dict_request_enabled();
        // equal requests must compress alike
        if (dictionary_compression)
            common::json::sort_members(_doc);

        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        _doc.Accept(writer);

        _request->set_url(urls::get_url(_url_type, 1) + std::string(_method));
        _request->set_normalized_url(_method);
        _request->set_keep_alive();
        _request->set_custom_header("Content-Type: application/json;charset=utf-8");
        request_body_.assign(buffer.GetString(), buffer.GetSize());
        _request->set_post_data(request_body_.data(), int32_t(request_body_.size()), true);
        if (!_request->is_compressed())
            _request->set_compression_auto();
    }

    std::string kestrum_packet::replace_api_version_in_url(std::string_view _url, int32_t _version)
    {
        std::string url(_url);
        const auto effective = effective_api_version();
        if (effective >= _version)
            return url;
        const auto written = 'v' + std::to_string(_version);
        if (const auto pos = url.find(written); pos != std::string::npos)
            url.replace(pos, written.size(), 'v' + std::to_string(effective));
        return url;
    }

    std::string kestrum_packet::override_api_version(std::string_view _url, int32_t _version)
    {
        std::string url(_url);
        const auto effective = effective_api_version();
        if (effective >= _version)
            return url;
        const auto written = 'v' + std::to_string(effective);
        if (const auto pos = url.find(written); pos != std::string::npos)
            url.replace(pos, written.size(), 'v' + std::to_string(_version));
        return url;
    }

    int32_t kestrum_packet::first_api_version()
    {
        effective_api_version();
        return api_version_info::min_version;
    }

    int32_t kestrum_packet::map_json_http_status(int32_t _http_code)
    {
        if (_http_code == 200)
            return wpie_success;
        if (_http_code >= 500 && _http_code < 600)
            return wpie_server_error;
        return wpie_http_error;
    }

    int32_t kestrum_packet::execute_request(const std::shared_ptr<http_request_simple>& _request)
    {
        if (const auto error = post_request(*_request))
            return *error;
        return map_json_http_status(get_http_code());
    }

    void kestrum_packet::execute_request_async(const std::shared_ptr<http_request_simple>& _request, completion_function _handler)
    {
        set_url(_request->get_url());
        _request->post_async(make_async_completion(
            _request,
            [](wim_packet& _self, const http_request_simple& _answer)
            {
                auto& self = static_cast<kestrum_packet&>(_self);
                self.set_url(_answer.get_url());
                self.set_http_code(_answer.get_response_code());
                return map_json_http_status(self.get_http_code());
            },
            std::move(_handler)));
    }

    void kestrum_packet::setup_params_request(rapidjson::Document& _doc, rapidjson::Value _params,
                                              const std::shared_ptr<http_request_simple>& _request)
    {
        _doc.AddMember("params", std::move(_params), _doc.GetAllocator());
        setup_json_request(_doc, _doc.GetAllocator(), _request, get_method(), false);
        set_aimsid_log_filter(*_request);
    }

    int32_t kestrum_packet::parse_response(const std::shared_ptr<tools::binary_stream>& _response)
    {
        if (!_response || _response->available() == 0)
            return wpie_empty_response;

        rapidjson::Document doc;
        if (!parse_response_json(_response, doc) || !doc.IsObject())
            return wpie_json_parse_error;

        const auto status = doc.FindMember("status");
        if (status == doc.MemberEnd() || !status->value.IsObject())
            return wpie_json_parse_error;
        const auto code = read_status_code(status->value, "code");
        if (!code)
            return wpie_json_parse_error;
        set_status_code(*code);

        if (!is_status_ok())
            return on_response_error_code();

        const auto results = doc.FindMember("results");
        if (results != doc.MemberEnd() && results->value.IsObject())
            return parse_results(results->value);
        return on_empty_results();
    }

    bool kestrum_packet::is_status_ok() const
    {
        return get_status_code() == 20000;
    }

    int32_t kestrum_packet::on_response_error_code()
    {
        const auto code = get_status_code();
        if (code == 40107)
            return wpie_invalid_access_token;
        if (code >= 40200 && code <= 40299)
            return wpie_invalid_session;
        if (code == 40300)
            return wpie_forbidden;
        if (code >= 40501 && code <= 40504)
            return wpie_request_throttled;
        if (code == 50000)
            return wpie_service_error;
        if (code == 40401)
            return wpie_not_found;
        if (code >= 40000 && code <= 49999)
            return wpie_client_error;
        return wpie_request_rejected;
    }

    bool kestrum_packet::is_post() const
    {
        return true;
    }

    int32_t kestrum_packet::parse_results(const rapidjson::Value&)
    {
        return wpie_success;
    }

    int32_t kestrum_packet::on_empty_results()
    {
        return wpie_success;
    }

    bool is_official_person(const rapidjson::Value& _person)
    {
        if (!_person.IsObject())
            return false;
        if (const auto official = _person.FindMember("official"); official != _person.MemberEnd())
        {
            if (official->value.IsBool())
                return official->value.GetBool();
            if (official->value.IsNumber())
                return official->value.GetDouble() != 0;
        }
        const auto honours = _person.FindMember("honours");
        if (honours == _person.MemberEnd() || !honours->value.IsArray())
            return false;
        for (const auto& honour : honours->value.GetArray())
        {
            if (honour.IsString() && std::string_view(honour.GetString(), honour.GetStringLength()) == "official")
                return true;
        }
        return false;
    }

    archive::persons_map parse_persons(const rapidjson::Value& _answer)
    {
        auto persons = std::make_shared<archive::persons_map::element_type>();
        if (!_answer.IsObject())
            return persons;
        const auto list = _answer.FindMember("persons");
        if (list == _answer.MemberEnd() || !list->value.IsArray())
            return persons;

        constexpr std::string_view uin_suffix = "@uin.vux";
        for (const auto& element : list->value.GetArray())
        {
            const auto sn = common::json::get_string_view_value(element, "sn");
            if (!sn)
                continue;
            const auto friendly = common::json::get_string_view_value(element, "friendly");
            if (!friendly)
                continue;

            archive::person p;
            p.friendly = std::string(*friendly);
            p.nick = std::string(common::json::get_string_view_value(element, "nick").value_or(std::string_view()));
            p.official = is_official_person(element);

            std::string id(*sn);
            if (const auto pos = id.rfind(uin_suffix); pos != std::string::npos)
                id.erase(pos, uin_suffix.size());
            persons->emplace(std::move(id), std::move(p));
        }
        return persons;
    }
} // namespace core::wim
