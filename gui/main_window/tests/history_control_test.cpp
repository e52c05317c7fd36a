#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QAbstractButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include "common.shared/config/config.h"
#include "core/coll_helper.h"
#include "core/configuration/api_version.h"
#include "gui/app_config.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/Toast.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/main_window/FeedPage.h"
#include "gui/main_window/GalleryPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/history_control/EmptyConnectionInfoPage.h"
#include "gui/main_window/history_control/HistoryControl.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/my_info.h"
#include "gui/statistics/GuiMetrics.h"
#include "gui/utils/InterConnector.h"
#include "tests/gui_support/collection_json.h"
#include "tests/gui_support/fake_core.h"
#include "tests/gui_support/gui_test_support.h"

// named, so that the unity build cannot mix these helpers with another test file's
namespace history_control_detail_test
{
    using Ui::PageKey;

    // The history control on a fake core, with a clock the test moves.
    class HistoryControlTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Ui::getGuiSettings()->clear();
            configure(true);
            Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
            fake_ = new testing_support::fake_core();
            testing_support::dispatch_to(fake_);
            // models made before the dispatcher existed would not hear the fake core
            Logic::ResetRecentsModel();
            Logic::ResetContactListModel();
            control_ = makeControl();
        }

        void TearDown() override
        {
            control_.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Ui::destroyDispatcher();
            fake_->release();
            Logic::ResetRecentsModel();
            Logic::ResetContactListModel();
            Ui::resetMyInfo();
            Ui::setAppConfig(nullptr);
            config::reset_external_configuration();
            core::get_api_version_info().update();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        std::unique_ptr<Ui::HistoryControl> makeControl()
        {
            auto control = std::make_unique<Ui::HistoryControl>();
            control->setClockForTests([this] { return now_; });
            return control;
        }

        // Statistics on, as the organisation's configuration switches them; SMS invitations as asked.
        static void configure(bool _inviteBySms)
        {
            auto o = std::make_shared<config::external_configuration>();
            o->feature_overrides.emplace_back(config::features::statistics, true);
            o->feature_overrides.emplace_back(config::features::invite_by_sms, _inviteBySms);
            config::set_external_configuration(o, false);
            core::get_api_version_info().update();
        }

        static void setCacheSecs(int _secs)
        {
            core::coll_helper coll(testing_support::collection_from_json(QJsonObject{{"dev/cache_history_pages_secs", _secs}}), true);
            Ui::setAppConfig(std::make_unique<Ui::AppConfig>(coll));
        }

        // One chat of the chat list with its unread state.
        void sendState(const QString& _aimId, qint64 _unreads, qint64 _yoursLastRead, qint64 _lastMsgId, bool _attention = false)
        {
            QJsonObject state{{"contact", _aimId},
                              {"last_msg_id", testing_support::i64(_lastMsgId)},
                              {"unreads", testing_support::i64(_unreads)},
                              {"yours_last_read", testing_support::i64(_yoursLastRead)},
                              {"attention", _attention}};
            fake_->post("dlg_states", 0, QJsonObject{{"my_aimid", "me@example.org"}, {"dlg_states", QJsonArray{state}}});
            fake_->wait_posted();
            QCoreApplication::sendPostedEvents();
            // the model takes its batches on a timer of its own
            ASSERT_TRUE(
                testing_support::wait_until([&] { return Logic::GetRecentsModel()->getDlgState(_aimId).yoursLastRead == _yoursLastRead; }));
            ASSERT_EQ(Logic::GetRecentsModel()->getDlgState(_aimId).unreadCount, _unreads);
        }

        Ui::HistoryControlPage* historyPage(const QString& _aimId, bool _scheduled = false) const
        {
            return qobject_cast<Ui::HistoryControlPage*>(control_->getPage(PageKey(_aimId, _scheduled, PageKey::History)));
        }

        void tick()
        {
            QMetaObject::invokeMethod(control_.get(), "updatePages");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        // Each statistics event sent, as "event:name=value,...".
        QStringList stats() const
        {
            QStringList out;
            for (const auto& m : fake_->received("stats"))
            {
                QStringList props;
                for (const auto& p : m.collection.value(QStringLiteral("props")).toArray())
                {
                    const auto o = p.toObject();
                    props.push_back(o.value(QStringLiteral("name")).toString() + '=' + o.value(QStringLiteral("value")).toString());
                }
                out.push_back(QString::number(m.collection.value(QStringLiteral("event")).toInt()) + ':' + props.join(','));
            }
            return out;
        }

        testing_support::fake_core* fake_ = nullptr;
        std::unique_ptr<Ui::HistoryControl> control_;
        qint64 now_ = 1000;
    };

    struct SelectCase
    {
        const char* name;
        // the chat's unread count, own last-read id and last message id
        qint64 unreads;
        qint64 yoursLastRead;
        qint64 lastMsgId;
        // how the chat was seen before: not at all, still visible, or left for another chat
        enum
        {
            Fresh,
            Visible,
            Left
        } before;
        qint64 messageId;
        bool ignoreScroll;
        // the page's calls from the selection on that matter here
        QStringList calls;
        bool created;
        QStringList stats;
        bool wallpaper;
        // the chat's input asked for the focus
        bool focusesInput = false;
    };

    TEST_F(HistoryControlTest, contactSelectedCases)
    {
        const QStringList opened{"pageOpen", "notifyVisibleItemsRead", "open"};
        const auto with = [&opened](QStringList _first) { return _first + opened; };
        const std::vector<SelectCase> cases = {
            {"a new chat without unread opens at its end",
             0,
             5,
             5,
             SelectCase::Fresh,
             -1,
             false,
             with({"resetMessageHighlights", "initFor -1 0 1"}),
             true,
             {},
             true},
            {"a new chat with unread opens at the own last-read message",
             3,
             5,
             8,
             SelectCase::Fresh,
             -1,
             false,
             with({"resetMessageHighlights", "initFor 5 2 1"}),
             true,
             {},
             true},
            {"unread but already read up to the end counts as read",
             3,
             8,
             8,
             SelectCase::Fresh,
             -1,
             false,
             with({"resetMessageHighlights", "initFor -1 0 1"}),
             true,
             {},
             true},
            {"re-selecting the visible chat scrolls to its end",
             0,
             5,
             5,
             SelectCase::Visible,
             -1,
             false,
             {"scrollToBottom"},
             false,
             // the page's own jump to the end counts first
             {"57000:Type=Scroll_Button_Click", "57000:Type=Recents_Double_Click"},
             false,
             true},
            {"re-selecting the visible chat with unread does the same",
             3,
             5,
             8,
             SelectCase::Visible,
             -1,
             false,
             {"scrollToBottom"},
             false,
             // the page's own jump to the end counts first
             {"57000:Type=Scroll_Button_Click", "57000:Type=Recents_Double_Click"},
             false,
             true},
            {"the visible chat with a message id goes to the message",
             0,
             5,
             5,
             SelectCase::Visible,
             42,
             false,
             with({"resetShiftingParams", "resetMessageHighlights", "initFor 42 1 0"}),
             false,
             {},
             false},
            {"a kept page with a message id re-initialises there",
             0,
             5,
             5,
             SelectCase::Left,
             42,
             false,
             with({"resetMessageHighlights", "initFor 42 1 0"}),
             false,
             {},
             true},
            {"a kept page with the ignore-scroll flag keeps its place",
             0,
             5,
             5,
             SelectCase::Left,
             -1,
             true,
             with({"resetMessageHighlights"}),
             false,
             {},
             true},
            {"a kept page with unread and the ignore-scroll flag keeps its place",
             3,
             5,
             8,
             SelectCase::Left,
             -1,
             true,
             with({"resetMessageHighlights"}),
             false,
             {},
             true},
            {"a kept page without the flag opens at the unread",
             3,
             5,
             8,
             SelectCase::Left,
             -1,
             false,
             with({"resetMessageHighlights", "initFor 5 2 0"}),
             false,
             {},
             true},
        };
        int n = 0;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            const auto chat = QStringLiteral("chat%1@example.org").arg(++n);
            sendState(chat, c.unreads, c.yoursLastRead, c.lastMsgId);
            if (c.before != SelectCase::Fresh)
                control_->contactSelected(chat);
            if (c.before == SelectCase::Left)
                control_->contactSelected(QStringLiteral("other@example.org"));
            auto before = historyPage(chat);
            if (before)
                before->clearCallsForTests();
            const auto pagesBefore = control_->pageKeys().size();
            fake_->clear_received();
            QSignalSpy wallpaper(control_.get(), &Ui::HistoryControl::needUpdateWallpaper);
            QSignalSpy focus(&Utils::InterConnector::instance(), &Utils::InterConnector::setFocusOnInput);

            control_->contactSelected(chat, c.messageId, {}, c.ignoreScroll);

            auto page = historyPage(chat);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page == before, !c.created);
            EXPECT_EQ(control_->pageKeys().size(), pagesBefore + (c.created ? 1 : 0));
            const auto calls = page->callsForTests();
            QStringList relevant;
            for (const auto& call : calls)
            {
                if (call != "suspendVisibleItems")
                    relevant.push_back(call);
            }
            // a chat newly shown gets its wallpaper
            const auto expected = c.wallpaper ? c.calls + QStringList{"onWallpaperChanged"} : c.calls;
            EXPECT_EQ(relevant, expected) << relevant.join(" | ").toStdString();
            EXPECT_EQ(stats(), c.stats) << stats().join(" | ").toStdString();
            EXPECT_EQ(wallpaper.count(), c.wallpaper ? 1 : 0);
            EXPECT_EQ(!focus.isEmpty() && focus.front().front().toString() == chat, c.focusesInput);
            EXPECT_EQ(control_->currentPage(), page);
            EXPECT_EQ(control_->currentContactKey(), Utils::ContactKey(chat));
        }
    }

    TEST_F(HistoryControlTest, openingLogsAndTellsTheOthers)
    {
        sendState("a@example.org", 2, 10, 12, true);
        statistic::getGuiMetrics().clear();
        static QStringList logged;
        logged.clear();
        const auto previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& _text) { logged.push_back(_text); });
        control_->contactSelected("b@example.org");
        QSignalSpy ready(&Utils::InterConnector::instance(), &Utils::InterConnector::historyControlReady);
        QSignalSpy top(control_.get(), &Ui::HistoryControl::setTopWidget);
        fake_->clear_received();
        control_->contactSelected("a@example.org", -1, {"word"});
        qInstallMessageHandler(previous);

        EXPECT_TRUE(logged.contains("open contact a@example.org on message 10, scrol type: 2, lastRead: 10"))
            << logged.join('\n').toStdString();
        ASSERT_EQ(ready.count(), 1);
        EXPECT_EQ(ready.front().at(1).toLongLong(), 10);
        EXPECT_EQ(ready.front().at(3).toLongLong(), -1);
        EXPECT_TRUE(ready.front().at(4).toBool());
        EXPECT_TRUE(statistic::getGuiMetrics().events().contains("chatOpen:a@example.org"));

        auto a = historyPage("a@example.org");
        auto b = historyPage("b@example.org");
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->features(), 23);
        EXPECT_EQ(a->mode(), 1);
        EXPECT_EQ(a->messageHighlights(), Ui::highlightsV{"word"});
        EXPECT_TRUE(a->isPageOpen());
        EXPECT_FALSE(b->isPageOpen()) << "the chat left is told so";
        EXPECT_TRUE(b->callsForTests().contains("suspendVisibleItems"));
        EXPECT_TRUE(b->callsForTests().contains("pageLeave"));
        ASSERT_EQ(top.count(), 1);
        EXPECT_EQ(top.front().at(0).value<PageKey>(), PageKey("a@example.org", false, PageKey::History));
        EXPECT_EQ(top.front().at(1).value<QWidget*>(), a->getTopWidget());
        // the attention mark goes once the chat is opened
        EXPECT_EQ(fake_->received("dialogs/set_attention_attribute").size(), 1u);
        EXPECT_EQ(Utils::InterConnector::instance().getHistoryPage("a@example.org"), a);
        // the frame mode decides the header and the back button
        EXPECT_TRUE(a->isHeaderVisible());
        EXPECT_TRUE(a->isPrevChatButtonVisible());
        control_->setFrameCountMode(1);
        EXPECT_FALSE(a->isHeaderVisible());
        EXPECT_FALSE(a->isPrevChatButtonVisible());
    }

    TEST_F(HistoryControlTest, emptySelectionClosesTheChatShown)
    {
        control_->contactSelected("a@example.org");
        control_->contactSelected(QString());
        EXPECT_EQ(control_->currentPage(), static_cast<QWidget*>(control_->emptyPage()));
        EXPECT_TRUE(control_->currentContactKey().aimId_.isEmpty());
        EXPECT_FALSE(historyPage("a@example.org")->isPageOpen());
        EXPECT_EQ(control_->getPage(PageKey(QString(), false, PageKey::History)), nullptr) << "no page for an empty id";
    }

    TEST_F(HistoryControlTest, escapeGoesBackFromTheGalleryAndThenClosesTheChat)
    {
        Ui::IEscapeCancellable root(control_.get());
        root.addChild(control_->escCancel());
        control_->contactSelected("a@example.org");
        Q_EMIT Utils::InterConnector::instance().openDialogGallery("a@example.org", Ui::MediaContentType::Files);
        ASSERT_NE(control_->getPage(PageKey("a@example.org", false, PageKey::Gallery)), nullptr);

        // the gallery's back step asks for the chat again; the model selects it
        QSignalSpy selected(Logic::GetContactListModel(), &Logic::ContactListModel::select);
        root.escCancel()->cancel();
        ASSERT_EQ(selected.count(), 1);
        EXPECT_EQ(selected.front().at(0).toString(), "a@example.org");
        control_->contactSelected("a@example.org", -1, {}, true);
        EXPECT_EQ(control_->currentPage(), historyPage("a@example.org"));

        root.escCancel()->cancel();
        EXPECT_EQ(control_->currentPage(), static_cast<QWidget*>(control_->emptyPage()));
        EXPECT_FALSE(historyPage("a@example.org")->isPageOpen());
    }

    struct LifetimeCase
    {
        const char* name;
        int cacheSecs;
        // ms after leaving at which the cache checks, and whether the pages are gone then
        std::vector<std::pair<qint64, bool>> ticks;
    };

    TEST_F(HistoryControlTest, pageLifetimes)
    {
        const std::vector<LifetimeCase> cases = {
            {"default: closed at the first tick a second after leaving", 0, {{999, false}, {1000, true}}},
            {"300 s: kept for reuse until then", 300, {{1000, false}, {299999, false}, {300000, true}}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            setCacheSecs(c.cacheSecs);
            control_ = makeControl();
            const QString chat = "left@example.org";
            control_->contactSelected(chat);
            Q_EMIT Utils::InterConnector::instance().openDialogScheduled(chat);
            Q_EMIT Utils::InterConnector::instance().openDialogGallery(chat, Ui::MediaContentType::Files);
            control_->contactSelected(chat, -1, {}, true);
            EXPECT_EQ(control_->pageKeys().size(), 3);
            QSignalSpy removed(control_.get(), &Ui::HistoryControl::removeTopWidget);
            const qint64 left = now_;
            control_->contactSelected("stay@example.org");
            for (const auto& [after, gone] : c.ticks)
            {
                now_ = left + after;
                tick();
                EXPECT_EQ(historyPage(chat) == nullptr, gone) << after;
                EXPECT_EQ(control_->getPage(PageKey(chat, false, PageKey::Gallery)) == nullptr, gone) << after;
                EXPECT_EQ(historyPage(chat, true) == nullptr, gone) << after;
                EXPECT_NE(historyPage("stay@example.org"), nullptr) << "the visible chat stays";
            }
            // gallery, scheduled, then the chat's own page
            ASSERT_EQ(removed.count(), 3);
            EXPECT_EQ(removed.at(0).at(0).value<PageKey>(), PageKey(chat, false, PageKey::Gallery));
            EXPECT_EQ(removed.at(1).at(0).value<PageKey>(), PageKey(chat, true, PageKey::History));
            EXPECT_EQ(removed.at(2).at(0).value<PageKey>(), PageKey(chat, false, PageKey::History));
            EXPECT_TRUE(removed.at(2).at(1).toBool());
            EXPECT_FALSE(removed.at(2).at(2).toBool());
            EXPECT_EQ(Utils::InterConnector::instance().getHistoryPage(chat), nullptr);
        }
    }

    TEST_F(HistoryControlTest, aKeptPageIsReusedAndTheFeedStays)
    {
        setCacheSecs(300);
        control_ = makeControl();
        control_->contactSelected("~threads~");
        auto feed = qobject_cast<Ui::FeedPage*>(control_->getPage(PageKey("~threads~", false, PageKey::Feed)));
        ASSERT_NE(feed, nullptr);
        EXPECT_EQ(feed->selectedCountForTests(), 1);
        control_->contactSelected("a@example.org");
        auto a = historyPage("a@example.org");
        control_->contactSelected("b@example.org");
        now_ += 120 * 1000;
        tick();
        control_->contactSelected("a@example.org");
        EXPECT_EQ(historyPage("a@example.org"), a) << "back within the limit: the same page";

        // a clock stamp that lies far back closes the left chat, never the feed
        now_ += 24 * 3600 * 1000LL;
        tick();
        EXPECT_EQ(historyPage("b@example.org"), nullptr);
        EXPECT_NE(control_->getPage(PageKey("~threads~", false, PageKey::Feed)), nullptr);
        EXPECT_EQ(historyPage("a@example.org"), a);
    }

    TEST_F(HistoryControlTest, backHistory)
    {
        auto& hub = Utils::InterConnector::instance();
        QSignalSpy added(&hub, &Utils::InterConnector::pageAddedToDialogHistory);
        control_->addPageToDialogHistory("a@example.org");
        control_->addPageToDialogHistory("a@example.org");
        EXPECT_EQ(added.count(), 1) << "the chat already last adds nothing";
        control_->addPageToDialogHistory("b@example.org");
        EXPECT_EQ(added.count(), 2);
        ASSERT_EQ(control_->dialogHistory().size(), 1u) << "one chat at most";
        EXPECT_EQ(control_->dialogHistory().front(), "b@example.org");

        // back from b's gallery to b, at the message it was last opened at and keeping its place
        control_->clearDialogHistory();
        control_->contactSelected("b@example.org", 77);
        Q_EMIT hub.openDialogGallery("b@example.org", Ui::MediaContentType::ImagesAndVideos);
        EXPECT_EQ(control_->dialogHistory(), std::deque<QString>{"b@example.org"});
        QSignalSpy selected(Logic::GetContactListModel(), &Logic::ContactListModel::select);
        QStringList order;
        QObject::connect(&hub, &Utils::InterConnector::goToPrevAppFromDialogs, control_.get(), [&order] { order.push_back("prevApp"); });
        QObject::connect(&hub, &Utils::InterConnector::noPagesInDialogHistory, control_.get(), [&order] { order.push_back("noPages"); });
        control_->switchToPrevDialogPage(false);
        ASSERT_EQ(selected.count(), 1);
        EXPECT_EQ(selected.front().at(0).toString(), "b@example.org");
        EXPECT_EQ(selected.front().at(1).toLongLong(), 77);
        EXPECT_TRUE(selected.front().at(3).toBool());
        EXPECT_EQ(order, QStringList{"noPages"});

        // empty with the return-to-app flag: the previous app, then the empty notice
        order.clear();
        control_->setReturnToPrevApp(true);
        EXPECT_TRUE(historyPage("b@example.org")->isPrevChatButtonVisible());
        control_->switchToPrevDialogPage(true);
        EXPECT_EQ(order, (QStringList{"prevApp", "noPages"}));
        EXPECT_EQ(selected.count(), 1);

        // without it the chat is closed
        order.clear();
        control_->setReturnToPrevApp(false);
        control_->switchToPrevDialogPage(false);
        EXPECT_EQ(order, QStringList{"noPages"});
        EXPECT_TRUE(Logic::GetContactListModel()->selectedContact().isEmpty());
        EXPECT_EQ(control_->currentPage(), static_cast<QWidget*>(control_->emptyPage()));
    }

    TEST_F(HistoryControlTest, galleryAndScheduledPages)
    {
        control_->contactSelected("a@example.org");
        auto a = historyPage("a@example.org");
        QSignalSpy top(control_.get(), &Ui::HistoryControl::setTopWidget);
        Q_EMIT Utils::InterConnector::instance().openDialogGallery("a@example.org", Ui::MediaContentType::Files);
        auto gallery = qobject_cast<Ui::GalleryPage*>(control_->getPage(PageKey("a@example.org", false, PageKey::Gallery)));
        ASSERT_NE(gallery, nullptr);
        EXPECT_EQ(gallery->contentType(), Ui::MediaContentType::Files);
        EXPECT_EQ(control_->currentPage(), gallery);
        EXPECT_FALSE(a->isPageOpen());
        EXPECT_EQ(control_->dialogHistory(), std::deque<QString>{"a@example.org"});
        EXPECT_EQ(top.count(), 1);

        // the same gallery again only changes its content
        Q_EMIT Utils::InterConnector::instance().openDialogGallery("a@example.org", Ui::MediaContentType::Links);
        EXPECT_EQ(control_->getPage(PageKey("a@example.org", false, PageKey::Gallery)), gallery);
        EXPECT_EQ(gallery->contentType(), Ui::MediaContentType::Links);

        // deselecting in the list while the scheduled page shows leaves the chat's history page
        control_->contactSelected("a@example.org", -1, {}, true);
        fake_->clear_received();
        Q_EMIT Utils::InterConnector::instance().openDialogScheduled("a@example.org");
        auto scheduled = historyPage("a@example.org", true);
        ASSERT_NE(scheduled, nullptr);
        EXPECT_EQ(scheduled->features(), 7);
        EXPECT_EQ(control_->currentContactKey(), Utils::ContactKey("a@example.org", true));
        // the page and its composer ask while the count is unknown, each for this chat only
        const auto asked = fake_->received("scheduled_messages/get");
        EXPECT_FALSE(asked.empty());
        for (const auto& m : asked)
            EXPECT_EQ(m.collection.value("contact").toString(), "a@example.org");
        EXPECT_EQ(Utils::InterConnector::instance().getHistoryPage("a@example.org"), a) << "the scheduled view is not the chat's page";
        a->clearCallsForTests();
        scheduled->clearCallsForTests();
        Q_EMIT Logic::GetContactListModel()->selectedContactChanged(QString(), "a@example.org");
        EXPECT_EQ(control_->currentPage(), static_cast<QWidget*>(control_->emptyPage()));
        EXPECT_TRUE(a->callsForTests().contains("pageLeave"));
        EXPECT_FALSE(scheduled->callsForTests().contains("pageLeave"));
    }

    TEST_F(HistoryControlTest, unreadBadgeText)
    {
        control_->contactSelected("a@example.org");
        control_->contactSelected("b@example.org");
        sendState("c@example.org", 3, 1, 4);
        control_->updateUnreads();
        EXPECT_EQ(historyPage("a@example.org")->unreadBadgeText(), "3");
        sendState("c@example.org", 0, 4, 4);
        control_->updateUnreads();
        for (const auto& chat : {"a@example.org", "b@example.org"})
            EXPECT_TRUE(historyPage(chat)->unreadBadgeText().isEmpty()) << chat;
        EXPECT_TRUE(control_->unreadBadgeText().isEmpty());
    }

    struct SmsCase
    {
        const char* name;
        bool visible;
        bool enabled;
        std::optional<bool> answer;
        QStringList stats;
        size_t posts;
    };

    TEST_F(HistoryControlTest, smsOffer)
    {
        Ui::MainWindow window(nullptr, false, false, QString());
        window.initWindow(false);
        const std::vector<SmsCase> cases = {
            {"another chat than the visible one", false, true, std::nullopt, {}, 0},
            {"invitations off", true, false, std::nullopt, {}, 0},
            {"No", true, true, false, {"65018:type=no"}, 0},
            {"Yes", true, true, true, {"65018:type=yes"}, 1},
        };
        control_->contactSelected("a@example.org");
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            configure(c.enabled);
            fake_->clear_received();
            QString text;
            QStringList buttons;
            bool shown = false;
            if (c.answer)
            {
                testing_support::while_dialog_runs(
                    [&](Ui::GeneralDialog* _dialog)
                    {
                        shown = true;
                        for (auto label : _dialog->findChildren<QLabel*>())
                            text += label->text();
                        for (auto b : _dialog->findChildren<QAbstractButton*>())
                            buttons.push_back(b->text());
                        if (*c.answer)
                            _dialog->acceptDialog();
                        else
                            _dialog->rejectDialog();
                    });
            }
            Q_EMIT Ui::getDispatcher()->suggestNotifyUser(c.visible ? "a@example.org" : "z@example.org", "ctx-1");
            EXPECT_EQ(shown, c.answer.has_value());
            EXPECT_EQ(stats(), c.stats);
            const auto posts = fake_->received("send_notify_sms");
            ASSERT_EQ(posts.size(), c.posts);
            if (c.answer)
            {
                EXPECT_TRUE(text.contains("hasn't been online for a long time and won't read the message likely. Send free sms to "
                                          "suggest to come back to VUX?"))
                    << text.toStdString();
                EXPECT_TRUE(buttons.contains("No") && buttons.contains("Yes")) << buttons.join(',').toStdString();
            }
            if (c.posts)
            {
                EXPECT_EQ(posts.front().collection.value("smsNotifyContext").toString(), "ctx-1");
                const auto toasts = window.findChildren<Ui::Toast*>();
                ASSERT_EQ(toasts.size(), 1);
                EXPECT_EQ(toasts.front()->text(), "Message sent");
            }
        }
    }
} // namespace history_control_detail_test
