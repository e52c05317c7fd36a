#pragma once

#include <QScrollBar>

namespace Ui
{
    class TransparentAnimation;

    // The overlay scroll bar of the messages area: it fades, reports hovering, and tells whether
    // a value is near enough to an end to load more history there.
    class MessagesScrollbar : public QScrollBar
    {
        Q_OBJECT

    Q_SIGNALS:
        void hoverChanged(bool _hovered);

    public Q_SLOTS:
        void setVisible(bool _visible) override;

    public:
        explicit MessagesScrollbar(QWidget* _parent);

        bool isHovered() const { return hovered_; }
        // Visible and not faded out completely.
        bool isShown() const;
        // The last tenth of the range; -1 stands for "at either end".
        bool isInNewestEndZone(int _value) const;
        bool isInOldestEndZone(int _value) const;

        // The owner fades the bar out through it.
        TransparentAnimation* animation() const { return animation_; }

    protected:
        bool event(QEvent* _event) override;

    private:
        int zoneSize() const;

        TransparentAnimation* animation_;
        bool hovered_ = false;
    };
} // namespace Ui
