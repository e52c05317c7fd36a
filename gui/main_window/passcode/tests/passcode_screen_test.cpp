#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "tests/gui_support/gui_test_support.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/TextWidget.h"
#include "gui/main_window/passcode/tests/passcode_fixture.h"
#include "gui/my_info.h"
#include "gui/utils/InterConnector.h"

using namespace passcode_testing;
using Mode = Ui::LocalPINWidget::Mode;

namespace passcode_screen_tests
{
    class PasscodeScreen : public PasscodeTest
    {
    protected:
        void TearDown() override
        {
            delete screen_.data();
            PasscodeTest::TearDown();
        }

        Ui::LocalPINWidget& make(int _mode)
        {
            screen_ = new Ui::LocalPINWidget(_mode, nullptr);
            screen_->setAttribute(Qt::WA_DeleteOnClose, false);
            screen_->resize(600, 500);
            return *screen_;
        }

        QLineEdit* current() const { return input(screen_, "AS LocalPin pinInput"); }
        QLineEdit* fresh() const { return input(screen_, "AS LocalPin newPinInput"); }
        QLineEdit* repeat() const { return input(screen_, "AS LocalPin newPinRepeatInput"); }
        Ui::DialogButton* ok() const { return qobject_cast<Ui::DialogButton*>(named(screen_, "AS LocalPin apply")); }
        Ui::DialogButton* cancel() const { return qobject_cast<Ui::DialogButton*>(named(screen_, "AS LocalPin cancel")); }
        QString error() const { return screen_->findChild<QLabel*>(QStringLiteral("errorLabel"))->text(); }

        void type(QLineEdit* _input, const QString& _text) const { QTest::keyClicks(_input, _text); }
        void pressReturn() const { QTest::keyClick(screen_, Qt::Key_Return); }

        QPointer<Ui::LocalPINWidget> screen_;
    };

    void whileDialogRuns(std::function<void(Ui::GeneralDialog*)> _act)
    {
        testing_support::while_dialog_runs(std::move(_act));
    }

    QStringList textsOf(QWidget* _root)
    {
        QStringList out;
        for (auto label : _root->findChildren<QLabel*>())
        {
            auto unitLabel = qobject_cast<Ui::TextUnitLabel*>(label);
            out.push_back(unitLabel ? unitLabel->text() : label->text());
        }
        for (auto text : _root->findChildren<Ui::TextWidget*>())
            out.push_back(text->getSourceText().string());
        for (auto button : _root->findChildren<QAbstractButton*>())
            out.push_back(button->text());
        return out;
    }
} // namespace passcode_screen_tests

using namespace passcode_screen_tests;

TEST_F(PasscodeScreen, fieldsAndButtonsOfEachMode)
{
    const struct
    {
        int mode;
        bool current;
        bool fresh;
        bool cancel;
        const char* okText;
        int okWidth;
        int inputWidth;
    } cases[] = {
        {Mode::Create, false, true, true, "Apply", 116, 260},
        {Mode::Change, true, true, true, "Apply", 116, 260},
        {Mode::Unlock, true, false, false, "Next", 180, 180},
        {Mode::Remove, true, false, true, "Apply", 116, 260},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        make(c.mode);
        EXPECT_EQ(current() != nullptr, c.current);
        EXPECT_EQ(fresh() != nullptr, c.fresh);
        EXPECT_EQ(repeat() != nullptr, c.fresh);
        EXPECT_EQ(cancel() != nullptr, c.cancel);
        if (cancel())
            EXPECT_EQ(cancel()->text(), QStringLiteral("Cancel"));
        ASSERT_NE(ok(), nullptr);
        EXPECT_EQ(ok()->text(), QString::fromLatin1(c.okText));
        EXPECT_EQ(ok()->width(), c.okWidth);
        EXPECT_FALSE(ok()->isEnabled());
        for (auto field : {current(), fresh(), repeat()})
        {
            if (!field)
                continue;
            EXPECT_EQ(field->width(), c.inputWidth);
            EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        }
        EXPECT_EQ(named(screen_, "AS LocalPin footer") != nullptr, c.mode == Mode::Unlock);
        EXPECT_EQ(screen_->testAttribute(Qt::WA_DeleteOnClose), false);
        delete screen_.data();
    }
    // only the unlock page outlives a close
    for (int mode : {0, 1, 2, 3})
    {
        Ui::LocalPINWidget w(mode, nullptr);
        EXPECT_EQ(w.testAttribute(Qt::WA_DeleteOnClose), mode != Mode::Unlock) << mode;
    }
}

