#include <deque>
#include <functional>

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "tests/gui_support/gui_test_support.h"
#include "gui/controls/BaseInput.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LineEditEx.h"
#include "gui/controls/PhoneCodePicker.h"
#include "gui/controls/TextWidget.h"
#include "gui/main_window/login/EntryHintWidget.h"
#include "gui/main_window/login/SignInInputs.h"
#include "gui/main_window/tests/sign_in_fixture.h"
#include "gui/remote_config.h"
#include "gui/utils/PhoneFormatter.h"
#include "gui/utils/translator.h"

using F = config::features;

namespace
{
    // The sign-in page on its phone page, with the delayed calls held in a queue the test runs.
    class PhonePage : public gui_testing::SignInTest
    {
    protected:
        void SetUp() override
        {
            SignInTest::SetUp();
            setFeatures({{F::login_by_phone_allowed, true}});
            for (const char* key : {"login_page_last_entered_phone", "language"})
                Ui::getGuiSettings()->setRawValue(QString::fromLatin1(key), nullptr, 0, false);
            Logic::updateRemoteConfigText("{}");
            Ui::LoginPage::resetPhoneStateForTests();
            Ui::LoginPage::setSchedulerForTests(
                [this](int _ms, std::function<void()> _call) {
                    delayed_.push_back({_ms, std::move(_call)});
                });
        }
        void TearDown() override
        {
            Ui::LoginPage::setSchedulerForTests({});
            Logic::updateRemoteConfigText("{}");
            SignInTest::TearDown();
        }

        std::unique_ptr<Ui::LoginPage> makePage()
        {
            auto page = std::make_unique<Ui::LoginPage>(nullptr);
            page->resize(800, 600);
            page->show();
            QCoreApplication::processEvents();
            phone(page.get())->setCode(QStringLiteral("+7"));
            core_->clear_received();
            answered_ = 0;
            return page;
        }

        Ui::PhoneInputContainer* phone(Ui::LoginPage* _p) const
        {
            return qobject_cast<Ui::PhoneInputContainer*>(named(_p, "AS LoginPage phoneInput"));
        }
        Ui::CodeInputContainer* code(Ui::LoginPage* _p) const
        {
            return qobject_cast<Ui::CodeInputContainer*>(named(_p, "AS LoginPage smsCodeInput"));
        }
        // The number field without the formatter's blanks, hyphens and parentheses.
        std::string digitsOf(Ui::LoginPage* _p) const
        {
            return phone(_p)->text().remove(QRegularExpression(QStringLiteral("[^0-9]"))).toStdString();
        }
        QAbstractButton* button(Ui::LoginPage* _p, const char* _name) const { return qobject_cast<QAbstractButton*>(named(_p, _name)); }
        QLabel* errorLabel(Ui::LoginPage* _p) const { return qobject_cast<QLabel*>(named(_p, "AS LoginPage errorLabel")); }
        QString title(Ui::LoginPage* _p) const
        {
            return qobject_cast<Ui::TextWidget*>(named(_p, "AS LoginPage titleLabel"))->getSourceText().string();
        }
        Ui::EntryHintWidget* hint(Ui::LoginPage* _p) const
        {
            return qobject_cast<Ui::EntryHintWidget*>(named(_p, "AS LoginPage entryHint"));
        }

        void typeNumber(Ui::LoginPage* _p, const QString& _digits)
        {
            QTest::keyClicks(phone(_p)->input()->currentEdit(), _digits);
            flush();
        }
        void typeCode(Ui::LoginPage* _p, const QString& _code)
        {
            for (QChar c : _code)
                QTest::keyClick(code(_p)->input()->currentEdit(), c.toLatin1());
            flush();
        }

