#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QLayout>
#include <QRect>
#include <QTimer>
#include <QVector>

#include "gui/types/message_key.h"

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace hist
{
    class DateInserter;
}

namespace Ui
{
    class MessagesScrollArea;
    class MessagesScrollbar;
    class HistoryControlPageItem;

    // A batch of keyed rows for the messages area, with how the view should follow it.
    struct WidgetsInsertion
    {
        struct Entry
        {
            Logic::MessageKey key;
            // Cleared by the layout when it takes the widget; the caller deletes what is left.
            QWidget* widget = nullptr;
        };

        std::vector<Entry> widgets;
        std::vector<QString> highlights;
        int removeOthers = 0;
        // 1: stay at the bottom if the view was there; 2: go to the bottom anyway.
        int bottomScrollMode = 0;
        bool bottomScrollEnabled = false;
        std::optional<qint64> shiftTarget;
        std::optional<qint64> anchorId;
        std::optional<qint64> pageScrollToId;
        int shiftMode = 0;
        bool keepAnchorVisible = false;
        bool updateExistingOnly = false;
        bool refreshNeighboursEachPass = false;
        bool withThreadPlate = false;
    };

    // Places the rows of the messages area in one centred column. Every row has a rectangle in
    // absolute coordinates (growing downwards, the first row just above 0, older history at
    // negative y); the viewport is a window of the area's height at an absolute position.
    // Qt's layout machinery is bypassed: rows are plain children of the area.
    class MessagesScrollAreaLayout : public QLayout
    {
        Q_OBJECT

    Q_SIGNALS:
        void updateHistoryPosition(int32_t _position, int32_t _offset);
        void itemRead(qint64 _id, bool _visible);

    public:
        enum class SlideOp
        {
            NoSlide = 1,
            SlideUp = 2,
            SlideDown = 3,
        };

        struct ItemInfo
        {
            ItemInfo(QWidget* _widget, const Logic::MessageKey& _key) : widget(_widget), key(_key) {}

            QWidget* widget;
            QRect geometry;
            Logic::MessageKey key;
            QRect visibleRect;
            bool isGeometryApplied = false;
            bool isActive = false;
            bool isVisibleEnough = false;
            bool isUnderCursor = false;
        };

        // (widget, whether it is in the viewport) → whether to go on.
        using WidgetVisitor = std::function<bool(QWidget*, bool)>;
        // Makes the separator widget for a message key at a width under a parent.
        using DateItemMaker = std::function<QWidget*(const Logic::MessageKey&, int, QWidget*)>;

        MessagesScrollAreaLayout(MessagesScrollArea* _area, MessagesScrollbar* _scrollbar, QWidget* _typingWidget,
                                 hist::DateInserter* _dateInserter);
        ~MessagesScrollAreaLayout() override;

        // QLayout: rows never reach Qt's machinery.
        void addItem(QLayoutItem*) override {}
        QLayoutItem* itemAt(int) const override { return nullptr; }
        QLayoutItem* takeAt(int) override { return nullptr; }
        int count() const override { return 0; }
        QSize sizeHint() const override { return QSize(); }
        void invalidate() override;
        void setGeometry(const QRect& _r) override;
        bool eventFilter(QObject* _watched, QEvent* _event) override;

        // Rows
        void insertWidgets(WidgetsInsertion& _batch);
        void removeWidget(QWidget* _widget, bool _hide);
        QWidget* removeWidget(const Logic::MessageKey& _key);
        void removeWidgets(const std::vector<QWidget*>& _widgets);
        void removeItemsNotInBatch(const WidgetsInsertion& _batch);
        void removeItemsByType(int _controlType);
        bool removeBottomItemOfType(int _controlType);
        QWidget* getItemByKey(const Logic::MessageKey& _key) const;
        bool isItemFullyVisible(const Logic::MessageKey& _key) const;
        bool hasItemOfType(int _controlType) const;
        QVector<Logic::MessageKey> getKeys() const;
        int getWidgetsCount() const { return int(widgets_.size()); }
        int getItemsCount() const { return int(items_.size()); }
        QVector<Logic::MessageKey> getKeysNearTop(int _distance) const;
        QVector<Logic::MessageKey> getKeysNearBottom(int _distance) const;
        void enumerateWidgets(const WidgetVisitor& _visitor, bool _reversed) const;
        Logic::MessageKey getFirstReadableKey() const;
        Logic::MessageKey getKeyAbove(qint64 _id) const;
        Logic::MessageKey getKeyBelow(qint64 _id) const;
        // Takes the key in place of an equal one, so that a message that got its server id keeps its row.
        bool updateItemKey(const Logic::MessageKey& _key);
        void updateItemsProps();
        void lock() { ++lockCount_; }
        void unlock() { --lockCount_; }

