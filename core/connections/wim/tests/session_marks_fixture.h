#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/archive/dlg_state.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/connections/wim/auth_parameters.h"
#include "im_fixture.h"

namespace marks_testing
{
    using namespace im_testing;

    // One session of the test's own, signed in, whose archive the test fills and reads.
    class session_marks_test : public im_session_test
    {
    protected:
        void SetUp() override
        {
            im_session_test::SetUp();
            session_ = make_im();
            on_core(
                [&]
                {
                    auto& auth = *session_->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.atoken = "TOKEN";
                    auth.aimsid = "001.2.3:4";
                });
        }

        void TearDown() override
        {
            if (session_)
                destroy(session_);
            im_session_test::TearDown();
        }

        const std::shared_ptr<core::archive::face>& face() { return session_->get_archive_face(); }

        void store_state(const std::string& _contact, const core::archive::dlg_state& _state)
        {
            auto stored = std::make_shared<std::promise<void>>();
            auto done = stored->get_future();
            on_core([&]
                    { face()->set_dlg_state(_contact, _state)->on_result = [stored](const auto&, const auto&) { stored->set_value(); }; });
            ASSERT_EQ(done.wait_for(20s), std::future_status::ready);
        }

        core::archive::dlg_state stored_state(const std::string& _contact)
        {
            auto answer = std::make_shared<std::promise<core::archive::dlg_state>>();
            auto result = answer->get_future();
            on_core(
                [&]
                { face()->get_dlg_state(_contact)->on_result = [answer](const core::archive::dlg_state& _s) { answer->set_value(_s); }; });
            EXPECT_EQ(result.wait_for(20s), std::future_status::ready);
            return result.get();
        }

        // Lets the archive chains started so far run to their end: each round waits for the
        // archive's work queued before it, and the completions that queue more.
        void settle_archive(int _rounds = 4)
        {
            for (int i = 0; i < _rounds; ++i)
            {
                auto synced = std::make_shared<std::promise<void>>();
                auto done = synced->get_future();
                on_core([&] { face()->sync_with_history()->on_result = [synced](int32_t) { synced->set_value(); }; });
                ASSERT_EQ(done.wait_for(20s), std::future_status::ready);
            }
        }

        static QString rapi(const std::string& _method) { return path_of(core::urls::url_type::rapi, _method); }

        static testing_support::fake_response ok() { return answer(R"({"status": {"code": 20000}, "results": {}})"); }

        static QJsonObject params_of(const testing_support::fake_request& _request)
        {
            return QJsonDocument::fromJson(_request.body).object().value("params").toObject();
        }

        std::vector<testing_support::fake_request> requests_to(const std::string& _method)
        {
            std::vector<testing_support::fake_request> out;
            for (auto& request : service_->requests())
            {
                if (request.path == rapi(_method))
                    out.push_back(std::move(request));
            }
            return out;
        }

        // Requests of the methods the test cares about, in the order the service got them.
        std::vector<testing_support::fake_request> requests_to(const std::vector<std::string>& _methods)
        {
            std::vector<testing_support::fake_request> out;
            for (auto& request : service_->requests())
            {
                for (const auto& method : _methods)
                {
                    if (request.path == rapi(method))
                    {
                        out.push_back(std::move(request));
                        break;
                    }
                }
            }
            return out;
        }

        std::shared_ptr<core::wim::im> session_;
    };
} // namespace marks_testing