        // The core answers every analysis asked for; the last one, of the number as it stands, with _info.
        void answerPhoneInfo(const QJsonObject& _info)
        {
            const auto asked = sent("phoneinfo");
            ASSERT_GT(asked.size(), answered_);
            for (size_t i = answered_; i < asked.size(); ++i)
                deliver("phoneinfo/result", asked[i].seq, i + 1 == asked.size() ? _info : QJsonObject{});
            answered_ = asked.size();
        }
        static QJsonObject mobile() { return {{"is_phone_valid", true}, {"status", "OK"}, {"prefix_state", QJsonArray{"mobile"}}}; }

        // A number typed and analysed, Sign in pressed and the code request answered.
        void reachCodePage(Ui::LoginPage* _p, const QJsonObject& _answer = {{"result", true}, {"code_length", 4}})
        {
            typeNumber(_p, QStringLiteral("9001234567"));
            answerPhoneInfo(mobile());
            button(_p, "AS LoginPage nextButton")->click();
            flush();
            ASSERT_FALSE(sent("login_get_sms_code").empty());
            deliver("login_get_sms_code_result", _p->lastSequence(), _answer);
        }

        // One second of the countdown; the button's text after it.
        QString tick(Ui::LoginPage* _p)
        {
            Q_EMIT _p->codeTimer()->timeout({});
            return button(_p, "AS LoginPage resendButton")->text();
        }
        void runOutCountdown(Ui::LoginPage* _p)
        {
            for (int i = 0; i < 1000 && _p->codeTimer()->isActive(); ++i)
                tick(_p);
        }

        struct Delayed
        {
            int ms;
            std::function<void()> call;
        };
        std::deque<Delayed> delayed_;
        size_t answered_ = 0;
    };
} // namespace

TEST_F(PhonePage, typingAsksForTheAnalysisFromThreeDigits)
{
    Ui::getGuiSettings()->setStringValue(QStringLiteral("language"), QStringLiteral("de"));
    auto page = makePage();
    ASSERT_EQ(page->currentSignInPage(), 0);
    typeNumber(page.get(), QStringLiteral("12"));
    EXPECT_TRUE(sent("phoneinfo").empty());
    EXPECT_EQ(page->nextButtonRole(), Ui::LoginPage::ButtonRole::Confirm);

    typeNumber(page.get(), QStringLiteral("3"));
    const auto m = sent("phoneinfo");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.front().collection.value("phone").toString(), QStringLiteral("+7123"));
    EXPECT_EQ(m.front().collection.value("gui_locale").toString(), QStringLiteral("de"));
}

