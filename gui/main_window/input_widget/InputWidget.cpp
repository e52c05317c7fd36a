#include "gui/main_window/input_widget/InputWidget.h"

#include <QBoxLayout>
#include <QVariant>

#include "common.shared/utils/testing.h"
#include "gui/controls/TextEditEx.h"
#include "gui/main_window/input_widget/CircleHover.h"
#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/main_window/input_widget/SubmitButton.h"
#include "gui/main_window/input_widget/panels/PanelMain.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    InputWidget::InputWidget(QWidget* _parent, const QString& _contact) : QWidget(_parent), contact_(_contact) {}

    void InputWidget::setTextEdit(TextEditEx* _edit)
    {
        edit_ = _edit;
    }

    bool InputWidget::isInputEmpty() const
    {
        return !edit_ || edit_->getPlainText().trimmed().isEmpty();
    }

    InputPanelMain* InputWidget::showMainPanel(int _features, int _mode)
    {
        if (panel_)
            return panel_;
        submit_ = new SubmitButton(this);
        submit_->setFixedSize(Utils::scaleSize(QSize(32, 32)));
        submit_->setState(SubmitButton::State::Ptt, true);
        auto circle = std::make_unique<CircleHover>();
        circle->setColor(Styling::getColor(Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY, 0.28)));
        submit_->setCircleHover(std::move(circle));
        submit_->setHoverMargins(QMargins(Utils::scaleValue(8), 0, 0, 0));

        panel_ = new InputPanelMain(this, submit_, _features, _mode);
        Testing::markForAutomation(panel_, QStringLiteral("AS ChatInput panelMain"));
        auto layout = Utils::emptyVLayout(this);
        layout->addWidget(panel_);
        connect(panel_, &InputPanelMain::panelHeightChanged, this,
                [this](int _height)
                {
                    setFixedHeight(_height);
                    placeSubmitButton();
                });
        panel_->updatePanelHeight();
        setTextEdit(panel_->getTextEdit());
        submit_->raise();
        placeSubmitButton();
        return panel_;
    }

    void InputWidget::resizeEvent(QResizeEvent* _event)
    {
        QWidget::resizeEvent(_event);
        placeSubmitButton();
    }

    // Over the panel's right column, centred in the bottom row.
    void InputWidget::placeSubmitButton()
    {
        if (!submit_)
            return;
        const int row = Utils::scaleValue(52);
        submit_->move(width() - Utils::scaleValue(12) - submit_->width(), height() - row + (row - submit_->height()) / 2);
    }
} // namespace Ui
