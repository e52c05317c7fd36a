#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "tests/gui_support/url_recorder.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/TextWidget.h"
#include "gui/main_window/login/EntryHintWidget.h"
#include "gui/main_window/login/IntroduceYourself.h"
#include "gui/tests/log_capture.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"
#include "gui/main_window/tests/sign_in_fixture.h"

using gui_testing::SignInTest;

using testing_support::UrlRecorder;
using F = config::features;

namespace
{
    // A shown sign-in page of the password kind.
    class PasswordPage : public SignInTest
    {
    protected:
        void SetUp() override
        {
            SignInTest::SetUp();
            setFeatures({{F::login_by_mail_default, true}});
        }

        std::unique_ptr<Ui::LoginPage> makePage()
        {
            auto page = std::make_unique<Ui::LoginPage>(nullptr);
            page->resize(800, 600);
            page->show();
            QCoreApplication::processEvents();
            return page;
        }

        QLabel* errorLabel(Ui::LoginPage* _p) const { return qobject_cast<QLabel*>(named(_p, "AS LoginPage errorLabel")); }
        QAbstractButton* button(Ui::LoginPage* _p, const char* _name) const { return qobject_cast<QAbstractButton*>(named(_p, _name)); }

        void type(Ui::LoginPage* _p, const QString& _login, const QString& _password)
        {
            auto login = edit(_p, "AS LoginPage loginInput");
            auto password = edit(_p, "AS LoginPage passwordInput");
            login->clear();
            password->clear();
            QTest::keyClicks(login, _login);
            QTest::keyClicks(password, _password);
        }

        static QJsonObject answer(int _result)
        {
            return _result == 0 ? QJsonObject{{"result", true}} : QJsonObject{{"result", false}, {"error", _result}};
        }

        QJsonObject lastLogin() const
        {
            const auto m = sent("login_by_password");
            return m.empty() ? QJsonObject() : m.back().collection;
        }
    };
} // namespace

TEST_F(PasswordPage, postsWhatWasTyped)
{
    const struct
    {
        QString login;
        QString password;
        bool keep;
        QString wantLogin;
    } cases[] = {
        {QStringLiteral(" Alice@Example.ORG "), QStringLiteral("s3cret"), true, QStringLiteral("alice@example.org")},
        {QStringLiteral("bob"), QStringLiteral(" Pass Word "), false, QStringLiteral("bob")},
        {QStringLiteral("\tCAROL\t"), QStringLiteral("x"), true, QStringLiteral("carol")},
    };
    for (const auto& c : cases)
    {
        auto page = makePage();
        ASSERT_EQ(page->currentSignInPage(), 2);
        qobject_cast<QCheckBox*>(named(page.get(), "AS LoginPage keepLoggedCheckBox"))->setChecked(c.keep);
        type(page.get(), c.login, c.password);
        core_->clear_received();
        QTest::keyClick(edit(page.get(), "AS LoginPage passwordInput"), Qt::Key_Return);
        flush();
        const auto m = sent("login_by_password");
        ASSERT_EQ(m.size(), 1u) << c.login.toStdString();
        const auto& j = m.front().collection;
        EXPECT_EQ(j.value("login").toString(), c.wantLogin);
        EXPECT_EQ(j.value("password").toString(), c.password) << "the password goes exactly as typed";
        EXPECT_EQ(j.value("save_auth_data").toBool(), c.keep);
        EXPECT_FALSE(j.value("user_agreement_accepted").toBool());
        EXPECT_TRUE(j.value("not_log").toBool());
        EXPECT_FALSE(j.contains("token_type"));
        EXPECT_EQ(page->lastSequence(), m.front().seq);
    }
}

TEST_F(PasswordPage, enterOnlyWithEnoughInput)
{
    auto page = makePage();
    const struct
    {
        QString login;
        QString password;
        bool posts;
    } cases[] = {
        {QString(), QString(), false},
        {QStringLiteral("a"), QString(), false},
        {QString(), QStringLiteral("p"), false},
        {QStringLiteral("a"), QStringLiteral("p"), true},
    };
    for (const auto& c : cases)
    {
        type(page.get(), c.login, c.password);
        EXPECT_EQ(page->nextButtonRole(), c.posts ? Ui::LoginPage::ButtonRole::Confirm : Ui::LoginPage::ButtonRole::Disabled);
        core_->clear_received();
        QTest::keyClick(page.get(), Qt::Key_Return);
        flush();
        EXPECT_EQ(sent("login_by_password").size(), c.posts ? 1u : 0u) << c.login.toStdString() << "/" << c.password.toStdString();
    }
}

