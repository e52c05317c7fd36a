#include "gui/main_window/LoginPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOption>
#include <QUrl>
#include <QVBoxLayout>

#include "common.shared/config/config.h"
#include "common.shared/utils/testing.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/ConnectionSettingsWidget.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/SemitransparentWindowAnimated.h"
#include "gui/controls/WaitingWidget.h"
#include "gui/core_dispatcher.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/main_window/TermsPrivacyWidget.h"
#include "gui/main_window/UserAgreementWidget.h"
#include "gui/main_window/contact_list/Placeholders.h"
#include "gui/main_window/login/EntryHintWidget.h"
#include "gui/main_window/login/IntroduceYourself.h"
#include "gui/my_info.h"
#include "gui/main_window/settings/ContactUsWidget.h"
#include "gui/controls/BaseInput.h"
#include "gui/controls/ContextMenu.h"
#include "gui/controls/CustomButton.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/LabelEx.h"
#include "gui/controls/AbstractWidgetWithScrollBar.h"
#include "gui/controls/TextWidget.h"
#include "gui/main_window/login/LoginPageDetail.h"
#include "gui/main_window/login/SignInInputs.h"
#include "gui/remote_config.h"
#include "gui/styles/StyledWidget.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/url_config.h"
#include "gui/utils/AuthUrls.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/features.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/register/MailClientRegister.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace login_page_detail
    {
        CustomButton* iconButton(QWidget* _parent, const QString& _name, const QString& _icon, int _size)
        {
            auto b = new CustomButton(_parent, _icon, QSize(_size, _size));
            b->setObjectName(_name);
            b->setFixedSize(Utils::scaleValue(_size), Utils::scaleValue(_size));
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            b->setFocusPolicy(Qt::NoFocus);
            b->setCursor(Qt::PointingHandCursor);
            Styling::setButtonDefaultColors(b);
            return b;
        }
    } // namespace login_page_detail

    using namespace login_page_detail;

    bool isPhoneCallCheck(const QString& _checks)
    {
        return _checks == QLatin1String("callui");
    }

    LoginPage::LoginPage(QWidget* _parent) : QWidget(_parent)
    {
        providerTimer_.setSingleShot(true);
        providerTimer_.setInterval(600000);
        connect(&providerTimer_, &QTimer::timeout, this,
                [this]
                {
                    if (currentSignInPage() == WaitPage)
                        showPage(loginType_);
                });
        // a browser answer is taken only for a while after this page asked for one
        browserTimer_.setSingleShot(true);
        browserTimer_.setInterval(600000);

        updateStyle();

        auto root = new QHBoxLayout(this);
        root->setContentsMargins(0, 0, 0, 0);
        mainStack_ = new QStackedWidget(this);
        mainStack_->setMinimumWidth(Utils::scaleValue(380));
        mainStack_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        root->addWidget(mainStack_);

        // main page 0: the sign-in pages
        auto loginWidget = new QWidget(mainStack_);
        auto loginLayout = new QVBoxLayout(loginWidget);
        loginLayout->setContentsMargins(0, 0, 0, 0);
        loginLayout->setSpacing(0);
        auto topBar = new QWidget(loginWidget);
        topBar->setFixedHeight(Utils::scaleValue(44));
        auto topLayout = new QHBoxLayout(topBar);
        topLayout->setContentsMargins(Utils::scaleValue(20), Utils::scaleValue(12), Utils::scaleValue(12), 0);
        topLayout->setSpacing(Utils::scaleValue(8));
        changePageButton_ = new CustomButton(topBar);
        changePageButton_->setFont(Fonts::appFontScaled(15));
        changePageButton_->setMinimumSize(Utils::scaleValue(24), Utils::scaleValue(24));
        changePageButton_->setFocusPolicy(Qt::NoFocus);
        changePageButton_->setCursor(Qt::PointingHandCursor);
        setChildName(changePageButton_, "changePageButton");
        topLayout->addWidget(changePageButton_);
        topLayout->addStretch();
        proxyButton_ = iconButton(topBar, QStringLiteral("settingsButton"), QStringLiteral(":/settings_icon_big"), 32);
        setChildName(proxyButton_, "proxyButton");
        closeButton_ = iconButton(topBar, QStringLiteral("closeButton"), QStringLiteral(":/close_icon"), 32);
        closeButton_->hide();
        setChildName(closeButton_, "closeButton");
        reportButton_ = iconButton(topBar, QStringLiteral("settingsButton"), QStringLiteral(":/settings/report"), 24);
        setChildName(reportButton_, "reportButton");
        // the contact-us form comes with the settings pages
        reportButton_->hide();
        topLayout->addWidget(proxyButton_);
        topLayout->addWidget(closeButton_);
        topLayout->addWidget(reportButton_);
        loginLayout->addWidget(topBar);

        // the column of the top spacer, the scroll area around the controls and the bottom spacer
        auto mainVerWidget = new QWidget(loginWidget);
        mainVerWidget->setObjectName(QStringLiteral("mainVerWidget"));
        auto mainVerLayout = new QVBoxLayout(mainVerWidget);
        mainVerLayout->setContentsMargins(0, 0, 0, 0);
        mainVerLayout->setSpacing(0);
        auto scrollArea = createScrollAreaWithTrScrollBarV(mainVerWidget);
        scrollArea->setWidgetResizable(true);
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        Utils::grabTouchWidget(scrollArea->viewport());
        setChildName(scrollArea, "scrollArea");
        auto mainWidget = new QWidget(scrollArea);
        mainWidget->setObjectName(QStringLiteral("mainWidget"));
        auto mainRow = new QHBoxLayout(mainWidget);
        mainRow->addStretch();
        auto controls = new QWidget(mainWidget);
        auto controlsLayout = new QVBoxLayout(controls);
        controlsLayout->setContentsMargins(0, 0, 0, 0);
        controlsLayout->setSpacing(0);
        controlsLayout->addStretch(1);
        mainRow->addWidget(controls);
        mainRow->addStretch();
        scrollArea->setWidget(mainWidget);
        // the spacers stay empty: the controls keep their place inside the scroll area, so that
        // a window too low for them scrolls them instead of squeezing them
        mainVerLayout->addSpacing(0);
        mainVerLayout->addWidget(scrollArea, 1);
        mainVerLayout->addSpacing(0);
        loginLayout->addWidget(mainVerWidget);

        hintsWidget_ = new QWidget(controls);
        hintsWidget_->setMinimumWidth(Utils::scaleValue(300));
        auto hintsLayout = new QVBoxLayout(hintsWidget_);
        hintsLayout->setContentsMargins(0, 0, 0, 0);
        hintsLayout->setSpacing(0);
        title_ = new TextWidget(hintsWidget_, QString());
        title_->setObjectName(QStringLiteral("hint"));
        {
            TextRendering::TextUnitParams params;
            params.font_ = Fonts::appFontScaledWithWeight(23, Fonts::FontWeight::Medium);
            params.color_ = Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID);
            params.align_ = TextRendering::HorizontalAlign::CENTER;
            title_->init(params);
        }
        setChildName(title_, "titleLabel");
        hintsLayout->addWidget(title_, 0, Qt::AlignHCenter | Qt::AlignBottom);
        setTitle(titleText(0));
        hintsLayout->addSpacing(Utils::scaleValue(16));
        hint_ = new EntryHintWidget(hintsWidget_, hintText(0));
        setChildName(hint_, "entryHint");
        hintsLayout->addWidget(hint_);
        controlsLayout->addWidget(hintsWidget_);

        signInStack_ = new QStackedWidget(controls);
        signInStack_->setObjectName(QStringLiteral("stackedWidget"));
        signInStack_->installEventFilter(this);
        controlsLayout->addWidget(signInStack_);

        auto pageWith = [this](const char* _role)
        {
            auto w = new QWidget(signInStack_);
            w->setMinimumWidth(Utils::scaleValue(300) + Utils::scaleValue(14));
            setChildName(w, _role);
            auto l = new QVBoxLayout(w);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(0);
            l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            return std::make_pair(w, l);
        };
        auto input = [](QWidget* _parent, const QString& _placeholder, const char* _role, InputType _kind)
        {
            auto e = new BaseInputContainer(_parent, int(_kind));
            e->setPlaceholderText(_placeholder);
            e->setFixedWidth(Utils::scaleValue(300));
            e->setAttribute(Qt::WA_MacShowFocusRect, false);
            setChildName(e, _role);
            return e;
        };

        // page 0: phone number
        auto [phonePage, phoneLayout] = pageWith("phoneLoginWidget");
        phoneInput_ = new PhoneInputContainer(phonePage);
        phoneInput_->setFixedWidth(Utils::scaleValue(300));
        setChildName(phoneInput_, "phoneInput");
        phoneLayout->addWidget(phoneInput_);
        phoneLayout->addSpacing(Utils::scaleValue(14));
        // page 1: code
        auto [codePage, codeLayout] = pageWith("phoneConfirmWidget");
        codeInput_ = new CodeInputContainer(codePage);
        codeInput_->setObjectName(QStringLiteral("code"));
        codeInput_->setFixedWidth(Utils::scaleValue(300));
        codeInput_->setAttribute(Qt::WA_MacShowFocusRect, false);
        setChildName(codeInput_, "smsCodeInput");
        codeLayout->addWidget(codeInput_);
        codeLayout->addSpacing(Utils::scaleValue(14));
        // page 2: login and password
        auto [passwordPage, passwordLayout] = pageWith("passwordLoginWidget");
        passwordLayout->addSpacing(Utils::scaleValue(17));
        loginInput_ = input(passwordPage, tr("Login"), "loginInput", InputType::Common);
        loginInput_->setText(getGuiSettings()->getStringValue("login_page_last_entered_uin", QString()));
        passwordLayout->addWidget(loginInput_);
        passwordLayout->addSpacing(Utils::scaleValue(6));
        passwordInput_ = input(passwordPage, tr("Password"), "passwordInput", InputType::Password);
        passwordLayout->addWidget(passwordInput_);
        // page 3: introduce yourself; page 4: contact us; page 5: OAuth2; page 6: waiting
        auto introducePage = new IntroduceYourself(signInStack_);
        setChildName(introducePage, "introduceWidget");
        connect(introducePage, &IntroduceYourself::profileUpdated, this,
                [this]
                {
                    sendStats(2008, {typeProp(loginType_)});
                    finishLogin();
                    Logic::updatePlaceholders({Logic::PlaceholderKind::ContactList, Logic::PlaceholderKind::Recents});
                });
        connect(introducePage, &IntroduceYourself::avatarSet, this, [this] { sendStats(2021, {}); });
        if (auto dispatcher = getDispatcher())
        {
            connect(dispatcher, &core_dispatcher::sessionStarted, introducePage,
                    [introducePage](const QString& _aimId) { introducePage->init(_aimId, getMyInfo()->friendly()); });
        }
        auto [reportPage, reportLayout] = pageWith("reportWidget");
        auto contactUs = new ContactUsWidget(reportPage, true);
        contactUs->setFixedHeight(Utils::scaleValue(410));
        Testing::markForAutomation(contactUs, QStringLiteral("AS ContactUsPage"));
        reportLayout->addWidget(contactUs);
        auto [oauthPage, oauthLayout] = pageWith("oauth2LoginWidget");
        oauthButton_ = new CustomButton(oauthPage);
        {
            const QColor blue(0, 95, 249);
            const QColor orange(255, 158, 58);
            const auto logo = QStringLiteral(":/logo_icon");
            oauthButton_->setDefaultImage(logo, orange, QSize(24, 24));
            oauthButton_->setHoverImage(logo, orange, QSize(24, 24));
            oauthButton_->setPressedImage(logo, orange, QSize(24, 24));
            oauthButton_->setSpinnerImage(QStringLiteral(":/spin_icon"), orange, QSize(24, 24));
            oauthButton_->setIconAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            oauthButton_->setIconOffsets(Utils::scaleValue(32), 0);
            oauthButton_->setText(tr("Sign in with Ostwen"));
            oauthButton_->setTextLeftOffset(Utils::scaleValue(8));
            oauthButton_->setFont(Fonts::appFontScaledWithWeight(15, Fonts::FontWeight::Medium));
            oauthButton_->setTextColor(QColor(Qt::white));
            oauthButton_->setNormalTextColor(QColor(Qt::white));
            oauthButton_->setHoveredTextColor(QColor(Qt::white));
            oauthButton_->setPressedTextColor(QColor(Qt::white));
            oauthButton_->setFillMode(CustomButton::Rounded);
            oauthButton_->setBackgroundNormal(blue);
            oauthButton_->setBackgroundPressed(blue);
            oauthButton_->setBackgroundDisabled(blue);
            oauthButton_->setBackgroundHovered(QColor(0, 88, 229));
            oauthButton_->setFixedHeight(Utils::scaleValue(40));
            oauthButton_->setMinimumSize(Utils::scaleValue(240), Utils::scaleValue(40));
            oauthButton_->setMouseTracking(true);
        }
        oauthButton_->setCursor(Qt::PointingHandCursor);
        setChildName(oauthButton_, "oauth2Button");
        oauthLayout->addSpacing(Utils::scaleValue(52));
        oauthLayout->addWidget(oauthButton_, 0, Qt::AlignHCenter);
        auto waitPage = new WaitingWidget(tr("Waiting for the sign-in in the browser"), signInStack_);
        setChildName(waitPage, "waitingWidget");
        // it turns only while page 6 is shown
        waitPage->start();
        for (QWidget* page : {phonePage, codePage, passwordPage, static_cast<QWidget*>(introducePage), reportPage, oauthPage,
                              static_cast<QWidget*>(waitPage)})
            signInStack_->addWidget(page);

        // buttons
        buttonsWidget_ = new QWidget(controls);
        buttonsWidget_->setMinimumWidth(Utils::scaleValue(300));
        auto buttonsLayout = new QVBoxLayout(buttonsWidget_);
        buttonsLayout->setContentsMargins(0, 0, 0, 0);
        buttonsLayout->setSpacing(0);
        buttonsLayout->setAlignment(Qt::AlignHCenter);
        buttonsLayout->addSpacing(Utils::scaleValue(5));
        errorWidget_ = new QWidget(buttonsWidget_);
        errorWidget_->setObjectName(QStringLiteral("errorWidget"));
        auto errorLayout = new QVBoxLayout(errorWidget_);
        errorLayout->setContentsMargins(0, 0, 0, 0);
        errorLabel_ = new QLabel(errorWidget_);
        errorLabel_->setFixedWidth(Utils::scaleValue(300));
        errorLabel_->setAlignment(Qt::AlignCenter);
        errorLabel_->setWordWrap(true);
        errorLabel_->setOpenExternalLinks(true);
        errorLabel_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        errorLabel_->setFont(Fonts::appFontScaled(15));
        errorLabel_->setObjectName(QStringLiteral("errorLabel"));
        setChildName(errorLabel_, "errorLabel");
        errorLayout->addWidget(errorLabel_, 0, Qt::AlignHCenter);
        buttonsLayout->addWidget(errorWidget_, 0, Qt::AlignHCenter);
        buttonsLayout->addSpacing(Utils::scaleValue(12));
        resendButton_ = new QPushButton(tr("Resend code"), buttonsWidget_);
        resendButton_->setCursor(Qt::PointingHandCursor);
        resendButton_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        resendButton_->setFont(Fonts::appFontScaled(16));
        setChildName(resendButton_, "resendButton");
        updateResendStyle();
        resendMenu_ = new ContextMenu(resendButton_);
        setChildName(resendMenu_, "resendMenu");
        // the menu's pictures wait for their shapes in the icon list
        resendMenu_->addAction(ContextMenu::makeIcon(QStringLiteral(":/context_menu/notice"), QSize(20, 20)), tr("Send code"), this,
                               &LoginPage::sendCode);
        resendMenu_->addAction(ContextMenu::makeIcon(QStringLiteral(":/context_menu/call"), QSize(20, 20)), tr("Dictate over the phone"),
                               this, &LoginPage::callPhone);
        buttonsLayout->addWidget(resendButton_, 0, Qt::AlignHCenter);
        keepRow_ = new QWidget(buttonsWidget_);
        auto keepLayout = new QHBoxLayout(keepRow_);
        keepLayout->setContentsMargins(0, 0, 0, 0);
        keepBox_ = new CheckBox(keepRow_);
        keepBox_->setText(tr("Keep me signed in"));
        keepBox_->setFixedWidth(Utils::scaleValue(300));
        keepBox_->setFont(Fonts::appFontScaled(15));
        setChildName(keepBox_, "keepLoggedCheckBox");
        keepLayout->addWidget(keepBox_);
        if (Utils::isOAuth2LoginAllowed() || on(features::glenta_enabled))
        {
            keepBox_->setChecked(true);
            storeKeepLoggedIn(true);
        }
        else
        {
            keepBox_->setChecked(getGuiSettings()->getBoolValue("keep_logged_in", true));
        }
        buttonsLayout->addWidget(keepRow_, 0, Qt::AlignHCenter);
        buttonsLayout->addSpacing(Utils::scaleValue(28));
        nextButton_ = new DialogButton(buttonsWidget_, tr("Sign in"), DialogButtonRole::CONFIRM);
        nextButton_->setCursor(Qt::PointingHandCursor);
        nextButton_->setFixedHeight(Utils::scaleValue(40));
        nextButton_->setFont(Fonts::appFontScaledWithWeight(16, Fonts::FontWeight::Medium));
        nextButton_->setContentsMargins(Utils::scaleValue(32), Utils::scaleValue(9), Utils::scaleValue(32), Utils::scaleValue(11));
        nextButton_->setAutoDefault(false);
        nextButton_->setDefault(false);
        setChildName(nextButton_, "nextButton");
        buttonsLayout->addWidget(nextButton_, 0, Qt::AlignHCenter);
        forgotRow_ = new QWidget(buttonsWidget_);
        auto forgotLayout = new QVBoxLayout(forgotRow_);
        forgotLayout->setContentsMargins(0, 0, 0, 0);
        forgotLayout->addSpacing(Utils::scaleValue(24));
        forgotLabel_ = new LabelEx(forgotRow_);
        forgotLabel_->setText(tr("Forgot password?"));
        forgotLabel_->setFont(Fonts::appFontScaled(16));
        forgotLabel_->setColors(Styling::ThemeColorKey(Styling::StyleVariable::TEXT_PRIMARY),
                                Styling::ThemeColorKey(Styling::StyleVariable::TEXT_PRIMARY_HOVER),
                                Styling::ThemeColorKey(Styling::StyleVariable::TEXT_PRIMARY_ACTIVE));
        forgotLabel_->setCursor(Qt::PointingHandCursor);
        forgotLabel_->setObjectName(QStringLiteral("forgotPassword"));
        setChildName(forgotLabel_, "forgotPasswordLabel");
        forgotLayout->addWidget(forgotLabel_, 0, Qt::AlignHCenter);
        buttonsLayout->addWidget(forgotRow_, 0, Qt::AlignHCenter);
        controlsLayout->addWidget(buttonsWidget_);
        controlsLayout->addStretch(2);
        mainStack_->addWidget(loginWidget);

        // main pages 1 and 2: the terms and the user agreement
        auto terms =
            new TermsPrivacyWidget(TermsPrivacyWidget::consentTitle(), TermsPrivacyWidget::consentText(), QString(), {}, mainStack_);
        terms->init();
        Testing::markForAutomation(terms, QStringLiteral("AS GDPR termsWidget"));
        connect(terms, &TermsPrivacyWidget::agreementAccepted, this, &LoginPage::agreementAccepted);
        mainStack_->addWidget(terms);
        auto agreement = new QWidget(mainStack_);
        Testing::markForAutomation(agreement, QStringLiteral("AS UserAgreement userAgreementWidget"));
        const auto url = [](config::urls _id)
        { return QString::fromUtf8(config::get().url(_id).data(), int(config::get().url(_id).size())); };
        agreementPage_ = new UserAgreementWidget(url(config::urls::restriction), url(config::urls::processing_of_personal_data), agreement);
        agreementPage_->init();
        Testing::markForAutomation(agreementPage_, QStringLiteral("AS UserAgreement userAgreementWidgetLocal"));
        auto agreementLayout = new QVBoxLayout(agreement);
        agreementLayout->setContentsMargins(0, 0, 0, 0);
        agreementLayout->addWidget(agreementPage_);
        connect(agreementPage_, &UserAgreementWidget::userAgreementAccepted, this, &LoginPage::loginAfterUserAgreementAccept);
        connect(&Utils::InterConnector::instance(), &Utils::InterConnector::logout, agreementPage_, &UserAgreementWidget::resetChecks);
        mainStack_->addWidget(agreement);

        // connections
        auto dispatcher = getDispatcher();
        if (dispatcher)
        {
            connect(dispatcher, &core_dispatcher::oauthRequired, this, &LoginPage::oauthRequired, Qt::DirectConnection);
            connect(dispatcher, &core_dispatcher::providerAuthRequired, this, &LoginPage::providerAuthRequired, Qt::DirectConnection);
            connect(dispatcher, &core_dispatcher::loginResult, this, &LoginPage::loginResult, Qt::DirectConnection);
            connect(dispatcher, &core_dispatcher::loginResultAttachPhone, this, &LoginPage::loginResultAttachPhone, Qt::DirectConnection);
            connect(dispatcher, &core_dispatcher::getSmsResult, this, &LoginPage::getSmsResult, Qt::DirectConnection);
            connect(dispatcher, &core_dispatcher::phoneInfoResult, this, &LoginPage::phoneInfoResult, Qt::DirectConnection);
            connect(dispatcher, &core_dispatcher::externalUrlConfigUpdated, this, &LoginPage::onUrlConfigError);
            connect(dispatcher, &core_dispatcher::guiSettings, this,
                    [this]
                    {
                        loginInput_->setText(getGuiSettings()->getStringValue("login_page_last_entered_uin", QString()));
                        restoreLastPhone();
                    });
        }
        auto& hub = Utils::InterConnector::instance();
        connect(&hub, &Utils::InterConnector::authError, this, &LoginPage::authError, Qt::QueuedConnection);
        connect(&hub, &Utils::InterConnector::onAuthBrowserResponse, this, &LoginPage::authBrowserResponse, Qt::QueuedConnection);
        connect(&hub, &Utils::InterConnector::onProviderAuthBrowserResponse, this, &LoginPage::providerAuthBrowserResponse,
                Qt::QueuedConnection);
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::colorSchemeChanged, this, &LoginPage::updateEmailStyleInHint);
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this, &LoginPage::updateStyle);
        connect(signInStack_, &QStackedWidget::currentChanged, this, &LoginPage::scheduleUpdateFocus);
        connect(
            loginInput_, &BaseInputContainer::textChanged, this, [this] { clearErrors(false); }, Qt::DirectConnection);
        connect(loginInput_, &BaseInputContainer::textChanged, this, &LoginPage::updateNextButton, Qt::DirectConnection);
        connect(
            passwordInput_, &BaseInputContainer::textEdited, this, [this] { clearErrors(false); }, Qt::DirectConnection);
        // a one-time password is typed or pasted with blanks between its groups; the input writes
        // the edited text back after its edit signal, so the blanks go on every change
        connect(
            passwordInput_, &BaseInputContainer::textChanged, this,
            [this](const QString& _text)
            {
                if (otpMode_ && _text.contains(QLatin1Char(' ')))
                    passwordInput_->setText(QString(_text).remove(QLatin1Char(' ')));
            },
            Qt::DirectConnection);
        connect(passwordInput_, &BaseInputContainer::textChanged, this, &LoginPage::updateNextButton, Qt::DirectConnection);
        connect(phoneInput_, &BaseInputContainer::textChanged, this, &LoginPage::phoneTextChanged, Qt::DirectConnection);
        connect(codeInput_, &BaseInputContainer::textChanged, this, &LoginPage::codeEditChanged, Qt::DirectConnection);
        connect(resendButton_, &QPushButton::clicked, this, &LoginPage::resendCode);
        connect(&codeTimer_, &QTimer::timeout, this, &LoginPage::updateTimer);
        connect(hint_, &EntryHintWidget::changeClicked, this,
                [this]
                {
                    clearErrors(false);
                    showPage(PhonePage);
                    stats_edit_phone();
                });
        connect(keepBox_, &QCheckBox::toggled, this, &LoginPage::storeKeepLoggedIn);
        connect(nextButton_, &QPushButton::clicked, this, &LoginPage::nextPage);
        connect(forgotLabel_, &LabelEx::clicked, this, &LoginPage::openPasswordRecovery);
        connect(changePageButton_, &CustomButton::clicked, this, &LoginPage::switchLoginType);
        connect(proxyButton_, &CustomButton::clicked, this, &LoginPage::openProxySettings);
        connect(closeButton_, &CustomButton::clicked, this,
                [this]
                {
                    providerTimer_.stop();
                    showPage(loginType_);
                });
        connect(reportButton_, &CustomButton::clicked, this, [this] { showPage(ReportPage); });
        connect(oauthButton_, &CustomButton::clicked, this, &LoginPage::openOAuth2Dialog);
        connect(mainStack_, &QStackedWidget::currentChanged, this,
                [this](int _index)
                {
                    if (_index == 1)
                        sendStats(52000);
                });

        errorLabel_->hide();

        // the start page
        if (on(features::user_agreement_first))
        {
            connect(&hub, &Utils::InterConnector::logout, this, &LoginPage::onLogout);
            mainStack_->widget(0)->setEnabled(false);
            mainStack_->setCurrentIndex(2);
        }
        else
        {
            showStartPage();
        }
        showPage(OAuth2Page);
        loginType_ = getGuiSettings()->getIntValue("login_page_last_login_type", 0);
        const bool oauth = Utils::isOAuth2LoginAllowed();
        if (!oauth && loginType_ == OAuth2Page)
            loginType_ = PhonePage;
        if (oauth)
            loginType_ = OAuth2Page;
        else if (on(features::login_by_mail_default))
            loginType_ = PasswordPage;
        if (on(features::otp_login))
        {
            otpMode_ = true;
            otpStage_ = 0;
            if (oauth)
                loginType_ = PasswordPage;
        }
        showPage(loginType_);
        restoreLastPhone();
        setFocus();
    }

    LoginPage::~LoginPage() = default;

    void LoginPage::updateStyle()
    {
        const auto p = Styling::getParameters();
        using SV = Styling::StyleVariable;
        setStyleSheet(
            QStringLiteral("Ui--LoginPage{background-color: %1;color: %2;}QLabel#hint{color: %2;}"
                           "QWidget#mainWidget{background-color: transparent;}QLabel, QCheckBox{color: %2;}"
                           "QLabel#errorLabel{color: %3;}QLabel#forgotPassword{color: %4;}QLabel#forgotPassword:hover{color: %5;}")
                .arg(p.getColorHex(SV::BASE_GLOBALWHITE), p.getColorHex(SV::TEXT_SOLID), p.getColorHex(SV::SECONDARY_ATTENTION),
                     p.getColorHex(SV::TEXT_PRIMARY), p.getColorHex(SV::TEXT_PRIMARY_HOVER)));
        if (nextButton_)
            updateNextButton();
        if (resendButton_)
            updateResendStyle();
    }

    void LoginPage::sendStats(int _id, std::vector<std::pair<std::string, std::string>> _props)
    {
        if (auto dispatcher = getDispatcher())
            dispatcher->sendStatsEvent(_id, _props);
    }

    std::pair<std::string, std::string> LoginPage::typeProp(int _page) const
    {
        return {"type", _page == PasswordPage ? "email" : "phone"};
    }

    std::pair<std::string, std::string> LoginPage::howProp(int _page) const
    {
        if (_page == PasswordPage)
            return {"how", "password"};
        return {"how", isPhoneCallCheck(codeChecks_) ? "call_number" : "sms"};
    }

    int LoginPage::currentMainPage() const
    {
        return mainStack_->currentIndex();
    }

    int LoginPage::currentSignInPage() const
    {
        return signInStack_->currentIndex();
    }

    QWidget* LoginPage::mainPage(int _index) const
    {
        return mainStack_->widget(_index);
    }

    void LoginPage::showStartPage()
    {
        if (!startConnected_)
        {
            startConnected_ = true;
            connect(this, &LoginPage::loggedIn, this,
                    [this]
                    {
                        if (termsAccepted_)
                        {
                            if (auto dispatcher = getDispatcher())
                                dispatcher->postMessageToCore("agreement/gdpr", dispatcher->createCollection());
                        }
                    });
            connect(&Utils::InterConnector::instance(), &Utils::InterConnector::logout, this,
                    [this]
                    {
                        if (!Utils::isOAuth2LoginAllowed() && loginType_ == OAuth2Page)
                            loginType_ = PhonePage;
                        termsAccepted_ = false;
                        agreementAccepted_ = false;
                        endBrowserSignIn();
                        mainStack_->setCurrentIndex(0);
                        mainStack_->widget(0)->setEnabled(true);
                        showPage(loginType_);
                        if (on(features::user_agreement_first))
                        {
                            mainStack_->widget(0)->setEnabled(false);
                            mainStack_->setCurrentIndex(2);
                        }
                        else if (on(features::need_gdpr_window))
                        {
                            mainStack_->setCurrentIndex(1);
                        }
                        loginDone_ = false;
                    });
        }
        const bool gdpr = on(features::need_gdpr_window);
        mainStack_->setCurrentIndex(gdpr ? 1 : 0);
        mainStack_->widget(0)->setEnabled(!gdpr);
    }

    QString LoginPage::titleText(int _kind) const
    {
        switch (_kind)
        {
        case 0:
        case 1:
            return tr("Sign in by password");
        case 2:
            return tr("Phone");
        case 3:
            return tr("SMS code");
        case 4:
            return tr("Phone code");
        case 5:
        case 6:
            return tr("Enter\ncorporate email");
        case 7:
            return tr("Enter password");
        case 8:
            return tr("Enter last 6 digits of number that called you");
        default:
            return QString();
        }
    }

    QString LoginPage::hintText(int _kind) const
    {
        switch (_kind)
        {
        case 0:
            return tr("Enter your login and password");
        case 1:
            return on(features::explained_forgot_password) ? tr("To log in use you corporate account created in") : tr("Enter your Email");
        case 2:
            return tr("Check the country code and enter your phone number for registration and authorization");
        case 3:
            return tr("Verification code was sent to number");
        case 4:
        case 8:
            return tr("We called the number");
        case 7:
            return tr("Enter one-time password sent to email");
        default:
            return QString();
        }
    }

    void LoginPage::showPage(int _index)
    {
        if (_index == PhonePage || _index == PasswordPage || _index == OAuth2Page)
            loginType_ = _index;
        changePageButton_->setVisible((on(features::login_by_phone_allowed) && _index != CodePage) || _index == ReportPage);
        proxyButton_->setVisible(_index == PhonePage || _index == PasswordPage || _index == OAuth2Page);

        title_->setVisible(true);
        hint_->setVisible(true);
        buttonsWidget_->setVisible(true);
        nextButton_->setVisible(_index != CodePage && _index != IntroducePage);
        codeInput_->clear();
        codeInput_->stopSpinner();
        keepRow_->hide();
        forgotRow_->hide();
        errorLabel_->hide();
        resendButton_->setVisible(_index == CodePage);
        errorLabel_->setMinimumHeight(Utils::scaleValue(24));
        hintsWidget_->show();
        closeButton_->hide();
        if (auto leaving = signInStack_->currentWidget())
        {
            leaving->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            leaving->setFocusPolicy(Qt::StrongFocus);
        }

        switch (_index)
        {
        case PhonePage:
            setTitle(tr("Phone"));
            hint_->setText(hintText(2));
            sendStats(2001);
            break;
        case CodePage:
        {
            const bool call = isPhoneCallCheck(codeChecks_);
            setTitle(titleText(call ? 8 : 3));
            hint_->setText(hintText(call ? 8 : 3));
            hint_->appendText(formattedPhone());
            hint_->appendLink(tr("Change"), QStringLiteral("#"), false);
            codeInput_->setCodeLength(codeLength_);
            if (call)
                sendStats(2005);
            break;
        }
        case PasswordPage:
            if (otpMode_)
            {
                if (agreementAccepted_ && !on(features::user_agreement_first))
                    setOtpStage(1);
                else
                    setOtpStage(otpStage_ != 0 ? 1 : 0);
            }
            else
            {
                const int kind = on(features::login_by_mail_default) ? 1 : 0;
                setTitle(titleText(kind));
                hint_->setText(hintText(kind));
                if (on(features::explained_forgot_password))
                    hint_->appendLink(tr("Ostwen for business"), Utils::getPasswordRecoveryLink(), false);
                forgotRow_->setVisible(on(features::forgot_password));
                keepRow_->show();
            }
            sendStats(2002);
            break;
        case IntroducePage:
            title_->hide();
            hint_->hide();
            buttonsWidget_->hide();
            sendStats(2003);
            sendStats(2004);
            break;
        case ReportPage:
            setTitle(tr("Write us"));
            hint_->hide();
            buttonsWidget_->hide();
            break;
        case OAuth2Page:
        case WaitPage:
            hintsWidget_->hide();
            setTitle(QString());
            title_->hide();
            hint_->hide();
            buttonsWidget_->hide();
            keepRow_->hide();
            closeButton_->setVisible(_index == WaitPage);
            break;
        default:
            break;
        }

        if (auto page = signInStack_->widget(_index))
            page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        signInStack_->setEnabled(true);
        signInStack_->setCurrentIndex(_index);
#ifdef PALVEX_TESTS
        qInfo().noquote() << QStringLiteral("AS LoginPage signInPage: %1").arg(_index);
#endif
        updateButtonsHeight();
        scheduleUpdateFocus();
    }

    void LoginPage::setTitle(const QString& _text)
    {
        title_->setText(_text);
        title_->setMaxWidthAndResize(Utils::scaleValue(300));
    }

    void LoginPage::scheduleUpdateFocus()
    {
        QTimer::singleShot(0, this, &LoginPage::updateFocus);
    }

    void LoginPage::updateFocus()
    {
        switch (currentSignInPage())
        {
        case PasswordPage:
            if (loginInput_->isVisible() && loginInput_->text().isEmpty())
                loginInput_->setInputFocus();
            else if (passwordInput_->isVisible())
                passwordInput_->setInputFocus();
            else
                loginInput_->setInputFocus();
            break;
        case PhonePage:
            phoneInput_->setInputFocus();
            break;
        default:
            codeInput_->setInputFocus();
            break;
        }
        updateChangePageButton();
        updateNextButton();
        errorLabel_->clear();
        errorLabel_->setMinimumHeight(Utils::scaleValue(24));
        errorWidget_->setFixedHeight(errorLabel_->isVisible() ? errorLabel_->height() : Utils::scaleValue(24));
    }

    void LoginPage::updateChangePageButton()
    {
        const int page = currentSignInPage();
        if (otpMode_ || (page != PhonePage && page != PasswordPage && page != OAuth2Page))
        {
            changePageButton_->setText(QString());
            changePageButton_->setDefaultImage(QStringLiteral(":/back_icon"),
                                               Styling::ThemeColorKey(Styling::StyleVariable::BASE_SECONDARY), QSize(20, 20));
            Styling::setButtonDefaultColors(changePageButton_);
        }
        else
        {
            changePageButton_->clearIcons();
            if (page == PhonePage)
                changePageButton_->setText(Utils::isOAuth2LoginAllowed() ? tr("Sign in with Ostwen") : tr("Sign in by password"));
            else
                changePageButton_->setText(tr("Sign in via phone"));
            using SV = Styling::StyleVariable;
            changePageButton_->setTextColor(Styling::ThemeColorKey(SV::BASE_PRIMARY));
            changePageButton_->setNormalTextColor(Styling::ThemeColorKey(SV::BASE_PRIMARY));
            changePageButton_->setHoveredTextColor(Styling::ThemeColorKey(SV::BASE_PRIMARY_HOVER));
            changePageButton_->setPressedTextColor(Styling::ThemeColorKey(SV::BASE_PRIMARY_ACTIVE));
            changePageButton_->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        if (on(features::login_by_phone_allowed) || (otpMode_ && otpStage_ == 1) ||
            (otpMode_ && otpStage_ == 0 && on(features::user_agreement_first)) || page == ReportPage)
            changePageButton_->show();
    }

    void LoginPage::updateNextButton()
    {
        bool enough = false;
        switch (currentSignInPage())
        {
        case PasswordPage:
            enough = !loginInput_->text().isEmpty() && (otpMode_ && otpStage_ == 0 ? true : !passwordInput_->text().isEmpty());
            break;
        case PhonePage:
            enough = !phoneDigits().isEmpty();
            break;
        default:
            break;
        }
        nextRole_ = enough ? ButtonRole::Confirm : ButtonRole::Disabled;
        nextButton_->changeRole(enough ? DialogButtonRole::CONFIRM : DialogButtonRole::DISABLED);
        nextButton_->fitWidthToText();
    }

    void LoginPage::updateButtonsHeight()
    {
        int h = errorWidget_->height();
        if (currentSignInPage() == CodePage)
        {
            h += resendButton_->sizeHint().height();
        }
        else
        {
            h += nextButton_->height();
            if (currentSignInPage() == PasswordPage)
            {
                if (!keepRow_->isHidden())
                    h += keepRow_->sizeHint().height();
                if (!forgotRow_->isHidden())
                    h += forgotRow_->sizeHint().height();
            }
        }
        buttonsWidget_->setMinimumHeight(h);
    }

    void LoginPage::storeKeepLoggedIn(bool _keep)
    {
        getGuiSettings()->setBoolValue(QStringLiteral("keep_logged_in"), _keep);
    }

    QString LoginPage::typedLogin() const
    {
        return loginInput_->text().trimmed().toLower();
    }

    void LoginPage::loginByPassword()
    {
        auto dispatcher = getDispatcher();
        if (!dispatcher)
            return;
        gui_coll_helper c(dispatcher->createCollection(), true);
        c.set_value_as_qstring("login", typedLogin());
        c.set_value_as_qstring("password", passwordInput_->text());
        c.set_value_as_bool("save_auth_data", keepBox_->isChecked());
        c.set_value_as_bool("user_agreement_accepted", agreementAccepted_);
        if (otpMode_ && otpStage_ == 0)
            c.set_value_as_int("token_type", 1);
        c.set_value_as_bool("not_log", true);
        seq_ = dispatcher->postMessageToCore("login_by_password", c.get());
        if (on(features::external_url_config))
            nextButton_->setEnabled(false);
    }

    void LoginPage::setOtpStage(int _stage)
    {
        otpStage_ = _stage;
        otpMode_ = true;
        loginInput_->setVisible(_stage != 1);
        passwordInput_->setVisible(_stage == 1);
        passwordInput_->clear();
        keepRow_->setVisible(_stage != 1);
        if (Utils::isOAuth2LoginAllowed())
        {
            setTitle(titleText(6));
            hint_->setText(QString());
        }
        else
        {
            setTitle(titleText(_stage + 6));
            hint_->setText(hintText(_stage + 6));
        }
        if (_stage == 1)
        {
            hint_->appendLink(typedLogin(), otpMailLink(), true);
            passwordInput_->setInputFocus();
        }
        else
        {
            if (on(features::explained_forgot_password))
                hint_->appendLink(tr("Ostwen for business"), Utils::getPasswordRecoveryLink(), false);
            loginInput_->setInputFocus();
        }
        updateFocus();
        changePageButton_->setVisible(_stage == 1 || on(features::user_agreement_first));
        if (auto page = signInStack_->widget(PasswordPage))
            page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        updateButtonsHeight();
    }

    QString LoginPage::otpMailLink() const
    {
        const auto mail = getUrlConfig().getMailWin();
        if (!mail.isEmpty() && on(features::otp_login_open_mail_link))
            return QStringLiteral("https://") + mail;
        return QString();
    }

    void LoginPage::updateEmailStyleInHint()
    {
        if (!otpMode_ || otpStage_ != 1)
            return;
        hint_->setText(hintText(7));
        hint_->appendLink(typedLogin(), otpMailLink(), true);
    }

    void LoginPage::setErrorText(const QString& _text, int _lines)
    {
        errorLabel_->setText(_text);
#ifdef PALVEX_TESTS
        if (!_text.isEmpty())
            qInfo().noquote()
                << QStringLiteral("AS LoginPage errorLabel: %1").arg(QString(_text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
#endif
        errorLabel_->setMinimumHeight(_lines * Utils::scaleValue(24));
        errorLabel_->adjustSize();
        errorWidget_->setFixedHeight(errorLabel_->height());
    }

    void LoginPage::setErrorByCode(int _code)
    {
        setFocus();
        codeInput_->stopSpinner();
        errorLabel_->setMinimumHeight(Utils::scaleValue(24));
        const int page = currentSignInPage();
        switch (_code)
        {
        case 0:
            setErrorText(QString(), 1);
            sendStats(2009);
            break;
        case 1:
            if (page == PasswordPage)
                setErrorText(otpMode_ ? tr("Error occurred, try again later") : tr("Invalid login or password"), 1);
            else
                setErrorText(tr("Incorrect code"), 1);
            sendStats(2016, {typeProp(page), howProp(page)});
            break;
        case 7:
            setErrorText(tr("Invalid phone number"), 1);
            sendStats(2011);
            break;
        case 8:
            setErrorText(
                QCoreApplication::translate(
                    "sidebar", "This phone number is already attached to another account.\nPlease edit phone number and try again."),
                2);
            codeTimer_.stop();
            resendButton_->setText(tr("Resend code"));
            resendButton_->setEnabled(false);
            break;
        case 9:
            if (page == PasswordPage)
            {
                const auto url = Logic::remoteConfigString("two_step_auth_settings_url", QString());
                setErrorText(tr("Two-factor authentication is on for this account. Create an application password "
                                "<a href=\"%1\">here</a> and sign in with it.")
                                 .arg(url.toHtmlEscaped()),
                             4);
            }
            else
            {
                setErrorText(tr("You have entered an invalid code. Please try again."), 2);
            }
            sendStats(2016, {typeProp(page)});
            break;
        default:
            setErrorText(tr("Error occurred, try again later"), 1);
            sendStats(2017);
            break;
        }
    }

    void LoginPage::showResult(int _code)
    {
        oauthButton_->setSpinning(false);
        const int page = currentSignInPage();
        if (page == OAuth2Page)
        {
            buttonsWidget_->setVisible(_code > 0);
            nextButton_->hide();
        }
        else if (page <= PasswordPage)
        {
            buttonsWidget_->show();
            nextButton_->setVisible(page != CodePage);
        }
        else
        {
            buttonsWidget_->hide();
            nextButton_->setVisible(page != IntroducePage);
        }
        codeInput_->setEnabled(true);
        loginInput_->setEnabled(true);
        passwordInput_->setEnabled(true);
        errorLabel_->setVisible(_code != 0);
        setErrorByCode(_code);
        if (page == PasswordPage)
        {
            passwordInput_->clear();
            if (loginInput_->isVisible() && loginInput_->text().isEmpty())
                loginInput_->setInputFocus();
            else
                passwordInput_->setInputFocus();
        }
        else
        {
            codeInput_->setInputFocus();
        }
        // the button follows the inputs again, also after the wait of an external configuration
        updateNextButton();
    }

    void LoginPage::loginResult(int64_t _seq, int _result, bool _needFillProfile)
    {
        oauthButton_->setSpinning(false);
        if (seq_ > 0 && _seq != seq_)
            return;
        showResult(_result);
        lastCode_.clear();
        if (_result == 0)
        {
            const bool needFill = on(features::need_introduce_window) && _needFillProfile;
            getGuiSettings()->setBoolValue(QStringLiteral("login_page_need_fill_profile"), needFill);
            if (otpMode_ && otpStage_ == 0)
            {
                if (on(features::glenta_enabled) && !needFill)
                {
                    showPage(loginType_);
                    finishLogin();
                }
                else if (!on(features::login_by_oauth2_no_usersn))
                {
                    mainStack_->setCurrentIndex(0);
                    mainStack_->widget(0)->setEnabled(true);
                    if (Utils::isOAuth2LoginAllowed() && !needFill)
                        finishLogin();
                    else
                        setOtpStage(1);
                }
                return;
            }
            if (needFill)
            {
                showPage(IntroducePage);
                return;
            }
            if (currentSignInPage() == CodePage)
            {
                codeInput_->clear();
                showPage(PhonePage);
            }
            finishLogin();
            return;
        }
        if (!otpMode_)
            return;
        if (otpStage_ == 0)
        {
            setOtpStage(0);
            errorLabel_->show();
            setErrorText(tr("Wrong Email"), 1);
        }
        else if (otpStage_ == 1)
        {
            setOtpStage(1);
            errorLabel_->show();
            setErrorText(tr("Invalid login or password"), 1);
        }
    }

    void LoginPage::loginResultAttachPhone(int64_t _seq, int _result)
    {
        if (_seq != seq_)
            return;
        showResult(_result);
        if (_result == 0)
            Q_EMIT attached();
    }

    void LoginPage::authError(int _result)
    {
        oauthButton_->setSpinning(false);
        if (currentSignInPage() == WaitPage)
        {
            providerTimer_.stop();
            showPage(loginType_);
        }
        if (_result != 0)
            loginDone_ = false;
        showResult(_result);
    }

    void LoginPage::finishLogin()
    {
        auto settings = getGuiSettings();
        settings->setIntValue(QStringLiteral("login_page_last_login_type"), loginType_);
        clearErrors(false);
        endBrowserSignIn();
        Q_EMIT loggedIn();
        sendStats(2007, {typeProp(loginType_), howProp(loginType_)});
        settings->setBoolValue(QStringLiteral("login_page_need_fill_profile"), false);
        if (otpMode_)
            setOtpStage(0);
        phoneState().unanswered = 0;
        phoneState().typingSeq = 0;
        phoneInfo_ = Data::PhoneInfo();
        loginDone_ = true;
        Utils::MailClientRegister::instance()->loginCompleted();
    }

    void LoginPage::openProxySettings()
    {
        auto form = new ConnectionSettingsWidget(this);
        form->execute();
        form->deleteLater();
        sendStats(26001);
    }

    void LoginPage::switchLoginType()
    {
        setFocus();
        clearErrors(false);
        const int page = currentSignInPage();
        if (otpMode_ && page == PasswordPage)
        {
            if (on(features::user_agreement_first) && otpStage_ == 0)
            {
                showUserAgreement();
                return;
            }
            if (!on(features::user_agreement_first))
                agreementAccepted_ = false;
            setOtpStage(0);
            return;
        }
        switch (page)
        {
        case PhonePage:
            if (Utils::isOAuth2LoginAllowed())
            {
                showPage(OAuth2Page);
            }
            else
            {
                sendStats(2006);
                showPage(PasswordPage);
            }
            break;
        case CodePage:
        case PasswordPage:
        case OAuth2Page:
            showPage(PhonePage);
            break;
        case IntroducePage:
            getGuiSettings()->setStringValue("feedback_email", QString());
            if (auto dispatcher = getDispatcher())
                dispatcher->postMessageToCore("logout", nullptr);
            Q_EMIT Utils::InterConnector::instance().logout();
            showPage(loginType_);
            break;
        case ReportPage:
            showPage(loginType_);
            break;
        case WaitPage:
            providerTimer_.stop();
            showPage(loginType_);
            break;
        default:
            break;
        }
    }

    void LoginPage::prevPage()
    {
        clearErrors(false);
        showPage(PhonePage);
    }

    void LoginPage::doLogin()
    {
        if (!Utils::isOAuth2LoginAllowed() && loginType_ == OAuth2Page)
            loginType_ = PhonePage;
        termsAccepted_ = true;
        mainStack_->widget(0)->setEnabled(true);
        mainStack_->setCurrentIndex(0);
        showPage(loginType_);
    }

    void LoginPage::agreementAccepted()
    {
        if (!Utils::isOAuth2LoginAllowed() || !on(features::login_by_oauth2_no_usersn))
        {
            doLogin();
            return;
        }
        // no login to ask for: the browser asks for it
        termsAccepted_ = true;
        if (auto dispatcher = getDispatcher())
        {
            gui_coll_helper c(dispatcher->createCollection(), true);
            c.set_value_as_bool("save_auth_data", keepBox_->isChecked());
            c.set_value_as_bool("user_agreement_accepted", agreementAccepted_);
            if (otpMode_ && otpStage_ == 0)
                c.set_value_as_int("token_type", 1);
            c.set_value_as_bool("not_log", true);
            seq_ = dispatcher->postMessageToCore("login_via_browser", c.get());
        }
        if (on(features::external_url_config))
            nextButton_->setEnabled(false);
    }

    void LoginPage::showUserAgreement()
    {
        mainStack_->widget(0)->setEnabled(false);
        mainStack_->setCurrentIndex(2);
    }

    void LoginPage::setAgreementPageEnabled(bool _enabled)
    {
        const bool agreement = on(features::external_user_agreement) && on(features::user_agreement_enabled) && !agreementAccepted_;
        const int target = agreement ? 2 : 0;
        const int other = agreement ? 0 : 2;
        mainStack_->widget(target)->setEnabled(_enabled);
        mainStack_->widget(other)->setEnabled(!_enabled);
        mainStack_->setCurrentIndex(target);
    }

    void LoginPage::returnToSignIn(bool _restoreLoginType)
    {
        mainStack_->setCurrentIndex(0);
        mainStack_->widget(0)->setEnabled(true);
        if (_restoreLoginType)
        {
            if (loginType_ == OAuth2Page && !Utils::isOAuth2LoginAllowed())
                loginType_ = PhonePage;
            showPage(loginType_);
        }
    }

    void LoginPage::loginAfterUserAgreementAccept()
    {
        agreementAccepted_ = true;
        if (!on(features::user_agreement_first))
        {
            loginByPassword();
            return;
        }
        if (loginType_ == OAuth2Page && !Utils::isOAuth2LoginAllowed())
            loginType_ = PhonePage;
        termsAccepted_ = true;
        mainStack_->widget(0)->setEnabled(true);
        showPage(loginType_);
        mainStack_->setCurrentIndex(0);
    }

    void LoginPage::logoutAfterUserAgreementAccept()
    {
        agreementAccepted_ = false;
        mainStack_->setCurrentIndex(0);
        mainStack_->widget(0)->setEnabled(true);
        loginDone_ = false;
    }

    void LoginPage::onLogout()
    {
        errorLabel_->hide();
        phoneInput_->setFocus();
        endBrowserSignIn();
        showStartPage();
        showPage(OAuth2Page);
        loginType_ = PhonePage;
        if (Utils::isOAuth2LoginAllowed())
            loginType_ = Utils::isKeycloakOAuth() ? PasswordPage : OAuth2Page;
        else if (on(features::login_by_mail_default))
            loginType_ = PasswordPage;
        if (on(features::otp_login))
        {
            otpMode_ = true;
            otpStage_ = 0;
        }
        agreementAccepted_ = false;
        mainStack_->setCurrentIndex(0);
        mainStack_->widget(0)->setEnabled(true);
        loginDone_ = false;
        if (on(features::user_agreement_first))
        {
            mainStack_->widget(0)->setEnabled(false);
            mainStack_->setCurrentIndex(2);
        }
        else
        {
            showPage(loginType_);
            restoreLastPhone();
            setEnabled(true);
            nextButton_->setEnabled(true);
        }
    }

    void LoginPage::startBrowserSignIn()
    {
        browserTimer_.start();
    }

    void LoginPage::endBrowserSignIn()
    {
        browserTimer_.stop();
    }

    void LoginPage::oauthRequired(const QString& _authUrl, const QString& _login)
    {
        if (Utils::isOAuth2LoginAllowed() && Utils::isKeycloakOAuth())
        {
            startBrowserSignIn();
            Utils::openOAuthUrl(_authUrl, _login);
        }
    }

    void LoginPage::loginViaBrowser(const QString& _authUrl, const QString& _login)
    {
        startBrowserSignIn();
        Utils::openOAuthUrl(_authUrl, _login);
    }

    void LoginPage::onAuthCodeReceived(const QString& _token)
    {
        auto dispatcher = getDispatcher();
        if (!dispatcher)
            return;
        gui_coll_helper c(dispatcher->createCollection(), true);
        c.set_value_as_qstring("authcode", _token);
        seq_ = dispatcher->postMessageToCore("login_by_oauth2", c.get());
    }

    void LoginPage::onAuthDialogResult(int _result)
    {
        oauthButton_->setSpinning(_result == 1);
        nextButton_->setEnabled(true);
    }

    void LoginPage::authBrowserResponse(qlonglong _code, const QString& _token, const QString& _reason)
    {
        if (!isBrowserSignInPending())
        {
            // a deep link nobody asked for must not sign anybody in
            qInfo().noquote() << QStringLiteral("browser sign-in answer ignored: no sign-in pending (code: %1)").arg(_code);
            return;
        }
        endBrowserSignIn();
        if (_code == 20000 && !_token.isEmpty())
        {
            auto dispatcher = getDispatcher();
            if (!dispatcher)
                return;
            gui_coll_helper c(dispatcher->createCollection(), true);
            c.set_value_as_qstring("token", _token);
            seq_ = dispatcher->postMessageToCore("login_by_token", c.get());
            return;
        }
        qInfo().noquote() << QStringLiteral("login_by_token: code: %1 reason: %2").arg(_code).arg(_reason);
        if (currentSignInPage() == PasswordPage)
        {
            nextButton_->setEnabled(true);
            showBrowserErrorDialog();
        }
        else
        {
            showResult(10);
        }
    }

    void LoginPage::showBrowserErrorDialog()
    {
        auto content = new QWidget();
        auto layout = new QVBoxLayout(content);
        auto text = new QLabel(tr("An error occurred during authorization. Please try again later"), content);
        text->setWordWrap(true);
        text->setFont(Fonts::appFontScaled(15));
        layout->addWidget(text);
        auto close = new QPushButton(tr("Close"), content);
        Testing::markForAutomation(close, QStringLiteral("AS LoginPage errorDialogClose"));
        layout->addWidget(close, 0, Qt::AlignHCenter);
        auto host = window();
        auto dialog = new GeneralDialog(content, host);
        Testing::markForAutomation(dialog, QStringLiteral("AS LoginPage errorDialog"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(close, &QPushButton::clicked, dialog, &GeneralDialog::acceptDialog);
        // not run in a loop of its own: the answer's handler returns at once; closing deletes it with its overlay
        dialog->overlay()->show();
        dialog->open();
    }

    void LoginPage::providerAuthRequired(const QString& _login)
    {
        qInfo().noquote() << QStringLiteral("Required provider authorization via browser");
        loginType_ = currentSignInPage();
        showPage(WaitPage);
        providerTimer_.start();
        Utils::openProviderAuthUrl(_login);
    }

    void LoginPage::providerAuthBrowserResponse(const QString& _code, const QString& _state)
    {
        if (currentSignInPage() != WaitPage)
        {
            qInfo().noquote() << QStringLiteral("provider sign-in answer ignored: nothing is waiting for it");
            return;
        }
        providerTimer_.stop();
        showPage(loginType_);
        if (auto dispatcher = getDispatcher())
            seq_ = dispatcher->glentaAuthCallback(_code, _state);
    }

    void LoginPage::openPasswordRecovery()
    {
        QDesktopServices::openUrl(QUrl(Utils::getPasswordRecoveryLink()));
        sendStats(2020);
    }

    void LoginPage::keyPressEvent(QKeyEvent* _e)
    {
        const int page = currentSignInPage();
        if ((_e->key() == Qt::Key_Return || _e->key() == Qt::Key_Enter) && (page == PhonePage || page == PasswordPage) &&
            nextRole_ != ButtonRole::Disabled && nextButton_->isVisible() && nextButton_->isEnabled())
            nextButton_->click();
        QWidget::keyPressEvent(_e);
    }

    void LoginPage::paintEvent(QPaintEvent*)
    {
        QStyleOption opt;
        opt.initFrom(this);
        QPainter p(this);
        style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    }

    bool LoginPage::eventFilter(QObject* _obj, QEvent* _event)
    {
        return QWidget::eventFilter(_obj, _event);
    }
} // namespace Ui
