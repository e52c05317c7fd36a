#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QLabel>

#include "gui/controls/DialogButton.h"
#include "gui/core_dispatcher.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LabelEx.h"
#include "gui/controls/TextWidget.h"
#include "gui/main_window/containers/InputStateContainer.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/IgnoreModel.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/input_widget/ComposerStandIns.h"
#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/main_window/input_widget/InputWidget.h"
#include "gui/main_window/input_widget/SubmitButton.h"
#include "gui/main_window/input_widget/panels/InputPanelDisabled.h"
#include "gui/main_window/input_widget/panels/InputPanelReadonly.h"
#include "gui/main_window/input_widget/panels/PanelMain.h"
#include "gui/main_window/input_widget/panels/ViewStandIns.h"
#include "gui/main_window/input_widget/tests/input_widget_fixture.h"
#include "gui/media/ptt/AudioDevices.h"
#include "gui/styles/ThemeWallpaper.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/utils.h"
#include "core/coll_helper.h"
#include "tests/gui_support/collection_json.h"

using namespace input_widget_testing;
using Ui::InputView;
using Ui::InputWidget;
using Ui::ReadonlyPanelState;
using Ui::UpdateMode;
using Policy = Ui::InputWidget::SetHistoryPolicy;
using Kind = Logic::ContactListModel::Kind;

namespace composer_views_test_detail
{
    const QString personId = QStringLiteral("bob@example.org");
    const QString otherId = QStringLiteral("carol@example.org");
    constexpr int composerFeatures = 0x1 | 0x2 | 0x4 | 0x10;

    QString composerAutomationName(const QObject* _object)
    {
        return _object ? _object->property("automationName").toString() : QString();
    }

    class ComposerTest : public InputWidgetTest
    {
    protected:
        void TearDown() override
        {
            Logic::ResetContactListModel();
            Logic::GetIgnoreModel()->setList({});
            Logic::InputStateContainer::instance().clear();
            InputWidgetTest::TearDown();
        }

        InputWidget* make(const QString& _contact, int _features = composerFeatures, bool _scheduled = false, QWidget* _parent = nullptr)
        {
            auto input = new InputWidget(_contact, _scheduled, _parent ? _parent : window(), _features, nullptr, Ui::InputWidgetMode::Chat);
            input->setGeometry(0, 0, 600, input->height());
            input->show();
            return input;
        }

        static QString disabledText(InputWidget* _input)
        {
            auto label = qobject_cast<Ui::LabelEx*>(
                testing_support::find_one_by_automation_name(_input->disabledPanel(), QStringLiteral("AS ChatInput disabledInput")));
            return label ? label->text() : QString();
        }
    };
} // namespace composer_views_test_detail
using namespace composer_views_test_detail;

TEST_F(ComposerTest, submitButtonSitsInTheContentColumnAndTheNamesAreSet)
{
    window()->resize(1400, 300);
    window()->show();
    const struct
    {
        int width;
        int x;
    } cases[] = {{1300, 1156}, {1000, 956}};
    for (const auto& c : cases)
    {
        auto input = make(personId);
        input->setGeometry(0, 0, c.width, input->height());
        ASSERT_EQ(input->height(), 52);
        ASSERT_TRUE(input->submitButton());
        EXPECT_EQ(input->submitButton()->pos(), QPoint(c.x, 10)) << c.width;
        EXPECT_EQ(composerAutomationName(input), "AS ChatInput InputWidget");
        EXPECT_EQ(composerAutomationName(input->stack()), "AS ChatInput stackWidget");
        EXPECT_EQ(composerAutomationName(input->submitButton()), "AS ChatInput buttonSubmit");
        EXPECT_EQ(composerAutomationName(input->mainPanel()), "AS ChatInput panelMain");
        delete input;
    }
}

