#include "gui/utils/wheel_utils.h"

#include <cstdlib>

#include <QApplication>
#include <QWheelEvent>

namespace Utils
{
    namespace wheel_utils_detail
    {
        constexpr int notch = 120;

        int notchesToPixels(int _component)
        {
            if (_component % notch != 0)
                return _component;
            return _component / 8 * QApplication::wheelScrollLines();
        }
    } // namespace wheel_utils_detail

    bool isMouseWheelEvent(const QWheelEvent* _event)
    {
        if (!_event || _event->source() == Qt::MouseEventSynthesizedBySystem)
            return false;
        const auto delta = _event->angleDelta();
        const int larger = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        return larger % wheel_utils_detail::notch == 0;
    }

    QPoint wheelDeltaInPixels(const QPoint& _angleDelta)
    {
        return QPoint(wheel_utils_detail::notchesToPixels(_angleDelta.x()), wheel_utils_detail::notchesToPixels(_angleDelta.y()));
    }
} // namespace Utils
