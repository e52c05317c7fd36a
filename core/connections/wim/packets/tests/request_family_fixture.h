#pragma once

#include <memory>
#include <string>

#include <QUrl>
#include <rapidjson/document.h>

#include "core/configuration/api_version.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/tests/service_request_fixture.h"
#include "core/http_request.h"
#include "core/tools/binary_stream.h"
#include "tests/support/json_text.h"

namespace family_testing
{
    // One request sent to the fake service and what arrived there.
    struct exchange
    {
        int32_t result = -1;
        testing_support::fake_request received;
        // The JSON body; null for a GET.
        rapidjson::Document body;
        std::string url;
        core::http_request_simple::replace_log_function log_filter;

        // "params" as compact JSON text, members in the order they were sent.
        std::string params() const
        {
            const auto it = body.IsObject() ? body.FindMember("params") : body.MemberEnd();
            return it == body.MemberEnd() ? std::string("<none>") : testing_support::json_text(it->value);
        }

        // _text as the request's logs show it.
        std::string masked(const std::string& _text) const
        {
            core::tools::binary_stream stream;
            stream.write(_text.data(), _text.size());
            if (log_filter)
                log_filter(stream);
            const auto unread = stream.read_available();
            return std::string(unread.data(), unread.size());
        }
    };

    // Requests of one family against the fake service, members sent in build order; the API
    // versions a test sets are restored afterwards.
    class request_family_test : public wim_testing::service_request_test
    {
    protected:
        void SetUp() override
        {
            service_request_test::SetUp();
            client_version_ = core::get_api_version_info().client_version();
            server_version_ = core::get_api_version_info().server_version();
            set_dictionary_compression(false);
        }

        void TearDown() override
        {
            core::get_api_version_info().set_versions(client_version_, server_version_);
            core::wim::set_effective_api_version_source({});
            quorixlib::testing::clear_values();
            service_request_test::TearDown();
        }

        static void set_versions(int32_t _client, int32_t _server) { core::wim::reset_request_state_for_tests(_client, _server); }

        // Builds the request once to learn where it goes, answers there with _answer and runs it.
        exchange run(core::wim::wim_packet& _packet, const QByteArray& _answer, int _http = 200)
        {
            exchange e;
            auto probe = std::make_shared<core::http_request_simple>("test", 45);
            EXPECT_EQ(_packet.init_request(probe), 0);
            e.url = probe->get_url();
            e.log_filter = probe->get_replace_log_function();
            const auto method = _packet.is_post() ? QStringLiteral("POST") : QStringLiteral("GET");
            const auto path = QUrl(QString::fromStdString(e.url)).path();
            EXPECT_TRUE(service_->script_route(method, path, answer(_answer, _http)));
            const auto before = service_->requests().size();
            e.result = _packet.execute();
            const auto received = service_->requests();
            EXPECT_EQ(received.size(), before + 1) << e.url;
            if (received.size() > before)
            {
                e.received = received.back();
                if (_packet.is_post())
                    e.body.Parse(e.received.body.constData(), size_t(e.received.body.size()));
            }
            return e;
        }

        // A successful answer with _results as its "results".
        static QByteArray ok(const char* _results = nullptr)
        {
            QByteArray body = R"({"status": {"code": 20000})";
            if (_results)
                body += QByteArray(R"(, "results": )") + _results;
            return body + "}";
        }

        static QByteArray status(int _code) { return QByteArray(R"({"status": {"code": )") + QByteArray::number(_code) + "}}"; }

    private:
        int32_t client_version_ = 0;
        int32_t server_version_ = 0;
    };
} // namespace family_testing
