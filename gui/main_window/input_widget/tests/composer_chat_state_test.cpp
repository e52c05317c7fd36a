#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextCursor>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "gui/controls/LabelEx.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/main_window/containers/InputStateContainer.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/IgnoreModel.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/history_control/HistoryControl.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/main_window/input_widget/InputWidget.h"
#include "gui/main_window/input_widget/panels/InputPanelDisabled.h"
#include "gui/main_window/input_widget/panels/InputPanelReadonly.h"
#include "gui/main_window/input_widget/panels/PanelMain.h"
#include "gui/my_info.h"
#include "gui/remote_config.h"
#include "gui/utils/InterConnector.h"
#include "tests/gui_support/fake_core.h"
#include "tests/gui_support/gui_test_support.h"

// named, so that the unity build cannot mix these helpers with another test file's
namespace composer_chat_state_test_detail
{
    using Kind = Logic::ContactListModel::Kind;
    using Ui::InputView;
    using Ui::InputWidget;

    const QString chatA = QStringLiteral("alice@example.org");
    const QString chatB = QStringLiteral("bob@example.org");
    const QString group = QStringLiteral("team@chat.hollis");

    Data::Quote makeQuote(const QString& _text)
    {
        Data::Quote q;
        q.text = Data::FString(_text);
        q.senderId = chatB;
        q.chatId = chatA;
        q.msgId = 7;
        return q;
    }

