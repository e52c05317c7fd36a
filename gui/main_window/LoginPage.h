#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace Ui
{
    class EntryHintWidget;
    class GeneralDialog;
    class UserAgreementWidget;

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
        void openProxySettings();

    private Q_SLOTS:
        void nextPage();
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

        QString titleText(int _kind) const;
        QString hintText(int _kind) const;

    protected:
        void keyPressEvent(QKeyEvent* _e) override;
        void paintEvent(QPaintEvent* _e) override;
        bool eventFilter(QObject* _obj, QEvent* _event) override;

    private:
        void updateStyle();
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
        std::pair<std::string, std::string> typeProp(int _page) const;
        std::pair<std::string, std::string> howProp(int _page) const;

        QStackedWidget* mainStack_ = nullptr;
        QStackedWidget* signInStack_ = nullptr;
        QWidget* hintsWidget_ = nullptr;
        QWidget* buttonsWidget_ = nullptr;
        QWidget* keepRow_ = nullptr;
        QWidget* forgotRow_ = nullptr;
        QWidget* errorWidget_ = nullptr;
        QLabel* title_ = nullptr;
        EntryHintWidget* hint_ = nullptr;
        QLineEdit* loginInput_ = nullptr;
        QLineEdit* passwordInput_ = nullptr;
        QLineEdit* phoneInput_ = nullptr;
        QLineEdit* codeInput_ = nullptr;
        QCheckBox* keepBox_ = nullptr;
        QLabel* errorLabel_ = nullptr;
        QPushButton* nextButton_ = nullptr;
        QPushButton* changePageButton_ = nullptr;
        QPushButton* proxyButton_ = nullptr;
        QPushButton* reportButton_ = nullptr;
        QPushButton* closeButton_ = nullptr;
        QPushButton* resendButton_ = nullptr;
        QPushButton* oauthButton_ = nullptr;
        QLabel* forgotLabel_ = nullptr;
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
    };
} // namespace Ui
