#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include <QPointF>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include "gui/types/contact_key.h"
#include "gui/types/filesharing_id.h"
#include "gui/types/message_key.h"

namespace hist
{
    class DateInserter;
}

namespace Ui
{
    class MessagesScrollAreaLayout;
    class MessagesScrollbar;
    class HistoryControlPageItem;
    struct WidgetsInsertion;

    // The middle of a chat page: the rows of the history, scrolled by one kinetic engine (wheel,
    // keys, touch, selection drag), with a fading scroll bar and requests for more history near
    // either end.
    class MessagesScrollArea : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void fetchRequestedEvent(bool _isMoveToBottomIfNeed);
        void scrollMovedToBottom();
        void messagesSelected();
        void messagesDeselected();
        void updateHistoryPosition(int32_t _position, int32_t _offset);
        void buttonDownClicked();
        void itemRead(qlonglong _id, bool _visible);
        void widgetRemoved();

    public Q_SLOTS:
        void notifySelectionChanges();
        void onAnimationTimer();
        void onMessageHeightChanged(QSize, QSize) {}
        void onSliderMoved(int _value);
        void onSliderPressed();
        void onSliderValue(int _value);
        void onWheelEventResetTimer();
        void onScrollHoverChanged(bool _nowHovered);
        void onUpdateHistoryPosition(int32_t _position, int32_t _offset);
        void onHideScrollbarTimer();
        void multiSelectCurrentElementChanged() {}
        void multiSelectCurrentMessageUp(bool) {}
        void multiSelectCurrentMessageDown(bool) {}
        void messageSelected(qlonglong, const QString&) {}
        void switchMessageSelection(const Logic::MessageKey&, std::optional<bool>) {}
        void switchMessageSelection(const Logic::MessageKey& _key) { switchMessageSelection(_key, std::nullopt); }
        void onWheelEvent(QWheelEvent* _e);
        void updateSelected(const Utils::ContactKey&, qlonglong, const QString&, bool) {}
        void updateSelectedCount(const Utils::ContactKey&) {}
        void multiselectChanged() {}
        void updatePttProgress(qlonglong _id, const Utils::FileSharingId& _fileSharingId, int _progress);
        void clearSelection(bool) {}

    public:
        struct PttProgress
        {
            qint64 id = -1;
            Utils::FileSharingId fileSharingId;
            int progress = 0;
        };

        // Selected messages; message selection fills it later.
        struct SelectionEntry
        {
            QPoint from;
            QPoint to;
        };

        using Clock = std::function<qint64()>;
        using Widgets = std::vector<std::pair<Logic::MessageKey, QWidget*>>;

        MessagesScrollArea(QWidget* _parent, QWidget* _typingWidget, hist::DateInserter* _dateInserter,
                           const Utils::ContactKey& _contactKey);
        ~MessagesScrollArea() override;

        void insertWidget(const Logic::MessageKey& _key, std::unique_ptr<QWidget> _widget);
        // Takes the batch's widgets; what is left in it afterwards stays the caller's.
        void insertWidgets(WidgetsInsertion& _batch);
        void replaceWidget(const Logic::MessageKey& _key, std::unique_ptr<QWidget> _widget);
        void removeWidget(QWidget* _widget);
        void removeWidgets(const QVector<Logic::MessageKey>& _keys);
        void removeAllWidgets();
        void prepareRemoval(const QVector<Logic::MessageKey>& _keys);
        QWidget* getItemByKey(const Logic::MessageKey& _key) const;
        void updateItemKey(const Logic::MessageKey& _key);
        void setScrollAnchor(bool _anchored);
        QString getAimId() const { return contactKey_.aimId_; }
        const Utils::ContactKey& getContactKey() const { return contactKey_; }
        QWidget* takeItemByKey(const Logic::MessageKey& _key);
        void enumerateWidgets(const std::function<bool(QWidget*, bool)>& _visitor, bool _reversed) const;
        void scrollTo(const Logic::MessageKey& _key, int _mode);
        void scrollToBottom();
        void scroll(bool _down, int _step);
        bool editLastOwnMessage();
        bool isViewportAtBottom() const;
        bool isScrolling() const { return scrollAnimationTimer_.isActive(); }
        bool hasItems() const;
        bool isScrollable() const;
        bool isNearNewestEnd() const;
        bool isNearOldestEnd() const;
        QVector<Logic::MessageKey> itemsFarBelow() const;
        QVector<Logic::MessageKey> itemsFarAbove() const;
        void updateItemsVisibility();
        void notifyReadItems();
        void notifyItemsRead(bool _visible);
        void relayout();
        bool hasAvatarSender(const QString& _senderId) const { return avatarSenders_.count(_senderId) != 0; }
        void setSmartreplyWidget(QWidget* _widget);
        void setSmartreplyButton(QWidget* _widget);
        void showSmartreplies();
        void hideSmartreplies();
        void setSmartrepliesSemitransparent(bool _on);
        void clearPttProgress() { pttProgress_.clear(); }
        const std::vector<PttProgress>& pttProgress() const { return pttProgress_; }
        // Whether a row continues its neighbour's bubble; marks both rows.
        void linkNeighbours(HistoryControlPageItem* _prev, HistoryControlPageItem* _next);
        // The scroll bar follows the viewport.
        void updateScrollbar();

        MessagesScrollAreaLayout* messagesLayout() const { return layout_; }
        MessagesScrollbar* scrollbar() const { return scrollBar_; }
        double scrollSpeed() const { return scrollSpeed_; }
        int scrollMode() const { return scrollMode_; }
        void setClockForTests(Clock _clock) { clock_ = std::move(_clock); }
        QTimer* hideScrollbarTimer() { return &hideScrollbarTimer_; }
        QTimer* wheelEventResetTimer() { return &wheelEventResetTimer_; }
        QTimer* scrollAnimationTimer() { return &scrollAnimationTimer_; }

        // Velocity in px/s for a scroll speed.
        static double velocityFor(double _speed);

    protected:
        bool event(QEvent* _e) override;
        void mousePressEvent(QMouseEvent* _e) override;
        void mouseReleaseEvent(QMouseEvent* _e) override;
        void mouseMoveEvent(QMouseEvent* _e) override;
        void wheelEvent(QWheelEvent* _e) override;
        void enterEvent(QEvent* _e) override;
        void leaveEvent(QEvent* _e) override;
        void hideEvent(QHideEvent*) override {}

    private:
        void startScrollAnimation(int _mode);
        void stopScrollAnimation();
        void addSpeed(double _step);
        void dropAvatarSender(QWidget* _widget);
        qint64 now() const;

        qint64 lastAnimationTime_;
        QPoint lastGlobalMousePos_;
        QPoint selectionBegin_;
        QPoint selectionEnd_;
        int scrollMode_ = 1;
        MessagesScrollbar* scrollBar_;
        MessagesScrollAreaLayout* layout_;
        QTimer scrollAnimationTimer_;
        QTimer hideScrollbarTimer_;
        double scrollSpeed_ = 0.0;
        QPointF lastTouchPos_;
        std::deque<int> wheelDirections_;
        QTimer wheelEventResetTimer_;
        std::unordered_set<QString> avatarSenders_;
        int lastSliderValue_ = -1;
        Logic::MessageKey currentMultiselectKey_;
        Utils::ContactKey contactKey_;
        std::map<Logic::MessageKey, SelectionEntry> selected_;
        std::vector<PttProgress> pttProgress_;
        bool isSelecting_ = false;
        Clock clock_;
    };
} // namespace Ui