TEST_F(ComposerTest, activatingOneComposerDimsTheOthersButNeverADisabledOne)
{
    window()->resize(700, 400);
    auto first = make(personId);
    // placed lower in the parent, so a press near its top lies outside its geometry
    auto second = make(otherId);
    second->move(0, 200);
    showActive();
    first->setActive(true);
    qRegisterMetaType<Qt::FocusReason>();
    QSignalSpy firstOut(first, &InputWidget::editFocusOut);
    QSignalSpy firstIn(first, &InputWidget::editFocusIn);

    QTest::mousePress(second, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(second->isActive());
    auto effect = qobject_cast<QGraphicsOpacityEffect*>(first->graphicsEffect());
    ASSERT_TRUE(effect);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.5);
    // the edit losing focus reports its own reason; the dimming reports OtherFocusReason
    bool dimmedReason = false;
    for (const auto& args : firstOut)
        dimmedReason = dimmedReason || args.at(0).value<Qt::FocusReason>() == Qt::OtherFocusReason;
    EXPECT_TRUE(dimmedReason);
    EXPECT_FALSE(second->graphicsEffect());

    first->setActive(true);
    EXPECT_FALSE(first->graphicsEffect());
    EXPECT_GE(firstIn.count(), 1);
    EXPECT_TRUE(qobject_cast<QGraphicsOpacityEffect*>(second->graphicsEffect()));

    second->setActive(true);
    first->setView(InputView::Disabled, UpdateMode::Force, Policy::DontAddToHistory);
    first->setGraphicsEffect(nullptr);
    second->setActive(true);
    EXPECT_FALSE(first->graphicsEffect()) << "a disabled composer is never dimmed";
}

