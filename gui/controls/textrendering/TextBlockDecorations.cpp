#include "gui/controls/textrendering/TextBlockDecorations.h"

#include <QPainter>
#include <QTextOption>

#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"

namespace Ui::TextRendering
{
    void drawListBullet(QPainter* _painter, int _x, int _y, double _margin, int _fontHeight, const QColor& _color)
    {
        const int r = Utils::scaleValue(2);
        _painter->save();
        _painter->setPen(Qt::NoPen);
        _painter->setBrush(_color);
        const double left = _x + _margin / 2 - r;
        const double top = _y - (0.9 * _fontHeight - r) / 2 + 0.5;
        _painter->drawEllipse(QRectF(left, top, 2 * r, 2 * r));
        _painter->restore();
    }

    void drawQuoteBar(QPainter* _painter, int _x, int _y, int _height)
    {
        _painter->save();
        _painter->setPen(Qt::NoPen);
        _painter->fillRect(QRect(_x, _y, Utils::scaleValue(4), _height),
                           Styling::getColor(Styling::StyleVariable::GHOST_SECONDARY_INVERSE));
        _painter->restore();
    }

    void drawListNumber(QPainter* _painter, int _x, int _y, double _margin, const QFont& _font, int _number, const QColor& _color)
    {
        static const QTextOption option(Qt::AlignHCenter | Qt::AlignBaseline);
        _painter->save();
        const int h = QFontMetrics(_font).height();
        const QRectF box(_x, _y - h, _margin + 1, h);
        _painter->setPen(_color);
        _painter->setFont(_font);
        _painter->drawText(box, QString::number(_number) + u'.', option);
        _painter->restore();
    }

    void drawCodeBackground(QPainter* _painter, const QRectF& _rect)
    {
        const QColor c = Styling::getParameters().getColor(Styling::StyleVariable::PRIMARY);
        QColor f = c;
        f.setAlphaF(0.08);
        const int r = Utils::scaleValue(4);
        const int w = Utils::scaleValue(1);
        _painter->save();
        _painter->setPen(Qt::NoPen);
        _painter->setBrush(f);
        _painter->drawRoundedRect(_rect, r, r);
        _painter->setBrush(Qt::NoBrush);
        _painter->setPen(QPen(c, w, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        _painter->drawRoundedRect(_rect.adjusted(w, w, -2 * w, -w), r, r);
        _painter->restore();
    }
} // namespace Ui::TextRendering
