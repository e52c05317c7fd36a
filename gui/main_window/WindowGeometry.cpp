#include "gui/main_window/WindowGeometry.h"

#include <algorithm>

#include "gui/utils/utils.h"

namespace Ui::WindowGeometry
{
    namespace
    {
        // the apps bar beside the pages
        int appsBarWidth()
        {
            return Utils::scaleValue(68);
        }
    } // namespace

    QRect defaultWindowGeometry(const QRect& _available)
    {
        QRect r(_available.topLeft(), QSize(Utils::scaleValue(1000) + appsBarWidth(), Utils::scaleValue(600)));
        if (!_available.contains(r))
        {
            const auto m = Utils::scaleValue(5);
            r = _available.adjusted(m, 0, -m, -m);
        }
        r.moveCenter(_available.center());
        return r;
    }

    QRect fitWindowGeometry(QRect _rect, const QRect& _bound0, int _left, int _top, int _right, int _bottom, const QRect& _default)
    {
        const QRect bound = _bound0.adjusted(_left, _top, -_right, -_bottom);
        if (bound.contains(_rect))
            return _rect;
        if (!bound.intersects(_rect))
            return _default;
        const QRect inter = _rect & bound;
        if (_rect.width() > bound.width())
            _rect.setWidth(bound.width());
        if (_rect.height() > bound.height())
            _rect.setHeight(bound.height());
        if (_rect.x() < inter.x())
            _rect.moveLeft(_rect.x() + inter.x() - _rect.x());
        else if (_rect.right() > inter.right())
            _rect.moveLeft(_rect.x() - (_rect.width() - inter.width()));
        if (_rect.y() < inter.y())
            _rect.moveTop(inter.y());
        else if (_rect.bottom() > inter.bottom())
            _rect.moveTop(_rect.y() - (_rect.height() - inter.height()));
        return _rect;
    }

    QRect restoreWindowGeometry(const RestoreInput& _in)
    {
        const auto def = defaultWindowGeometry(_in.currentAvailable);
        QRect rect = _in.storedRect.isNull() ? def : _in.storedRect;
        const QRect storedAvailable = _in.storedAvailable.isNull() ? _in.primaryAvailableVirtual : _in.storedAvailable;
        if (storedAvailable != _in.primaryAvailableVirtual)
        {
            const QRect desktop = _in.storedDesktop.isNull() ? _in.currentAvailable : _in.storedDesktop;
            QRect area = _in.currentAvailable;
            const auto fits = std::find_if(_in.screens.begin(), _in.screens.end(),
                                           [&rect](const Screen& _s)
                                           { return _s.geometry.width() >= rect.width() && _s.geometry.height() >= rect.height(); });
            if (fits != _in.screens.end())
                area = fits->available;
            if (desktop.width() != 0 && area.width() < rect.width())
                rect.setWidth(int(double(rect.width()) * area.width() / desktop.width()));
            if (desktop.height() != 0 && area.height() < rect.height())
                rect.setHeight(int(double(rect.height()) * area.height() / desktop.height()));
            rect.moveTo((area.width() - rect.width()) / 2 + area.x(), (area.height() - rect.height()) / 2 + area.y());
        }
        const auto m = Utils::scaleValue(5);
        return fitWindowGeometry(rect, _in.primaryAvailableVirtual, m, 0, m, m, def);
    }

    int minimumWindowHeight(const QRect& _available)
    {
        return std::min(_available.height() - Utils::scaleValue(5), Utils::scaleValue(580));
    }

    int minimumWindowWidth(const QRect& _available, bool _outdated)
    {
        if (_outdated)
            return Utils::scaleValue(792);
        return std::min(_available.width() - 2 * Utils::scaleValue(5), Utils::scaleValue(380) + appsBarWidth());
    }
} // namespace Ui::WindowGeometry