TEST_F(PasswordPage, returnOnTheCodePageClicksNothing)
{
    setFeatures({});
    auto page = makePage();
    ASSERT_EQ(page->currentSignInPage(), 0);
    core_->clear_received();
    QTest::keyClick(page.get(), Qt::Key_Return);
    flush();
    EXPECT_TRUE(sent("login_by_password").empty());
}

TEST_F(PasswordPage, answers)
{
    const struct
    {
        int64_t seqOffset; // added to the kept number
        int result;
        bool handled;
        QString error;
        int stat;
    } cases[] = {
        {1, 0, false, QString(), 0},
        {0, 1, true, QStringLiteral("Invalid login or password"), 2016},
        {0, 8, true, QStringLiteral("This phone number is already attached to another account.\nPlease edit phone number and try again."),
         0},
        {0, 5, true, QStringLiteral("Error occurred, try again later"), 2017},
        {0, 0, true, QString(), 2007},
    };
    for (const auto& c : cases)
    {
        auto page = makePage();
        QSignalSpy loggedIn(page.get(), &Ui::LoginPage::loggedIn);
        type(page.get(), QStringLiteral("alice"), QStringLiteral("pw"));
        QTest::keyClick(page.get(), Qt::Key_Return);
        flush();
        core_->clear_received();
        const auto seq = page->lastSequence();
        ASSERT_GT(seq, 0);
        deliver("login_result", seq + c.seqOffset, answer(c.result));
        auto label = errorLabel(page.get());
        if (!c.handled)
        {
            EXPECT_FALSE(label->isVisible());
            EXPECT_EQ(loggedIn.count(), 0);
            EXPECT_EQ(edit(page.get(), "AS LoginPage passwordInput")->text(), QStringLiteral("pw")) << "a stale answer changes nothing";
            continue;
        }
        EXPECT_EQ(label->isVisible(), c.result != 0) << c.result;
        EXPECT_EQ(label->text(), c.error);
        if (c.stat)
            EXPECT_EQ(stats(c.stat).size(), 1u) << c.result;
        if (c.result == 0)
        {
            EXPECT_EQ(loggedIn.count(), 1);
            EXPECT_EQ(Ui::getGuiSettings()->getIntValue("login_page_last_login_type", -1), 2);
            EXPECT_EQ(props(stats(2007).front()), (QStringList{"type=email", "how=password"}));
        }
        else
        {
            EXPECT_EQ(loggedIn.count(), 0);
            EXPECT_TRUE(edit(page.get(), "AS LoginPage passwordInput")->text().isEmpty());
        }
        if (c.result == 1)
            EXPECT_TRUE(edit(page.get(), "AS LoginPage passwordInput")->hasFocus());
        if (c.result == 8)
        {
            auto resend = button(page.get(), "AS LoginPage resendButton");
            EXPECT_EQ(resend->text(), QStringLiteral("Resend code"));
            EXPECT_FALSE(resend->isEnabled());
        }
    }
}

TEST_F(PasswordPage, answerBeforeAnyRequestIsHandled)
{
    auto page = makePage();
    QSignalSpy loggedIn(page.get(), &Ui::LoginPage::loggedIn);
    ASSERT_EQ(page->lastSequence(), 0);
    deliver("login_result", 77, answer(0));
    EXPECT_EQ(loggedIn.count(), 1);
}

TEST_F(PasswordPage, twoFactorAnswerIsALinkFourLinesHigh)
{
    auto page = makePage();
    deliver("login_result", 0, answer(9));
    auto label = errorLabel(page.get());
    EXPECT_TRUE(label->text().contains(QStringLiteral("<a href=")));
    EXPECT_GE(label->minimumHeight(), 4 * Utils::scaleValue(24));
    EXPECT_EQ(stats(2016).size(), 1u);
}

