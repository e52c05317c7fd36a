#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>

#include "common.shared/config/config.h"
#include "core/coll_helper.h"
#include "core/configuration/api_version.h"
#include "gui/app_config.h"
#include "gui/controls/ContextMenu.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/HorScrollableView.h"
#include "gui/folders/FolderFilterProxyModel.h"
#include "gui/folders/FolderListModel.h"
#include "gui/folders/FolderManager.h"
#include "gui/gui_settings.h"
#include "gui/main_window/MessengerTabs.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/ContactListWidget.h"
#include "gui/main_window/contact_list/ContactListWithHeaders.h"
#include "gui/main_window/contact_list/ItemServiceButton.h"
#include "gui/main_window/contact_list/MessageStateWidget.h"
#include "gui/main_window/contact_list/RecentItemDelegate.h"
#include "gui/main_window/contact_list/RecentItemWidget.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/contact_list/RecentsTab.h"
#include "gui/main_window/contact_list/RecentsView.h"
#include "gui/main_window/contact_list/SearchModel.h"
#include "gui/main_window/contact_list/UnknownItemDelegate.h"
#include "gui/main_window/contact_list/UnknownsModel.h"
#include "gui/main_window/contact_list/tests/chat_list_script.h"
#include "gui/my_info.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/utils/InterConnector.h"
#include "tests/gui_support/collection_json.h"
#include "tests/gui_support/gui_test_support.h"

namespace recents_tab_test_detail
{
    using gui_testing::chat_list_script::chat;
    using gui_testing::chat_list_script::chatIdRole;
    using gui_testing::chat_list_script::dlgState;
    namespace script = gui_testing::chat_list_script;

