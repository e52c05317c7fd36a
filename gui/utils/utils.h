#pragma once

#include <utility>

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace Utils
{
    // Whether automatic updates may run, and when not, why.
    std::pair<bool, QString> updatesAllowed();
    // Ends the event loop with 10, which the start-up treats as a restart.
    void restartApplication();

    // The interface scale. Both coefficients are 1, 1.25, 1.5, 2, 2.5 or 3; a setter given
    // anything else (NaN included) stores 1. Set once at start-up, read-only afterwards.
    double getScaleCoefficient();
    void setScaleCoefficient(double _coefficient);
    // The screen's own scale (logical DPI / 96, at most 3), by the same rule.
    double getBasicScaleCoefficient();
    void setBasicScaleCoefficient(double _coefficient);
    // The basic coefficient a screen suggests: its logical DPI in whole dots per inch (X servers
    // report the DPI of the screen's size in whole millimetres, 143.86 for 144), over 96, at most 3.
    double basicScaleCoefficientForDpi(double _logicalDpi);

    // Design pixels to screen pixels. Integers and points truncate toward zero; sizes,
    // rectangles and margins round (qRound); rectangles keep their corner and scale their size.
    int scaleValue(int _value);
    double scaleValueF(double _value);
    int scaleTwo();
    QSize scaleSize(const QSize& _size);
    QSizeF scaleSizeF(const QSizeF& _size);
    QRect scaleRect(const QRect& _rect);
    QPoint scalePoint(const QPoint& _point);
    QMargins scaleMargins(const QMargins& _margins);
    // The height of the header panels of pages.
    int topPanelHeight();

    // Pixmaps: device pixels per design pixel, fixed at 1 here.
    int scaleBitmapRatio();
    int scaleBitmap(int _value);
    QSize scaleBitmapSize(const QSize& _size);
    QSizeF scaleBitmapSizeF(const QSizeF& _size);
    QRect scaleBitmapRect(const QRect& _rect);
    // The device-pixel size of a scaled design size.
    int scaleValueInt(int _value);
    double scaleBitmapWithValueF(double _value);
    QSize scaleBitmapWithValueSize(const QSize& _size);
    QSizeF scaleBitmapWithValueSizeF(const QSizeF& _size);
    QRect scaleBitmapWithValueRect(const QRect& _rect);
    QRectF scaleBitmapWithValueRectF(const QRectF& _rect);

    int unscaleValue(int _value);
    QPoint unscalePoint(const QPoint& _point);
    QSize unscaleSize(const QSize& _size);
    QRect unscaleRect(const QRect& _rect);
    int unscaleBitmap(int _value);
    QSize unscaleBitmapSize(const QSize& _size);
    QRect unscaleBitmapRect(const QRect& _rect);

    // A style-sheet text at a scale: every 'NNdip' length becomes pixels (truncated toward
    // zero), and a resource name with "_100" or a "/100/" folder names the variant of the scale.
    QString scaleStyle(const QString& _style, double _scale);
    // Scales the text at the interface scale, fills the font tokens and sets it on the widget
    // when it differs from the widget's current sheet. Nothing for a null widget.
    void applyStyle(QWidget* _widget, const QString& _style);
    // Kinetic touch scrolling on the widget; with _withProperties also the scroller's feel.
    void grabTouchWidget(QWidget* _widget, bool _withProperties = false);

    // The product short name followed by ".desktop".
    QString productKeyName();
    // "SOFTWARE\<product key name>" under the current user.
    QString productRegistryPath();
    // The "startup" value of the product key: start at sign-in.
    bool isStartOnStartup();
    void setStartOnStartup(bool _start);
    bool isDigitsOnly(const QString& _text);

    // A toast over the main window; nothing while there is none.
    void showToastOverMainWindow(const QString& _text, int _bottomOffset, int _maxLines = 1);
    // Says that something is on the clipboard.
    void showCopiedToast();
    // The text of the last toast asked for over the main window; empty before any.
    QString lastToastText();
} // namespace Utils