TEST_F(PhonePage, numberCodeAndSignIn)
{
    auto page = makePage();
    QSignalSpy loggedIn(page.get(), &Ui::LoginPage::loggedIn);
    typeNumber(page.get(), QStringLiteral("9001234567"));
    answerPhoneInfo(mobile());
    button(page.get(), "AS LoginPage nextButton")->click();
    flush();

    auto request = sent("login_get_sms_code");
    ASSERT_EQ(request.size(), 1u);
    const auto& r = request.front().collection;
    EXPECT_EQ(r.value("country").toString(), QStringLiteral("+7"));
    EXPECT_EQ(r.value("phone").toString(), QStringLiteral("9001234567"));
    EXPECT_EQ(r.value("locale").toString(), Utils::getTranslator()->getLang());
    EXPECT_TRUE(r.value("is_login").toBool());
    EXPECT_EQ(page->currentSignInPage(), 0) << "the page waits for the answer";

    // an answer to another request changes nothing
    deliver("login_get_sms_code_result", page->lastSequence() + 1, {{"result", true}, {"code_length", 4}});
    EXPECT_EQ(page->currentSignInPage(), 0);

    deliver("login_get_sms_code_result", page->lastSequence(), {{"result", true}, {"code_length", 4}});
    ASSERT_EQ(page->currentSignInPage(), 1);
    EXPECT_EQ(title(page.get()), QStringLiteral("SMS code"));
    // the number goes on a line of its own, or after a blank when the hint already wraps
    const auto hintText = hint(page.get())->text();
    const QString number = Utils::formatPhoneNumber(QStringLiteral("+79001234567"));
    EXPECT_TRUE(hintText == QStringLiteral("Verification code was sent to number\n") + number + QStringLiteral(" Change") ||
                hintText == QStringLiteral("Verification code was sent to number ") + number + QStringLiteral(" Change"))
        << hintText.toStdString();
    EXPECT_EQ(hint(page.get())->links(), QStringList{QStringLiteral("#")});
    EXPECT_EQ(page->codeLength(), 4);
    EXPECT_EQ(props(stats(2013).front()), QStringList{"how=sms"});

    // four digits go out once, as the code of this number
    core_->clear_received();
    typeCode(page.get(), QStringLiteral("1234"));
    auto codes = sent("login_by_phone");
    ASSERT_EQ(codes.size(), 1u);
    const auto& c = codes.front().collection;
    EXPECT_EQ(c.value("phone").toString(), QStringLiteral("+79001234567"));
    EXPECT_EQ(c.value("sms_code").toString(), QStringLiteral("1234"));
    EXPECT_TRUE(c.value("save_auth_data").toBool());
    EXPECT_TRUE(c.value("is_login").toBool());
    EXPECT_EQ(page->lastSequence(), codes.front().seq);
    EXPECT_TRUE(Ui::getGuiSettings()->getBoolValue("keep_logged_in", false));
    EXPECT_FALSE(code(page.get())->isEnabled());

    // the same code again only after an answer
    Q_EMIT code(page.get())->textChanged(QStringLiteral("1234"));
    EXPECT_EQ(sent("login_by_phone").size(), 1u);
    deliver("login_result", page->lastSequence(), {{"result", false}, {"error", 1}});
    EXPECT_EQ(errorLabel(page.get())->text(), QStringLiteral("Incorrect code"));
    EXPECT_TRUE(code(page.get())->isEnabled());
    EXPECT_EQ(page->currentSignInPage(), 1);
    Q_EMIT code(page.get())->textChanged(QStringLiteral("1234"));
    EXPECT_EQ(sent("login_by_phone").size(), 2u);

    deliver("login_result", page->lastSequence(), {{"result", true}});
    EXPECT_EQ(loggedIn.count(), 1);
    EXPECT_EQ(page->currentSignInPage(), 0);
    EXPECT_EQ(props(stats(2007).front()), (QStringList{"type=phone", "how=sms"}));
}

TEST_F(PhonePage, codeRequestErrorStaysOnTheNumber)
{
    auto page = makePage();
    reachCodePage(page.get(), {{"result", false}, {"error", 7}});
    EXPECT_EQ(page->currentSignInPage(), 0);
    EXPECT_TRUE(errorLabel(page.get())->isVisible());
    EXPECT_EQ(errorLabel(page.get())->text(), QStringLiteral("Invalid phone number"));
    EXPECT_EQ(stats(2011).size(), 1u);
}

TEST_F(PhonePage, codeToldByACall)
{
    auto page = makePage();
    reachCodePage(page.get(), {{"result", true}, {"code_length", 6}, {"checks", "callui"}});
    ASSERT_EQ(page->currentSignInPage(), 1);
    EXPECT_EQ(title(page.get()), QStringLiteral("Enter last 6 digits of number that called you"));
    EXPECT_TRUE(hint(page.get())->text().startsWith(QStringLiteral("We called the number\n")));
    EXPECT_EQ(stats(2005).size(), 1u);
    EXPECT_EQ(props(stats(2013).front()), QStringList{"how=call_number"});
    EXPECT_EQ(tick(page.get()).toStdString(), "Recall in 0:59") << "the countdown speaks of a call from the answer on";
}

