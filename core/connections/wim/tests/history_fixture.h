#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <future>
#include <map>
#include <string>
#include <vector>

#include "core/archive/local_history.h"
#include "core/archive/not_sent_messages.h"
#include "core/async_task.h"
#include "core/connections/wim/auth_parameters.h"
#include "im_fixture.h"
#include "tests/support/log_capture.h"

// A signed-in session over its own archive, with the service's history on the fake service.
namespace history_testing
{
    using namespace im_testing;
    using core::archive::history_block;

    inline core::archive::history_message_sptr stored_message(int64_t _id, int64_t _prev)
    {
        auto m = std::make_shared<core::archive::history_message>();
        m->set_msgid(_id);
        m->set_prev_msgid(_prev);
        m->set_time(1700000000 + _id);
        m->set_text("message " + std::to_string(_id));
        return m;
    }

    // _first.._last, each linked to the one before; the first starts the chat.
    inline history_block linked_messages(int64_t _first, int64_t _last)
    {
        history_block block;
        for (int64_t id = _first; id <= _last; ++id)
            block.push_back(stored_message(id, id == _first ? -1 : id - 1));
        return block;
    }

    inline std::vector<int64_t> id_range(int64_t _first, int64_t _last)
    {
        std::vector<int64_t> ids;
        for (int64_t id = _first; id <= _last; ++id)
            ids.push_back(id);
        return ids;
    }

    class history_test : public im_session_test
    {
    protected:
        std::shared_ptr<core::wim::im> signed_in_im()
        {
            auto session = make_im();
            on_core(
                [&]
                {
                    session->get_auth_parameters()->aimsid = "001.1234567890.0987654321:55555";
                    session->get_auth_parameters()->aimid = "me@corp.org";
                });
            return session;
        }

        static QString rapi_path(const std::string& _method) { return path_of(core::urls::url_type::rapi, _method); }

        static testing_support::fake_response status_answer(int _code)
        {
            return answer(R"({"status": {"code": )" + QByteArray::number(_code) + R"(}, "results": {}})");
        }

        // The service's history: chat id -> message ids; other chats are unknown to it.
        void serve_history(const std::map<std::string, std::vector<int64_t>>& _chats, const QJsonObject& _extra = {}, double _delay = 0)
        {
            QJsonObject chats;
            for (const auto& [chat, ids] : _chats)
            {
                QJsonArray list;
                for (const auto id : ids)
                    list.append(static_cast<qint64>(id));
                chats.insert(QString::fromStdString(chat), list);
            }
            const auto reply = service_->call({{"cmd", "history"},
                                               {"path", rapi_path("getHistory")},
                                               {"batch_path", rapi_path("getHistoryBatch")},
                                               {"chats", chats},
                                               {"extra", _extra},
                                               {"delay", _delay}});
            ASSERT_TRUE(reply.value("ok").toBool());
        }

        std::vector<QJsonObject> params_of(const char* _method) const
        {
            std::vector<QJsonObject> out;
            for (const auto& r : service_->requests())
            {
                if (r.path == rapi_path(_method))
                    out.push_back(r.json.toObject().value("params").toObject());
            }
            return out;
        }
        std::vector<QJsonObject> history_requests() const { return params_of("getHistory"); }
        std::vector<QJsonObject> batch_requests() const { return params_of("getHistoryBatch"); }

        // The last message of that name, once it came.
        core_testing::test_gui_connector::message last(const std::string& _name, size_t _count = 1)
        {
            EXPECT_TRUE(wait_for(_name, _count)) << _name;
            const auto all = posted(_name);
            return all.empty() ? core_testing::test_gui_connector::message() : all.back();
        }

        // The message of that name answering _seq, once it came.
        core_testing::test_gui_connector::message answer_to(const std::string& _name, int64_t _seq)
        {
            core_testing::test_gui_connector::message found;
            EXPECT_TRUE(eventually(
                [&]
                {
                    for (const auto& m : posted(_name))
                    {
                        if (m.seq == _seq)
                        {
                            found = m;
                            return true;
                        }
                    }
                    return false;
                }))
                << _name << " " << _seq;
            return found;
        }

        // Waits on the core thread's answer of an archive operation.
        template <typename Start> void wait_archive(Start _start)
        {
            auto done = std::make_shared<std::promise<void>>();
            auto ready = done->get_future();
            on_core([&] { _start([done] { done->set_value(); }); });
            ASSERT_EQ(ready.wait_for(60s), std::future_status::ready);
        }

        void store(const std::shared_ptr<core::wim::im>& _session, const std::string& _contact, const history_block& _block)
        {
            auto block = std::make_shared<history_block>(_block);
            wait_archive(
                [&](std::function<void()> _done)
                {
                    _session->get_archive_face()
                        ->update_history(_contact, block, -1, core::archive::local_history::has_older_message_id::yes)
                        ->on_result = [_done](auto&&...) { _done(); };
                });
            core::archive::dlg_state state;
            state.set_last_msgid(_block.empty() ? -1 : _block.back()->get_msgid());
            set_state(_session, _contact, state);
        }

        void set_state(const std::shared_ptr<core::wim::im>& _session, const std::string& _contact, const core::archive::dlg_state& _state)
        {
            wait_archive([&](std::function<void()> _done)
                         { _session->get_archive_face()->set_dlg_state(_contact, _state)->on_result = [_done](auto&&...) { _done(); }; });
        }

        std::vector<int64_t> stored_ids(const std::shared_ptr<core::wim::im>& _session, const std::string& _contact)
        {
            std::vector<int64_t> ids;
            wait_archive(
                [&](std::function<void()> _done)
                {
                    _session->get_archive_face()->get_messages(_contact, -1, 1000000, 0)->on_result =
                        [&ids, _done](std::shared_ptr<history_block> _messages, auto&&...)
                    {
                        for (const auto& m : _messages ? *_messages : history_block{})
                        {
                            if (!m->is_patch())
                                ids.push_back(m->get_msgid());
                        }
                        _done();
                    };
                });
            return ids;
        }

        void add_pending(const std::shared_ptr<core::wim::im>& _session, const std::string& _contact, const std::string& _internal_id)
        {
            auto pending = std::make_shared<core::archive::not_sent_message>(_contact, _internal_id);
            wait_archive(
                [&](std::function<void()> _done)
                { _session->get_archive_face()->insert_not_sent_message(_contact, pending)->on_result = [_done](int32_t) { _done(); }; });
        }

        void add_mentions(const std::shared_ptr<core::wim::im>& _session, const std::string& _contact, const std::vector<int64_t>& _ids,
                          int64_t _last_read_mention)
        {
            for (const auto id : _ids)
            {
                auto mention = stored_message(id, -1);
                wait_archive([&](std::function<void()> _done)
                             { _session->get_archive_face()->add_mention(_contact, mention)->on_result = [_done](int32_t) { _done(); }; });
            }
            core::archive::dlg_state state;
            state.set_last_read_mention(_last_read_mention);
            set_state(_session, _contact, state);
        }

        testing_support::log_capture log_;
    };
} // namespace history_testing
