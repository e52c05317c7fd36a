#pragma once

#include <array>

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;
class QTimer;
class QWidget;

namespace Ui
{
    // The delivery status of an outgoing message.
    enum class LastStatus
    {
        None = 0,
        Pending = 1,
        DeliveredToServer = 2,
        DeliveredToPeer = 3,
        Read = 4,
        Failed = 5,
    };

    // The status icon of one history row. The clock of a pending message shows only after half a
    // second, so quick sends never flash it.
    class LastStatusAnimation : public QObject
    {
        Q_OBJECT

    public:
        // _item is repainted on every change and owns this object.
        explicit LastStatusAnimation(QWidget* _item);

        // The chat whose theme colours the icon.
        void setAimId(const QString& _aimId) { aimId_ = _aimId; }
        void setLastStatus(LastStatus _status);
        LastStatus lastStatus() const { return status_; }
        void showLastStatus();
        void hideLastStatus();
        bool isVisible() const { return visible_; }

        void drawLastStatus(QPainter& _p, int _x, int _y, int _w, int _h) const;

        // Where a row draws the icon: at the bottom right of _itemRect, left of the outgoing margin.
        static QRect iconRect(const QRect& _itemRect, int _bottomOffset, int _rightPadding);
        // The row's part of the drawing: nothing over read heads or in multiselect.
        void drawInRow(QPainter& _p, const QRect& _itemRect, int _bottomOffset, int _rightPadding, bool _hasHeads, bool _multiselect) const;

    private Q_SLOTS:
        void onPendingTimeout();

    private:
        void repaintItem() const;

        QWidget* widget_;
        QTimer* pendingTimer_;
        QString aimId_;
        LastStatus status_ = LastStatus::None;
        bool visible_ = false;
    };

    // One colour's icons: sending, sent, delivered, sending again, failed (always in the attention
    // colour). Rendered once per colour and shared with the chat list until the theme changes.
    enum StatusPixmapIndex
    {
        SendingIcon = 0,
        SentIcon = 1,
        DeliveredIcon = 2,
        PendingIcon = 3,
        FailedIcon = 4,
        StatusIconCount = 5,
    };
    using StatusPixmaps = std::array<QPixmap, StatusIconCount>;
    const StatusPixmaps& getStatusPixmaps(const QColor& _color);

    QPixmap getDeliveredToServerPixmap(const QColor& _color);
    QPixmap getDeliveredToPeerPixmap(const QColor& _color);
    QPixmap getPendingPixmap(const QColor& _color);
} // namespace Ui