    // The messenger's process state the tab reads: features on, the user, the chat lists and,
    // when a test gives one, the folders.
    class RecentsTabTest : public gui_testing::DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            Ui::getGuiSettings()->clear();
            auto o = std::make_shared<config::external_configuration>();
            o->feature_overrides.emplace_back(config::features::pin_chats_enabled, true);
            o->feature_overrides.emplace_back(config::features::folders_enabled, foldersOn_);
            o->feature_overrides.emplace_back(config::features::threads_enabled, threadsOn_);
            o->feature_overrides.emplace_back(config::features::statistics, true);
            o->value_overrides.emplace_back(config::values::server_api_version, config::typed_value(int64_t(121)));
            config::set_external_configuration(o, false);
            core::get_api_version_info().update();
            Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
            Logic::RecentsModel::setPinsSeam(script::pins());
            Logic::GetRecentsModel();
            Logic::GetContactListModel();
        }

        void TearDown() override
        {
            tab_.reset();
            folders_.reset();
            Logic::RecentsModel::setPinsSeam({});
            Logic::ResetRecentsModel();
            Logic::ResetContactListModel();
            Ui::resetMyInfo();
            Ui::setAppConfig(nullptr);
            config::reset_external_configuration();
            core::get_api_version_info().update();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            DispatcherTest::TearDown();
        }

        void sendStates(const QJsonArray& _states) { deliver("dlg_states", 0, script::statesMessage(_states)); }

        // Chats 1..n, chat 1 the newest.
        void sendChats(int _count) { sendStates(script::chats(_count)); }

        // Folders in order: all chats (id 0, type 2) and the custom ones given.
        void giveFolders(const QVector<Ui::FolderInfo>& _custom)
        {
            folders_ = std::make_unique<Ui::FolderListModel>();
            QVector<int> ids{0};
            QHash<int, Ui::FolderInfo> infos;
            infos.insert(0, Ui::FolderInfo{0, Ui::FolderListModel::All, QStringLiteral("All"), {}, {}});
            for (const auto& f : _custom)
            {
                ids.push_back(f.id);
                infos.insert(f.id, f);
            }
            folders_->setFolders(ids, infos);
            dispatcher()->getFolderManager()->setFolderModel(folders_.get());
        }

        Ui::RecentsTab* makeTab()
        {
            tab_ = std::make_unique<Ui::RecentsTab>(nullptr);
            tab_->resize(360, 700);
            return tab_.get();
        }

        Ui::RecentsView* view() const { return static_cast<Ui::RecentsView*>(tab_->getRecentsView()); }

        QStringList rows() const { return script::rows(view()); }

        bool foldersBarShown() const { return !tab_->getFoldersView()->isHidden(); }

        bool foldersOn_ = true;
        bool threadsOn_ = false;
        std::unique_ptr<Ui::FolderListModel> folders_;
        std::unique_ptr<Ui::RecentsTab> tab_;
    };

    class RecentsTabThreads : public RecentsTabTest
    {
    protected:
        void SetUp() override
        {
            threadsOn_ = true;
            RecentsTabTest::SetUp();
        }
    };

    TEST_F(RecentsTabTest, listViewSettingsAndWheelScale)
    {
        Ui::RecentsView v;
        EXPECT_EQ(v.batchSize(), 50);
        EXPECT_EQ(v.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
        EXPECT_TRUE(v.getSelectByMouseHover());
        EXPECT_EQ(v.focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(v.acceptDrops());
        EXPECT_TRUE(v.verticalScrollBar()->property("RequireCustomWheelEvent").toBool());
        EXPECT_NE(v.getScrollBarV(), nullptr);

        struct Case
        {
            const char* name;
            std::optional<double> option;
            double scale;
        };
        const Case cases[] = {
            {"no configuration yet", std::nullopt, 2.5}, {"set", 1.5, 1.5}, {"zero", 0.0, 0.05}, {"negative", -3.0, 0.05}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            if (c.option)
            {
                core::coll_helper coll(testing_support::collection_from_json(QJsonObject{{"gui/recents_scrolling_scale", *c.option}}),
                                       true);
                Ui::setAppConfig(std::make_unique<Ui::AppConfig>(coll));
            }
            else
            {
                Ui::setAppConfig(nullptr);
            }
            EXPECT_DOUBLE_EQ(v.scrollingScale(), c.scale);
        }
    }

    TEST_F(RecentsTabTest, automationNamesAndScrollStep)
    {
        auto tab = makeTab();
        QStringList names;
        for (auto o : tab->findChildren<QObject*>())
        {
            const auto name = o->property("automationName").toString();
            if (!name.isEmpty())
                names.push_back(name);
        }
        for (const auto expected :
             {"AS RecentsTab placeholder", "AS RecentsTab recentsView", "AS RecentsTab foldersPlaceholder",
              "AS RecentsTab recentsContainer", "AS RecentsTab recentsPage", "AS RecentsTab", "AS RecentsTab stackedWidget"})
            EXPECT_TRUE(names.contains(QLatin1String(expected))) << expected;

        view()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(view()->verticalScrollBar()->singleStep(), 68);
    }

    TEST_F(RecentsTabTest, tabModes)
    {
        auto tab = makeTab();
        QSignalSpy changed(tab, &Ui::RecentsTab::tabChanged);
        QSignalSpy archiveHub(&Utils::InterConnector::instance(), &Utils::InterConnector::switchToArchive);
        QSignalSpy hideRecentsPlaceholder(&Utils::InterConnector::instance(), &Utils::InterConnector::hideRecentsPlaceholder);
        auto stack = tab->getMainStack();
        EXPECT_EQ(tab->currentTab(), 0);
        EXPECT_EQ(stack->currentIndex(), 0);
        EXPECT_TRUE(tab->isRecentsShown());
        EXPECT_EQ(view()->itemDelegate()->metaObject()->className(), QByteArray("Ui::RecentItemDelegate"));

        // the archive: tab 2 with the main stack left on its page, filtered, buttons hidden
        tab->setCurrentTab(2);
        EXPECT_EQ(tab->currentTab(), 2);
        EXPECT_EQ(stack->currentIndex(), 0);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.takeFirst().at(0).toInt(), 2);

        // silent change, then back to the previous tab loudly
        tab->setCurrentTab(1, true);
        EXPECT_EQ(tab->currentTab(), 1);
        EXPECT_EQ(stack->currentIndex(), 1);
        EXPECT_EQ(changed.count(), 0);
        Q_EMIT Utils::InterConnector::instance().myProfileBack();
        EXPECT_EQ(tab->currentTab(), 2);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.takeFirst().at(0).toInt(), 2);

        tab->switchToRecents();
        EXPECT_EQ(tab->currentTab(), 0);
        EXPECT_FALSE(tab->getFavoritesButton()->isHidden());
        changed.clear();

        // strangers, then the archive from them marks every stranger chat read
        Q_EMIT Utils::InterConnector::instance().unknownsGoSeeThem();
        EXPECT_TRUE(tab->isUnknownsShown());
        EXPECT_EQ(tab->getContactListWidget()->regime(), 7);
        EXPECT_EQ(view()->itemDelegate()->metaObject()->className(), QByteArray("Logic::UnknownItemDelegate"));
        EXPECT_EQ(tab->getFolderFilterModel(), nullptr);
        const int marked = Logic::GetUnknownsModel()->markAllAsReadCallsForTests();
        tab->switchToArchive();
        EXPECT_EQ(Logic::GetUnknownsModel()->markAllAsReadCallsForTests(), marked + 1);
        EXPECT_TRUE(tab->isRecentsShown());
        EXPECT_TRUE(tab->isArchiveShown());
        EXPECT_EQ(tab->getContactListWidget()->regime(), 0);
        EXPECT_TRUE(tab->getFavoritesButton()->isHidden());
        EXPECT_TRUE(tab->getThreadsButton()->isHidden());
        EXPECT_FALSE(foldersBarShown());
        EXPECT_TRUE(tab->getFolderFilterModel()->isFilterEnabled());
        EXPECT_FALSE(Logic::GetRecentsModel()->noFilter());
        EXPECT_EQ(archiveHub.count(), 1);
        EXPECT_EQ(changed.count(), 1);

        // the contact list: one fade however often it is asked for
        tab->switchToRecents();
        tab->switchToContactList(true);
        ASSERT_NE(tab->getTransitionAnimation(), nullptr);
        EXPECT_EQ(tab->getTransitionAnimation()->duration(), 100);
        EXPECT_EQ(tab->getTransitionAnimation()->easingCurve().type(), QEasingCurve::InCirc);
        EXPECT_EQ(tab->getTransitionAnimation()->state(), QAbstractAnimation::Running);
        tab->getTransitionAnimation()->stop();
        tab->switchToContactList(true);
        EXPECT_EQ(tab->getTransitionAnimation()->state(), QAbstractAnimation::Stopped);
        EXPECT_EQ(hideRecentsPlaceholder.count(), 1);
        EXPECT_TRUE(tab->isContactListShown());
        EXPECT_EQ(view()->itemDelegate()->metaObject()->className(), QByteArray("Logic::ContactListItemDelegate"));

        // the search page, once
        core_->clear_received();
        tab->switchToSearch(true);
        EXPECT_TRUE(tab->isSearchPageShown());
        tab->switchToSearch(true);
        flush();
        const auto stats = core_->received("stats");
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(stats[0].collection.value("event").toInt(), 11005);
        tab->switchToSearch(false);
        EXPECT_FALSE(tab->isSearchPageShown());

        // the recents placeholder swaps the recents layout's pages
        Q_EMIT Utils::InterConnector::instance().showRecentsPlaceholder();
        EXPECT_EQ(tab->getRecentsLayout()->currentIndex(), 0);
        Q_EMIT Utils::InterConnector::instance().hideRecentsPlaceholder();
        EXPECT_EQ(tab->getRecentsLayout()->currentIndex(), 1);
    }

    TEST_F(RecentsTabTest, searchInsideOneChatSendsBothEvents)
    {
        auto tab = makeTab();
        tab->setSearchInDialog(chat(3));
        EXPECT_TRUE(tab->getSearchInDialog());
        EXPECT_EQ(tab->getSearchInDialogContact(), chat(3));
        core_->clear_received();
        tab->switchToSearch(true);
        flush();
        QList<int> events;
        for (const auto& s : core_->received("stats"))
            events.push_back(s.collection.value("event").toInt());
        EXPECT_EQ(events, (QList<int>{11005, 11023}));
    }

    TEST_F(RecentsTabThreads, threadsButtonOnlyOnTheChatsWithoutContacts)
    {
        auto tab = makeTab();
        auto threads = tab->getThreadsButton();
        EXPECT_FALSE(threads->isHidden());
        tab->setCurrentTab(2);
        tab->updateThreadsButtonVisibility();
        EXPECT_TRUE(threads->isHidden());
        tab->switchToRecents();
        EXPECT_FALSE(threads->isHidden());
        tab->switchToContactList(false);
        EXPECT_TRUE(threads->isHidden());
    }

    TEST_F(RecentsTabTest, withoutThreadsTheButtonStaysHidden)
    {
        auto tab = makeTab();
        EXPECT_TRUE(tab->getThreadsButton()->isHidden());
    }

    TEST_F(RecentsTabTest, oneFolderOrNoneKeepsTheBarHiddenAndTheListWhole)
    {
        sendChats(5);
        for (const bool oneFolder : {false, true})
        {
            SCOPED_TRACE(oneFolder);
            if (oneFolder)
                giveFolders({});
            auto tab = makeTab();
            EXPECT_FALSE(foldersBarShown());
            EXPECT_TRUE(Logic::GetRecentsModel()->noFilter());
            EXPECT_FALSE(tab->getFolderFilterModel()->isFilterEnabled());
            EXPECT_EQ(view()->model()->rowCount(), 5);
            EXPECT_EQ(tab->getListStack()->currentIndex(), 1);
        }
    }

    TEST_F(RecentsTabTest, foldersFilterTheListAndFallBackWhenRemoved)
    {
        sendChats(6);
        giveFolders(
            {Ui::FolderInfo{5, Ui::FolderListModel::Custom, QStringLiteral("Work"), {chat(2), chat(4)}, {}},
             Ui::FolderInfo{6, Ui::FolderListModel::Custom, QStringLiteral("Elsewhere"), {QStringLiteral("gone@example.org")}, {}}});
        auto tab = makeTab();
        tab->show();
        auto bar = tab->getFoldersView();
        ASSERT_TRUE(foldersBarShown());
        EXPECT_EQ(bar->height(), 44);
        EXPECT_EQ(bar->horizontalHeader()->maximumSectionSize(), 150);
        EXPECT_EQ(bar->model()->columnCount(), 3);
        EXPECT_EQ(bar->currentIndex().column(), 0);
        EXPECT_EQ(tab->getCurrentFolderId(), 0);
        EXPECT_EQ(view()->model()->rowCount(), 6);

        struct Case
        {
            int column;
            int folderId;
            int listPage;
            QStringList rows;
        };
        const Case cases[] = {
            {1, 5, 1, {chat(2), chat(4)}},
            {2, 6, 0, {}},
            {0, 0, 1, {chat(1), chat(2), chat(3), chat(4), chat(5), chat(6)}},
            {1, 5, 1, {chat(2), chat(4)}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.column);
            const auto index = bar->model()->index(0, c.column);
            bar->setCurrentIndex(index);
            Q_EMIT bar->clicked(index);
            EXPECT_EQ(tab->getCurrentFolderId(), c.folderId);
            EXPECT_EQ(tab->getListStack()->currentIndex(), c.listPage);
            EXPECT_EQ(rows(), c.rows);
            EXPECT_EQ(Logic::GetRecentsModel()->noFilter(), c.folderId == 0);
        }

        // with "Work" selected, the chat's own filtered row is selected and highlighted
        tab->switchToRecents(chat(4));
        const auto selected = view()->selectionModel()->currentIndex();
        ASSERT_TRUE(selected.isValid());
        EXPECT_EQ(selected.row(), 1);
        EXPECT_EQ(selected.data(chatIdRole).toString(), chat(4));
        EXPECT_TRUE(tab->isKeyboardFocused());
        EXPECT_TRUE(tab->isChatInCurrentFolder(chat(2)));
        EXPECT_FALSE(tab->isChatInCurrentFolder(chat(3)));

        // removing another folder changes nothing; removing the selected one goes back to all chats
        view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->maximum());
        dispatcher()->getFolderManager()->removeFolder(6);
        EXPECT_EQ(tab->getCurrentFolderId(), 5);
        EXPECT_EQ(rows(), (QStringList{chat(2), chat(4)}));
        dispatcher()->getFolderManager()->removeFolder(5);
        EXPECT_EQ(tab->getCurrentFolderId(), 0);
        EXPECT_EQ(view()->model()->rowCount(), 6);
        EXPECT_EQ(view()->verticalScrollBar()->value(), 0);
        // a single folder left: the bar goes
        EXPECT_FALSE(foldersBarShown());
    }

    TEST_F(RecentsTabTest, folderMenuAndRemovalConfirmation)
    {
        sendChats(3);
        giveFolders({Ui::FolderInfo{5, Ui::FolderListModel::Custom, QStringLiteral("Work"), {chat(2)}, {}},
                     Ui::FolderInfo{6, Ui::FolderListModel::Custom, QStringLiteral("Home"), {chat(3)}, {}}});
        auto tab = makeTab();
        tab->show();
        auto bar = tab->getFoldersView();
        bar->resizeColumnsToContents();
        auto menu = tab->getFoldersMenu();
        const auto at = [bar](int _column) { return bar->visualRect(bar->model()->index(0, _column)).center(); };
        const auto request = [bar](const QPoint& _pos) { Q_EMIT bar->customContextMenuRequested(_pos); };

        // the all-chats folder has no menu
        request(at(0));
        EXPECT_TRUE(menu->actions().isEmpty());

        request(at(1));
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Edit folder"));
        EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Remove folder"));
        const auto data = menu->actions().at(1)->data().toMap();
        EXPECT_EQ(data.value("command").toString(), QStringLiteral("remove_folder"));
        EXPECT_EQ(data.value("folderId").toInt(), 5);
        EXPECT_EQ(data.value("title").toString(), QStringLiteral("Work"));
        menu->hide();

        // nor while the contacts are shown
        menu->clear();
        tab->switchToContactList(false);
        request(at(1));
        EXPECT_TRUE(menu->actions().isEmpty());
        tab->switchToRecents();
        request(at(1));
        ASSERT_EQ(menu->actions().size(), 2);
        menu->hide();

        QSignalSpy removing(dispatcher()->getFolderManager(), &Ui::FolderManager::folderAboutToBeRemoved);
        for (const bool accept : {false, true})
        {
            SCOPED_TRACE(accept);
            QStringList texts;
            testing_support::while_dialog_runs(
                [&texts, accept](Ui::GeneralDialog* _dialog)
                {
                    for (auto label : _dialog->findChildren<QLabel*>())
                        texts.push_back(label->text());
                    for (auto button : _dialog->findChildren<QAbstractButton*>())
                        texts.push_back(button->text());
                    if (accept)
                        _dialog->acceptDialog();
                    else
                        _dialog->rejectDialog();
                });
            Q_EMIT menu->triggered(menu->actions().at(1));
            EXPECT_EQ(removing.count(), 0) << "the question is asked after the menu closed";
            QCoreApplication::processEvents();
            const QString joined = texts.join('|');
            EXPECT_TRUE(joined.contains(QStringLiteral("Remove folder 'Work'?"))) << joined.toStdString();
            EXPECT_TRUE(joined.contains(QStringLiteral("This will not affect the chats in it"))) << joined.toStdString();
            EXPECT_TRUE(texts.contains(QStringLiteral("Cancel")) && texts.contains(QStringLiteral("Remove"))) << joined.toStdString();
            EXPECT_EQ(removing.count(), accept ? 1 : 0);
        }
        EXPECT_EQ(folders_->rowOf(5), -1);
    }

    TEST_F(RecentsTabTest, messengerTabsHooksReachTheTab)
    {
        QWidget page;
        Ui::MessengerTabs tabs(&page);
        auto tab = new Ui::RecentsTab(&page);
        tabs.initTabs(tab);
        tabs.setRecentsTab(tab);
        tab->setCurrentTab(2);
        tabs.showRecents();
        EXPECT_EQ(tab->currentTab(), 0);
        tabs.setClWidth(333);
        EXPECT_EQ(tab->getContactListWidget()->itemWidth(), 333);
    }

    // A chat list of 20 chats as the core sends it, 2 of them pinned: order, unread marks, a move to
    // the top, a hidden chat, a typing line and a click.
    TEST_F(RecentsTabTest, chatListFromTheCore)
    {
        deliver("contactlist", 0, QJsonObject{});
        sendStates(script::chats(script::chatCount, true));

        auto tab = makeTab();
        tab->show();
        ASSERT_EQ(rows(), script::expectedOrder(script::chatCount));

        const auto rowWidget = [this](const QString& _aimId) { return script::paintRow(view(), _aimId); };
        for (const auto& m : script::unreadMarks)
        {
            SCOPED_TRACE(m.mark);
            auto w = rowWidget(chat(m.chat));
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->stateWidget()->paintedMarks().contains(QLatin1String(m.mark)))
                << w->stateWidget()->paintedMarks().join(',').toStdString();
        }

        // a newer message moves the 12th chat right after the pins
        sendStates({dlgState(chat(12), 500, script::baseTime + 60, 1)});
        EXPECT_EQ(rows().indexOf(chat(12)), 2);
        EXPECT_EQ(rows().size(), 20);

        deliver("active_dialogs_hide", 0, QJsonObject{{"contact", chat(12)}});
        EXPECT_FALSE(rows().contains(chat(12)));
        EXPECT_EQ(rows().size(), 19);

        // a typing user shows in the row until the indicator expires on the dispatcher's clock
        deliver("typing", 0, QJsonObject{{"aimId", chat(3)}, {"chatterAimId", "x@example.org"}, {"chatterName", "Xena"}});
        EXPECT_EQ(Logic::GetRecentsModel()->getDlgState(chat(3)).typings.size(), 1u);
        EXPECT_EQ(rowWidget(chat(3))->typingCount(), 1);
        EXPECT_TRUE(rowWidget(chat(3))->typingNames().contains(QStringLiteral("Xena")));
        now_ += 8000;
        auto typingTimer = script::typingTimer(dispatcher());
        ASSERT_NE(typingTimer, nullptr);
        QMetaObject::invokeMethod(typingTimer, "timeout");
        flush();
        EXPECT_EQ(rowWidget(chat(3))->typingCount(), 0);

        // one wheel notch moves the list 112 pixels at the default scale
        const auto start = view()->verticalScrollBar()->value();
        QWheelEvent wheel(QPointF(10, 10), view()->viewport()->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view()->viewport(), &wheel);
        EXPECT_EQ(view()->getScrollAnimation()->endValue().toInt() - start, 112);
        view()->getScrollAnimation()->stop();
        view()->verticalScrollBar()->setValue(0);

        // a left click selects the chat
        const auto index = view()->model()->index(rows().indexOf(chat(5)), 0);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(index).center());
        EXPECT_EQ(Logic::GetContactListModel()->selectedContact(), chat(5));
    }
} // namespace recents_tab_test_detail