TEST_F(PasswordPage, oneTimePassword)
{
    setFeatures({{F::otp_login, true}, {F::login_by_mail_default, true}, {F::otp_login_open_mail_link, true}});
    Ui::getUrlConfig().updateUrls({{QStringLiteral("mailWin"), QStringLiteral("mail.example.org/inbox")}});
    auto page = makePage();
    auto titleWidget = qobject_cast<Ui::TextWidget*>(named(page.get(), "AS LoginPage titleLabel"));
    auto title = [titleWidget] { return titleWidget->getSourceText().string(); };
    auto password = edit(page.get(), "AS LoginPage passwordInput");
    auto hint = qobject_cast<Ui::EntryHintWidget*>(named(page.get(), "AS LoginPage entryHint"));
    ASSERT_EQ(page->otpStage(), 0);
    EXPECT_EQ(title(), QStringLiteral("Enter\ncorporate email"));
    EXPECT_FALSE(password->isVisible());

    // stage 0: the e-mail alone, as a one-time-password request; a wrong one stays at stage 0
    QTest::keyClicks(edit(page.get(), "AS LoginPage loginInput"), QStringLiteral(" Ann@Example.org"));
    QTest::keyClick(page.get(), Qt::Key_Return);
    flush();
    auto m = sent("login_by_password");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.back().collection.value("token_type").toInt(), 1);
    deliver("login_result", page->lastSequence(), answer(1));
    EXPECT_EQ(page->otpStage(), 0);
    EXPECT_EQ(errorLabel(page.get())->text(), QStringLiteral("Wrong Email"));

    QTest::keyClick(page.get(), Qt::Key_Return);
    flush();
    deliver("login_result", page->lastSequence(), answer(0));
    ASSERT_EQ(page->otpStage(), 1);
    EXPECT_EQ(title(), QStringLiteral("Enter password"));
    EXPECT_TRUE(password->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Enter one-time password sent to email ann@example.org"));
    EXPECT_EQ(hint->links(), QStringList{QStringLiteral("https://mail.example.org/inbox")});

    // stage 1: the code without its blanks and without a token type; a wrong one stays at stage 1
    QTest::keyClicks(password, QStringLiteral("12 34 56"));
    EXPECT_EQ(password->text(), QStringLiteral("123456"));
    core_->clear_received();
    QTest::keyClick(page.get(), Qt::Key_Return);
    flush();
    m = sent("login_by_password");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.back().collection.value("password").toString(), QStringLiteral("123456"));
    EXPECT_FALSE(m.back().collection.contains("token_type"));
    deliver("login_result", page->lastSequence(), answer(1));
    EXPECT_EQ(page->otpStage(), 1);
    EXPECT_EQ(errorLabel(page.get())->text(), QStringLiteral("Invalid login or password"));

    // the change-page button goes back to the e-mail
    button(page.get(), "AS LoginPage changePageButton")->click();
    EXPECT_EQ(page->otpStage(), 0);
}

TEST_F(PasswordPage, mailLinkWithoutTargetUnlessSwitchedOn)
{
    setFeatures({{F::otp_login, true}});
    Ui::getUrlConfig().updateUrls({{QStringLiteral("mailWin"), QStringLiteral("mail.example.org")}});
    auto page = makePage();
    QTest::keyClicks(edit(page.get(), "AS LoginPage loginInput"), QStringLiteral("ann@example.org"));
    QTest::keyClick(page.get(), Qt::Key_Return);
    flush();
    deliver("login_result", page->lastSequence(), answer(0));
    auto hint = qobject_cast<Ui::EntryHintWidget*>(named(page.get(), "AS LoginPage entryHint"));
    EXPECT_TRUE(hint->links().isEmpty());
    EXPECT_TRUE(hint->text().endsWith(QStringLiteral("ann@example.org")));
}

TEST_F(PasswordPage, startPageAndLoginType)
{
    const struct
    {
        std::vector<std::pair<F, bool>> features;
        bool oauth;
        int stored;
        int wantType;
        int wantMain;
    } cases[] = {
        {{}, true, 0, 5, 0},
        {{{F::otp_login, true}}, true, 5, 2, 0},
        {{}, false, 5, 0, 0},
        {{{F::login_by_mail_default, true}}, false, 0, 2, 0},
        {{{F::user_agreement_first, true}}, false, 0, 0, 2},
        {{{F::need_gdpr_window, true}}, false, 0, 0, 1},
    };
    for (const auto& c : cases)
    {
        auto features = c.features;
        features.emplace_back(F::login_by_oauth2_allowed, c.oauth);
        setFeatures(features);
        if (c.oauth)
            allowOAuth2();
        else
            Ui::getUrlConfig().updateUrls({});
        Ui::getGuiSettings()->setIntValue(QStringLiteral("login_page_last_login_type"), c.stored);
        core_->clear_received();
        auto page = makePage();
        EXPECT_EQ(page->loginType(), c.wantType) << "case stored " << c.stored;
        EXPECT_EQ(page->currentMainPage(), c.wantMain);
        if (c.wantMain == 2)
            EXPECT_FALSE(page->mainPage(0)->isEnabled());
        if (c.wantMain == 1)
            EXPECT_EQ(stats(52000).size(), 1u);
    }
}

