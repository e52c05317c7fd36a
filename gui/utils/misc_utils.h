#pragma once

class QObject;

#include <cstdint>

#include <QPoint>
#include <QRect>
#include <QString>

class QStyle;
class QWidget;

namespace Utils
{
    // A press and release close enough to be a click and not a drag: less than _dragDistance
    // apart on both axes, 5 px when 0 (not scaled).
    bool clicked(const QPoint& _pressed, const QPoint& _released, int _dragDistance = 0);

    // The main window's geometry, else the active window's, else an empty rectangle.
    QRect GetMainRect();
    // The widget's geometry; for null the active window's, else an empty rectangle.
    QRect GetWindowRect(QWidget* _widget);

    // A style sheet of the resources with its font tokens filled and its dip sizes scaled; empty
    // when the file cannot be read or is empty.
    QString LoadStyle(const QString& _qssFile);

    // The widget owns the style and uses it; nothing for a null widget.
    void setWidgetStyle(QWidget* _widget, QStyle* _style);
    // A soft black shadow below the widget, which owns it.
    void applyDropShadow(QWidget* _widget);

    // The picture format read from the file's content is PNG or BMP.
    bool isPngOrBmp(const QString& _path);

    // Smart replies may be offered: enabled, no multi-selection in the chat, the contact not
    // ignored, and for a group chat a member who may write.
    bool canShowSmartreplies(const QString& _aimId);

    // Guest users' ids hold "@guest".
    bool isGuestAimId(const QString& _aimId);
} // namespace Utils

namespace Statuses
{
    // The toast that confirms a newly set status; 0 is a status without an end.
    void showStatusSetToast(int64_t _duration);
} // namespace Statuses

namespace Utils
{
    // Marks the object (a native scroll bar) as wanting the custom wheel handling.
    void requireCustomWheelEvent(QObject* _object);
} // namespace Utils
