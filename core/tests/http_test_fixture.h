#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <QFile>
#include <gtest/gtest.h>

#include "common.shared/config/config.h"
#include "common.shared/tls/builtin_certificate.h"
#include "core/configuration/app_config.h"
#include "core/curl_handler.h"
#include "core/curl_tools/transport_hooks.h"
#include "core/http_request.h"
#include "libquorix/src/quorix.h"
#include "core/tools/binary_stream.h"
#include "tests/support/fake_service.h"
#include "tests/support/temp_dir.h"

namespace http_testing
{
    // What the transport handed to the core runtime: registered timers and statistics events.
    struct runtime_recorder
    {
        struct event
        {
            int32_t id;
            std::string property;
            int32_t value;
        };

        std::mutex mutex;
        std::vector<int64_t> timer_periods;
        std::vector<event> events;

        std::vector<event> take_events()
        {
            std::lock_guard lock(mutex);
            return std::exchange(events, {});
        }
    };

    inline runtime_recorder& recorder()
    {
        static runtime_recorder r;
        return r;
    }

    // Recording hooks; the proxy record comes from _proxy when given.
    inline void install_hooks(std::function<core::proxy_settings()> _proxy = {})
    {
        core::transport_hooks::hooks hooks;
        hooks.get_proxy_settings = std::move(_proxy);
        hooks.add_timer = [](std::function<void()>, int64_t _period)
        {
            std::lock_guard lock(recorder().mutex);
            recorder().timer_periods.push_back(_period);
            return static_cast<uint32_t>(recorder().timer_periods.size());
        };
        hooks.insert_event = [](int32_t _id, std::string_view _property, int32_t _value)
        {
            std::lock_guard lock(recorder().mutex);
            recorder().events.push_back({_id, std::string(_property), _value});
        };
        core::transport_hooks::install(std::move(hooks));
    }

    // Curl's global state and recording hooks, before a suite's first transfer. Again for every suite:
    // a core started and stopped by another test replaces the hooks and stops the handler.
    inline void prepare_transport()
    {
        core::curl_handler::instance().init();
        install_hooks();
    }

    inline std::string read_text_file(const QString& _path)
    {
        QFile file(_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    inline std::string body_of(const core::http_request_simple& _request)
    {
        const auto response = _request.get_response();
        return response ? std::string(response->read_available()) : std::string();
    }

    // Tests against the fake service, which trusts its test CA as the built-in certificate. The stall
    // window is 2 s (from "app.ini") so that time-out tests stay short.
    class http_service_test : public ::testing::Test
    {
    public:
        static void SetUpTestSuite()
        {
            prepare_transport();
            service_ = new testing_support::fake_service();
        }

        static void TearDownTestSuite()
        {
            delete service_;
            service_ = nullptr;
        }

    protected:
        void SetUp() override
        {
            ASSERT_TRUE(service_->is_running()) << service_->error().toStdString();
            ASSERT_TRUE(service_->clear());
            ASSERT_TRUE(service_->set_certificate(testing_support::fake_certificate::good));
            common::tls::set_builtin_certificate(read_text_file(service_->ca_path()));
            load_app_ini("[dev]\ncurl_timeout=2\ncurl_connection_timeout=2\n");
            // without a configured API domain every URL would count as one; these tests are about the pools
            quorixlib::testing::set_values(R"({"one_domain_url":"api-domain.invalid"})");
        }

        void TearDown() override
        {
            common::tls::set_builtin_certificate({});
            config::reset_external_configuration();
            quorixlib::testing::clear_values();
        }

        void load_app_ini(const QByteArray& _text)
        {
            const auto path = dir_.file(QStringLiteral("app%1.ini").arg(++ini_count_));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(_text);
            file.close();
            core::configuration::load_app_config(path);
        }

        static std::string url(const char* _path) { return QString(service_->base_url() + QLatin1String(_path)).toStdString(); }

        static inline testing_support::fake_service* service_ = nullptr;
        testing_support::temp_data_dir dir_;
        int ini_count_ = 0;
    };
} // namespace http_testing
