#pragma once

#include <functional>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "gui/types/user_info.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace Ui
{
    class BaseInputContainer;
    class CodeInputContainer;
    class ContextMenu;
    class CustomButton;
    class DialogButton;
    class EntryHintWidget;
    class GeneralDialog;
    class UserAgreementWidget;
    class LabelEx;
    class PhoneInputContainer;
    class TextWidget;

    // true for the code check "callui": the code is told by a phone call
    bool isPhoneCallCheck(const QString& _checks);

    // The sign-in page: every step of every sign-in method the deployment allows.
    class LoginPage : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void loggedIn();
        void attached();

    public Q_SLOTS:
        void loginAfterUserAgreementAccept();
        void logoutAfterUserAgreementAccept();
        void doLogin();
        void prevPage();
        void switchLoginType();
        void showUserAgreement();
        void updateEmailStyleInHint();
        void openOAuth2Dialog() {}
        void loginViaBrowser(const QString& _authUrl, const QString& _login);
        void onAuthCodeReceived(const QString& _token);
        void onAuthDialogResult(int _result);
        void onLogout();
        void onUrlConfigError(int _error);
        void openProxySettings();

    private Q_SLOTS:
        void nextPage();
        void updateTimer();
        void resendCode();
        void sendCode();
        void callPhone();
        void getSmsResult(int64_t _seq, int _result, int _codeLength, const QString& _ivrUrl, const QString& _checks);
        void codeEditChanged(const QString& _code);
        void stats_edit_phone();
        void postSmsSendStats();
        void phoneInfoResult(qint64 _seq, const Data::PhoneInfo& _info);
        void phoneTextChanged();
        void oauthRequired(const QString& _authUrl, const QString& _login);
        void providerAuthRequired(const QString& _login);
        void loginResult(int64_t _seq, int _result, bool _needFillProfile);
        void loginResultAttachPhone(int64_t _seq, int _result);
        void clearErrors(bool _ignorePhoneInfo = false);
        void authError(int _result);
        void authBrowserResponse(qlonglong _code, const QString& _token, const QString& _reason);
        void providerAuthBrowserResponse(const QString& _code, const QString& _state);
        void agreementAccepted();

    public:
        enum class ButtonRole
        {
            Confirm,
            Disabled,
        };

        explicit LoginPage(QWidget* _parent);
        ~LoginPage() override;

        void setAgreementPageEnabled(bool _enabled);
        void returnToSignIn(bool _restoreLoginType);

        // What the page shows, for its owner and for tests.
        int currentMainPage() const;
        int currentSignInPage() const;
        int loginType() const { return loginType_; }
        int otpStage() const { return otpStage_; }
        bool otpMode() const { return otpMode_; }
        int64_t lastSequence() const { return seq_; }
        bool isBrowserSignInPending() const { return browserTimer_.isActive(); }
        ButtonRole nextButtonRole() const { return nextRole_; }
        QWidget* mainPage(int _index) const;
        QTimer* providerTimer() { return &providerTimer_; }
        QTimer* browserTimer() { return &browserTimer_; }
        QTimer* codeTimer() { return &codeTimer_; }
        int codeLength() const { return codeLength_; }
        int codeRequests() const { return codeRequests_; }
        QMenu* resendMenu() const;

        // Runs the page's delayed calls (the retries while the number is analysed, the restore of the
        // last number) instead of Qt's timers; empty gives the timers back.
        using Scheduler = std::function<void(int _ms, std::function<void()> _call)>;
        static void setSchedulerForTests(Scheduler _scheduler);
        // Forgets the process-wide state of the number analysis.
        static void resetPhoneStateForTests();

        QString titleText(int _kind) const;
        QString hintText(int _kind) const;

    protected:
        void keyPressEvent(QKeyEvent* _e) override;
        void paintEvent(QPaintEvent* _e) override;
        bool eventFilter(QObject* _obj, QEvent* _event) override;

    private:
        void updateStyle();
        void setTitle(const QString& _text);
        void showPage(int _index);
        void showStartPage();
        void setErrorByCode(int _code);
        void setErrorText(const QString& _text, int _lines);
        void showResult(int _code);
        void finishLogin();
        void loginByPassword();
        void setOtpStage(int _stage);
        QString otpMailLink() const;
        void updateChangePageButton();
        void updateNextButton();
        void updateFocus();
        void scheduleUpdateFocus();
        void updateButtonsHeight();
        void storeKeepLoggedIn(bool _keep);
        void openPasswordRecovery();
        void startBrowserSignIn();
        void endBrowserSignIn();
        void showBrowserErrorDialog();
        QString typedLogin() const;
        void sendStats(int _id, std::vector<std::pair<std::string, std::string>> _props = {});
        void callLater(int _ms, std::function<void()> _call);
        void restoreLastPhone();
        void requestPhoneInfo(const QString& _phone);
        QString phoneDigits() const;
        QString fullPhone() const;
        QString formattedPhone() const;
        void showCodeHint(int _kind);
        bool checkPhoneBeforeCode();
        void updateResendStyle();
        void askServerHostname();
        std::pair<std::string, std::string> typeProp(int _page) const;
        std::pair<std::string, std::string> howProp(int _page) const;

        QStackedWidget* mainStack_ = nullptr;
        QStackedWidget* signInStack_ = nullptr;
        QWidget* hintsWidget_ = nullptr;
        QWidget* buttonsWidget_ = nullptr;
        QWidget* keepRow_ = nullptr;
        QWidget* forgotRow_ = nullptr;
        QWidget* errorWidget_ = nullptr;
        TextWidget* title_ = nullptr;
        EntryHintWidget* hint_ = nullptr;
        BaseInputContainer* loginInput_ = nullptr;
        BaseInputContainer* passwordInput_ = nullptr;
        PhoneInputContainer* phoneInput_ = nullptr;
        CodeInputContainer* codeInput_ = nullptr;
        QCheckBox* keepBox_ = nullptr;
        QLabel* errorLabel_ = nullptr;
        DialogButton* nextButton_ = nullptr;
        CustomButton* changePageButton_ = nullptr;
        CustomButton* proxyButton_ = nullptr;
        CustomButton* reportButton_ = nullptr;
        CustomButton* closeButton_ = nullptr;
        QPushButton* resendButton_ = nullptr;
        ContextMenu* resendMenu_ = nullptr;
        CustomButton* oauthButton_ = nullptr;
        LabelEx* forgotLabel_ = nullptr;
        QTimer codeTimer_;
        QTimer providerTimer_;
        QTimer browserTimer_;
        ButtonRole nextRole_ = ButtonRole::Disabled;
        int64_t seq_ = 0;
        int loginType_ = 0;
        int otpStage_ = 0;
        bool otpMode_ = false;
        bool termsAccepted_ = false;
        bool agreementAccepted_ = false;
        UserAgreementWidget* agreementPage_ = nullptr;
        bool loginDone_ = false;
        bool startConnected_ = false;
        QString codeChecks_;
        QString callUrl_;
        QString lastCode_;
        // the number last analysed, so that a reformat of the same digits asks nothing
        QString lastTypedPhone_;
        Data::PhoneInfo phoneInfo_;
        int countdown_ = 0;
        int codeLength_ = 6;
        int codeRequests_ = 0;
        bool phoneEditLock_ = false;
    };
} // namespace Ui
