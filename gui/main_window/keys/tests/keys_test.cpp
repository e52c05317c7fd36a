#include <QEventLoop>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "gui/controls/TextEditEx.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/tests/sign_in_fixture.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/UserActivity.h"

using ft = core::data::format_type;

namespace keys_tests
{
    // A rich text edit of the message input's kind: formats allowed.
    class FormatEdit : public Ui::TextEditEx
    {
    public:
        explicit FormatEdit(QWidget* _parent)
            : TextEditEx(_parent, QFont(), Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID), true, true, true)
        {
            setFormattingAllowed(true);
        }
    };

    // The key events a widget receives, as "press Ctrl+V" / "release Ctrl+V".
    class KeyRecorder : public QObject
    {
    public:
        explicit KeyRecorder(QObject* _target) { _target->installEventFilter(this); }
        QStringList keys;

    protected:
        bool eventFilter(QObject*, QEvent* _event) override
        {
            if (_event->type() == QEvent::KeyPress || _event->type() == QEvent::KeyRelease)
            {
                auto e = static_cast<QKeyEvent*>(_event);
                const auto name = QKeySequence(int(e->modifiers()) | e->key()).toString();
                keys.push_back((_event->type() == QEvent::KeyPress ? QStringLiteral("press ") : QStringLiteral("release ")) + name);
                return true;
            }
            return false;
        }
    };

    class Keys : public gui_testing::SignInTest
    {
    protected:
        void SetUp() override
        {
            SignInTest::SetUp();
            Ui::getGuiSettings()->setBoolValue(QStringLiteral("keep_logged_in"), true);
        }
        void TearDown() override
        {
            UserActivity::setClockForTests({});
            UserActivity::resetForTests();
            SignInTest::TearDown();
        }
    };
} // namespace keys_tests

using keys_tests::FormatEdit;
using keys_tests::KeyRecorder;
using keys_tests::Keys;

TEST_F(Keys, formatActionsCarryTheirCommandsAndShortcuts)
{
    Ui::MainWindow window(nullptr, true, false);
    const struct
    {
        ft flag;
        const char* command;
        const char* shortcut;
        const char* text;
    } table[] = {
        {ft::bold, "format/bold", "Ctrl+B", "Bold"},
        {ft::italic, "format/italic", "Ctrl+I", "Italic"},
        {ft::underline, "format/underline", "Ctrl+U", "Underline"},
        {ft::strikethrough, "format/strikethrough", "Ctrl+Shift+X", "Strike through"},
        {ft::inline_code, "format/monospace", "Ctrl+Shift+M", "Monospace"},
        {ft::link, "format/link", "Ctrl+Shift+K", "Link"},
        {ft::unordered_list, "format/unordered_list", "Ctrl+Shift+8", "List"},
        {ft::ordered_list, "format/ordered_list", "Ctrl+Shift+7", "Ordered list"},
        {ft::quote, "format/quote", "Ctrl+Shift+9", "Quote"},
        {ft::pre, "format/code", "Ctrl+Shift+Alt+C", "Code"},
        {ft::none, "format/clear", "Ctrl+Shift+N", "Clear format"},
    };
    const auto& actions = window.getFormatActions();
    EXPECT_EQ(actions.size(), std::size(table));
    for (const auto& row : table)
    {
        const auto it = actions.find(row.flag);
        ASSERT_TRUE(it != actions.end() && it->second) << row.command;
        QAction* a = it->second;
        EXPECT_EQ(a->data().toMap().value(QStringLiteral("command")).toString(), QString::fromLatin1(row.command));
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut))) << row.command;
        EXPECT_EQ(a->text(), QString::fromLatin1(row.text));
        EXPECT_TRUE(a->isShortcutVisibleInContextMenu());
        EXPECT_FALSE(a->isEnabled()) << row.command << ": off until an edit takes them";
    }
}

TEST_F(Keys, formatTargetEnablesWhatItCanApply)
{
    Ui::MainWindow window(nullptr, true, false);
    window.show();
    auto edit = new FormatEdit(&window);
    edit->setFocus();
    edit->insertPlainText(QStringLiteral("some text"));
    auto cursor = edit->textCursor();
    cursor.select(QTextCursor::Document);
    edit->setTextCursor(cursor);

    window.setFormatTarget(edit, true);
    EXPECT_EQ(window.focusedTextEdit(), edit);
    int enabled = 0;
    for (const auto& [type, action] : window.getFormatActions())
    {
        EXPECT_EQ(action->isEnabled(), edit->canApplyFormat(type, false)) << int(type);
        enabled += action->isEnabled();
    }
    EXPECT_GT(enabled, 0);

    // another edit leaving changes nothing; the target leaving turns all off
    FormatEdit other(nullptr);
    window.setFormatTarget(&other, false);
    EXPECT_EQ(window.focusedTextEdit(), edit);
    window.setFormatTarget(edit, false);
    EXPECT_EQ(window.focusedTextEdit(), nullptr);
    for (const auto& [type, action] : window.getFormatActions())
        EXPECT_FALSE(action->isEnabled()) << int(type);

    window.setFormatTarget(edit, true);
    delete edit;
    EXPECT_EQ(window.focusedTextEdit(), nullptr) << "a destroyed edit is no target";
    for (const auto& [type, action] : window.getFormatActions())
        EXPECT_FALSE(action->isEnabled()) << int(type);
}