TEST_F(PasswordPage, pageTextsAndChangeButton)
{
    const struct
    {
        bool oauth;
        int page;
        QString title;
        QString hint;
        int stat;
        QString change;
    } cases[] = {
        {false, 0, QStringLiteral("Phone"),
         QStringLiteral("Check the country code and enter your phone number for registration and authorization"), 2001,
         QStringLiteral("Sign in by password")},
        {true, 0, QStringLiteral("Phone"), QString(), 2001, QStringLiteral("Sign in with Ostwen")},
        {false, 2, QStringLiteral("Sign in by password"), QStringLiteral("Enter your login and password"), 2002,
         QStringLiteral("Sign in via phone")},
    };
    for (const auto& c : cases)
    {
        setFeatures({{F::login_by_phone_allowed, true}, {F::login_by_oauth2_allowed, c.oauth}});
        if (c.oauth)
            allowOAuth2();
        else
            Ui::getUrlConfig().updateUrls({});
        auto page = makePage();
        auto change = button(page.get(), "AS LoginPage changePageButton");
        // reach the page through the change-page button, as a user does
        if (page->currentSignInPage() != c.page)
        {
            if (page->currentSignInPage() != 0)
                change->click();
            if (c.page == 2)
                change->click();
        }
        ASSERT_EQ(page->currentSignInPage(), c.page);
        QCoreApplication::processEvents();
        EXPECT_EQ(qobject_cast<Ui::TextWidget*>(named(page.get(), "AS LoginPage titleLabel"))->getSourceText().string(), c.title);
        if (!c.hint.isEmpty())
            EXPECT_EQ(qobject_cast<Ui::EntryHintWidget*>(named(page.get(), "AS LoginPage entryHint"))->text(), c.hint);
        EXPECT_FALSE(stats(c.stat).empty());
        EXPECT_EQ(change->text(), c.change);
        core_->clear_received();
    }
}

namespace login_page_detail
{
    // The general dialog lives inside its overlay, not as a modal top-level window.
    Ui::GeneralDialog* visibleGeneralDialog()
    {
        for (auto w : QApplication::allWidgets())
        {
            if (auto d = qobject_cast<Ui::GeneralDialog*>(w); d && d->isVisible())
                return d;
        }
        return nullptr;
    }
} // namespace login_page_detail
using login_page_detail::visibleGeneralDialog;

TEST_F(PasswordPage, browserAnswerOnlyWhileOneIsPending)
{
    UrlRecorder recorder;
    auto page = makePage();
    auto& hub = Utils::InterConnector::instance();
    gui_testing::LogCapture log;

    // nothing pending: nothing posted
    Q_EMIT hub.onAuthBrowserResponse(20000, QStringLiteral("T-unasked"), QString());
    flush();
    EXPECT_TRUE(sent("login_by_token").empty());

    page->loginViaBrowser(QStringLiteral("https://id.example.org/auth?x=1"), QStringLiteral("ann"));
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls.front().adjusted(QUrl::RemoveQuery), QUrl(QStringLiteral("https://id.example.org/auth")));
    Q_EMIT hub.onAuthBrowserResponse(20000, QStringLiteral("T"), QString());
    flush();
    auto m = sent("login_by_token");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.front().collection.value("token").toString(), QStringLiteral("T"));
    EXPECT_EQ(page->lastSequence(), m.front().seq);
    EXPECT_FALSE(page->isBrowserSignInPending()) << "one answer ends it";

    // the errors: nothing posted, a line in the log, a dialog on the password page
    const struct
    {
        qlonglong code;
        QString token;
    } errors[] = {{20000, QString()}, {401, QStringLiteral("T2")}};
    for (const auto& e : errors)
    {
        core_->clear_received();
        page->loginViaBrowser(QStringLiteral("https://id.example.org/auth"), QString());
        Q_EMIT hub.onAuthBrowserResponse(e.code, e.token, QStringLiteral("denied"));
        flush();
        EXPECT_TRUE(sent("login_by_token").empty());
        EXPECT_EQ(log.count(QStringLiteral("login_by_token: code: %1 reason: denied").arg(e.code)), 1);
        ASSERT_TRUE(testing_support::wait_until([] { return visibleGeneralDialog() != nullptr; }));
        QWidget* modal = visibleGeneralDialog();
        EXPECT_TRUE(testing_support::find_one_by_automation_name(modal, QStringLiteral("AS LoginPage errorDialogClose")));
        auto labels = modal->findChildren<QLabel*>();
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.front()->text(), QStringLiteral("An error occurred during authorization. Please try again later"));
        qobject_cast<QPushButton*>(testing_support::find_one_by_automation_name(modal, QStringLiteral("AS LoginPage errorDialogClose")))
            ->click();
        EXPECT_TRUE(testing_support::wait_until([] { return visibleGeneralDialog() == nullptr; }));
    }
    EXPECT_FALSE(log.contains(QStringLiteral("T2")));
}

