#pragma once

#include <vector>

#include <QPainterPath>
#include <QPolygonF>

namespace Utils
{
    // A closed path through the polygon whose corners are rounded with a quadratic curve of the
    // vertex's radius (cut to half of the shorter neighbouring edge).
    class PolygonRounder
    {
    public:
        QPainterPath operator()(const QPolygonF& _polygon, const std::vector<double>& _radii) const;
    };
} // namespace Utils