TEST_F(ComposerTest, focusPoliciesComeBackAndAGoneWidgetLeavesNoEntry)
{
    auto input = make(personId);
    auto host = new QWidget(input);
    auto kept = new QLineEdit(host);
    auto tabbed = new QLineEdit(host);
    tabbed->setFocusPolicy(Qt::TabFocus);
    auto gone = new QLineEdit(host);
    input->setChildrenFocusEnabled(host, false);
    EXPECT_EQ(kept->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(tabbed->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(input->savedFocusPolicyCount(), 3);

    // a widget made later at the same address must not inherit the entry
    delete gone;
    EXPECT_EQ(input->savedFocusPolicyCount(), 2);

    input->setChildrenFocusEnabled(host, true);
    EXPECT_EQ(kept->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(tabbed->focusPolicy(), Qt::TabFocus);

    // a composer still holding entries goes with its children, which must not reach its gone hash
    input->setChildrenFocusEnabled(host, false);
    delete input;
}

TEST_F(ComposerTest, submitStateFollowsTheInput)
{
    const struct
    {
        const char* name;
        QString text;
        bool scheduled;
        bool quote;
        InputView view;
        Ui::SubmitButton::State state;
    } cases[] = {
        {"empty", QString(), false, false, InputView::Default, Ui::SubmitButton::State::Ptt},
        {"spaces", QStringLiteral("   "), false, false, InputView::Default, Ui::SubmitButton::State::Ptt},
        {"visible character", QStringLiteral("  a"), false, false, InputView::Default, Ui::SubmitButton::State::Send},
        {"scheduled page", QStringLiteral("a"), true, false, InputView::Default, Ui::SubmitButton::State::Scheduled},
        {"spaces with a quote", QStringLiteral("   "), false, true, InputView::Default, Ui::SubmitButton::State::Send},
        {"edit view", QStringLiteral("a"), false, false, InputView::Edit, Ui::SubmitButton::State::Edit},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Logic::InputStateContainer::instance().clear();
        auto input = make(personId, composerFeatures, c.scheduled);
        if (c.quote)
        {
            input->state().quotes_.push_back(Data::Quote());
            input->showQuotes();
        }
        input->mainPanel()->getTextEdit()->textCursor().insertText(c.text);
        QCoreApplication::processEvents();
        if (c.view != InputView::Default)
            input->setView(c.view, UpdateMode::Force, Policy::AddToHistory);
        input->updateSubmitState(false);
        EXPECT_EQ(input->submitButton()->getState(), c.state);
        delete input;
    }
}

TEST_F(ComposerTest, focusCurrentPanelMovesFocusOnlyWhereThereIsATarget)
{
    window()->resize(700, 300);
    auto other = new QLineEdit(window());
    other->move(0, 250);
    auto plain = make(personId, 0x2);
    auto withAttach = make(otherId, composerFeatures);
    withAttach->move(0, 100);
    showActive();

    const struct
    {
        const char* name;
        InputWidget* input;
        InputView view;
        bool moves;
    } cases[] = {
        {"default without attach button", plain, InputView::Default, false},
        {"multiselect", withAttach, InputView::Multiselect, false},
        {"disabled", withAttach, InputView::Disabled, false},
        {"default with attach button", withAttach, InputView::Default, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.input->setView(c.view, UpdateMode::Force, Policy::DontAddToHistory);
        other->setFocus();
        ASSERT_TRUE(testing_support::wait_until([other] { return other->hasFocus(); }));
        c.input->focusCurrentPanel();
        QCoreApplication::processEvents();
        EXPECT_EQ(!other->hasFocus(), c.moves);
        if (c.moves)
            EXPECT_TRUE(c.input->mainPanelFocusWidget()->hasFocus());
    }
}

TEST_F(ComposerTest, tabCycleRunsThroughTheComposer)
{
    auto input = make(personId);
    auto panel = input->mainPanel();
    ASSERT_TRUE(panel->getAttachButton());
    const QList<QWidget*> cycle = {reinterpret_cast<QWidget*>(panel->getAttachButton()), panel->getTextEdit(),
                                   reinterpret_cast<QWidget*>(panel->emojiButton()), input->submitButton()};
    // the order in which the four come up along the focus chain, starting after the attach button
    QList<QWidget*> seen;
    QWidget* w = cycle.front();
    for (int i = 0; i < 500 && seen.size() < 4; ++i)
    {
        w = w->nextInFocusChain();
        if (cycle.contains(w))
            seen << w;
    }
    EXPECT_EQ(seen, (QList<QWidget*>{cycle[1], cycle[2], cycle[3], cycle[0]}));
}

TEST_F(ComposerTest, viewStateMachine)
{
    static const QString group = QStringLiteral("team@chat.hollis");
    static const QString channel = QStringLiteral("news@chat.hollis");
    static const QString thread = QStringLiteral("thread-1@chat.hollis");
    static const QString bot = QStringLiteral("helper-bot@example.org");
    static const QString blockedId = QStringLiteral("gone@example.org");
    struct Case
    {
        const char* name;
        QString contact;
        std::function<void()> facts;
        bool scheduled;
        bool withPage;
        InputView requested;
        InputView view;
        QString panel;
        std::optional<ReadonlyPanelState> action;
        QString disabledText;
        bool keepsText;
    };
    auto groupWithRole = [&](const QString& _role, bool _readonly)
    {
        return [=]
        {
            Kind k;
            k.isChat = true;
            k.role = _role;
            k.isReadonly = _readonly;
            Logic::GetContactListModel()->setKind(group, k);
        };
    };
    auto channelMuted = [&](bool _muted)
    {
        return [=]
        {
            Kind k;
            k.isChat = true;
            k.isChannel = true;
            k.isMuted = _muted;
            k.role = QStringLiteral("readonly");
            Logic::GetContactListModel()->setKind(channel, k);
        };
    };
    const QString ro = QStringLiteral("AS ChatInput panelReadonly");
    const QString dis = QStringLiteral("AS ChatInput panelDisabled");
    const QString main = QStringLiteral("AS ChatInput panelMain");
    const Case cases[] = {
        {"not a member",
         group,
         groupWithRole(QStringLiteral("notamember"), true),
         false,
         false,
         InputView::Readonly,
         InputView::Readonly,
         ro,
         ReadonlyPanelState::Leave,
         {},
         true},
        {"pending",
         group,
         groupWithRole(QStringLiteral("pending"), true),
         false,
         false,
         InputView::Readonly,
         InputView::Readonly,
         ro,
         ReadonlyPanelState::CancelJoinRequest,
         {},
         false},
        {"group the model lacks",
         QStringLiteral("stranger@chat.hollis"),
         [] {},
         false,
         false,
         InputView::Default,
         InputView::Readonly,
         ro,
         ReadonlyPanelState::Join,
         {},
         false},
        {"muted channel",
         channel,
         channelMuted(true),
         false,
         false,
         InputView::Readonly,
         InputView::Readonly,
         ro,
         ReadonlyPanelState::EnableNotifications,
         {},
         true},
        {"channel",
         channel,
         channelMuted(false),
         false,
         false,
         InputView::Readonly,
         InputView::Readonly,
         ro,
         ReadonlyPanelState::DisableNotifications,
         {},
         true},
        {"ignored person",
         personId,
         [] { Logic::GetIgnoreModel()->setIgnored(personId, true); },
         false,
         false,
         InputView::Default,
         InputView::Readonly,
         ro,
         ReadonlyPanelState::Unblock,
         {},
         false},
        {"thread", thread,
         []
         {
             Kind k;
             k.isThread = true;
             Logic::GetContactListModel()->setKind(thread, k);
         },
         false, false, InputView::Disabled, InputView::Disabled, dis, std::nullopt, QString(), false},
        {"scheduled limit", personId, [] { Logic::GetContactListModel()->onScheduledMessagesCount(personId, 100); }, true, false,
         InputView::Default, InputView::Disabled, dis, std::nullopt, QStringLiteral("The limit of scheduled messages has been reached"),
         false},
        {"scheduled limit keeps an edit",
         personId,
         [] { Logic::GetContactListModel()->onScheduledMessagesCount(personId, 100); },
         true,
         false,
         InputView::Edit,
         InputView::Edit,
         main,
         std::nullopt,
         {},
         true},
        {"bot without page", bot,
         []
         {
             Kind k;
             k.isBot = true;
             Logic::GetContactListModel()->setKind(bot, k);
         },
         false, false, InputView::Default, InputView::Disabled, dis, std::nullopt, QString(), false},
        {"bot to be started",
         bot,
         []
         {
             Kind k;
             k.isBot = true;
             Logic::GetContactListModel()->setKind(bot, k);
         },
         false,
         true,
         InputView::Default,
         InputView::Readonly,
         ro,
         ReadonlyPanelState::Start,
         {},
         false},
        {"blocked account", blockedId,
         []
         {
             Data::UserInfo info;
             const core::coll_helper blocked(testing_support::collection_from_json({{"lastseen", QJsonObject{{"state", "blocked"}}}}),
                                             true);
             info.lastseen = Data::LastSeen(blocked);
             Q_EMIT Ui::getDispatcher()->userInfo(1, blockedId, info);
         },
         false, false, InputView::Disabled, InputView::Disabled, dis, std::nullopt, QStringLiteral("The user is blocked"), false},
        {"banned", personId, [] {}, false, false, InputView::Disabled, InputView::Disabled, dis, std::nullopt,
         QStringLiteral("You was banned to write in this group"), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Logic::ResetContactListModel();
        Logic::GetIgnoreModel()->setList({});
        Logic::InputStateContainer::instance().clear();
        Ui::HistoryControlPage page(c.contact);
        page.setNeedsBotStart(true);
        auto input = make(c.contact, composerFeatures, c.scheduled);
        if (c.withPage)
            input->setHistoryControlPage(&page);
        c.facts();
        input->state().text_ = Data::FString(QStringLiteral("unsent"));
        QSignalSpy changed(input, &InputWidget::viewChanged);
        input->setView(c.requested, UpdateMode::Force, Policy::DontAddToHistory);
        EXPECT_EQ(input->state().view_, c.view);
        EXPECT_EQ(composerAutomationName(input->stack()->currentWidget()), c.panel);
        if (c.action)
            EXPECT_EQ(input->readonlyPanel()->action(), *c.action);
        if (!c.disabledText.isNull())
            EXPECT_EQ(disabledText(input), c.disabledText);
        EXPECT_EQ(input->state().text_.isEmpty(), !c.keepsText);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.front().at(0).value<InputView>(), c.view);
        delete input;
    }
}

TEST_F(ComposerTest, unchangedViewEmitsNothingUnlessForced)
{
    auto input = make(personId);
    Ui::MentionCompleter mentions(window());
    input->setMentionCompleter(&mentions);
    mentions.show();
    const auto history = input->state().viewHistory_;
    QSignalSpy changed(input, &InputWidget::viewChanged);
    input->setView(InputView::Default, UpdateMode::IfChanged, Policy::AddToHistory);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(mentions.isVisible()) << "an unchanged view still closes the mention list";
    EXPECT_EQ(input->state().viewHistory_, history);
    input->forceUpdateView();
    EXPECT_EQ(changed.count(), 1);
    input->setMentionCompleter(nullptr);
}

TEST_F(ComposerTest, aBotChatTriesTheMainPanelAgainWhenMessagesArrive)
{
    const QString bot = QStringLiteral("helper-bot@example.org");
    Kind k;
    k.isBot = true;
    Logic::GetContactListModel()->setKind(bot, k);
    Ui::HistoryControlPage page(bot);
    page.setNeedsBotStart(true);
    auto input = make(bot);
    ASSERT_EQ(input->state().view_, InputView::Disabled) << "no page yet";
    input->setHistoryControlPage(&page);
    Data::UserInfo info;
    info.isBot = true;
    Q_EMIT Ui::getDispatcher()->userInfo(1, bot, info);
    ASSERT_EQ(input->state().view_, InputView::Readonly);
    page.setNeedsBotStart(false);
    Q_EMIT Utils::InterConnector::instance().historyReady(Utils::ContactKey(bot));
    EXPECT_EQ(input->state().view_, InputView::Default);
    input->setView(InputView::Readonly, UpdateMode::Force, Policy::DontAddToHistory);
    Q_EMIT Utils::InterConnector::instance().historyInsertedMessages(Utils::ContactKey(bot));
    EXPECT_EQ(input->state().view_, InputView::Default);
}

TEST_F(ComposerTest, restorePreviousViewPopsTheHistory)
{
    auto input = make(personId);
    input->restorePreviousView();
    EXPECT_EQ(input->state().view_, InputView::Default);

    input->state().viewHistory_ = {InputView::Default, InputView::Ptt};
    input->restorePreviousView();
    EXPECT_EQ(input->state().view_, InputView::Ptt);
    EXPECT_EQ(input->state().viewHistory_, std::vector<InputView>{InputView::Default});
    EXPECT_EQ(composerAutomationName(input->stack()->currentWidget()), "AS ChatInput panelPtt");

    input->setView(InputView::Multiselect);
    EXPECT_EQ(composerAutomationName(input->stack()->currentWidget()), "AS ChatInput panelMultiselect");
    EXPECT_EQ(input->height(), 52);
}

TEST_F(ComposerTest, theScheduledPageKeepsARecordOfItsOwn)
{
    auto chat = make(personId);
    chat->state().text_ = Data::FString(QStringLiteral("keep me"));
    Logic::GetContactListModel()->onScheduledMessagesCount(personId, 100);
    auto scheduled = make(personId, composerFeatures & ~0x10, true);
    EXPECT_EQ(scheduled->state().view_, InputView::Disabled);
    EXPECT_EQ(chat->state().view_, InputView::Default);
    EXPECT_EQ(chat->state().text_.string(), QStringLiteral("keep me"));

    auto again = make(personId);
    EXPECT_EQ(&again->state(), &chat->state()) << "one record per chat page kind";
    auto privateOne = make(personId, composerFeatures | 0x8);
    EXPECT_NE(&privateOne->state(), &chat->state());
}

TEST_F(ComposerTest, anUnknownRoleLineIsLogged)
{
    static QStringList lines;
    lines.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& _msg) { lines << _msg; });
    Kind k;
    k.role = QStringLiteral("member");
    k.notInList = true;
    Logic::GetContactListModel()->setKind(personId, k);
    auto input = make(personId);
    input->forceUpdateView();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(lines.contains(QStringLiteral("contact-list-debug role is known and member and hasContact() is false")));
}

TEST_F(ComposerTest, chatTypeStrings)
{
    Kind channel;
    channel.isChat = true;
    channel.isChannel = true;
    Logic::GetContactListModel()->setKind(QStringLiteral("news@chat.hollis"), channel);
    EXPECT_EQ(Ui::getChatTypeString(personId), "chat");
    EXPECT_EQ(Ui::getChatTypeString(QStringLiteral("team@chat.hollis")), "group");
    EXPECT_EQ(Ui::getChatTypeString(QStringLiteral("news@chat.hollis")), "channel");
}

namespace composer_views_test_detail
{
    // Voice entry with the input devices behind the seam.
    class ComposerVoiceTest : public ComposerTest
    {
    protected:
        void SetUp() override
        {
            ComposerTest::SetUp();
            ptt::setInputDevicesSeam([] { return QStringList{QStringLiteral("mic")}; });
        }

        void TearDown() override
        {
            ptt::setInputDevicesSeam({});
            ComposerTest::TearDown();
        }
    };
} // namespace composer_views_test_detail

TEST_F(ComposerVoiceTest, recordingEntersTheVoiceViewThroughTheTransition)
{
    auto input = make(personId);
    showActive();
    QSignalSpy started(input, &InputWidget::startPttRecording);
    input->beginPttRecording(1);
    EXPECT_EQ(input->state().view_, InputView::Ptt);
    EXPECT_EQ(composerAutomationName(input->stack()->currentWidget()), "AS ChatInput panelPtt");
    ASSERT_TRUE(input->pttPanel());
    EXPECT_EQ(input->pttPanel()->calls(), QStringList{QStringLiteral("record")});
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(input->recordingMode(), std::optional<int>(1));
    ASSERT_TRUE(input->transition());
    EXPECT_TRUE(input->transitionSnapshot()->isVisible());
    input->transition()->setCurrentTime(100);
    EXPECT_FALSE(input->transitionSnapshot()->isVisible());

    Q_EMIT Utils::InterConnector::instance().stopPttRecord();
    EXPECT_TRUE(input->pttPanel()->calls().contains(QStringLiteral("stop")));
    EXPECT_EQ(input->state().view_, InputView::Ptt);
}

TEST_F(ComposerVoiceTest, escapeInTheVoiceViewFollowsTheRecordingMode)
{
    const struct
    {
        std::optional<int> mode;
        bool keeps;
    } cases[] = {{0, true}, {1, false}, {2, false}, {std::nullopt, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode.value_or(-1));
        Logic::InputStateContainer::instance().clear();
        auto input = make(personId);
        input->beginPttRecording(c.mode.value_or(1));
        input->setPttState(c.mode);
        input->escCancel()->cancel();
        QCoreApplication::processEvents();
        EXPECT_EQ(input->state().view_, c.keeps ? InputView::Ptt : InputView::Default);
        EXPECT_EQ(input->pttPanel()->calls().contains(QStringLiteral("remove")), !c.keeps);
        delete input;
    }
}

TEST_F(ComposerVoiceTest, aSecondRecordingStopsTheFirst)
{
    auto first = make(personId);
    auto second = make(otherId);
    first->beginPttRecording(2);
    second->beginPttRecording(2);
    EXPECT_TRUE(first->pttPanel()->calls().contains(QStringLiteral("stop")));
    EXPECT_FALSE(second->pttPanel()->calls().contains(QStringLiteral("stop")));
}

TEST_F(ComposerVoiceTest, withoutAMicrophoneOneMessageShows)
{
    ptt::setInputDevicesSeam([] { return QStringList(); });
    auto input = make(personId);
    showActive();
    int shown = 0;
    QStringList texts;
    testing_support::while_dialog_runs(
        [&](Ui::GeneralDialog* _dialog)
        {
            ++shown;
            for (auto label : _dialog->findChildren<Ui::TextUnitLabel*>())
                texts << label->unit().getText();
            for (auto unitWidget : _dialog->findChildren<Ui::TextWidget*>())
                texts << unitWidget->getSourceText().string();
            for (auto button : _dialog->findChildren<Ui::DialogButton*>())
                texts << button->text();
            // a second request while the message is open shows nothing more
            input->beginPttRecording(0);
            _dialog->rejectDialog();
        });
    input->beginPttRecording(0);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("Microphone not found"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Could not detect a microphone. Please ensure that the device is available and enabled.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("OK")));
    EXPECT_EQ(input->state().view_, InputView::Default);
}

TEST_F(ComposerTest, aChatWithItsOwnWallpaperStylesEveryPartForIt)
{
    auto& themes = Styling::getThemesContainer();
    const auto standard = themes.getCurrentThemeDefaultWallpaper();
    ASSERT_TRUE(standard);
    Styling::WallpaperPtr own;
    for (const auto& wallpaper : themes.getThemeWallpapers(themes.getCurrentThemeId()))
    {
        if (wallpaper && !(wallpaper->getId() == standard->getId()))
            own = wallpaper;
    }
    ASSERT_TRUE(own) << "the theme offers a second wallpaper";
    themes.setContactWallpaper(personId, own->getId(), true);

    auto withWallpaper = make(personId);
    auto plain = make(otherId);
    withWallpaper->setView(InputView::Disabled, UpdateMode::Force, Policy::AddToHistory);
    withWallpaper->restorePreviousView();
    withWallpaper->updateStyle();
    EXPECT_TRUE(withWallpaper->hasChatWallpaper());
    EXPECT_FALSE(plain->hasChatWallpaper());
    EXPECT_EQ(withWallpaper->mainPanel()->getStyleMode(), Ui::InputStyleMode::CustomBg);
    EXPECT_EQ(withWallpaper->disabledPanel()->getStyleMode(), Ui::InputStyleMode::CustomBg);
    EXPECT_EQ(withWallpaper->submitButton()->getStyleMode(), Ui::InputStyleMode::CustomBg);
    EXPECT_EQ(plain->mainPanel()->getStyleMode(), Ui::InputStyleMode::Default);
    EXPECT_EQ(plain->submitButton()->getStyleMode(), Ui::InputStyleMode::Default);
    themes.resetContactWallpaper(personId);
}

TEST_F(ComposerTest, escapeWhileEditingCancelsTheEdit)
{
    auto input = make(personId);
    QSignalSpy cancelled(input->mainPanel(), &Ui::InputPanelMain::editCancelClicked);
    QKeyEvent outside(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &outside);
    EXPECT_EQ(cancelled.count(), 0) << "only in the edit view";

    input->setView(InputView::Edit, UpdateMode::Force, Policy::AddToHistory);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &escape);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(input->submitButton()->getState(), Ui::SubmitButton::State::Edit);
}

TEST_F(ComposerTest, theDraftIsAskedForOutsideTheScheduledPage)
{
    const struct
    {
        bool scheduled;
        std::size_t asked;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scheduled);
        core_->clear_received();
        auto input = make(personId, composerFeatures & ~0x10, c.scheduled);
        auto asked = core_->received("draft/get");
        ASSERT_EQ(asked.size(), c.asked);
        if (c.asked)
            EXPECT_EQ(asked[0].collection.value("contact").toString(), personId);
        core_->clear_received();
        Q_EMIT Utils::InterConnector::instance().reloadDraft(otherId);
        Q_EMIT Utils::InterConnector::instance().reloadDraft(personId);
        EXPECT_EQ(core_->received("draft/get").size(), c.asked);
        delete input;
    }
}