TEST_F(Keys, editCommandsPostKeysOnlyToAnInput)
{
    Ui::MainWindow window(nullptr, true, false);
    window.show();
    auto button = new QPushButton(QStringLiteral("button"), &window);
    auto edit = new QTextEdit(&window);
    button->show();
    edit->show();
    ASSERT_TRUE(edit->inputMethodHints() & Qt::ImhMultiLine);
    window.activateWindow();
    ASSERT_TRUE(testing_support::wait_until([&window] { return QApplication::activeWindow() == &window; }));

    KeyRecorder onButton(button);
    button->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), button);
    window.paste();
    window.cut();
    window.undo();
    window.redo();
    QApplication::processEvents();
    EXPECT_TRUE(onButton.keys.isEmpty()) << onButton.keys.join(',').toStdString();

    KeyRecorder onEdit(edit);
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    window.paste();
    EXPECT_TRUE(onEdit.keys.isEmpty()) << "posted, not sent";
    QApplication::processEvents();
    EXPECT_EQ(onEdit.keys, (QStringList{QStringLiteral("press Ctrl+V"), QStringLiteral("release Ctrl+V")}));
    onEdit.keys.clear();
    window.redo();
    window.copy();
    QApplication::processEvents();
    EXPECT_EQ(onEdit.keys, (QStringList{QStringLiteral("press Ctrl+Shift+Z"), QStringLiteral("release Ctrl+Shift+Z"),
                                        QStringLiteral("press Ctrl+C"), QStringLiteral("release Ctrl+C")}));
}

TEST_F(Keys, keysAndPressesRecordActivityUnlessMinimised)
{
    int64_t now = 1'700'000'000'000LL * 10000;
    UserActivity::setClockForTests([&now] { return now; });
    UserActivity::resetForTests();
    Ui::MainWindow window(nullptr, true, false);
    window.initWindow(true);
    auto button = new QPushButton(QStringLiteral("button"), &window);
    button->show();
    QSignalSpy anyKey(&window, &Ui::MainWindow::anyKeyPressed);
    QSignalSpy pressed(&window, &Ui::MainWindow::mousePressed);

    const std::function<void()> inputs[] = {
        [&] { QTest::keyClick(button, Qt::Key_A); },
        [&] { QTest::mouseClick(button, Qt::LeftButton); },
    };
    for (const auto& input : inputs)
    {
        now += 60'000 * 10000LL;
        input();
        EXPECT_EQ(UserActivity::timeSinceActivity(), 0);
    }
    EXPECT_GE(anyKey.count(), 1);
    EXPECT_GE(pressed.count(), 1);

    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    for (const auto& input : inputs)
    {
        now += 60'000 * 10000LL;
        input();
        EXPECT_EQ(UserActivity::timeSinceActivity(), 60'000) << "nothing recorded while minimised";
        now -= 60'000 * 10000LL;
    }
    qApp->removeEventFilter(&window);
}

TEST_F(Keys, ctrlQExitsAfterTheCallControllerReset)
{
    Ui::MainWindow window(nullptr, true, false);
    ASSERT_TRUE(window.isAppsPageCurrent());
    core_->clear_received();
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    core_->wait_posted();
    const auto resets = sent("voip_call");
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].collection.value(QStringLiteral("type")).toString(), QStringLiteral("voip_reset"));
    EXPECT_TRUE(Utils::InterConnector::instance().isExiting());

    QEventLoop loop;
    QTimer::singleShot(0, [this] { core_->post("voip_signal", 0, {{"sig_type", "voip_reset_complete"}, {"param", true}}); });
    // a limit, never reached when the reset ends the loop
    QTimer::singleShot(20000, &loop, [&loop] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0);
}

TEST_F(Keys, closeShortcutFollowsItsSetting)
{
    const struct
    {
        int setting;
        const char* chat;
        bool minimised;
        bool hidesChat;
    } cases[] = {
        {1, "chat@x", true, false}, {2, "", true, false}, {3, "chat@x", false, true}, {3, "", true, false}, {7, "chat@x", false, false},
    };
    for (const auto& c : cases)
    {
        Ui::getGuiSettings()->setIntValue(QStringLiteral("shortcuts_close_action"), c.setting);
        Logic::GetContactListModel()->setCurrent(QString::fromLatin1(c.chat), -1, true);
        Ui::MainWindow window(nullptr, true, false);
        window.show();
        core_->clear_received();
        window.activateShortcutsClose();
        core_->wait_posted();
        EXPECT_EQ(window.isMinimized(), c.minimised) << c.setting << c.chat;
        const auto hides = sent("dialogs/hide");
        ASSERT_EQ(hides.size(), c.hidesChat ? 1u : 0u) << c.setting << c.chat;
        if (c.hidesChat)
            EXPECT_EQ(hides[0].collection.value(QStringLiteral("contact")).toString(), QString::fromLatin1(c.chat));
    }
    Logic::GetContactListModel()->setCurrent(QString(), -1, true);
}

TEST_F(Keys, ctrlLLocksOnlyWithAPasscode)
{
    auto pin = Ui::LocalPIN::instance();
    const auto reset = [pin]
    {
        pin->setLocked(false);
        pin->setEnabled(false);
    };
    for (const bool passcode : {false, true})
    {
        reset();
        pin->setEnabled(passcode);
        Ui::MainWindow window(nullptr, true, false);
        ASSERT_TRUE(window.isAppsPageCurrent());
        core_->clear_received();
        QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        core_->wait_posted();
        EXPECT_EQ(pin->locked(), passcode) << passcode;
        const auto states = sent("localpin/state");
        ASSERT_EQ(states.size(), passcode ? 1u : 0u) << passcode;
        if (passcode)
        {
            EXPECT_TRUE(states[0].collection.value(QStringLiteral("locked")).toBool());
            EXPECT_EQ(window.currentPage()->property("automationName").toString(), QStringLiteral("AS LocalPin"));
        }
    }
    reset();

    // on the sign-in page the key does nothing
    pin->setEnabled(true);
    Ui::MainWindow signIn(nullptr, false, false);
    QTest::keyClick(&signIn, Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(pin->locked());
    reset();
}
