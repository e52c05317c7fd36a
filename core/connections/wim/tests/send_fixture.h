#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <future>
#include <map>

#include <rapidjson/document.h>

#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/send_builders.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "core/statistics.h"
#include "core/tests/core_dispatcher_test_access.h"
#include "core/tools/record_helpers.h"
#include "im_fixture.h"
#include "manual_scheduler.h"
#include "tests/support/log_capture.h"

namespace send_testing
{
    using namespace im_testing;
    using core::coll_helper;

    // A session whose chats all count as open in the GUI.
    class open_chats_im : public core::wim::im
    {
    public:
        using im::im;
        bool is_dialog_opened(const std::string&) const override { return true; }
    };

    class send_pending_test : public im_session_test
    {
    protected:
        void SetUp() override
        {
            im_session_test::SetUp();
            statistics_ = std::make_shared<core::stats::statistics>("unused");
            on_core([&] { core::core_dispatcher_test_access::set_statistics(*core::g_core, statistics_); });
            clock_ = std::make_shared<manual_scheduler>();
        }

        void TearDown() override
        {
            on_core([&] { core::core_dispatcher_test_access::set_statistics(*core::g_core, nullptr); });
            im_session_test::TearDown();
        }

        // A signed-in session on the manual clock, its event stream current, so that dialog states go out at once.
        std::shared_ptr<open_chats_im> make_session(int32_t _id = 5)
        {
            std::shared_ptr<open_chats_im> session;
            on_core(
                [&]
                {
                    session = std::make_shared<open_chats_im>(core::im_login_id(std::string(), _id), nullptr, nullptr);
                    attach(*session);
                    session->set_scheduler(clock_);
                    clock_->set_now(session->get_last_fetch_time());
                    const auto& auth = session->get_auth_parameters();
                    auth->aimsid = "001.1234567890.0987654321:55555";
                    auth->aimid = "me";
                    auth->atoken = "token";
                    auth->devid = "dev";
                    auth->timeoffset = 3;
                });
            return session;
        }

        template <typename T> void destroy_session(std::shared_ptr<T>& _session)
        {
            on_core([&] { _session.reset(); });
        }

        static coll_helper collection() { return coll_helper(core::g_core->create_collection(), true); }

        static void add_collections(coll_helper& _coll, std::string_view _name, const std::vector<coll_helper>& _items)
        {
            auto array = _coll.get()->create_array();
            for (const auto& item : _items)
            {
                auto value = _coll.get()->create_value();
                value->set_as_collection(item.get());
                array->push_back(value);
                value->release();
            }
            _coll.set_value_as_array(_name, array);
            array->release();
        }

        static void add_strings(coll_helper& _coll, std::string_view _name, const std::vector<std::string>& _items)
        {
            auto array = _coll.get()->create_array();
            for (const auto& item : _items)
            {
                auto value = _coll.get()->create_value();
                value->set_as_string(item.c_str(), int32_t(item.size()));
                array->push_back(value);
                value->release();
            }
            _coll.set_value_as_array(_name, array);
            array->release();
        }

        // "send_message" as the GUI sends it, on the core thread.
        void send(const std::shared_ptr<open_chats_im>& _session, int64_t _seq, const std::string& _contact, const std::string& _text,
                  const std::function<void(coll_helper&)>& _more = {})
        {
            on_core(
                [&]
                {
                    auto c = collection();
                    c.set_value_as_string("contact", _contact);
                    c.set_value_as_string("message", _text);
                    if (_more)
                        _more(c);
                    _session->send_message(_seq, c);
                });
        }

        int64_t now_seconds() const { return clock_->now().count() / 10'000'000; }

        static QString send_path(const char* _method = "sendIM")
        {
            return path_of(core::urls::url_type::wim, std::string("im/") + _method);
        }

        static testing_support::fake_response sent(int64_t _id, double _delay = 0)
        {
            auto r = answer(QByteArray(R"({"response": {"statusCode": 200, "data": {"histMsgId": )") + QByteArray::number(qint64(_id)) +
                            R"(, "beforeHistMsgId": )" + QByteArray::number(qint64(_id - 1)) + "}}}");
            r.delay_seconds = _delay;
            return r;
        }

        static testing_support::fake_response refused(int _http, int _status, int _detail = 0)
        {
            return answer(QByteArray(R"({"response": {"statusCode": )") + QByteArray::number(_status) + R"(, "statusDetailCode": )" +
                              QByteArray::number(_detail) + "}}",
                          _http);
        }

        // The chat's pending messages by request id, failed ones marked.
        std::map<std::string, bool> pending_of(const std::shared_ptr<open_chats_im>& _session, const std::string& _contact,
                                               bool _scheduled = false)
        {
            auto answer = std::make_shared<std::promise<std::map<std::string, bool>>>();
            auto result = answer->get_future();
            on_core(
                [&]
                {
                    _session->get_archive_face()->get_not_sent_messages(_contact, _scheduled)->on_result =
                        [answer](std::shared_ptr<core::archive::history_block> _messages, core::archive::first_load, auto)
                    {
                        std::map<std::string, bool> out;
                        for (const auto& m : *_messages)
                            out[m->get_internal_id()] = false;
                        answer->set_value(out);
                    };
                });
            EXPECT_EQ(result.wait_for(20s), std::future_status::ready);
            auto out = result.get();
            // the ready-to-send question tells failed ones apart
            for (auto& [id, failed] : out)
            {
                auto ready = std::make_shared<std::promise<bool>>();
                auto is_ready = ready->get_future();
                on_core(
                    [&]
                    {
                        _session->get_archive_face()->get_not_sent_message_by_iid(id)->on_result =
                            [ready](core::archive::not_sent_message_sptr _m) { ready->set_value(_m && _m->is_ready_to_send()); };
                    });
                EXPECT_EQ(is_ready.wait_for(20s), std::future_status::ready);
                failed = !is_ready.get();
            }
            return out;
        }

        // Runs on the core thread until everything queued there so far and on the archive has been done.
        void settle(const std::shared_ptr<open_chats_im>& _session)
        {
            for (int i = 0; i < 3; ++i)
            {
                auto done = std::make_shared<std::promise<void>>();
                auto f = done->get_future();
                on_core([&]
                        { _session->get_archive_face()->get_pending_contacts()->on_result = [done](const auto&) { done->set_value(); }; });
                ASSERT_EQ(f.wait_for(20s), std::future_status::ready);
            }
        }

        // The chat's sender has finished its step: the send's answer has been applied.
        bool wait_until_idle(const std::shared_ptr<open_chats_im>& _session, const std::string& _contact)
        {
            return eventually(
                [&]
                {
                    bool busy = true;
                    on_core(
                        [&]
                        {
                            const auto& states = _session->get_pending_send_state();
                            const auto found = states.find(_contact);
                            busy = found == states.end() || found->second.busy;
                        });
                    return !busy;
                });
        }

        void run_due_timers()
        {
            on_core([&] { clock_->run_due(); });
        }

        std::vector<QString> request_ids()
        {
            std::vector<QString> ids;
            for (const auto& r : service_->requests())
            {
                for (const auto& [name, value] : r.form)
                    if (name == "r")
                        ids.push_back(value);
            }
            return ids;
        }

        std::shared_ptr<core::stats::statistics> statistics_;
        std::shared_ptr<manual_scheduler> clock_;
    };
} // namespace send_testing
