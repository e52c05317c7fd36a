#include "gui/main_window/UserAgreementWidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "common.shared/utils/testing.h"
#include "gui/controls/CustomButton.h"
#include "gui/controls/DialogButton.h"
#include "gui/fonts.h"
#include "gui/main_window/LoginPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/styles/StyledWidget.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"

namespace Ui
{
    UserAgreementWidget::UserAgreementWidget(const QString& _confidentialUrl, const QString& _personalDataUrl, QWidget* _parent)
        : TermsPrivacyWidgetBase(QCoreApplication::translate("user_agreement_widget", "Accept"), false, _parent),
          confidentialUrl_(_confidentialUrl), personalDataUrl_(_personalDataUrl)
    {
        pageName_ = QStringLiteral("USER_AGREEMENT");
    }

    void UserAgreementWidget::initContent()
    {
        if (!Utils::isUserAgreementFirst())
        {
            auto top = new QWidget(this);
            Testing::markForAutomation(top, QStringLiteral("AS %1 topButtonWidget").arg(pageName_));
            top->setStyleSheet(QStringLiteral("border: none; background-color: transparent;"));
            top->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            top->setFixedHeight(Utils::scaleValue(44));
            auto topLayout = new QHBoxLayout(top);
            topLayout->setContentsMargins(Utils::scaleMargins(QMargins(12, 12, 12, 0)));
            backButton_ = new CustomButton(top, QStringLiteral(":/back_icon"), QSize(20, 20),
                                           Styling::ThemeColorKey(Styling::StyleVariable::BASE_SECONDARY));
            backButton_->setMinimumSize(Utils::scaleValue(24), Utils::scaleValue(24));
            Styling::setButtonDefaultColors(backButton_);
            Testing::markForAutomation(backButton_, QStringLiteral("AS %1 backButton").arg(pageName_));
            connect(backButton_, &CustomButton::clicked, this, &UserAgreementWidget::goBack);
            topLayout->addWidget(backButton_, 0, Qt::AlignLeft);
            topLayout->addStretch();
            contentLayout_->addWidget(top);
        }
        bottomWidget_->setFixedHeight(Utils::scaleValue(320));

        checkboxArea_ = new QWidget(this);
        checkboxArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        checkboxArea_->setMinimumWidth(Utils::scaleValue(380));
        checkboxArea_->setMaximumWidth(Utils::scaleValue(460));
        auto areaLayout = new QVBoxLayout(checkboxArea_);
        areaLayout->setContentsMargins(0, 0, 0, 0);
        areaLayout->setAlignment(Qt::AlignCenter);
        areaLayout->addWidget(makeRow(confidentialCheckbox_, QStringLiteral("confidentialCheckbox"), confidentialUrl_,
                                      QCoreApplication::translate("user_agreement_widget", "processing confidential data"),
                                      QStringLiteral("confidentialLabel")));
        areaLayout->addWidget(makeRow(personalDataCheckbox_, QStringLiteral("pdCheckbox"), personalDataUrl_,
                                      QCoreApplication::translate("user_agreement_widget", "using personal data"),
                                      QStringLiteral("pdLabel")));
    }

    QWidget* UserAgreementWidget::makeRow(QCheckBox*& _box, const QString& _boxName, const QString& _url, const QString& _linkText,
                                          const QString& _labelName)
    {
        auto row = new QWidget(checkboxArea_);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        row->setMinimumWidth(Utils::scaleValue(380));
        row->setMaximumWidth(Utils::scaleValue(460));
        auto layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(Utils::scaleValue(10));
        layout->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
        _box = new QCheckBox(row);
        _box->setFixedHeight(Utils::scaleValue(26));
        _box->setFocusPolicy(Qt::ClickFocus);
        Testing::markForAutomation(_box, QStringLiteral("AS %1 %2").arg(pageName_, _boxName));
        connect(_box, &QCheckBox::stateChanged, this, &UserAgreementWidget::check);
        const QString link = QStringLiteral("<a href=\"%1\">%2</a>").arg(_url, _linkText.isEmpty() ? QStringLiteral("empty") : _linkText);
        auto label = createText(QCoreApplication::translate("user_agreement_widget", "Agree with %1").arg(link), 380, 460, this, _labelName,
                                true, Fonts::appFontScaled(14), Qt::AlignLeft);
        label->setMinimumHeight(Utils::scaleValue(52));
        layout->addWidget(_box, 0, Qt::AlignTop | Qt::AlignHCenter);
        layout->addWidget(label, 0, Qt::AlignCenter);
        return row;
    }

    void UserAgreementWidget::placeContent()
    {
        if (!bottomLayout_)
            return;
        addSpacer(bottomLayout_, 70);
        bottomLayout_->addWidget(checkboxArea_, 0, Qt::AlignTop | Qt::AlignHCenter);
        addSpacer(bottomLayout_, 10);
    }

    void UserAgreementWidget::check()
    {
        const bool both = confidentialCheckbox_->isChecked() && personalDataCheckbox_->isChecked();
        if (agreeButton_ && agreeButton_->isEnabled() != both)
            agreeButton_->setEnabled(both);
    }

    void UserAgreementWidget::resetChecks()
    {
        confidentialCheckbox_->setChecked(false);
        personalDataCheckbox_->setChecked(false);
    }

    void UserAgreementWidget::goBack()
    {
        if (auto window = Utils::InterConnector::instance().getMainWindow())
        {
            if (auto login = window->getLoginPage())
            {
                login->setAgreementPageEnabled(false);
                login->returnToSignIn(true);
            }
        }
        resetChecks();
    }

    void UserAgreementWidget::onAgreeClicked()
    {
        Q_EMIT userAgreementAccepted();
    }
} // namespace Ui
