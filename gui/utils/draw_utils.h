#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

class QGridLayout;
class QHBoxLayout;
class QPainter;
class QVBoxLayout;
class QWidget;
class QWindow;

namespace Utils
{
    // Layouts without margins or spacing; a non-null parent takes the layout.
    QGridLayout* emptyGridLayout(QWidget* _parent = nullptr);
    QHBoxLayout* emptyHLayout(QWidget* _parent = nullptr);
    QVBoxLayout* emptyVLayout(QWidget* _parent = nullptr);
    void emptyContentsMargins(QWidget* _widget);

    // Geometry of the main window's screen; empty without a main window or a screen.
    QRect mainWindowAvailableGeometry();
    QRect mainWindowScreenRect();
    // A square of the longer side of the main window's screen, taken once per run.
    QSize maxScreenSideSize();

    // Draws the text so that the point is its left, centre or right end and its top, middle or
    // bottom, as the alignment says; no vertical flag puts the text's bottom on the point.
    void drawText(QPainter* _painter, const QPointF& _point, int _align, const QString& _text, QRectF* _boundingRect = nullptr);
    // Fills the rectangle with the background and strips of the border colour along the given
    // edges (Qt::AlignTop, AlignBottom, AlignLeft, AlignRight); invalid colours are not painted.
    void drawBackgroundWithBorders(QPainter* _painter, const QRect& _rect, const QColor& _bg, const QColor& _border,
                                   Qt::Alignment _borderSides, int _borderWidth = 1);
    // A pixel-exact rounded outline: straight edges without antialiasing, antialiased corners.
    void drawRoundedBorder(QPainter* _painter, const QRectF& _rect, const QColor& _color, int _penWidth, int _radius);

    // Longer texts are cut to _maxLength characters followed by "..."; a cut inside a surrogate
    // pair moves back before it.
    void elideText(QString& _text, int _maxLength);

    // No hidden owner window is needed here: always null.
    QWindow* createFakeParentWindow();
    // True when the window manager's active window is in its full-screen state; false without a
    // window manager or off X11.
    bool foregroundWindowIsFullScreen();
} // namespace Utils
