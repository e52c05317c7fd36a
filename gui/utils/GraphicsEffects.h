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

#include <QGraphicsEffect>

namespace Utils
{
    // Fades the left and right edges of its widget to transparent over the edge width.
    class GradientEdgesEffect : public QGraphicsEffect
    {
    public:
        GradientEdgesEffect(QObject* _parent, int _edgeWidth) : QGraphicsEffect(_parent), edgeWidth_(_edgeWidth) {}

    protected:
        void draw(QPainter* _painter) override;

    private:
        int edgeWidth_;
    };
} // namespace Utils

namespace Utils
{
    // An opacity effect that starts opaque and skips painting altogether once fully transparent.
    class GraphicsOpacityEffect : public QGraphicsOpacityEffect
    {
    public:
        explicit GraphicsOpacityEffect(QObject* _parent);

    protected:
        void draw(QPainter* _painter) override;
    };
} // namespace Utils
