// A history window on the real core, signed in to the fake service's chat scenario: the first page
// and an older one, a message from the peer, a send and its server id, and the archive after a
// restart with the service gone.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QThread>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/connections/im_container.h"
#include "core/icore_interface.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/history_control/history/History.h"
#include "gui/utils/gui_coll_helper.h"
#include "tests/support/fake_service.h"
#include "tests/support/temp_dir.h"

namespace
{
    namespace history_e2e_detail
    {
        // Network and archive work on the core's threads: a generous limit, left as soon as _done holds.
        bool eventually(const std::function<bool()>& _done)
        {
            QDeadlineTimer deadline(90000);
            while (!_done())
            {
                if (deadline.hasExpired())
                    return _done();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(1);
            }
            return true;
        }

        std::vector<int64_t> idsOf(const Data::MessageBuddies& _buddies)
        {
            std::vector<int64_t> ids;
            for (const auto& m : _buddies)
            {
                if (m && m->id > 0)
                    ids.push_back(m->id);
            }
            std::sort(ids.begin(), ids.end());
            return ids;
        }

        std::vector<int64_t> scenarioIds(const QJsonObject& _chat)
        {
            std::vector<int64_t> ids;
            for (const auto& id : _chat.value("ids").toArray())
                ids.push_back(static_cast<int64_t>(id.toDouble()));
            return ids;
        }

        // The scenario's long chat as the service holds it now.
        QJsonObject chatState(testing_support::fake_service& _service)
        {
            return _service.call({{"cmd", "chat_state"}}).value("chats").toArray().at(0).toObject();
        }

        std::vector<int64_t> slice(const std::vector<int64_t>& _ids, size_t _from, size_t _to)
        {
            return {_ids.begin() + _from, _ids.begin() + _to};
        }
    } // namespace history_e2e_detail

    using namespace history_e2e_detail;

    class HistoryE2e : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // what the GUI asks the core's archive, seen on the core thread
            core::im_container::set_receiver(
                [this](const core::im_container::received_message& _m)
                {
                    if (_m.name != "archive/messages/get")
                        return;
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (QString::fromUtf8(_m.params.get_value_as_string("contact")) == chat_)
                        archiveFrom_.push_back(_m.params.get_value_as_int64("from"));
                });
        }

        void TearDown() override
        {
            history_.reset();
            Ui::destroyDispatcher();
            core::im_container::set_receiver({});
        }

        // The "from" of each archive read of the chat so far; forgets them.
        std::vector<int64_t> archiveGets()
        {
            std::lock_guard<std::mutex> lock(mutex_);
            return std::exchange(archiveFrom_, {});
        }

        void startGui()
        {
            Ui::createDispatcher({[](core::icore_interface** _out) { return core::create_core_instance(_out); }, {}});
            QObject::connect(Ui::getDispatcher(), &Ui::core_dispatcher::messageBuddies, Ui::getDispatcher(),
                             [this](const Data::MessageBuddies& _buddies, const QString& _aimId, Ui::MessagesBuddiesOpt _option)
                             {
                                 if (_aimId == chat_ && _option == Ui::MessagesBuddiesOpt::Pending)
                                     pendingBatches_.push_back(_buddies);
                             });
        }

        // A window for the chat: its one init request and the init page once it is ready.
        Data::MessageBuddies openWindow()
        {
            history_ = std::make_unique<hist::History>(Utils::ContactKey(chat_));
            QSignalSpy ready(history_.get(), &hist::History::readyInit);
            history_->initForLast();
            EXPECT_TRUE(eventually([&ready] { return ready.count() > 0; })) << "no readyInit";
            return history_->getInitBuddies();
        }

        // Older messages until a full page is in, waiting for the archive's answer when it is short.
        Data::MessageBuddies fetchOlder()
        {
            auto page = history_->fetchBuddies(hist::FetchDirection::toOlder);
            while (page.size() < 30)
            {
                const auto stored = history_->storedCount();
                if (!eventually([&] { return history_->storedCount() > stored; }))
                    break;
                page += history_->fetchBuddies(hist::FetchDirection::toOlder);
            }
            return page;
        }

        testing_support::temp_data_dir data_;
        QString chat_;
        std::unique_ptr<hist::History> history_;
        std::vector<Data::MessageBuddies> pendingBatches_;
        std::mutex mutex_;
        std::vector<int64_t> archiveFrom_;
    };
} // namespace