TEST_F(PasscodeScreen, okAndReturnActOnlyWhenEveryFieldIsFilled)
{
    make(Mode::Change);
    type(current(), QStringLiteral("1111"));
    type(fresh(), QStringLiteral("2222"));
    EXPECT_FALSE(screen_->canApply());
    EXPECT_FALSE(ok()->isEnabled());
    pressReturn();
    QTest::mouseClick(ok(), Qt::LeftButton);
    flush();
    EXPECT_TRUE(sent("localpin/entered").empty());

    type(repeat(), QStringLiteral("2222"));
    EXPECT_TRUE(ok()->isEnabled());
    pressReturn();
    flush();
    EXPECT_EQ(sent("localpin/entered").size(), 1u);
}

TEST_F(PasscodeScreen, mismatchingPasscodesSendNothing)
{
    for (int mode : {Mode::Create, Mode::Change})
    {
        SCOPED_TRACE(mode);
        make(mode);
        if (current())
            type(current(), QStringLiteral("1111"));
        type(fresh(), QStringLiteral("2222"));
        type(repeat(), QStringLiteral("2223"));
        pressReturn();
        flush();
        EXPECT_EQ(error(), QStringLiteral("Passcodes don't match"));
        EXPECT_TRUE(sent("localpin/entered").empty());
        EXPECT_TRUE(sent("localpin/set").empty());
        // the next keystroke clears the line
        type(repeat(), QStringLiteral("x"));
        EXPECT_TRUE(error().isEmpty());
        delete screen_.data();
    }
}

TEST_F(PasscodeScreen, createSetsThePasscodeAtOnce)
{
    make(Mode::Create);
    QSignalSpy closeRequests(&Utils::InterConnector::instance(), &Utils::InterConnector::closeAnyPopupWindow);
    type(fresh(), QStringLiteral("4321"));
    type(repeat(), QStringLiteral("4321"));
    QTest::mouseClick(ok(), Qt::LeftButton);
    flush();
    const auto set = sent("localpin/set");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].collection.value(QStringLiteral("password")).toString(), QStringLiteral("4321"));
    EXPECT_TRUE(Ui::LocalPIN::instance()->enabled());
    ASSERT_EQ(closeRequests.count(), 1);
    const auto info = closeRequests.at(0).at(0).value<Utils::CloseWindowInfo>();
    EXPECT_EQ(info.initiator_, -1);
}

TEST_F(PasscodeScreen, changeSendsTheNewPasscodeOnlyAfterTheRightOldOne)
{
    make(Mode::Change);
    type(current(), QStringLiteral("0000"));
    type(fresh(), QStringLiteral("5678"));
    type(repeat(), QStringLiteral("5678"));
    pressReturn();
    flush();
    answerCheck(false);
    EXPECT_EQ(error(), QStringLiteral("Wrong passcode"));
    EXPECT_EQ(sent("localpin/entered").size(), 1u);
    EXPECT_TRUE(sent("localpin/set").empty());
    EXPECT_EQ(current()->text(), QStringLiteral("0000"));

    current()->clear();
    EXPECT_TRUE(error().isEmpty());
    type(current(), QStringLiteral("1234"));
    pressReturn();
    flush();
    const auto entered = sent("localpin/entered");
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_EQ(entered[1].collection.value(QStringLiteral("password")).toString(), QStringLiteral("1234"));
    answerCheck(true);
    const auto set = sent("localpin/set");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].collection.value(QStringLiteral("password")).toString(), QStringLiteral("5678"));
    EXPECT_TRUE(Ui::LocalPIN::instance()->enabled());
}

TEST_F(PasscodeScreen, removeDisablesTheLock)
{
    Ui::LocalPIN::instance()->setEnabled(true);
    make(Mode::Remove);
    type(current(), QStringLiteral("1234"));
    pressReturn();
    flush();
    answerCheck(true);
    EXPECT_EQ(sent("localpin/disable").size(), 1u);
    EXPECT_FALSE(Ui::LocalPIN::instance()->enabled());
    EXPECT_FALSE(Ui::LocalPIN::instance()->locked());
}

TEST_F(PasscodeScreen, answersToOtherChecksChangeNothing)
{
    Ui::LocalPIN::instance()->setEnabled(true);
    make(Mode::Remove);
    type(current(), QStringLiteral("1234"));
    pressReturn();
    flush();
    const auto seq = sent("localpin/entered").back().seq;
    deliver("localpin/checked", seq + 1, {{"result", true}});
    deliver("localpin/checked", seq - 1, {{"result", false}});
    EXPECT_TRUE(sent("localpin/disable").empty());
    EXPECT_TRUE(Ui::LocalPIN::instance()->enabled());
    EXPECT_TRUE(error().isEmpty());
}

