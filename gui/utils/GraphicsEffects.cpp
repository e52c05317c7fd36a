#include "gui/utils/GraphicsEffects.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>

namespace Utils
{
    void GradientEdgesEffect::draw(QPainter* _painter)
    {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (source.isNull())
            return;
        QPixmap faded(source.size());
        faded.setDevicePixelRatio(source.devicePixelRatio());
        faded.fill(Qt::transparent);
        {
            QPainter p(&faded);
            p.drawPixmap(0, 0, source);
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            const double w = source.width() / source.devicePixelRatio();
            QLinearGradient g(0, 0, w, 0);
            const double edge = w > 0 ? std::min(0.5, edgeWidth_ / w) : 0;
            g.setColorAt(0, Qt::transparent);
            g.setColorAt(edge, Qt::black);
            g.setColorAt(1 - edge, Qt::black);
            g.setColorAt(1, Qt::transparent);
            p.fillRect(faded.rect(), g);
        }
        _painter->drawPixmap(offset, faded);
    }
} // namespace Utils

namespace Utils
{
    GraphicsOpacityEffect::GraphicsOpacityEffect(QObject* _parent) : QGraphicsOpacityEffect(_parent)
    {
        setOpacity(1.0);
    }

    void GraphicsOpacityEffect::draw(QPainter* _painter)
    {
        if (std::abs(opacity()) < 1e-12)
            return;
        QGraphicsOpacityEffect::draw(_painter);
    }
} // namespace Utils
