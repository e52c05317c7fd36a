#pragma once

#include <QScrollArea>
#include <QTextBrowser>

#include "gui/controls/FocusableListView.h"

namespace Ui
{
    class TransparentScrollBar;

    // Mixed into the widgets that carry overlay scroll bars: holds the bars and hands them the
    // host's pointer, wheel and layout activity.
    class AbstractWidgetWithScrollBar
    {
    public:
        virtual ~AbstractWidgetWithScrollBar() = default;

        virtual QSize contentSize() const = 0;

        virtual TransparentScrollBar* getScrollBarV() const { return scrollBarV_; }
        virtual void setScrollBarV(TransparentScrollBar* _scrollBar) { scrollBarV_ = _scrollBar; }
        virtual TransparentScrollBar* getScrollBarH() const { return scrollBarH_; }
        virtual void setScrollBarH(TransparentScrollBar* _scrollBar) { scrollBarH_ = _scrollBar; }

        virtual void mouseMoveEvent(QMouseEvent* _event);
        virtual void wheelEvent(QWheelEvent* _event);
        virtual void updateGeometries();

    protected:
        void fadeInBars();
        void updateBarsPos();
        // Stores nothing: attaches the bar to the area as its overlay.
        static void attachBar(TransparentScrollBar* _scrollBar, QAbstractScrollArea* _area);

        TransparentScrollBar* scrollBarV_ = nullptr;
        TransparentScrollBar* scrollBarH_ = nullptr;
    };

    class ListViewWithTrScrollBar : public FocusableListView, public AbstractWidgetWithScrollBar
    {
        Q_OBJECT

    public:
        explicit ListViewWithTrScrollBar(QWidget* _parent = nullptr);

        QSize contentSize() const override;
        void setScrollBarV(TransparentScrollBar* _scrollBar) override;

    protected:
        void mouseMoveEvent(QMouseEvent* _event) override;
        void wheelEvent(QWheelEvent* _event) override;
        void updateGeometries() override;
    };

    class ScrollAreaWithTrScrollBar : public QScrollArea, public AbstractWidgetWithScrollBar
    {
        Q_OBJECT

    Q_SIGNALS:
        void resized();

    public:
        explicit ScrollAreaWithTrScrollBar(QWidget* _parent = nullptr);

        QSize contentSize() const override;
        void setScrollBarV(TransparentScrollBar* _scrollBar) override;
        void setScrollBarH(TransparentScrollBar* _scrollBar) override;

        void setWidget(QWidget* _widget);

        void setMaxContentWidth(int _width);
        int getMaxContentWidth() const { return maxContentWidth_; }

    protected:
        bool eventFilter(QObject* _object, QEvent* _event) override;
        void mouseMoveEvent(QMouseEvent* _event) override;
        void wheelEvent(QWheelEvent* _event) override;
        void resizeEvent(QResizeEvent* _event) override;

    private:
        void updateMargins();

        int maxContentWidth_ = -1;
    };

    class TextEditExWithTrScrollBar : public QTextBrowser, public AbstractWidgetWithScrollBar
    {
        Q_OBJECT

    public:
        explicit TextEditExWithTrScrollBar(QWidget* _parent = nullptr);

        QSize contentSize() const override;
        void setScrollBarV(TransparentScrollBar* _scrollBar) override;

    protected:
        void mouseMoveEvent(QMouseEvent* _event) override;
        void wheelEvent(QWheelEvent* _event) override;
    };

    // Keeps a scroll area's bar in place while the pointer moves over the area's content.
    class MouseMoveEventFilterForTrScrollBar : public QObject
    {
        Q_OBJECT

    public:
        explicit MouseMoveEventFilterForTrScrollBar(TransparentScrollBar* _scrollBar);

    protected:
        bool eventFilter(QObject* _object, QEvent* _event) override;

    private:
        TransparentScrollBar* bar_;
    };

    ListViewWithTrScrollBar* createListViewWithTrScrollBarV(QWidget* _parent, bool _isDark = false);
    ScrollAreaWithTrScrollBar* createScrollAreaWithTrScrollBarH(QWidget* _parent, bool _keepButtonVisible = false);
    ScrollAreaWithTrScrollBar* createScrollAreaWithTrScrollBarV(QWidget* _parent, bool _keepButtonVisible = false, bool _isDark = false);
    TextEditExWithTrScrollBar* createTextEditExWithTrScrollBarV(QWidget* _parent);
} // namespace Ui