TEST_F(PasscodeScreen, unlockPageOpensTheAppsPage)
{
    Ui::LocalPIN::instance()->setEnabled(true);
    auto& w = window(true);
    auto page = w.lockPage();
    ASSERT_NE(page, nullptr);
    auto pin = input(page, "AS LocalPin pinInput");
    QTest::keyClicks(pin, QStringLiteral("9999"));
    QTest::keyClick(page, Qt::Key_Return);
    flush();
    answerCheck(false);
    auto errorLabel = page->findChild<QLabel*>(QStringLiteral("errorLabel"));
    ASSERT_NE(errorLabel, nullptr);
    EXPECT_EQ(errorLabel->text(), QStringLiteral("Wrong passcode"));
    EXPECT_EQ(currentPageName(), QStringLiteral("AS LocalPin"));
    QTest::keyClick(pin, Qt::Key_Backspace);
    EXPECT_TRUE(errorLabel->text().isEmpty());

    pin->clear();
    QTest::keyClicks(pin, QStringLiteral("1234"));
    QTest::keyClick(page, Qt::Key_Return);
    flush();
    // the page goes once the apps page is in front: follow its field to the end
    QString lastText = pin->text();
    QObject::connect(pin, &QLineEdit::textChanged, [&lastText](const QString& _text) { lastText = _text; });
    QPointer<QWidget> pageAlive = page;
    answerCheck(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lastText.isEmpty());
    EXPECT_TRUE(pageAlive.isNull());
    EXPECT_FALSE(Ui::LocalPIN::instance()->locked());
    EXPECT_EQ(currentPageName(), QStringLiteral("AS AppsPage"));
    EXPECT_EQ(lockedStates(), (std::vector<bool>{true, false}));
}

TEST_F(PasscodeScreen, footerOffersToSignOut)
{
    make(Mode::Unlock);
    screen_->show();
    auto footer = qobject_cast<Ui::FooterWidget*>(named(screen_, "AS LocalPin footer"));
    ASSERT_NE(footer, nullptr);
    const auto link = footer->linkRect();
    ASSERT_FALSE(link.isEmpty());
    QSignalSpy clicks(footer, &Ui::FooterWidget::logOutClicked);
    // released outside the link: nothing
    QTest::mousePress(footer, Qt::LeftButton, {}, link.center());
    QTest::mouseRelease(footer, Qt::LeftButton, {}, QPoint(link.left() - 5, link.center().y()));
    QTest::mousePress(footer, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(footer, Qt::LeftButton, {}, link.center());
    EXPECT_EQ(clicks.count(), 0);

    Ui::getGuiSettings()->setStringValue(QStringLiteral("feedback_email"), QStringLiteral("me@example.org"));
    for (bool yes : {false, true})
    {
        SCOPED_TRACE(yes);
        QStringList texts;
        whileDialogRuns(
            [&texts, yes](Ui::GeneralDialog* _dialog)
            {
                texts = textsOf(_dialog);
                if (yes)
                    _dialog->accept();
                else
                    _dialog->reject();
            });
        QSignalSpy logout(&Utils::InterConnector::instance(), &Utils::InterConnector::logout);
        QTest::mousePress(footer, Qt::LeftButton, {}, link.center());
        QTest::mouseRelease(footer, Qt::LeftButton, {}, link.center());
        flush();
        for (const char* text : {"Sign out", "Are you sure you want to sign out?", "Yes", "Cancel"})
            EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(sent("logout").size(), yes ? 1u : 0u);
        EXPECT_EQ(logout.count(), yes ? 1 : 0);
        EXPECT_EQ(Ui::getGuiSettings()->getStringValue("feedback_email", QString()).isEmpty(), yes);
    }
}

TEST_F(PasscodeScreen, footerReadsAsOneSentence)
{
    Ui::FooterWidget footer;
    footer.resize(800, footer.sizeHint().height());
    footer.show();
    EXPECT_EQ(footer.text(), QStringLiteral("If you forgot your passcode, you can log out and authorize again."));
    // one line at a generous width; the link sits between the two other pieces
    const auto link = footer.linkRect();
    EXPECT_GT(link.left(), 0);
    EXPECT_LT(link.right(), footer.width());
    EXPECT_GT(footer.sizeHint().height(), 0);
}

TEST_F(PasscodeScreen, theLockPageShowsTheOwnNameFromMyInfo)
{
    Ui::LocalPIN::instance()->setEnabled(true);
    auto& w = window(true);
    auto page = w.lockPage();
    ASSERT_NE(page, nullptr);
    auto name = qobject_cast<Ui::TextWidget*>(testing_support::find_one_by_automation_name(page, QStringLiteral("AS LocalPin name")));
    ASSERT_NE(name, nullptr);

    // the core reports the account after the lock page is up, and again when the name changes
    for (const auto* friendly : {"Ann Lee", "Ann Lee-Smith"})
    {
        deliver("my_info", 0, {{"aimId", "ann@example.org"}, {"friendly", friendly}});
        EXPECT_EQ(name->getSourceText().string(), QString::fromUtf8(friendly));
        EXPECT_GT(name->width(), 0) << "laid out for the new text";
    }
    Ui::resetMyInfo();
}