TEST_F(PhonePage, serviceRewritesTheNumber)
{
    auto page = makePage();
    typeNumber(page.get(), QStringLiteral("15551234567"));
    const auto asked = sent("phoneinfo").size();
    answerPhoneInfo({{"is_phone_valid", true},
                     {"status", "OK"},
                     {"iso_country", ""},
                     {"modified_prefix", "+1"},
                     {"modified_phone_number", "+15551234567"}});
    EXPECT_EQ(phone(page.get())->getCode(), QStringLiteral("+1"));
    EXPECT_EQ(phone(page.get())->codePicker()->code(), QStringLiteral("+1"));
    EXPECT_EQ(digitsOf(page.get()), "5551234567");
    EXPECT_EQ(sent("phoneinfo").size(), asked) << "the page's own rewrite asks nothing";

    // a country named by the service keeps the chosen code
    typeNumber(page.get(), QStringLiteral("8"));
    answerPhoneInfo(
        {{"is_phone_valid", true}, {"iso_country", "us"}, {"modified_prefix", "+44"}, {"modified_phone_number", "+155512345678"}});
    EXPECT_EQ(phone(page.get())->getCode(), QStringLiteral("+1"));
}

TEST_F(PhonePage, analysisMessageStopsTheCodeRequest)
{
    const struct
    {
        QJsonArray prefixState;
        QString status;
        QJsonArray printable;
        bool requested;
    } cases[] = {
        {{"landline"}, QStringLiteral("OK"), {"This is not a mobile number"}, false},
        {{"mobile"}, QStringLiteral("OK"), {"Fine"}, true},
        {{"landline"}, QStringLiteral("OK"), {}, true},
        {{"Mobile"}, QStringLiteral("ok"), {}, true},
    };
    for (const auto& c : cases)
    {
        auto page = makePage();
        typeNumber(page.get(), QStringLiteral("4951234567"));
        answerPhoneInfo({{"is_phone_valid", true}, {"status", c.status}, {"prefix_state", c.prefixState}, {"printable", c.printable}});
        button(page.get(), "AS LoginPage nextButton")->click();
        flush();
        EXPECT_EQ(sent("login_get_sms_code").size(), c.requested ? 1u : 0u) << c.printable.size();
        if (!c.requested)
        {
            EXPECT_TRUE(errorLabel(page.get())->isVisible());
            EXPECT_EQ(errorLabel(page.get())->text(), c.printable.first().toString());
            EXPECT_TRUE(page->isEnabled());
        }
        Ui::LoginPage::resetPhoneStateForTests();
    }
}

TEST_F(PhonePage, signInWaitsForTheAnalysis)
{
    // the answer comes during the retries: the request goes out then
    {
        auto page = makePage();
        typeNumber(page.get(), QStringLiteral("9001234567"));
        button(page.get(), "AS LoginPage nextButton")->click();
        EXPECT_FALSE(page->isEnabled());
        ASSERT_EQ(delayed_.size(), 1u);
        EXPECT_EQ(delayed_.front().ms, 50);
        answerPhoneInfo(mobile());
        auto next = std::move(delayed_.front());
        delayed_.pop_front();
        next.call();
        flush();
        EXPECT_EQ(sent("login_get_sms_code").size(), 1u);
        EXPECT_TRUE(page->isEnabled());
    }
    // no answer: 150 retries, then the page gives up
    Ui::LoginPage::resetPhoneStateForTests();
    delayed_.clear();
    core_->clear_received();
    auto page = makePage();
    typeNumber(page.get(), QStringLiteral("9001234567"));
    button(page.get(), "AS LoginPage nextButton")->click();
    int retries = 0;
    while (!delayed_.empty() && retries < 1000)
    {
        EXPECT_EQ(delayed_.front().ms, 50);
        auto next = std::move(delayed_.front());
        delayed_.pop_front();
        next.call();
        ++retries;
    }
    flush();
    EXPECT_EQ(retries, 150);
    EXPECT_TRUE(page->isEnabled());
    EXPECT_TRUE(errorLabel(page.get())->isVisible());
    EXPECT_EQ(errorLabel(page.get())->text(), QStringLiteral("Error occurred, try again later"));
    EXPECT_TRUE(sent("login_get_sms_code").empty());
    // the count was reset: the next press asks at once
    button(page.get(), "AS LoginPage nextButton")->click();
    flush();
    EXPECT_EQ(sent("login_get_sms_code").size(), 1u);
}