TEST_F(PasswordPage, browserErrorElsewhereShowsTheLabel)
{
    setFeatures({});
    auto page = makePage();
    ASSERT_EQ(page->currentSignInPage(), 0);
    page->loginViaBrowser(QStringLiteral("https://id.example.org/auth"), QString());
    Q_EMIT Utils::InterConnector::instance().onAuthBrowserResponse(401, QStringLiteral("T"), QString());
    flush();
    EXPECT_EQ(errorLabel(page.get())->text(), QStringLiteral("Error occurred, try again later"));
    EXPECT_TRUE(sent("login_by_token").empty());
}

TEST_F(PasswordPage, providerWaitPage)
{
    auto& hub = Utils::InterConnector::instance();
    enum class Leave
    {
        Answer,
        CloseButton,
        ChangeButton,
        AuthError,
        Timeout,
    };
    for (auto leave : {Leave::Answer, Leave::CloseButton, Leave::ChangeButton, Leave::AuthError, Leave::Timeout})
    {
        auto page = makePage();
        ASSERT_EQ(page->currentSignInPage(), 2);
        // an answer nobody waits for is dropped
        Q_EMIT hub.onProviderAuthBrowserResponse(QStringLiteral("C0"), QStringLiteral("S0"));
        flush();
        EXPECT_TRUE(sent("glenta/auth/callback").empty());

        deliver("login/require_provider_login", 0, {{"login", "ann"}});
        ASSERT_EQ(page->currentSignInPage(), 6);
        auto wait = named(page.get(), "AS LoginPage waitingWidget");
        EXPECT_TRUE(wait->isVisible());
        EXPECT_TRUE(button(page.get(), "AS LoginPage closeButton")->isVisible());
        switch (leave)
        {
        case Leave::Answer:
            Q_EMIT hub.onProviderAuthBrowserResponse(QStringLiteral("C"), QStringLiteral("S"));
            flush();
            break;
        case Leave::CloseButton:
            button(page.get(), "AS LoginPage closeButton")->click();
            break;
        case Leave::ChangeButton:
            button(page.get(), "AS LoginPage changePageButton")->click();
            break;
        case Leave::AuthError:
            Q_EMIT hub.authError(0);
            flush();
            break;
        case Leave::Timeout:
            Q_EMIT page->providerTimer()->timeout({});
            break;
        }
        EXPECT_EQ(page->currentSignInPage(), 2);
        const auto m = sent("glenta/auth/callback");
        if (leave == Leave::Answer)
        {
            ASSERT_EQ(m.size(), 1u);
            EXPECT_EQ(m.front().collection.value("state").toString(), QStringLiteral("S"));
            EXPECT_EQ(m.front().collection.value("code").toString(), QStringLiteral("C"));
        }
        else
        {
            EXPECT_TRUE(m.empty());
        }
        core_->clear_received();
    }
}

TEST_F(PasswordPage, noSecretInTheLog)
{
    gui_testing::LogCapture log;
    auto page = makePage();
    type(page.get(), QStringLiteral("alice"), QStringLiteral("Pw-9f8e7d"));
    QTest::keyClick(page.get(), Qt::Key_Return);
    flush();
    deliver("login_result", page->lastSequence(), answer(1));
    page->loginViaBrowser(QStringLiteral("https://id.example.org/auth"), QString());
    Q_EMIT Utils::InterConnector::instance().onAuthBrowserResponse(20000, QStringLiteral("Tok-5a4b3c"), QString());
    flush();
    deliver("login/require_provider_login", 0, {{"login", "ann"}});
    Q_EMIT Utils::InterConnector::instance().onProviderAuthBrowserResponse(QStringLiteral("Code-1x2y"), QStringLiteral("State-3z4w"));
    flush();
    for (const auto& line : log.lines())
    {
        for (const auto secret : {"Pw-9f8e7d", "Tok-5a4b3c", "Code-1x2y", "State-3z4w"})
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
    }
}

