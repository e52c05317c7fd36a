#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QJsonArray>
#include <QLoggingCategory>
#include <QSignalSpy>

#include "gui/main_window/history_control/VoipEventInfo.h"
#include "gui/main_window/history_control/history/History.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/tests/log_capture.h"

namespace history_window_testing
{
    inline const QString chat = QStringLiteral("chat@chat.agent");

    inline Data::MessageBuddySptr record(int64_t _id, int64_t _prev, bool _outgoing = false)
    {
        auto m = std::make_shared<Data::MessageBuddy>();
        m->aimId = chat;
        m->id = _id;
        m->prev = _prev;
        m->outgoing = _outgoing;
        m->setTime(int32_t(1000 + _id));
        m->setText(QStringLiteral("hello"));
        return m;
    }

    // A message the server has not numbered yet.
    inline Data::MessageBuddySptr pending(int _n, int32_t _time = 5000)
    {
        auto m = std::make_shared<Data::MessageBuddy>();
        m->aimId = chat;
        m->internalId = QStringLiteral("abc-%1").arg(_n);
        m->pendingId = _n;
        m->outgoing = true;
        m->setTime(_time);
        m->setText(QStringLiteral("on its way"));
        return m;
    }

    // The server's copy of pending(_n).
    inline Data::MessageBuddySptr delivered(int _n, int64_t _id, int64_t _prev)
    {
        auto m = record(_id, _prev, true);
        m->internalId = QStringLiteral("abc-%1").arg(_n);
        return m;
    }

    // Ids _from.._to, each naming the one before as its previous message (0 for the first of a chat).
    inline Data::MessageBuddies chain(int64_t _from, int64_t _to)
    {
        Data::MessageBuddies list;
        for (auto id = _from; id <= _to; ++id)
            list.push_back(record(id, id - 1));
        return list;
    }

    inline std::vector<int64_t> idsOf(const Data::MessageBuddies& _list)
    {
        std::vector<int64_t> ids;
        for (const auto& m : _list)
            ids.push_back(m->id);
        return ids;
    }

    inline std::vector<int64_t> range(int64_t _from, int64_t _to)
    {
        std::vector<int64_t> ids;
        for (auto id = _from; id <= _to; ++id)
            ids.push_back(id);
        return ids;
    }

    // A window over the fake core; every request it posts is recorded there.
    class HistoryWindowTest : public gui_testing::DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            QLoggingCategory::setFilterRules(QStringLiteral("history.debug=true\nhistoryVerbose.debug=true"));
            history_ = std::make_unique<hist::History>(Utils::ContactKey(chat));
            core_->clear_received();
        }

        void TearDown() override
        {
            EXPECT_EQ(history_->viewLockCount(), 0);
            history_.reset();
            QLoggingCategory::setFilterRules(QString());
            DispatcherTest::TearDown();
        }

        std::vector<testing_support::fake_core::message> requests(const std::string& _name)
        {
            core_->wait_posted();
            return core_->received(_name);
        }

        // The "archive/messages/get" requests as (from, count_early, count_later).
        std::vector<std::vector<qint64>> messageRequests()
        {
            std::vector<std::vector<qint64>> out;
            for (const auto& r : requests("archive/messages/get"))
            {
                const auto& c = r.collection;
                out.push_back({i64(c, "from"), i64(c, "count_early"), i64(c, "count_later")});
            }
            return out;
        }

        static qint64 i64(const QJsonObject& _c, const char* _key)
        {
            const auto v = _c.value(QLatin1String(_key));
            if (v.isObject())
                return qint64(v.toObject().value(QStringLiteral("$i64")).toDouble());
            return qint64(v.toDouble());
        }

        int64_t lastSeq(const std::string& _name)
        {
            const auto all = requests(_name);
            return all.empty() ? -1 : all.back().seq;
        }

        // Opens the chat at its end and answers the init with _answer.
        void openWith(const Data::MessageBuddies& _answer)
        {
            history_->initForLast();
            const auto seq = lastSeq("archive/messages/get");
            history_->messageBuddies(_answer, chat, Ui::MessagesBuddiesOpt::Requested, false, seq,
                                     _answer.isEmpty() ? -1 : _answer.back()->id);
            core_->clear_received();
        }

        void answer(const Data::MessageBuddies& _list, Ui::MessagesBuddiesOpt _option, qlonglong _seq, bool _havePending = false)
        {
            history_->messageBuddies(_list, chat, _option, _havePending, _seq, -1);
        }

        std::unique_ptr<hist::History> history_;
    };
} // namespace history_window_testing
