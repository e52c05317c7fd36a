#pragma once

#include <QGraphicsDropShadowEffect>

namespace Utils
{
    // The drop shadow of popups and cards.
    class GraphicsDropShadowEffect : public QGraphicsDropShadowEffect
    {
    public:
        explicit GraphicsDropShadowEffect(QObject* _parent = nullptr) : QGraphicsDropShadowEffect(_parent) {}
    };
} // namespace Utils
