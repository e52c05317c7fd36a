#include "gui/main_window/TermsPrivacyWidget.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

#include "common.shared/config/config.h"
#include "common.shared/utils/testing.h"
#include "gui/controls/DialogButton.h"
#include "gui/core_dispatcher.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/utils.h"

namespace terms_privacy_detail
{
    // statistics events of the consent page
    constexpr int32_t policyAccepted = 52002;
    constexpr int32_t acceptanceReported = 52003;
    constexpr int32_t privacyPolicyOpened = 2018;
    constexpr int32_t termsOpened = 2019;

    void sendStat(int32_t _event)
    {
        if (auto dispatcher = Ui::getDispatcher())
            dispatcher->sendStatsEvent(_event, {});
    }

    QString legalUrl(config::urls _id)
    {
        const auto url = config::get().url(_id);
        return QStringLiteral("https://") + QString::fromUtf8(url.data(), int(url.size()));
    }
} // namespace terms_privacy_detail

namespace Ui
{
    using namespace terms_privacy_detail;

    TermsPrivacyWidgetBase::TermsPrivacyWidgetBase(const QString& _buttonText, bool _buttonEnabled, QWidget* _parent)
        : QWidget(_parent), buttonText_(_buttonText), buttonEnabled_(_buttonEnabled)
    {
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_Hover);
        setAttribute(Qt::WA_TranslucentBackground);
        setAutoFillBackground(false);
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this, qOverload<>(&QWidget::update));
        setFocus();
    }

    void TermsPrivacyWidgetBase::init()
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto mainLayout = new QVBoxLayout(this);
        mainLayout->setContentsMargins(0, 0, 0, 0);
        mainLayout->setSpacing(0);
        contentWidget_ = new QWidget(this);
        Testing::markForAutomation(contentWidget_, QStringLiteral("AS %1").arg(pageName_));
        contentWidget_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        contentLayout_ = new QVBoxLayout(contentWidget_);
        contentLayout_->setContentsMargins(0, 0, 0, 0);
        contentLayout_->setSpacing(0);
        contentLayout_->setAlignment(Qt::AlignCenter);

        auto scrollArea = new QScrollArea(this);
        Testing::markForAutomation(scrollArea, QStringLiteral("AS %1 scrollArea").arg(pageName_));
        scrollArea->setWidgetResizable(true);
        // only the area and its viewport: the controls inside keep their own look
        contentWidget_->setObjectName(QStringLiteral("termsContent"));
        scrollArea->setStyleSheet(QStringLiteral("QScrollArea, QWidget#qt_scrollarea_viewport, QWidget#termsContent { background: "
                                                 "transparent; border: none; }"));
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->viewport()->setAutoFillBackground(false);
        contentWidget_->setAutoFillBackground(false);
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea->setWidget(contentWidget_);
        mainLayout->addWidget(scrollArea);

        bottomWidget_ = new QWidget(contentWidget_);
        Testing::markForAutomation(bottomWidget_, QStringLiteral("AS %1 bottomWidget").arg(pageName_));
        bottomWidget_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        bottomLayout_ = new QVBoxLayout(bottomWidget_);
        bottomLayout_->setContentsMargins(0, 0, 0, 0);
        bottomLayout_->setSpacing(0);

        initContent();
        initAgreeButton();
        // without a picture above the texts the page keeps them in its middle
        contentLayout_->addStretch(1);
        placeContent();
        bottomLayout_->addWidget(agreeButton_, 0, Qt::AlignTop | Qt::AlignHCenter);
        contentLayout_->addWidget(bottomWidget_);
        contentLayout_->addStretch(1);
        agreeButton_->show();
    }

    QMargins TermsPrivacyWidgetBase::getButtonMargins() const
    {
        return Utils::scaleMargins(QMargins(32, 8, 32, 12));
    }

    int TermsPrivacyWidgetBase::getButtonHeight() const
    {
        return Utils::scaleValue(40);
    }

    void TermsPrivacyWidgetBase::initAgreeButton()
    {
        agreeButton_ = new DialogButton(contentWidget_, buttonText_, CONFIRM);
        agreeButton_->setFixedHeight(getButtonHeight());
        agreeButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        agreeButton_->setContentsMargins(getButtonMargins());
        agreeButton_->setCursor(Qt::PointingHandCursor);
        agreeButton_->setFont(Fonts::appFontScaledWithWeight(getButtonFontSize(), Fonts::FontWeight::Medium));
        // the whole text between the margins
        const auto margins = getButtonMargins();
        agreeButton_->setFixedWidth(agreeButton_->fontMetrics().horizontalAdvance(buttonText_) + margins.left() + margins.right());
        agreeButton_->setEnabled(buttonEnabled_);
        Testing::markForAutomation(agreeButton_, QStringLiteral("AS %1 agreeButton").arg(pageName_));
        connect(agreeButton_, &DialogButton::clicked, this, &TermsPrivacyWidgetBase::onAgreeClicked);
    }

    QTextBrowser* TermsPrivacyWidgetBase::createText(const QString& _text, int _minWidth, int _maxWidth, QWidget* _parent,
                                                     const QString& _name, bool _links, const QFont& _font, Qt::Alignment _alignment)
    {
        auto browser = new QTextBrowser(_parent);
        browser->setOpenLinks(false);
        browser->setOpenExternalLinks(false);
        browser->setFont(_font);
        browser->document()->setDocumentMargin(0);
        // the colours follow the theme: the text is set again with them
        const auto applyTheme = [browser, _text, _alignment]
        {
            const auto& params = Styling::getParameters();
            browser->document()->setDefaultStyleSheet(
                QStringLiteral("a { color: %1; }").arg(params.getColor(Styling::StyleVariable::TEXT_PRIMARY).name()));
            auto palette = browser->palette();
            palette.setColor(QPalette::Text, params.getColor(Styling::StyleVariable::TEXT_SOLID));
            browser->setPalette(palette);
            browser->setText(_text);
            QTextCursor all(browser->document());
            all.select(QTextCursor::Document);
            QTextBlockFormat format;
            format.setAlignment(_alignment);
            all.mergeBlockFormat(format);
        };
        applyTheme();
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, browser, applyTheme);
        browser->setMinimumWidth(Utils::scaleValue(_minWidth));
        browser->setMaximumWidth(Utils::scaleValue(_maxWidth));
        browser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        browser->setPlaceholderText(QString());
        browser->setAutoFillBackground(false);
        browser->setFrameShape(QFrame::NoFrame);
        browser->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; border: none; }"));
        browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        browser->setContextMenuPolicy(Qt::NoContextMenu);
        browser->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // as high as the text at the narrowest width it may take
        browser->document()->setTextWidth(Utils::scaleValue(_minWidth));
        browser->setFixedHeight(int(browser->document()->size().height()) + 1);
        if (_links)
            connect(browser, &QTextBrowser::anchorClicked, this, &TermsPrivacyWidgetBase::onAnchorClicked);
        Testing::markForAutomation(browser, QStringLiteral("AS %1 %2").arg(pageName_, _name));
        return browser;
    }

    void TermsPrivacyWidgetBase::addSpacer(QVBoxLayout* _layout, int _height)
    {
        if (_height == 0)
            _layout->addStretch();
        else
            _layout->addSpacing(Utils::scaleValue(_height));
    }

    void TermsPrivacyWidgetBase::onAnchorClicked(const QUrl& _link)
    {
        if (!_link.isValid() || _link.toString().isEmpty())
            return;
        onLinkClicked(_link.toString());
        QDesktopServices::openUrl(_link);
    }

    void TermsPrivacyWidgetBase::keyPressEvent(QKeyEvent* _event)
    {
        if (_event->key() == Qt::Key_Escape || _event->key() == Qt::Key_Up || _event->key() == Qt::Key_Down)
        {
            setFocus();
            _event->accept();
            return;
        }
        QWidget::keyPressEvent(_event);
    }

    TermsPrivacyWidget::TermsPrivacyWidget(const QString& _title, const QString& _text, const QString& _buttonText, const Options& _options,
                                           QWidget* _parent)
        : TermsPrivacyWidgetBase(_buttonText.isEmpty()
                                     ? QCoreApplication::translate("terms_privacy_widget", getButtonText().toUtf8().constData())
                                     : _buttonText,
                                 true, _parent),
          options_(_options), title_(_title), text_(_text)
    {
        pageName_ = QStringLiteral("GDPR");
        // reported before any owner's slot runs
        if (options_.reportAcceptance_)
            connect(this, &TermsPrivacyWidget::agreementAccepted, this, &TermsPrivacyWidget::reportAgreementAccepted);
    }

    QString TermsPrivacyWidget::getButtonText()
    {
        const auto text = config::get().translation(config::translations::gdpr_button);
        return text.empty() ? QStringLiteral("Accept and agree") : QString::fromUtf8(text.data(), int(text.size()));
    }

    QString TermsPrivacyWidget::consentTitle()
    {
        const auto welcome = config::get().translation(config::translations::gdpr_welcome);
        return QCoreApplication::translate("terms_privacy_widget", std::string(welcome).c_str());
    }

    QString TermsPrivacyWidget::consentText()
    {
        return QCoreApplication::translate("terms_privacy_widget",
                                           "By clicking \"%1\", you confirm that you have read carefully and agree to our <a "
                                           "href=\"%2\">Terms</a> and <a href=\"%3\">Privacy Policy</a>")
            .arg(QCoreApplication::translate("terms_privacy_widget", getButtonText().toUtf8().constData()), getTermsUrl(),
                 getPrivacyPolicyUrl());
    }

    const QString& TermsPrivacyWidget::getTermsUrl()
    {
        static const QString url = legalUrl(config::urls::legal_terms);
        return url;
    }

    const QString& TermsPrivacyWidget::getPrivacyPolicyUrl()
    {
        static const QString url = legalUrl(config::urls::legal_privacy_policy);
        return url;
    }

    void TermsPrivacyWidget::initContent()
    {
        titleBrowser_ = createText(title_, options_.textWidth_, 460, contentWidget_, QStringLiteral("title"), false,
                                   Fonts::appFontScaledWithWeight(23, Fonts::FontWeight::Medium));
        textContainer_ = new QWidget(contentWidget_);
        textContainer_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto layout = new QHBoxLayout(textContainer_);
        layout->setContentsMargins(Utils::scaleMargins(QMargins(24, 0, 24, 0)));
        textBrowser_ =
            createText(text_, options_.textWidth_, 460, textContainer_, QStringLiteral("description"), true, Fonts::appFontScaled(15));
        layout->addWidget(textBrowser_, 0, Qt::AlignCenter);
    }

    void TermsPrivacyWidget::placeContent()
    {
        if (!bottomLayout_ || !titleBrowser_ || !textContainer_)
            return;
        addSpacer(bottomLayout_, 20);
        bottomLayout_->addWidget(titleBrowser_, 0, Qt::AlignTop | Qt::AlignHCenter);
        addSpacer(bottomLayout_, 16);
        bottomLayout_->addWidget(textContainer_, 0, Qt::AlignTop | Qt::AlignHCenter);
        addSpacer(bottomLayout_, 20);
    }

    void TermsPrivacyWidget::onAgreeClicked()
    {
        sendStat(policyAccepted);
        Q_EMIT agreementAccepted();
    }

    void TermsPrivacyWidget::reportAgreementAccepted()
    {
        if (auto dispatcher = getDispatcher())
        {
            dispatcher->postMessageToCore("agreement/gdpr", dispatcher->createCollection());
            dispatcher->sendStatsEvent(acceptanceReported, {});
        }
    }

    void TermsPrivacyWidget::onLinkClicked(const QString& _link)
    {
        if (_link == getTermsUrl())
            sendStat(termsOpened);
        else if (_link == getPrivacyPolicyUrl())
            sendStat(privacyPolicyOpened);
    }
} // namespace Ui