TEST_F(PhonePage, lastNumberIsAskedAboutAfterHalfASecond)
{
    Ui::getGuiSettings()->setStringValue(QStringLiteral("login_page_last_entered_phone"), QStringLiteral("+79001234567"));
    auto page = std::make_unique<Ui::LoginPage>(nullptr);
    phone(page.get())->setCode(QStringLiteral("+7"));
    ASSERT_EQ(delayed_.size(), 1u);
    EXPECT_EQ(delayed_.front().ms, 500);
    EXPECT_TRUE(sent("phoneinfo").empty());
    delayed_.front().call();
    flush();
    const auto m = sent("phoneinfo");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.front().collection.value("phone").toString(), QStringLiteral("+79001234567"));
    deliver("phoneinfo/result", m.front().seq,
            {{"is_phone_valid", true}, {"iso_country", "ru"}, {"modified_phone_number", "+79001234567"}});
    EXPECT_EQ(digitsOf(page.get()), "9001234567");
}

namespace
{
    class PhoneCountdown : public PhonePage
    {
    };
} // namespace

TEST_F(PhoneCountdown, tickByTick)
{
    const struct
    {
        const char* checks;
        QString counting;
        QString done;
    } cases[] = {
        {"", QStringLiteral("Resend code in %1"), QStringLiteral("Resend code")},
        {"callui", QStringLiteral("Recall in %1"), QStringLiteral("Recall")},
    };
    for (const auto& c : cases)
    {
        Ui::LoginPage::resetPhoneStateForTests();
        auto page = makePage();
        reachCodePage(page.get(), {{"result", true}, {"code_length", 4}, {"checks", c.checks}});
        auto resend = button(page.get(), "AS LoginPage resendButton");
        EXPECT_TRUE(resend->isVisible());
        // the second request counts down in the words of the first answer
        runOutCountdown(page.get());
        resend->click();
        flush();
        deliver("login_get_sms_code_result", page->lastSequence(), {{"result", true}, {"code_length", 0}, {"checks", c.checks}});
        EXPECT_EQ(page->codeLength(), 4) << "an answer without a length keeps the one known";
        EXPECT_EQ(stats(2014).size(), 1u);
        QStringList texts{resend->text()};
        EXPECT_FALSE(resend->isEnabled());
        EXPECT_TRUE(page->codeTimer()->isActive());
        while (page->codeTimer()->isActive() && texts.size() < 100)
            texts.push_back(tick(page.get()));
        ASSERT_EQ(texts.size(), 61) << c.checks;
        EXPECT_EQ(texts.front().toStdString(), c.counting.arg(QStringLiteral("1:00")).toStdString());
        EXPECT_EQ(texts[1].toStdString(), c.counting.arg(QStringLiteral("0:59")).toStdString());
        EXPECT_EQ(texts[51].toStdString(), c.counting.arg(QStringLiteral("0:09")).toStdString());
        EXPECT_EQ(texts[59].toStdString(), c.counting.arg(QStringLiteral("0:01")).toStdString());
        EXPECT_EQ(texts.back().toStdString(), c.done.toStdString());
        EXPECT_TRUE(resend->isEnabled());
    }
}

TEST_F(PhoneCountdown, waitingTimeFromTheRemoteConfiguration)
{
    Logic::updateRemoteConfigText(R"({"sms_result_waiting_time": 75})");
    auto page = makePage();
    reachCodePage(page.get());
    EXPECT_EQ(button(page.get(), "AS LoginPage resendButton")->text(), QStringLiteral("Resend code in 1:15"));
}

