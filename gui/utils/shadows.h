#pragma once

#include <array>

#include <QColor>
#include <QRect>
#include <QObject>

class QLinearGradient;
class QPainter;
class QPainterPath;
class QGradient;
class QWidget;

namespace Utils
{
    // Paints a soft shadow into the margins of a frameless widget before the widget paints.
    class ShadowWidgetEventFilter : public QObject
    {
        Q_OBJECT

    public:
        ShadowWidgetEventFilter(QObject* _parent, int _shadowWidth, double _offset);
        bool eventFilter(QObject* _object, QEvent* _event) override;

        int shadowWidth() const { return shadowWidth_; }
        int offset() const { return offset_; }
        void setGradientColors(QGradient& _gradient, bool _isActive) const;
        // right, left, top and bottom edges, then the top-left, top-right, bottom-left and
        // bottom-right corners of a widget of that rectangle
        std::array<QRect, 8> shadowRects(const QRect& _widgetRect) const;

    private:
        int shadowWidth_;
        int offset_;
    };

    // Grows the widget's margins by the application's shadow width and paints the shadow there;
    // disabling removes the filter but keeps the margins.
    void setWidgetShadow(QWidget* _widget, bool _enable, double _offset = 0);
    void drawBubbleShadow(QPainter& _p, const QPainterPath& _path, int _radius = -1, int _height = -1, const QColor& _color = QColor());
    void drawPlateShadow(QPainter& _p, const QPainterPath& _path);
} // namespace Utils