        // Viewport
        bool isViewportAtBottom() const;
        void moveViewportToBottom();
        // (min, max) absolute positions of the viewport's top.
        std::pair<int, int> getViewportScrollBounds() const;
        // (top, bottom) of all rows; (0, 0) without rows.
        std::pair<int, int> getItemsBounds() const;
        int getViewportAbsY() const { return viewportAbsY_; }
        int getViewportHeight() const { return viewportSize_.height(); }
        QPoint absoluteToViewport(const QPoint& _p) const { return QPoint(_p.x(), _p.y() - viewportAbsY_); }
        QPoint viewportToAbsolute(const QPoint& _p) const { return QPoint(_p.x(), _p.y() + viewportAbsY_); }
        bool setViewportAbsY(int _y);
        bool setViewportDistanceFromBottom(int _distance);
        int shiftViewportAbsY(int _dy);
        void scrollTo(const Logic::MessageKey& _key, int _mode);
        void resetShiftingParams();
        void setBottomLock(bool _locked) { bottomLock_ = _locked; }
        bool isBottomLocked() const { return bottomLock_; }
        bool applyShiftingParams();
        void updateItemsGeometry();
        void highlightItem(const Logic::MessageKey& _key);
        // The geometry pass: rows to widgets, activity, visible parts and read marks.
        void applyItemsGeometry();
        // Emits itemRead for every row marked readable.
        void notifyReadable(bool _visible);
        // Height of the widgets placed under the rows (typing line, smart replies).
        int bottomArea() const;

        // Smart replies
        void setSmartreplyWidget(QWidget* _widget);
        void setSmartreplyButton(QWidget* _widget);
        QWidget* smartreplyWidget() const { return smartreplyWidget_; }
        void animateSmartreplies(int _direction);
        void setSmartrepliesSemitransparent(bool _on);
        void rememberSmartreplyVisibility();
        void clearHeightReserve() { heightReserve_ = 0; }
        void hideSmartrepliesNow();

        void setDateItemMaker(DateItemMaker _maker) { makeDateItem_ = std::move(_maker); }
        QTimer* userActivityTimer() { return &userActivityTimer_; }
        bool isUserActive() const { return userActive_; }
        std::optional<qint64> shiftMessageId() const { return shiftMessageId_; }
        int shiftMode() const { return shiftMode_; }

        // The rectangle of a row in absolute coordinates; null when there is none.
        QRect absoluteGeometry(const QWidget* _widget) const;
        // The content column: (x, width).
        std::pair<int, int> contentColumn() const;

    private:
        using Items = std::deque<std::unique_ptr<ItemInfo>>;
        using ItemIt = Items::iterator;

        static int widgetHeight(const QWidget* _widget);
        ItemIt insertSorted(QWidget* _widget, const Logic::MessageKey& _key);
        void giveNeighbourFacts(ItemInfo& _upper, const ItemInfo& _lower) const;
        QRect calculateInsertionRect(ItemIt _it, SlideOp& _op);
        bool slideItemsApart(ItemIt _it, int _slideY, SlideOp _op);
        int insertionPass(std::vector<WidgetsInsertion::Entry>& _entries, const WidgetsInsertion& _batch);
        ItemIt findItem(const QWidget* _widget);
        Items::const_iterator findItem(const QWidget* _widget) const;
        void resetVisibility(ItemInfo& _item);
        void eraseItem(ItemIt _it, bool _exchangeFacts);
        void placeBottomWidgets();
        void refreshHover(ItemInfo& _item, const QRect& _widgetRect, const QPoint& _cursor);
        bool isVisibleEnough(const ItemInfo& _item, const QRect& _viewport) const;
        int smartreplyArea() const;
        int typingHeight() const;
        int buttonHeight() const;
        void neighbourPassJoins();
        void neighbourPassStarts();
        void widthPass();
        void onSmartreplyAnimationValue(const QVariant& _value);
        void onSmartreplyAnimationFinished();
        bool isMainWindowActive() const;
        bool isUserPresent() const;
        QWidget* mainWindow() const;

        MessagesScrollArea* area_;
        MessagesScrollbar* scrollbar_;
        QWidget* typingWidget_;
        hist::DateInserter* dateInserter_;
        DateItemMaker makeDateItem_;

        std::set<QWidget*> widgets_;
        Items items_;

        QRect absGeometry_;
        QSize viewportSize_ = QSize(0, 0);
        int viewportAbsY_ = 0;
        bool isDirty_ = false;
        int lockCount_ = 0;
        bool bottomLock_ = true;
        std::optional<qint64> shiftMessageId_;
        int shiftMode_ = 0;
        int shiftCount_ = 0;
        std::vector<QString> highlights_;
        QTimer userActivityTimer_;
        bool userActive_ = false;
        QVariantAnimation* smartreplyAnimation_;
        QGraphicsOpacityEffect* smartreplyOpacity_ = nullptr;
        QGraphicsOpacityEffect* smartreplyButtonOpacity_ = nullptr;
        int heightReserve_ = 0;
        bool reserveHeight_ = false;

        QWidget* smartreplyWidget_ = nullptr;
        QWidget* smartreplyButton_ = nullptr;
        QObject* filteredMainWindow_ = nullptr;
    };
} // namespace Ui
