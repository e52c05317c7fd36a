#pragma once

#include <QWidget>

#include "gui/core_dispatcher.h"
#include "gui/styles/ThemeColorKey.h"

namespace Ui
{
    class ProgressAnimation;
    class TextWidget;

    // The spinner and "Connecting", "Updating" or "Online" where a chat title would be while the
    // connection is not ready.
    class ConnectionWidget : public QWidget
    {
        Q_OBJECT

    public Q_SLOTS:
        void connectionStateChanged(Ui::ConnectionState _state);

    public:
        // An invalid colour key gives the solid text colour.
        ConnectionWidget(QWidget* _parent, const Styling::ThemeColorKey& _textColor = {});
        ~ConnectionWidget() override;

        void suspendAnimation();
        void resumeAnimation();

        // The connection widgets alive in the process.
        static int liveCount();

        ProgressAnimation* spinner() const { return spinner_; }
        QString text() const;

    private:
        TextWidget* textWidget_;
        ProgressAnimation* spinner_;
        int lastState_ = 3;
        bool suspended_ = false;
    };
} // namespace Ui
