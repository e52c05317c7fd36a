#pragma once

#include <QPoint>

class QWheelEvent;

namespace Utils
{
    // A real mouse wheel: not synthesized by the system, and its larger delta component moves in
    // whole notches of 120 (0 counts as one).
    bool isMouseWheelEvent(const QWheelEvent* _event);

    // Whole-notch components become pixels (component / 8 × the system's wheel scroll lines);
    // touchpad components are already fine-grained and stay as they are.
    QPoint wheelDeltaInPixels(const QPoint& _angleDelta);
} // namespace Utils
