#include "gui/utils/bubble_path.h"

#include <QPainter>

namespace Utils
{
    QPainterPath messageBubblePath(const QRect& _rect, int _radius, int _altRadius, int _corners)
    {
        QPainterPath path;
        if (_corners == 0)
        {
            path.addRect(_rect);
            return path;
        }

        const qreal l = _rect.left();
        const qreal t = _rect.top();
        const qreal r = _rect.right() + 1;
        const qreal b = _rect.bottom() + 1;
        const auto radiusOf = [_radius, _altRadius, _corners](int _round, int _alt) -> qreal
        { return (_corners & _round) ? ((_corners & _alt) ? _altRadius : _radius) : 0; };

        const qreal tl = radiusOf(BubbleTopLeft, BubbleTopLeftSmall);
        const qreal bl = radiusOf(BubbleBottomLeft, BubbleBottomLeftSmall);
        const qreal br = radiusOf(BubbleBottomRight, BubbleBottomRightSmall);
        const qreal tr = radiusOf(BubbleTopRight, BubbleTopRightSmall);

        if (_corners & BubbleTopLeft)
        {
            path.moveTo(l + tl, t);
            path.arcTo(QRectF(l, t, 2 * tl, 2 * tl), 90, 90);
        }
        else
        {
            path.moveTo(l, t);
        }

        if (_corners & BubbleBottomLeft)
        {
            path.lineTo(l, b - bl);
            path.arcTo(QRectF(l, b - 2 * bl, 2 * bl, 2 * bl), 180, 90);
        }
        else
        {
            path.lineTo(l, b);
        }

        if (_corners & BubbleBottomRight)
        {
            path.lineTo(r - br, b);
            path.arcTo(QRectF(r - 2 * br, b - 2 * br, 2 * br, 2 * br), 270, 90);
        }
        else
        {
            path.lineTo(r, b);
        }

        if (_corners & BubbleTopRight)
        {
            path.lineTo(r, t + tr);
            path.arcTo(QRectF(r - 2 * tr, t, 2 * tr, 2 * tr), 0, 90);
        }
        else
        {
            path.lineTo(r, t);
        }

        path.lineTo((_corners & BubbleTopLeft) ? l + tl : l, t);
        path.closeSubpath();
        return path;
    }

    void drawBubbleBorder(QPainter& _p, const QRectF& _rect, const QColor& _color, int _width, int _radius)
    {
        if (_width <= 0)
            return;
        const qreal half = _width / 2.0;
        _p.save();
        QPen pen(_color, _width);
        pen.setJoinStyle(Qt::RoundJoin);
        _p.setPen(pen);
        _p.setBrush(Qt::NoBrush);
        _p.setRenderHint(QPainter::Antialiasing);
        _p.drawRoundedRect(_rect.adjusted(half, half, -half, -half), std::max<qreal>(0, _radius - half),
                           std::max<qreal>(0, _radius - half));
        _p.restore();
    }
} // namespace Utils