TEST_F(PhoneCountdown, callMenuAfterTwoRequests)
{
    Logic::updateRemoteConfigText(R"({"ivr_login_enabled": true})");
    auto page = makePage();
    const QString ivr = QStringLiteral("https://ivr.example.org/call?id=1");
    reachCodePage(page.get(), {{"result", true}, {"code_length", 4}, {"ivr_url", ivr}});
    auto resend = button(page.get(), "AS LoginPage resendButton");
    runOutCountdown(page.get());
    resend->click();
    flush();
    deliver("login_get_sms_code_result", page->lastSequence(), {{"result", true}, {"ivr_url", ivr}});
    ASSERT_EQ(page->codeRequests(), 2);
    EXPECT_EQ(page->currentSignInPage(), 1);

    // the third press offers the choice instead of asking
    runOutCountdown(page.get());
    core_->clear_received();
    resend->click();
    flush();
    EXPECT_TRUE(sent("login_get_sms_code").empty());
    auto menu = page->resendMenu();
    ASSERT_TRUE(menu->isVisible());
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Send code"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Dictate over the phone"));
    for (auto action : actions)
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
    menu->hide();

    actions[1]->trigger();
    flush();
    auto calls = sent("get_code_by_phone_call");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().collection.value("ivr_url").toString(), ivr);
    EXPECT_EQ(title(page.get()), QStringLiteral("Phone code"));
    EXPECT_TRUE(hint(page.get())->text().startsWith(QStringLiteral("We called the number\n")));
    EXPECT_FALSE(resend->isEnabled()) << "the call starts the countdown too";

    // "Send code" asks for an SMS, whose answer carries no call address: the call then does nothing
    actions[0]->trigger();
    flush();
    ASSERT_EQ(sent("login_get_sms_code").size(), 1u);
    deliver("login_get_sms_code_result", page->lastSequence(), {{"result", true}});
    core_->clear_received();
    actions[1]->trigger();
    flush();
    EXPECT_TRUE(sent("get_code_by_phone_call").empty());
}

namespace
{
    // The password page of a deployment with an external server configuration.
    class SignInServerConfig : public PhonePage
    {
    protected:
        void SetUp() override
        {
            PhonePage::SetUp();
            setFeatures({{F::login_by_mail_default, true}, {F::external_url_config, true}});
        }

        static void whileRunning(std::function<void(Ui::GeneralDialog*)> _act) { testing_support::while_dialog_runs(std::move(_act)); }
        // The texts of the visible labels of that automation name, one line each.
        static QString labelText(QWidget* _dialog, const char* _name)
        {
            QStringList texts;
            for (auto w : testing_support::find_by_automation_name(_dialog, QString::fromLatin1(_name)))
            {
                if (auto label = qobject_cast<Ui::TextUnitLabel*>(w); label && label->isVisibleTo(_dialog))
                    texts.push_back(label->text());
            }
            return texts.join(QLatin1Char('\n'));
        }
        static QPushButton* dialogButton(QWidget* _dialog, const char* _name)
        {
            return qobject_cast<QPushButton*>(testing_support::find_one_by_automation_name(_dialog, QString::fromLatin1(_name)));
        }
    };
} // namespace

TEST_F(SignInServerConfig, errorDialogs)
{
    const QString title = QStringLiteral("Configuration error");
    const struct
    {
        int error;
        QString header;
        QString text;
        QString button;
    } cases[] = {
        {3, title,
         QStringLiteral("It is necessary to supplement the server configuration for the application to work. Contact system administrator"),
         QStringLiteral("OK")},
        {4, title, QStringLiteral("Invalid server configuration format. Contact system administrator"), QStringLiteral("OK")},
        {5, title, QStringLiteral("Invalid server configuration format. Contact system administrator"), QStringLiteral("OK")},
        {6, QString(), QStringLiteral("An error occurred during authorization. Please try again later"), QStringLiteral("Close")},
        {7, title, QStringLiteral("Unknown error. Contact system administrator"), QStringLiteral("OK")},
        {-1, title, QStringLiteral("Unknown error. Contact system administrator"), QStringLiteral("OK")},
    };
    auto page = makePage();
    auto next = qobject_cast<Ui::DialogButton*>(named(page.get(), "AS LoginPage nextButton"));
    ASSERT_TRUE(next);
    for (const auto& c : cases)
    {
        next->setEnabled(false);
        bool shown = false;
        whileRunning(
            [&](Ui::GeneralDialog* _d)
            {
                shown = true;
                EXPECT_EQ(labelText(_d, "AS GeneralPopup label").toStdString(), c.header.toStdString()) << c.error;
                EXPECT_EQ(labelText(_d, "AS GeneralPopup textLabel").toStdString(), c.text.toStdString()) << c.error;
                auto ok = dialogButton(_d, "AS GeneralPopup nextButton");
                ASSERT_TRUE(ok);
                EXPECT_EQ(ok->text(), c.button);
                ok->click();
            });
        deliver("external_url_config/error", 0, {{"error", c.error}});
        EXPECT_TRUE(shown) << c.error;
        EXPECT_TRUE(next->isEnabled()) << c.error;
    }

    // 0: no dialog, but the button is usable again
    next->setEnabled(false);
    deliver("external_url_config/error", 0, {{"error", 0}});
    EXPECT_EQ(Ui::GeneralDialog::getVisibleDialog(), nullptr);
    EXPECT_TRUE(next->isEnabled());
}

