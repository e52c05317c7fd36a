#include "gui/utils/PolygonRounder.h"

#include <cmath>

namespace Utils
{
    QPainterPath PolygonRounder::operator()(const QPolygonF& _polygon, const std::vector<double>& _radii) const
    {
        QPainterPath path;
        const int n = _polygon.size();
        if (n < 3)
        {
            path.addPolygon(_polygon);
            return path;
        }
        const auto towards = [](QPointF _from, QPointF _to, double _distance)
        {
            const QPointF d = _to - _from;
            const double length = std::hypot(d.x(), d.y());
            return length > 0 ? _from + d * (_distance / length) : _from;
        };
        for (int i = 0; i < n; ++i)
        {
            const QPointF prev = _polygon[(i + n - 1) % n];
            const QPointF cur = _polygon[i];
            const QPointF next = _polygon[(i + 1) % n];
            const double limit =
                std::min(std::hypot(cur.x() - prev.x(), cur.y() - prev.y()), std::hypot(next.x() - cur.x(), next.y() - cur.y())) / 2;
            const double radius = std::min(i < int(_radii.size()) ? _radii[i] : 0.0, limit);
            const QPointF in = towards(cur, prev, radius);
            const QPointF out = towards(cur, next, radius);
            if (i == 0)
                path.moveTo(in);
            else
                path.lineTo(in);
            path.quadTo(cur, out);
        }
        path.closeSubpath();
        return path;
    }
} // namespace Utils