    // Chats opened through the history control, whose pages are closed on a clock the test moves.
    class ChatStateTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Ui::getGuiSettings()->clear();
            Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
            fake_ = new testing_support::fake_core();
            testing_support::dispatch_to(fake_);
            Logic::ResetRecentsModel();
            Logic::ResetContactListModel();
            control_ = std::make_unique<Ui::HistoryControl>();
            control_->setClockForTests([this] { return now_; });
            control_->resize(800, 600);
            control_->show();
        }

        void TearDown() override
        {
            control_.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Logic::GetIgnoreModel()->setList({});
            Logic::InputStateContainer::instance().clear();
            Ui::destroyDispatcher();
            fake_->release();
            Logic::ResetRecentsModel();
            Logic::ResetContactListModel();
            Ui::resetMyInfo();
            Logic::updateRemoteConfigText("{}");
            config::reset_external_configuration();
            core::get_api_version_info().update();
        }

        // Scheduled messages as the organisation switches them on.
        static void enableScheduling()
        {
            auto c = std::make_shared<config::external_configuration>();
            c->value_overrides.emplace_back(config::values::server_api_version, int64_t(125));
            config::set_external_configuration(c, false);
            core::get_api_version_info().update();
            Logic::updateRemoteConfigText(R"({"scheduled-messages": {"enabled": true, "config": {"options": [1]}}})");
        }

        Ui::HistoryControlPage* page(const QString& _aimId, bool _scheduled = false) const
        {
            return qobject_cast<Ui::HistoryControlPage*>(control_->getPage(Ui::PageKey(_aimId, _scheduled, Ui::PageKey::History)));
        }

        InputWidget* open(const QString& _aimId)
        {
            control_->contactSelected(_aimId);
            QCoreApplication::processEvents();
            auto p = page(_aimId);
            return p ? p->composer() : nullptr;
        }

        // Leaves the chat for another one until the cache has closed the chat's page.
        void leaveUntilClosed(const QString& _aimId, const QString& _other)
        {
            control_->contactSelected(_other);
            now_ += 60 * 1000;
            QMetaObject::invokeMethod(control_.get(), "updatePages");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(page(_aimId), nullptr) << "the chat's page is still kept";
        }

        static void type(InputWidget* _input, const QString& _text)
        {
            ASSERT_NE(_input->mainPanel(), nullptr);
            // as the keyboard would, without needing the focus of an active window
            auto edit = _input->mainPanel()->getTextEdit();
            auto cursor = edit->textCursor();
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(_text);
            edit->setTextCursor(cursor);
            // the composer hears the edit's changes queued
            QCoreApplication::processEvents();
        }

        static QString editText(const InputWidget* _input)
        {
            return _input->mainPanel() ? _input->mainPanel()->getTextEdit()->getPlainText() : QString();
        }

        static QString panelName(const InputWidget* _input)
        {
            const auto current = _input->stack()->currentWidget();
            return current ? current->property("automationName").toString() : QString();
        }

        static QString disabledText(const InputWidget* _input)
        {
            auto label = qobject_cast<Ui::LabelEx*>(
                testing_support::find_one_by_automation_name(_input->disabledPanel(), QStringLiteral("AS ChatInput disabledInput")));
            return label ? label->text() : QString();
        }

        static void setGroupRole(const QString& _role, bool _readonly)
        {
            Kind k;
            k.isChat = true;
            k.role = _role;
            k.isReadonly = _readonly;
            Logic::GetContactListModel()->setKind(group, k);
            Q_EMIT Logic::GetContactListModel()->yourRoleChanged(group);
        }

        testing_support::fake_core* fake_ = nullptr;
        std::unique_ptr<Ui::HistoryControl> control_;
        qint64 now_ = 1000;
    };

    TEST_F(ChatStateTest, unsentWorkOutlivesTheChatPage)
    {
        auto a = open(chatA);
        ASSERT_NE(a, nullptr);
        type(a, QStringLiteral("abc"));
        Q_EMIT page(chatA)->quote({makeQuote(QStringLiteral("quoted"))});
        a->state().mentions_[chatB] = QStringLiteral("Bob");
        EXPECT_TRUE(a->isQuotesVisible());

        auto b = open(chatB);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(editText(b), QString()) << "another chat starts empty";
        EXPECT_TRUE(b->state().quotes_.isEmpty());
        leaveUntilClosed(chatA, chatB);

        fake_->clear_received();
        auto again = open(chatA);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(editText(again), QStringLiteral("abc"));
        ASSERT_EQ(again->state().quotes_.size(), 1);
        EXPECT_EQ(again->state().quotes_.front().text.string(), QStringLiteral("quoted"));
        EXPECT_TRUE(again->isQuotesVisible());
        EXPECT_EQ(again->state().mentions_.count(chatB), 1u);
        EXPECT_EQ(again->state().view_, InputView::Default);
        // the new page asks for the chat's draft again
        fake_->wait_posted();
        const auto asked = fake_->received("draft/get");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].collection.value("contact").toString(), chatA);
    }

    // Steps on one composer; each checks the panel, the edit and what the state keeps.
    TEST_F(ChatStateTest, chatConditionsTakeTheComposerOutOfWritingAndBack)
    {
        const QString mainPanel = QStringLiteral("AS ChatInput panelMain");
        const QString readonlyPanel = QStringLiteral("AS ChatInput panelReadonly");
        const QString disabledPanel = QStringLiteral("AS ChatInput panelDisabled");
        struct Step
        {
            const char* name;
            QString chat;
            std::function<void()> act;
            QString panel;
            QString edit;
            QString stateText;
            int quotes;
            std::optional<Ui::ReadonlyPanelState> action;
            QString disabled;
        };
        using RS = Ui::ReadonlyPanelState;
        const QString banned = QStringLiteral("You was banned to write in this group");
        const Step steps[] = {
            {"member writes", group, [] {}, mainPanel, "abc", "abc", 1, {}, {}},
            {"banned", group, [] { setGroupRole(QStringLiteral("readonly"), true); }, disabledPanel, "abc", "", 0, {}, banned},
            {"member again: the text is gone", group, [] { setGroupRole(QStringLiteral("member"), false); }, mainPanel, "", "", 0, {}, {}},
            {"written again", group, [this] { type(page(group)->composer(), QStringLiteral("abc")); }, mainPanel, "abc", "abc", 0, {}, {}},
            {"no longer a member keeps it",
             group,
             [] { setGroupRole(QStringLiteral("notamember"), true); },
             readonlyPanel,
             "abc",
             "abc",
             0,
             RS::Leave,
             {}},
            {"person writes", chatA, [this] { type(page(chatA)->composer(), QStringLiteral("hi")); }, mainPanel, "hi", "hi", 0, {}, {}},
            {"ignored", chatA, [] { Logic::GetIgnoreModel()->setIgnored(chatA, true); }, readonlyPanel, "hi", "", 0, RS::Unblock, {}},
            {"unignored: main panel without the text",
             chatA,
             [] { Logic::GetIgnoreModel()->setIgnored(chatA, false); },
             mainPanel,
             "",
             "",
             0,
             {},
             {}},
        };

        setGroupRole(QStringLiteral("member"), false);
        auto first = open(group);
        ASSERT_NE(first, nullptr);
        type(first, QStringLiteral("abc"));
        Q_EMIT page(group)->quote({makeQuote(QStringLiteral("q"))});
        open(chatA);
        for (const auto& s : steps)
        {
            SCOPED_TRACE(s.name);
            s.act();
            QCoreApplication::processEvents();
            auto input = page(s.chat)->composer();
            EXPECT_EQ(panelName(input), s.panel);
            if (s.edit.isEmpty() || s.panel == mainPanel)
                EXPECT_EQ(editText(input), s.edit);
            EXPECT_EQ(input->state().text_.string(), s.stateText);
            EXPECT_EQ(input->state().quotes_.size(), s.quotes);
            EXPECT_EQ(input->isQuotesVisible(), s.quotes > 0);
            if (s.action)
                EXPECT_EQ(input->readonlyPanel()->action(), *s.action);
            if (!s.disabled.isEmpty())
                EXPECT_EQ(disabledText(input), s.disabled);
        }
    }

    // The scheduled page of a chat keeps a record of its own, so its limit leaves the chat page alone.
    TEST_F(ChatStateTest, theScheduledLimitTouchesOnlyTheScheduledPage)
    {
        enableScheduling();
        auto chat = open(chatA);
        ASSERT_NE(chat, nullptr);
        type(chat, QStringLiteral("keep"));
        Q_EMIT page(chatA)->quote({makeQuote(QStringLiteral("q"))});
        Q_EMIT Utils::InterConnector::instance().openDialogScheduled(chatA);
        QCoreApplication::processEvents();
        ASSERT_NE(page(chatA, true), nullptr);
        auto scheduled = page(chatA, true)->composer();
        ASSERT_TRUE(scheduled->isScheduled());
        EXPECT_NE(&scheduled->state(), &chat->state());
        type(scheduled, QStringLiteral("later"));

        const struct
        {
            int count;
            InputView view;
            QString text;
        } cases[] = {
            {99, InputView::Default, {}},
            {100, InputView::Disabled, QStringLiteral("The limit of scheduled messages has been reached")},
            {150, InputView::Disabled, QStringLiteral("The limit of scheduled messages has been reached")},
            {99, InputView::Default, {}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.count);
            Logic::GetContactListModel()->onScheduledMessagesCount(chatA, c.count);
            QCoreApplication::processEvents();
            EXPECT_EQ(scheduled->state().view_, c.view);
            if (!c.text.isEmpty())
                EXPECT_EQ(disabledText(scheduled), c.text);
            EXPECT_EQ(chat->state().view_, InputView::Default);
            EXPECT_EQ(chat->state().text_.string(), QStringLiteral("keep"));
            EXPECT_EQ(chat->state().quotes_.size(), 1);
        }
        EXPECT_EQ(scheduled->state().text_.string(), QString()) << "the limit cleared the scheduled page's text";
    }

    TEST_F(ChatStateTest, clearKeepsTheEditTextAndDropsTheRest)
    {
        auto input = open(chatA);
        ASSERT_NE(input, nullptr);
        type(input, QStringLiteral("abc"));
        Q_EMIT page(chatA)->quote({makeQuote(QStringLiteral("q"))});
        auto& st = input->state();
        st.mentions_[chatB] = QStringLiteral("Bob");
        st.files_ = QStringList{QStringLiteral("/tmp/a.png")};
        st.caption_ = Data::FString(QStringLiteral("caption"));
        st.fileMark_ = true;
        st.edit_ = std::make_shared<Data::MessageBuddy>();
        st.editType_ = 2;

        input->clear();
        EXPECT_EQ(editText(input), QStringLiteral("abc"));
        EXPECT_EQ(st.text_.string(), QStringLiteral("abc"));
        EXPECT_TRUE(st.quotes_.isEmpty());
        EXPECT_FALSE(st.replyMark_);
        EXPECT_FALSE(input->isQuotesVisible());
        EXPECT_TRUE(st.mentions_.empty());
        EXPECT_TRUE(st.files_.isEmpty());
        EXPECT_TRUE(st.caption_.isEmpty());
        EXPECT_FALSE(st.fileMark_);
        EXPECT_EQ(st.edit_, nullptr);
        EXPECT_EQ(st.editType_, 0);

        input->clearInputText();
        EXPECT_EQ(editText(input), QString());
        EXPECT_EQ(st.text_.string(), QString());
    }
    // A person's read-only composer looks at the ignore list again when the contact or the
    // permit and deny lists change; other views are left alone.
    TEST_F(ChatStateTest, contactChangesReturnAPersonFromReadOnly)
    {
        const struct
        {
            const char* name;
            bool stillIgnored;
            std::function<void()> signal;
            InputView view;
        } cases[] = {
            {"contact changed, no longer ignored", false, [] { Q_EMIT Logic::GetContactListModel()->contactChanged(chatA); },
             InputView::Default},
            {"permit and deny lists, no longer ignored", false, [] { Q_EMIT Ui::getDispatcher()->recvPermitDeny(false); },
             InputView::Default},
            {"contact changed, still ignored", true, [] { Q_EMIT Logic::GetContactListModel()->contactChanged(chatA); },
             InputView::Readonly},
            {"another contact changed", false, [] { Q_EMIT Logic::GetContactListModel()->contactChanged(chatB); }, InputView::Readonly},
        };
        auto input = open(chatA);
        ASSERT_NE(input, nullptr);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            Logic::GetIgnoreModel()->setIgnored(chatA, true);
            ASSERT_EQ(input->state().view_, InputView::Readonly);
            {
                // the list changes without telling, as when another part of the system holds it
                const QSignalBlocker quiet(Logic::GetIgnoreModel());
                Logic::GetIgnoreModel()->setIgnored(chatA, c.stillIgnored);
            }
            c.signal();
            EXPECT_EQ(input->state().view_, c.view);
            const QSignalBlocker quiet(Logic::GetIgnoreModel());
            Logic::GetIgnoreModel()->setIgnored(chatA, false);
            input->setView(InputView::Default, Ui::UpdateMode::Force, InputWidget::SetHistoryPolicy::DontAddToHistory);
        }
    }
    // A thread is written in as its parent chat allows; a channel's readers still answer in threads.
    TEST_F(ChatStateTest, aThreadFollowsItsParentChat)
    {
        const QString thread = QStringLiteral("thread-1@chat.hollis");
        const struct
        {
            const char* name;
            bool channel;
            QString role;
            bool readonly;
            InputView view;
        } cases[] = {
            {"member of the group", false, QStringLiteral("member"), false, InputView::Default},
            {"read-only in the group", false, QStringLiteral("readonly"), true, InputView::Disabled},
            {"reader of a channel", true, QStringLiteral("readonly"), true, InputView::Default},
        };
        Kind t;
        t.isThread = true;
        Logic::GetContactListModel()->setKind(thread, t);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            Kind k;
            k.isChat = true;
            k.isChannel = c.channel;
            k.role = c.role;
            k.isReadonly = c.readonly;
            Logic::GetContactListModel()->setKind(group, k);
            InputWidget input(thread, false, control_.get(), 0x17, nullptr, Ui::InputWidgetMode::ThreadSidebar);
            input.state().text_ = Data::FString(QStringLiteral("reply"));
            input.setThreadParentChat(group);
            EXPECT_EQ(input.state().view_, c.view);
            EXPECT_EQ(input.state().text_.isEmpty(), c.view == InputView::Disabled);
            Logic::InputStateContainer::instance().clear();
        }
    }
    // Text typed and a view switch in the same turn of the event loop: the switch keeps the text.
    TEST_F(ChatStateTest, aViewSwitchRightAfterTypingKeepsTheText)
    {
        auto input = open(chatA);
        ASSERT_NE(input, nullptr);
        auto edit = input->mainPanel()->getTextEdit();
        auto cursor = edit->textCursor();
        cursor.insertText(QStringLiteral("fresh"));
        input->setView(InputView::Default, Ui::UpdateMode::Force, InputWidget::SetHistoryPolicy::DontAddToHistory);
        EXPECT_EQ(editText(input), QStringLiteral("fresh"));
        EXPECT_EQ(input->state().text_.string(), QStringLiteral("fresh"));
    }
    // A message sent from a chat page brings the page to its newest messages.
    TEST_F(ChatStateTest, aSendJumpsThePageToTheEnd)
    {
        auto input = open(chatA);
        ASSERT_NE(input, nullptr);
        input->setActive(true);
        type(input, QStringLiteral("to the end"));
        page(chatA)->clearCallsForTests();
        Q_EMIT input->mainPanel()->getTextEdit()->enter();
        EXPECT_TRUE(page(chatA)->callsForTests().contains(QStringLiteral("scrollToBottom")));
        EXPECT_EQ(editText(input), QString());
    }
    // The chat beside a call keeps its unsent work to itself: the container holds no record of it.
    TEST_F(ChatStateTest, aPrivateStateComposerKeepsItsOwnRecord)
    {
        auto chat = open(chatA);
        ASSERT_NE(chat, nullptr);
        type(chat, QStringLiteral("in the chat"));
        auto& states = Logic::InputStateContainer::instance();
        const auto before = states.size();
        Ui::HistoryControlPage besideCall(0x1 | 0x4 | 0x8 | 0x10, Utils::ContactKey(chatA), {}, -1, nullptr, nullptr, 0);
        auto input = besideCall.composer();
        ASSERT_TRUE(Ui::hasFeature(input->features(), Ui::InputFeature::PrivateState));
        EXPECT_NE(&input->state(), &chat->state());
        EXPECT_EQ(states.size(), before);
        EXPECT_EQ(editText(input), QString()) << "the chat page's text stays there";
        type(input, QStringLiteral("beside the call"));
        EXPECT_EQ(chat->state().text_.string(), QStringLiteral("in the chat"));
    }
} // namespace composer_chat_state_test_detail
