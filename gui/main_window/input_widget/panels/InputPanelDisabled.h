#pragma once

#include <QWidget>

#include "gui/main_window/input_widget/InputWidgetUtils.h"

namespace Ui
{
    class LabelEx;

    // Why the user cannot write in a chat.
    enum class DisabledReason
    {
        Banned = 0,
        JoinRequestSent = 1,
        Blocked = 2,
        // the panel shows nothing
        NoText = 3,
        ScheduledLimit = 4,
    };

    // The composer's page for a chat the user cannot write in: one centred line saying why.
    class InputPanelDisabled : public QWidget, public StyledInputElement
    {
        Q_OBJECT

    public:
        explicit InputPanelDisabled(QWidget* _parent);

        // _scheduled: the composer belongs to the chat's scheduled-messages page.
        void setState(DisabledReason _reason, bool _scheduled);

    protected:
        void updateStyleImpl(InputStyleMode _mode) override;

    private:
        LabelEx* label_;
    };
} // namespace Ui