TEST_F(SignInServerConfig, hostNameJoinsTheLogin)
{
    enum class Answer
    {
        Host,
        Empty,
        Cancel,
    };
    const struct
    {
        int error;
        Answer answer;
        QString wantLogin;
    } cases[] = {
        {2, Answer::Host, QStringLiteral("bob#new.host")},
        {1, Answer::Host, QStringLiteral("bob#new.host")},
        {1, Answer::Empty, QStringLiteral("bob#old.host")},
        {2, Answer::Cancel, QStringLiteral("bob#old.host")},
    };
    for (const auto& c : cases)
    {
        auto page = makePage();
        auto login = edit(page.get(), "AS LoginPage loginInput");
        login->setText(QStringLiteral("Bob#old.host"));
        QTest::keyClicks(edit(page.get(), "AS LoginPage passwordInput"), QStringLiteral("pw"));
        core_->clear_received();
        bool shown = false;
        whileRunning(
            [&](Ui::GeneralDialog* _d)
            {
                shown = true;
                EXPECT_EQ(labelText(_d, "AS GeneralPopup label"), QStringLiteral("Configuration error"));
                EXPECT_EQ(labelText(_d, "AS GeneralPopup textLabel"),
                          QStringLiteral("Invalid server configuration hostname. Contact system administrator"));
                auto host = qobject_cast<Ui::LineEditEx*>(
                    testing_support::find_one_by_automation_name(_d, QStringLiteral("AS LoginPage hostnameInput")));
                ASSERT_TRUE(host);
                EXPECT_EQ(host->placeholderText(), QStringLiteral("Enter hostname"));
                EXPECT_EQ(dialogButton(_d, "AS GeneralPopup cancelButton")->text(), QStringLiteral("Cancel"));
                EXPECT_EQ(dialogButton(_d, "AS GeneralPopup nextButton")->text(), QStringLiteral("OK"));
                switch (c.answer)
                {
                case Answer::Host:
                    host->setText(QStringLiteral(" new.host "));
                    QTest::keyClick(host, Qt::Key_Return);
                    break;
                case Answer::Empty:
                    host->setText(QStringLiteral("   "));
                    dialogButton(_d, "AS GeneralPopup nextButton")->click();
                    break;
                case Answer::Cancel:
                    host->setText(QStringLiteral("new.host"));
                    dialogButton(_d, "AS GeneralPopup cancelButton")->click();
                    break;
                }
            });
        deliver("external_url_config/error", 0, {{"error", c.error}});
        ASSERT_TRUE(shown);
        flush();
        const auto posted = sent("login_by_password");
        if (c.answer == Answer::Host)
        {
            EXPECT_EQ(login->text(), c.wantLogin);
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted.front().collection.value("login").toString(), c.wantLogin);
        }
        else
        {
            EXPECT_EQ(login->text(), QStringLiteral("Bob#old.host")) << "nothing changes";
            EXPECT_TRUE(posted.empty());
        }
    }
}
