#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

#include "gui/cache/FriendlyContainer.h"
#include "gui/main_window/AppsPage.h"
#include "gui/main_window/ContactDialog.h"
#include "gui/main_window/MainPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/MessageStateWidget.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/contact_list/tests/chat_list_script.h"
#include "gui/main_window/tests/sign_in_fixture.h"

namespace main_window_chat_list_detail
{
    namespace script = gui_testing::chat_list_script;
    using script::chat;
    using F = config::features;

    // The real main window over the fake core, signed in with a password through the core's
    // scripted answer; the chat list models are made afresh for it.
    class MainWindowChatList : public gui_testing::SignInTest
    {
    protected:
        void SetUp() override
        {
            SignInTest::SetUp();
            setFeatures({{F::login_by_mail_default, true}, {F::pin_chats_enabled, true}});
            resetModels();
            Logic::RecentsModel::setPinsSeam(script::pins());
        }

        void TearDown() override
        {
            window_.reset();
            Logic::RecentsModel::setPinsSeam({});
            resetModels();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            SignInTest::TearDown();
        }

        // the models live once per program; another test's are tied to its core connection
        static void resetModels()
        {
            Logic::ResetRecentsModel();
            Logic::ResetContactListModel();
            Logic::ResetFriendlyContainer();
        }

        Ui::MainWindow* signIn()
        {
            core_->add_auto_answer("login_by_password", "login_result", QJsonObject{{"result", true}});
            window_ = std::make_unique<Ui::MainWindow>(nullptr, false, false);
            window_->resize(1000, 700);
            window_->show();
            auto login = window_->getLoginPage();
            if (!login)
                return nullptr;
            QTest::keyClicks(edit(login, "AS LoginPage loginInput"), QStringLiteral("me@example.org"));
            QTest::keyClicks(edit(login, "AS LoginPage passwordInput"), QStringLiteral("secret-7"));
            QTest::keyClick(login, Qt::Key_Return);
            auto w = window_.get();
            if (!testing_support::wait_until([w] { return w->isAppsPageCurrent(); }))
                return nullptr;
            return w;
        }

        void sendStates(const QJsonArray& _states) { deliver("dlg_states", 0, script::statesMessage(_states)); }

        std::unique_ptr<Ui::MainWindow> window_;
    };

    // Sign-in, then the chat list of 20 chats through the whole window: order with pins, unread
    // marks, a chat moving up, a hidden chat, a typing line until it expires, and a click that opens
    // the chat beside the list.
    TEST_F(MainWindowChatList, signedInWindowRunsTheChatList)
    {
        auto window = signIn();
        ASSERT_NE(window, nullptr) << "the sign-in did not reach the apps page";
        EXPECT_EQ(sent("login_by_password").size(), 1u);
        for (const char* name : {"AS AppsPage AppsNavigationBar", "AS AppsPage AppsPages", "AS MessengerPage", "AS MainWindow splitView"})
            EXPECT_NE(named(window, name), nullptr) << name;
        EXPECT_TRUE(window->isMessengerPageCurrent());
        EXPECT_EQ(window->getAppsPage()->currentAppId(), "messenger");
        auto view = qobject_cast<QAbstractItemView*>(named(window, "AS RecentsTab recentsView"));
        ASSERT_NE(view, nullptr);

        deliver("contactlist", 0, QJsonObject{});
        deliver("friendly/update", 0, script::names(script::chatCount));
        sendStates(script::chats(script::chatCount, true));
        const auto order = script::expectedOrder(script::chatCount);
        ASSERT_TRUE(testing_support::wait_until([view, &order] { return script::rows(view) == order; }))
            << script::rows(view).join(',').toStdString();
        EXPECT_TRUE(view->isVisible()) << "the list, not its placeholder";

        for (const auto& m : script::unreadMarks)
        {
            SCOPED_TRACE(m.mark);
            auto row = script::paintRow(view, chat(m.chat));
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(row->stateWidget()->paintedMarks().contains(QLatin1String(m.mark)))
                << row->stateWidget()->paintedMarks().join(',').toStdString();
        }

        // a newer message puts the 12th chat right after the pins
        sendStates({script::dlgState(chat(12), 500, script::baseTime + 60, 1)});
        EXPECT_EQ(script::rows(view).mid(0, 3), (QStringList{chat(7), chat(15), chat(12)}));
        EXPECT_EQ(script::rows(view).size(), script::chatCount);

        deliver("active_dialogs_hide", 0, QJsonObject{{"contact", chat(12)}});
        EXPECT_FALSE(script::rows(view).contains(chat(12)));
        EXPECT_EQ(script::rows(view).size(), script::chatCount - 1);

        // the typing line stays until the indicator is 8000 ms old on the dispatcher's clock
        deliver("typing", 0, QJsonObject{{"aimId", chat(3)}, {"chatterAimId", "x@example.org"}, {"chatterName", "Xena"}});
        auto typingRow = script::paintRow(view, chat(3));
        ASSERT_NE(typingRow, nullptr);
        EXPECT_EQ(typingRow->typingCount(), 1);
        EXPECT_TRUE(typingRow->typingNames().contains(QStringLiteral("Xena")));
        auto timer = script::typingTimer(dispatcher());
        ASSERT_NE(timer, nullptr);
        for (const auto& [step, shown] : {std::pair{7999, 1}, std::pair{1, 0}})
        {
            now_ += step;
            QMetaObject::invokeMethod(timer, "timeout");
            flush();
            EXPECT_EQ(script::paintRow(view, chat(3))->typingCount(), shown) << step;
        }

        // a click selects the chat and the page beside the list shows it
        const auto index = view->model()->index(script::rows(view).indexOf(chat(5)), 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        EXPECT_EQ(Logic::GetContactListModel()->selectedContact(), chat(5));
        auto dialog = Ui::MainPage::instance()->contactDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(testing_support::wait_until([dialog] { return dialog->shownName() == script::chatName(5); }))
            << dialog->shownName().toStdString();
    }
} // namespace main_window_chat_list_detail
