#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRect>

class QPainter;

namespace Utils
{
    // Corners of a message bubble: 1 top-left, 2 top-right, 4 bottom-right, 8 bottom-left are
    // rounded; 16, 32, 64, 128 give the same corners, in that order, the alternative radius.
    enum BubbleCorner
    {
        BubbleTopLeft = 1,
        BubbleTopRight = 2,
        BubbleBottomRight = 4,
        BubbleBottomLeft = 8,
        BubbleTopLeftSmall = 16,
        BubbleTopRightSmall = 32,
        BubbleBottomRightSmall = 64,
        BubbleBottomLeftSmall = 128,
    };

    // The outline of a bubble with individually rounded corners; corners 0 give the plain rectangle.
    QPainterPath messageBubblePath(const QRect& _rect, int _radius, int _altRadius, int _corners);

    // Strokes a rounded rectangle with a pen of the width, inset by half of it so the line stays
    // inside the rectangle.
    void drawBubbleBorder(QPainter& _p, const QRectF& _rect, const QColor& _color, int _width, int _radius);
} // namespace Utils
