#include "gui/main_window/input_widget/panels/InputPanelDisabled.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "common.shared/utils/testing.h"
#include "gui/controls/LabelEx.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/utils.h"

namespace input_panel_disabled_detail
{
    Styling::ThemeColorKey labelColor(Ui::InputStyleMode _mode)
    {
        return Styling::ThemeColorKey(_mode == Ui::InputStyleMode::CustomBg ? Styling::StyleVariable::GHOST_PRIMARY_INVERSE
                                                                            : Styling::StyleVariable::BASE_PRIMARY);
    }
} // namespace input_panel_disabled_detail

namespace Ui
{
    InputPanelDisabled::InputPanelDisabled(QWidget* _parent) : QWidget(_parent)
    {
        setFixedHeight(Utils::scaleValue(52));

        label_ = new LabelEx(this);
        label_->setFont(Fonts::appFontScaled(14));
        label_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        label_->setWordWrap(true);
        label_->setTextInteractionFlags(Qt::NoTextInteraction);
        label_->setColor(input_panel_disabled_detail::labelColor(getStyleMode()));
        Testing::markForAutomation(label_, QStringLiteral("AS ChatInput disabledInput"));

        auto layout = Utils::emptyVLayout(this);
        layout->addWidget(label_);
        label_->hide();
    }

    void InputPanelDisabled::setState(DisabledReason _reason, bool _scheduled)
    {
        QString text;
        switch (_reason)
        {
        case DisabledReason::Banned:
            text = _scheduled ? QCoreApplication::translate("input_widget", "You was banned to write. Schedule messages cannot be sent")
                              : QCoreApplication::translate("input_widget", "You was banned to write in this group");
            break;
        case DisabledReason::JoinRequestSent:
            text = QCoreApplication::translate("input_widget", "The join request has been sent to administrator");
            break;
        case DisabledReason::Blocked:
            text = QCoreApplication::translate("input_widget", "The user is blocked");
            break;
        case DisabledReason::ScheduledLimit:
            text = QCoreApplication::translate("scheduled messages", "The limit of scheduled messages has been reached");
            break;
        case DisabledReason::NoText:
            // the text stays for the next reason that shows the label
            label_->hide();
            return;
        default:
            return;
        }
        label_->setText(text);
        label_->show();
    }

    void InputPanelDisabled::updateStyleImpl(InputStyleMode _mode)
    {
        label_->setColor(input_panel_disabled_detail::labelColor(_mode));
    }
} // namespace Ui
