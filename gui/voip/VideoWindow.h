#pragma once

#include <QWidget>

namespace Ui
{
    // The call window; only what overlays over it ask so far.
    class VideoWindow : public QWidget
    {
        Q_OBJECT

    public:
        using QWidget::QWidget;
        // The area below the window's own panels.
        QRect getContentGeometry() const { return rect(); }
    };
} // namespace Ui