TEST_F(HistoryE2e, PagesPeerMessageSendAndArchiveAfterRestart)
{
    auto service = std::make_unique<testing_support::fake_service>();
    ASSERT_TRUE(service->is_running());
    ASSERT_TRUE(service->call({{"cmd", "sign_in"}, {"login", "me@corp.org"}, {"password", "secret"}}).value("ok").toBool());
    const auto reply = service->call({{"cmd", "chat"}, {"messages", 100}, {"days", 5}, {"hold_send", 60}});
    ASSERT_TRUE(reply.value("ok").toBool()) << reply.value("error").toString().toStdString();
    const auto longChat = reply.value("chats").toArray().at(0).toObject();
    chat_ = longChat.value("sn").toString();
    const auto ids = scenarioIds(longChat);
    ASSERT_EQ(ids.size(), 100u);

    // read once per process by the core: every host is the fake service, trusted through its test CA
    qputenv("PALVEX_SERVICE_HOST", QStringLiteral("127.0.0.1:%1;external_url_config=0").arg(service->https_port()).toUtf8());
    qputenv("PALVEX_BUILTIN_CERT_FILE", service->ca_path().toUtf8());

    startGui();
    QSignalSpy logins(Ui::getDispatcher(), &Ui::core_dispatcher::coreLogins);
    ASSERT_TRUE(eventually([&logins] { return logins.count() > 0; }));
    bool listed = false;
    QObject::connect(Ui::getDispatcher(), &Ui::core_dispatcher::dlgStates, Ui::getDispatcher(),
                     [this, &listed](const QVector<Data::DlgState>& _states)
                     {
                         for (const auto& s : _states)
                             listed = listed || s.aimId == chat_;
                     });
    {
        Ui::gui_coll_helper c(Ui::getDispatcher()->createCollection(), true);
        c.set_value_as_qstring("login", QStringLiteral("me@corp.org"));
        c.set_value_as_qstring("password", QStringLiteral("secret"));
        c.set_value_as_bool("save_auth_data", true);
        Ui::getDispatcher()->postMessageToCore("login_by_password", c.get());
    }
    ASSERT_TRUE(eventually([&listed] { return listed; })) << "the chat list never came";

    // the chat's first opening brings its history from the service into the archive
    {
        QSignalSpy fromServer(Ui::getDispatcher(), &Ui::core_dispatcher::messageIdsFromServer);
        openWindow();
        ASSERT_TRUE(eventually(
            [&]
            {
                return std::any_of(fromServer.begin(), fromServer.end(),
                                   [this](const QList<QVariant>& _args) { return _args.at(1).toString() == chat_; });
            }))
            << "the service's history never reached the archive";
        history_.reset();
        archiveGets();
    }

    // a window asks the archive once, from the newest message
    const auto init = openWindow();
    EXPECT_EQ(archiveGets(), std::vector<int64_t>{-1});
    EXPECT_EQ(idsOf(init), slice(ids, 70, 100));
    // older pages continue right below it, without gaps or repeats, until at least 30 are in
    const auto older = idsOf(fetchOlder());
    ASSERT_GE(older.size(), 30u);
    ASSERT_LE(older.size(), 70u);
    EXPECT_EQ(older, slice(ids, 70 - older.size(), 70));

    // the peer's message, released from the held fetch, reaches the open window
    QSignalSpy dlg(history_.get(), &hist::History::dlgStateBuddies);
    QSignalSpy fresh(history_.get(), &hist::History::newMessagesReceived);
    ASSERT_EQ(service->held(QStringLiteral("/fetchEvents"), 1, 60000), 1);
    ASSERT_EQ(service->release(QStringLiteral("/fetchEvents"), 1), 1);
    ASSERT_TRUE(eventually([&fresh] { return !fresh.isEmpty(); })) << "no newMessagesReceived";
    const auto incomingIds = fresh.at(0).at(0).value<QVector<qint64>>();
    ASSERT_EQ(incomingIds.size(), 1);
    const int64_t incoming = incomingIds.front();
    EXPECT_EQ(scenarioIds(chatState(*service)).back(), incoming);
    ASSERT_FALSE(dlg.isEmpty());
    const auto dlgIds = idsOf(dlg.last().at(0).value<Data::MessageBuddies>());
    EXPECT_TRUE(std::count(dlgIds.begin(), dlgIds.end(), incoming)) << "the peer's message came in dlgStateBuddies";

    // a send shows as pending at once and takes the server's id when the held answer goes
    QSignalSpy resolves(history_.get(), &hist::History::pendingResolves);
    Ui::SendMessageParams params;
    params.contact = chat_;
    params.text = Data::FString(QStringLiteral("hello from the window"));
    Ui::getDispatcher()->sendMessageRequest(params);
    ASSERT_TRUE(eventually([this] { return !pendingBatches_.empty(); })) << "no Pending batch";
    ASSERT_EQ(pendingBatches_.front().size(), 1);
    const auto pending = pendingBatches_.front().front();
    EXPECT_TRUE(pending->isPending());
    EXPECT_EQ(pending->getText().string(), params.text.string());

    QString sendPath;
    ASSERT_TRUE(eventually(
        [&]
        {
            for (const auto& r : service->requests())
            {
                if (r.path.endsWith(QStringLiteral("/im/sendIM")))
                    sendPath = r.path;
            }
            return !sendPath.isEmpty();
        }));
    ASSERT_EQ(service->held(sendPath, 1, 60000), 1);
    EXPECT_TRUE(resolves.isEmpty()) << "resolved before the service answered";
    ASSERT_EQ(service->release(sendPath), 1);
    ASSERT_TRUE(eventually([&resolves] { return !resolves.isEmpty(); })) << "no pendingResolves";
    const auto finalIds = scenarioIds(chatState(*service));
    ASSERT_EQ(finalIds.size(), 102u);
    const int64_t sent = finalIds.back();
    EXPECT_GT(sent, incoming);
    const auto resolved = resolves.last().at(1).value<Data::MessageBuddies>();
    ASSERT_EQ(resolved.size(), 1);
    EXPECT_EQ(resolved.front()->id, sent);
    EXPECT_EQ(resolved.front()->internalId, pending->internalId);

    // restarted on the same data folder with the service gone, the archive answers the init alone
    history_.reset();
    Ui::destroyDispatcher();
    service.reset();
    archiveGets();
    startGui();
    QSignalSpy restored(Ui::getDispatcher(), &Ui::core_dispatcher::coreLogins);
    ASSERT_TRUE(eventually([&restored] { return !restored.isEmpty(); }));
    EXPECT_TRUE(restored.at(0).at(0).toBool()) << "the sign-in was not kept";
    const auto again = openWindow();
    EXPECT_EQ(archiveGets(), std::vector<int64_t>{-1});
    EXPECT_EQ(idsOf(again), slice(finalIds, 72, 102));
}
