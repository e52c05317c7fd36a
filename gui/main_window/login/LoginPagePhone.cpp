// The phone-number flow of the sign-in page: number analysis, code requests, countdown and code entry.

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>

#include "gui/controls/BaseInput.h"
#include "gui/controls/ContextMenu.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/main_window/LoginPage.h"
#include "gui/main_window/login/EntryHintWidget.h"
#include "gui/main_window/login/LoginPageDetail.h"
#include "gui/main_window/login/SignInInputs.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/PhoneFormatter.h"
#include "gui/utils/features.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/translator.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace login_page_detail
    {
        PhoneState& phoneState()
        {
            static PhoneState state;
            return state;
        }

        LoginPage::Scheduler& phoneScheduler()
        {
            static LoginPage::Scheduler scheduler;
            return scheduler;
        }

        // Sends the number to the core for analysis; 0 when there is no core.
        int64_t postPhoneInfo(const QString& _phone)
        {
            auto dispatcher = getDispatcher();
            if (!dispatcher)
                return 0;
            gui_coll_helper c(dispatcher->createCollection(), true);
            c.set_value_as_qstring("phone", _phone);
            c.set_value_as_qstring("gui_locale", getGuiSettings()->getStringValue("language", QString()));
            return dispatcher->postMessageToCore("phoneinfo", c.get());
        }

        // 60 gives "1:00", 9 gives "0:09".
        QString countdownText(int _seconds)
        {
            return QStringLiteral("%1:%2").arg(_seconds / 60).arg(_seconds % 60, 2, 10, QLatin1Char('0'));
        }
    } // namespace login_page_detail

    using namespace login_page_detail;

    void LoginPage::setSchedulerForTests(Scheduler _scheduler)
    {
        phoneScheduler() = std::move(_scheduler);
    }

    void LoginPage::resetPhoneStateForTests()
    {
        phoneState() = PhoneState();
    }

    QMenu* LoginPage::resendMenu() const
    {
        return resendMenu_;
    }

    void LoginPage::callLater(int _ms, std::function<void()> _call)
    {
        QPointer<LoginPage> guard(this);
        auto guarded = [guard, call = std::move(_call)]
        {
            if (guard)
                call();
        };
        if (const auto& scheduler = phoneScheduler())
            scheduler(_ms, std::move(guarded));
        else
            QTimer::singleShot(_ms, this, std::move(guarded));
    }

    QString LoginPage::phoneDigits() const
    {
        // the formatter may also put the area code in parentheses, which are no part of the number
        static const QRegularExpression decoration(QStringLiteral("[\\s\\-()]"));
        return phoneInput_->input()->text().remove(decoration);
    }

    QString LoginPage::fullPhone() const
    {
        return phoneInput_->getCode() + phoneDigits();
    }

    QString LoginPage::formattedPhone() const
    {
        return Utils::formatPhoneNumber(fullPhone());
    }

    void LoginPage::clearErrors(bool _ignorePhoneInfo)
    {
        errorLabel_->hide();
        errorWidget_->setFixedHeight(Utils::scaleValue(24));
        auto& state = phoneState();
        if (currentSignInPage() != PhonePage || _ignorePhoneInfo)
        {
            state.unanswered = 0;
            state.typingSeq = 0;
        }
        else
        {
            if (phoneDigits().size() < 3)
            {
                state.typingSeq = 0;
                phoneInfo_ = Data::PhoneInfo();
            }
            else
            {
                ++state.unanswered;
                state.typingSeq = postPhoneInfo(fullPhone());
            }
            for (auto edit : phoneInput_->input()->edits())
                edit->setTextColor(Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID));
        }
        updateNextButton();
    }

    void LoginPage::phoneTextChanged()
    {
        // the page's own rewrite of the number, and a reformat of the same digits, are not typing
        if (phoneEditLock_)
            return;
        const auto phone = fullPhone();
        if (phone == lastTypedPhone_)
            return;
        lastTypedPhone_ = phone;
        clearErrors(false);
        updateNextButton();
    }

    void LoginPage::phoneInfoResult(qint64 _seq, const Data::PhoneInfo& _info)
    {
        auto& state = phoneState();
        if (state.unanswered > 0)
            --state.unanswered;
        if (_seq > 0 && (_seq == state.typingSeq || _seq == state.restoreSeq))
        {
            phoneInfo_ = _info;
            if (_info.isPhoneValid && !_info.modifiedPhoneNumber.empty())
            {
                auto code = phoneInput_->getCode();
                const auto prefix = QString::fromStdString(_info.modifiedPrefix);
                if (_info.isoCountry.empty() && !prefix.isEmpty())
                    code = prefix;
                phoneEditLock_ = true;
                phoneInput_->setCode(code);
                const auto rest = QString::fromStdString(_info.modifiedPhoneNumber).mid(code.size());
                if (rest != phoneDigits())
                    phoneInput_->setText(rest);
                phoneEditLock_ = false;
                lastTypedPhone_ = fullPhone();
            }
            if (_seq == state.restoreSeq)
                state.restoreSeq = 0;
        }
        updateNextButton();
    }

    void LoginPage::restoreLastPhone()
    {
        if (!on(features::login_by_phone_allowed))
            return;
        const auto last = getGuiSettings()->getStringValue("login_page_last_entered_phone", QString());
        if (last.isEmpty())
            phoneInput_->setText(QString());
        else
            callLater(500, [this, last] { requestPhoneInfo(last); });
    }

    void LoginPage::requestPhoneInfo(const QString& _phone)
    {
        auto& state = phoneState();
        ++state.unanswered;
        state.restoreSeq = postPhoneInfo(_phone);
    }

    void LoginPage::nextPage()
    {
        storeKeepLoggedIn(keepBox_->isChecked());
        const int page = currentSignInPage();
        auto& state = phoneState();
        if (page == PhonePage)
        {
            if (isEnabled())
                setEnabled(false);
            // the code request waits for the analysis of the number, at most 150 × 50 ms
            if (state.unanswered > 0)
            {
                if (++state.retries > 150)
                {
                    state.retries = 0;
                    setEnabled(true);
                    errorLabel_->show();
                    setErrorByCode(5);
                    state.unanswered = 0;
                    state.typingSeq = 0;
                    return;
                }
                callLater(50, [this] { nextPage(); });
                return;
            }
        }
        state.retries = 0;
        setEnabled(true);

        if (page == PhonePage && !checkPhoneBeforeCode())
            return;

        setFocus();
        errorLabel_->hide();
        errorWidget_->setFixedHeight(Utils::scaleValue(24));
        state.unanswered = 0;
        state.typingSeq = 0;
        updateNextButton();

        if (page == PhonePage)
        {
            codeRequests_ = 0;
            phoneInput_->setEnabled(true);
            resendCode();
        }
        else if (page == PasswordPage)
        {
            loginByPassword();
        }
    }

    bool LoginPage::checkPhoneBeforeCode()
    {
        if (!phoneInfo_.isPhoneValid)
            return true;
        const bool mobile = std::any_of(phoneInfo_.prefixState.begin(), phoneInfo_.prefixState.end(),
                                        [](const QString& _s) { return _s.toLower() == u"mobile"; });
        const bool good = QString::fromStdString(phoneInfo_.status).toLower() == u"ok";
        const QString message = phoneInfo_.printableParts.empty() ? QString() : phoneInfo_.printableParts.front();
        if ((!mobile || !good) && !message.isEmpty())
        {
            errorLabel_->show();
            setErrorText(message, 1);
            phoneInput_->setInputFocus();
            return false;
        }
        errorLabel_->hide();
        return true;
    }

    void LoginPage::resendCode()
    {
        if (Utils::isIvrLoginEnabled() && codeRequests_ >= Utils::getIvrResendCountToShow())
        {
            const auto center = resendButton_->mapToGlobal(resendButton_->rect().center());
            const auto bottomLeft = resendButton_->mapToGlobal(resendButton_->rect().bottomLeft());
            resendMenu_->popup(
                QPoint(center.x() - resendButton_->sizeHint().width() / 2 - Utils::scaleValue(8), bottomLeft.y() + Utils::scaleValue(8)));
            return;
        }
        sendCode();
    }

    void LoginPage::showCodeHint(int _kind)
    {
        setTitle(titleText(_kind));
        hint_->setText(hintText(_kind));
        hint_->appendText(formattedPhone());
        hint_->appendLink(tr("Change"), QStringLiteral("#"), false);
        scheduleUpdateFocus();
    }

    void LoginPage::sendCode()
    {
        if (loginDone_)
            return;
        callUrl_.clear();
        if (codeRequests_ > 0)
            showCodeHint(isPhoneCallCheck(codeChecks_) ? 8 : 3);
        codeInput_->clear();
        codeTimer_.stop();

        if (auto dispatcher = getDispatcher())
        {
            gui_coll_helper c(dispatcher->createCollection(), true);
            c.set_value_as_qstring("country", phoneInput_->getCode());
            c.set_value_as_qstring("phone", phoneDigits());
            c.set_value_as_qstring("locale", Utils::getTranslator()->getLang());
            c.set_value_as_bool("is_login", true);
            seq_ = dispatcher->postMessageToCore("login_get_sms_code", c.get());
        }
        countdown_ = Utils::getSmsResultWaitingTime();
        updateTimer();
    }

    void LoginPage::getSmsResult(int64_t _seq, int _result, int _codeLength, const QString& _ivrUrl, const QString& _checks)
    {
        if (_seq != seq_)
            return;
        errorLabel_->setVisible(_result != 0);
        setErrorByCode(_result);
        if (_result == 0)
        {
            if (_codeLength != 0)
                codeLength_ = _codeLength;
            codeInput_->setCodeLength(codeLength_);
            codeChecks_ = _checks;
            callUrl_ = _ivrUrl;
            postSmsSendStats();
            clearErrors(false);
            if (currentSignInPage() != CodePage)
                showPage(CodePage);
        }
        codeInput_->setInputFocus();
    }

    void LoginPage::postSmsSendStats()
    {
        ++codeRequests_;
        sendStats(codeRequests_ == 1 ? 2013 : 2014, {{"how", isPhoneCallCheck(codeChecks_) ? "call_number" : "sms"}});
    }

    void LoginPage::stats_edit_phone()
    {
        sendStats(2015);
    }

    void LoginPage::callPhone()
    {
        if (callUrl_.isEmpty())
            return;
        showCodeHint(4);
        if (auto dispatcher = getDispatcher())
            dispatcher->getCodeByPhoneCall(callUrl_);
        countdown_ = Utils::getSmsResultWaitingTime();
        codeInput_->clear();
        updateTimer();
    }

    void LoginPage::updateTimer()
    {
        resendButton_->setEnabled(false);
        const bool call = isPhoneCallCheck(codeChecks_);
        if (countdown_ != 0)
        {
            resendButton_->setText((call ? tr("Recall in %1") : tr("Resend code in %1")).arg(countdownText(countdown_)));
            --countdown_;
            codeTimer_.start(1000);
        }
        else
        {
            resendButton_->setText(call ? tr("Recall") : tr("Resend code"));
            resendButton_->setEnabled(true);
            codeTimer_.stop();
        }
    }

    void LoginPage::codeEditChanged(const QString& _code)
    {
        if (_code != lastCode_)
            clearErrors(false);
        if (_code.size() != codeLength_ || _code == lastCode_)
            return;
        setFocus();
        codeInput_->startSpinner();
        codeInput_->setEnabled(false);
        getGuiSettings()->setBoolValue(QStringLiteral("keep_logged_in"), true);
        if (auto dispatcher = getDispatcher())
        {
            gui_coll_helper c(dispatcher->createCollection(), true);
            c.set_value_as_qstring("phone", fullPhone());
            c.set_value_as_qstring("sms_code", _code);
            c.set_value_as_bool("save_auth_data", true);
            c.set_value_as_bool("is_login", true);
            seq_ = dispatcher->postMessageToCore("login_by_phone", c.get());
        }
        lastCode_ = _code;
    }

    void LoginPage::updateResendStyle()
    {
        const auto p = Styling::getParameters();
        using SV = Styling::StyleVariable;
        const QString rule = QStringLiteral(
            "font-size: 16dip; background-color: %4; min-height: 30dip; max-height: 30dip; min-width: 30dip; max-width: %1dip; "
            "color: %COLOR; border-style: none; outline: none;");
        const QString sheet = QStringLiteral("QPushButton:disabled { ") +
                              QString(rule).replace(QStringLiteral("%COLOR"), QStringLiteral("%2")) +
                              QStringLiteral(" } QPushButton:enabled { ") +
                              QString(rule).replace(QStringLiteral("%COLOR"), QStringLiteral("%3")) + QStringLiteral(" } ");
        Utils::applyStyle(resendButton_,
                          sheet.arg(QString::number(Utils::unscaleValue(Utils::scaleValue(300))), p.getColorHex(SV::BASE_PRIMARY),
                                    p.getColorHex(SV::PRIMARY), p.getColorHex(SV::BASE_GLOBALWHITE)));
    }
} // namespace Ui
