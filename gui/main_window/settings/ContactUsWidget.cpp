#include "gui/main_window/settings/ContactUsWidget.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "gui/controls/LineEditEx.h"
#include "gui/controls/TextEditEx.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"

namespace Ui
{
    ContactUsWidget::ContactUsWidget(QWidget* _parent, bool _loginMode) : QWidget(_parent), loginMode_(_loginMode)
    {
        const Qt::Alignment alignment = loginMode_ ? Qt::AlignHCenter : Qt::AlignLeft;
        const auto font = Fonts::appFontScaled(16);
        auto layout = new QVBoxLayout(this);
        layout->setAlignment(Qt::AlignTop);
        layout->setContentsMargins(Utils::scaleValue(7), 0, Utils::scaleValue(7), 0);
        layout->setSpacing(0);

        messageInput_ = new TextEditEx(this, font, Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID), true, true);
        messageInput_->setPlaceholderText(QCoreApplication::translate("contactus_page", "Describe your issue"));
        messageInput_->setMaximumWidth(Utils::scaleValue(400));
        messageInput_->setMinimumHeight(Utils::scaleValue(88));
        messageInput_->setEnterKeyPolicy(TextEditEx::EnterKeyPolicy::NewLine);
        layout->addWidget(messageInput_, 0, alignment);
        layout->addSpacing(Utils::scaleValue(17));

        emailInput_ = new LineEditEx(this);
        emailInput_->setFont(font);
        emailInput_->setMaximumWidth(Utils::scaleValue(400));
        emailInput_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        emailInput_->setPlaceholderText(QCoreApplication::translate("contactus_page", "E-mail for reply"));
        emailInput_->setText(Ui::getGuiSettings()->getStringValue("feedback_email", QString()));
        emailInput_->setVisible(!Utils::isContactUsViaBackend());
        layout->addWidget(emailInput_, 0, alignment);
    }

    void ContactUsWidget::resetForm(bool _clear)
    {
        if (_clear)
            messageInput_->clearContent();
    }
} // namespace Ui
