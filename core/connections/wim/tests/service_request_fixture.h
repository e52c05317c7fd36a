#pragma once

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QUrl>
#include <gtest/gtest.h>

#include "core/configuration/external_config.h"
#include "core/configuration/url_config.h"
#include "core/connections/wim/wim_packet.h"
#include "core/connections/wim/wim_packet_params.h"
#include "core/tests/http_test_fixture.h"
#include "core/tests/core_thread_fixture.h"
#include "core/main_thread.h"
#include "core/core_thread_runner.h"
#include "libquorix/src/quorix.h"

namespace wim_testing
{
    using form_fields = std::map<std::string, std::string>;

    // A form body as the set of its fields, values percent-decoded.
    inline form_fields parse_form(const QByteArray& _body)
    {
        form_fields fields;
        for (const auto& pair : _body.split('&'))
        {
            if (pair.isEmpty())
                continue;
            const auto eq = pair.indexOf('=');
            const auto name = eq < 0 ? pair : pair.left(eq);
            const auto value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
            EXPECT_EQ(fields.count(name.toStdString()), 0u) << "field sent twice: " << name.toStdString();
            fields[name.toStdString()] = QByteArray::fromPercentEncoding(value).toStdString();
        }
        return fields;
    }

    inline core::wim::wim_packet_params session_params()
    {
        core::wim::wim_packet_params params;
        params.aimsid = "001.1234567890.0987654321:55555";
        params.aimid = "tester";
        params.devid = "dev-Id_1";
        params.serial = core::wim::wim_packet_params::next_serial();
        return params;
    }

    // Runs the asynchronous send and waits for its result; none when it does not complete in time.
    inline std::optional<int32_t> execute_async(core::wim::wim_packet& _packet, const std::shared_ptr<core::http_request_simple>& _request)
    {
        std::promise<int32_t> done;
        _packet.execute_request_async(_request, [&done](int32_t _result) { done.set_value(_result); });
        auto result = done.get_future();
        if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
            return std::nullopt;
        return result.get();
    }

    // The service hosts point at the fake service: main API, identity service and OAuth2 token
    // endpoint ("/oauth/token"); the redirect URI is only sent, never called.
    class service_request_test : public http_testing::http_service_test
    {
    protected:
        void SetUp() override
        {
            http_service_test::SetUp();
            const auto host = QStringLiteral("127.0.0.1:%1").arg(service_->https_port()).toStdString();
            using config::hosts::host_url_type;
            auto document = std::make_shared<config::hosts::external_url_config::config_p>();
            document->hosts = {{host_url_type::base, host},
                               {host_url_type::glenta_api, host},
                               {host_url_type::oauth_token, host + "/oauth/token"},
                               {host_url_type::oauth_redirect, "sso.example.org/done"}};
            config::hosts::external_url_config::instance().install(document);
        }

        void TearDown() override
        {
            config::hosts::external_url_config::instance().clear();
            http_service_test::TearDown();
        }

        // Request compression with the shared dictionary, as the remote configuration switches it.
        static void set_dictionary_compression(bool _on)
        {
            ASSERT_TRUE(quorixlib::testing::set_values(
                std::string(R"({"one_domain_url":"api-domain.invalid","im-zstd-dict-request-enabled":)") + (_on ? "true" : "false") + "}"));
        }

        // The path of a service URL, as the fake service records it.
        static QString path_of(core::urls::url_type _type, const std::string& _tail = {})
        {
            return QUrl(QString::fromStdString(core::urls::get_url(_type, 1) + _tail)).path();
        }

        static testing_support::fake_response answer(const QByteArray& _body, int _status = 200)
        {
            testing_support::fake_response r;
            r.status = _status;
            r.body = _body;
            return r;
        }
    };

    // A request test with the core thread the loaders run on, and the binary host at the service.
    class core_thread_request_test : public service_request_test
    {
    protected:
        void SetUp() override
        {
            service_request_test::SetUp();
            const auto host = QStringLiteral("127.0.0.1:%1").arg(service_->https_port()).toStdString();
            auto document = std::make_shared<config::hosts::external_url_config::config_p>();
            document->hosts = {{config::hosts::host_url_type::base, host}, {config::hosts::host_url_type::base_binary, host}};
            config::hosts::external_url_config::instance().install(document);

            core_ = std::make_unique<core::main_thread>();
            core::set_core_thread_runner([c = core_.get()](core::core_thread_function _f) { c->execute_core_context(std::move(_f)); });
        }

        // After the loader under test is gone.
        void TearDown() override
        {
            core::set_core_thread_runner({});
            core_.reset();
            service_request_test::TearDown();
        }

        // Runs _f on the core thread, where the session calls the loaders.
        template <typename F> void on_core(F _f)
        {
            std::promise<void> done;
            core_->execute_core_context(
                [&]
                {
                    _f();
                    done.set_value();
                });
            ASSERT_EQ(done.get_future().wait_for(core_testing::patience), std::future_status::ready);
        }

        std::unique_ptr<core::main_thread> core_;
    };
} // namespace wim_testing
