#pragma once

#include <QColor>
#include <QFont>

class QPainter;
class QRectF;

namespace Ui::TextRendering
{
    // The bullet of an unordered-list item, inside the item's left margin.
    void drawListBullet(QPainter* _painter, int _x, int _y, double _margin, int _fontHeight, const QColor& _color);
    // The bar at the left of a quote.
    void drawQuoteBar(QPainter* _painter, int _x, int _y, int _height);
    // The "N." marker of an ordered-list item; _y is the bottom of the line box.
    void drawListNumber(QPainter* _painter, int _x, int _y, double _margin, const QFont& _font, int _number, const QColor& _color);
    // The framed background of a code block.
    void drawCodeBackground(QPainter* _painter, const QRectF& _rect);
} // namespace Ui::TextRendering