namespace
{
    class EntryHint : public SignInTest
    {
    };
} // namespace

TEST_F(EntryHint, appendText)
{
    QWidget parent;
    parent.resize(Utils::scaleValue(300), 200);
    const struct
    {
        QString start;
        QString want;
    } cases[] = {
        {QString(), QStringLiteral("\nadded")},
        {QStringLiteral("one line"), QStringLiteral("one line\nadded")},
        {QStringLiteral("first\nsecond"), QStringLiteral("first\nsecond added")},
    };
    for (const auto& c : cases)
    {
        Ui::EntryHintWidget hint(&parent, c.start);
        hint.appendText(QStringLiteral("added"));
        EXPECT_EQ(hint.text(), c.want) << c.start.toStdString();
    }
}

TEST_F(EntryHint, linksAndLayoutWidth)
{
    UrlRecorder recorder;
    QWidget parent;
    parent.resize(Utils::scaleValue(300), 300);
    Ui::EntryHintWidget hint(&parent, QStringLiteral("Hint"));
    hint.resize(parent.width(), hint.height());
    hint.appendLink(QStringLiteral("Change"), QStringLiteral("#"));
    QSignalSpy change(&hint, &Ui::EntryHintWidget::changeClicked);
    parent.show();

    auto clickLink = [&hint](const QString& _target)
    {
        for (int y = 1; y < hint.height(); y += 2)
            for (int x = 1; x < hint.width(); x += 2)
                if (hint.linkAt({x, y}) == _target)
                {
                    QTest::mouseClick(&hint, Qt::LeftButton, {}, QPoint(x, y));
                    return true;
                }
        return false;
    };
    ASSERT_TRUE(clickLink(QStringLiteral("#")));
    EXPECT_EQ(change.count(), 1);
    EXPECT_TRUE(recorder.urls.isEmpty()) << "\"#\" opens nothing";

    const auto recovery = Utils::getPasswordRecoveryLink();
    hint.appendLink(QStringLiteral("recover"), recovery);
    hint.appendLink(QStringLiteral("other"), QStringLiteral("https://other.example.org/"));
    core_->clear_received();
    ASSERT_TRUE(clickLink(recovery));
    ASSERT_TRUE(clickLink(QStringLiteral("https://other.example.org/")));
    EXPECT_EQ(recorder.urls, (QList<QUrl>{QUrl(recovery), QUrl(QStringLiteral("https://other.example.org/"))}));
    flush();
    EXPECT_EQ(stats(2020).size(), 1u) << "only the recovery link counts";

    // a narrow parent: the text is laid out at its width, and grows in height
    const int wide = hint.height();
    parent.resize(Utils::scaleValue(120), 300);
    hint.updateHeight();
    EXPECT_EQ(hint.layoutWidth(), Utils::scaleValue(120));
    EXPECT_GT(hint.height(), wide);
}

TEST_F(EntryHint, explainedTextReplacesTheGivenOne)
{
    setFeatures({{F::explained_forgot_password, true}});
    Ui::EntryHintWidget hint(nullptr, QStringLiteral("ignored"));
    EXPECT_TRUE(hint.text().startsWith(QStringLiteral("To login use you corporative account created at")));
    EXPECT_EQ(hint.links(), QStringList{Utils::getPasswordRecoveryLink()});
}

TEST_F(PasswordPage, theIntroducePageFinishesTheSignIn)
{
    auto page = makePage();
    auto introduce = page->findChild<Ui::IntroduceYourself*>();
    ASSERT_NE(introduce, nullptr);
    EXPECT_EQ(introduce->property("automationName").toString(), QStringLiteral("AS LoginPage introduceWidget"));

    Q_EMIT dispatcher()->sessionStarted(QStringLiteral("ann@example.org"));
    EXPECT_EQ(introduce->aimId(), QStringLiteral("ann@example.org"));

    QSignalSpy loggedIn(page.get(), &Ui::LoginPage::loggedIn);
    Q_EMIT introduce->avatarSet();
    flush();
    EXPECT_EQ(stats(2021).size(), 1u);
    EXPECT_EQ(loggedIn.count(), 0) << "an avatar alone finishes nothing";

    Q_EMIT introduce->profileUpdated();
    flush();
    ASSERT_EQ(stats(2008).size(), 1u);
    EXPECT_EQ(props(stats(2008)[0]), QStringList{"type=email"});
    EXPECT_EQ(loggedIn.count(), 1);
}
