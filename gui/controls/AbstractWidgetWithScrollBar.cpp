#include "gui/controls/AbstractWidgetWithScrollBar.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QResizeEvent>
#include <QScrollBar>

#include "gui/controls/TransparentScrollBar.h"
#include "gui/utils/misc_utils.h"

namespace Ui
{
    // --- AbstractWidgetWithScrollBar

    void AbstractWidgetWithScrollBar::fadeInBars()
    {
        if (scrollBarV_)
            scrollBarV_->fadeIn();
        if (scrollBarH_)
            scrollBarH_->fadeIn();
    }

    void AbstractWidgetWithScrollBar::updateBarsPos()
    {
        if (scrollBarV_)
            scrollBarV_->updatePos();
        if (scrollBarH_)
            scrollBarH_->updatePos();
    }

    void AbstractWidgetWithScrollBar::attachBar(TransparentScrollBar* _scrollBar, QAbstractScrollArea* _area)
    {
        if (_scrollBar)
            _scrollBar->setScrollArea(_area);
    }

    void AbstractWidgetWithScrollBar::mouseMoveEvent(QMouseEvent*)
    {
        fadeInBars();
    }

    void AbstractWidgetWithScrollBar::wheelEvent(QWheelEvent*)
    {
        fadeInBars();
    }

    void AbstractWidgetWithScrollBar::updateGeometries()
    {
        updateBarsPos();
    }

    // --- ListViewWithTrScrollBar

    ListViewWithTrScrollBar::ListViewWithTrScrollBar(QWidget* _parent) : FocusableListView(_parent)
    {
        setMouseTracking(true);
    }

    QSize ListViewWithTrScrollBar::contentSize() const
    {
        return contentsSize();
    }

    void ListViewWithTrScrollBar::setScrollBarV(TransparentScrollBar* _scrollBar)
    {
        scrollBarV_ = _scrollBar;
        attachBar(_scrollBar, this);
    }

    void ListViewWithTrScrollBar::mouseMoveEvent(QMouseEvent* _event)
    {
        fadeInBars();
        FocusableListView::mouseMoveEvent(_event);
    }

    void ListViewWithTrScrollBar::wheelEvent(QWheelEvent* _event)
    {
        fadeInBars();
        FocusableListView::wheelEvent(_event);
    }

    void ListViewWithTrScrollBar::updateGeometries()
    {
        updateBarsPos();
        QListView::updateGeometries();
    }

    // --- ScrollAreaWithTrScrollBar

    ScrollAreaWithTrScrollBar::ScrollAreaWithTrScrollBar(QWidget* _parent) : QScrollArea(_parent)
    {
        setFrameShape(QFrame::NoFrame);
        setMouseTracking(true);
        installEventFilter(this);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize ScrollAreaWithTrScrollBar::contentSize() const
    {
        if (auto content = widget())
            return content->size();
        return QSize(-1, -1);
    }

    void ScrollAreaWithTrScrollBar::setScrollBarV(TransparentScrollBar* _scrollBar)
    {
        scrollBarV_ = _scrollBar;
        attachBar(_scrollBar, this);
    }

    void ScrollAreaWithTrScrollBar::setScrollBarH(TransparentScrollBar* _scrollBar)
    {
        scrollBarH_ = _scrollBar;
        attachBar(_scrollBar, this);
    }

    void ScrollAreaWithTrScrollBar::setWidget(QWidget* _widget)
    {
        if (_widget)
        {
            MouseMoveEventFilterForTrScrollBar* filter = nullptr;
            if (scrollBarV_)
                filter = new MouseMoveEventFilterForTrScrollBar(scrollBarV_);
            else if (scrollBarH_)
                filter = new MouseMoveEventFilterForTrScrollBar(scrollBarH_);
            _widget->setMouseTracking(true);
            if (filter)
                _widget->installEventFilter(filter);
        }
        QScrollArea::setWidget(_widget);
    }

    void ScrollAreaWithTrScrollBar::setMaxContentWidth(int _width)
    {
        if (maxContentWidth_ == _width)
            return;
        maxContentWidth_ = _width;
        updateMargins();
    }

    void ScrollAreaWithTrScrollBar::updateMargins()
    {
        QMargins margins;
        if (maxContentWidth_ > 0 && width() > maxContentWidth_)
        {
            const double half = (width() - maxContentWidth_) * 0.5;
            margins.setLeft(int(std::ceil(half)));
            margins.setRight(int(std::floor(half)));
        }
        if (margins != viewportMargins())
            setViewportMargins(margins);
    }

    bool ScrollAreaWithTrScrollBar::eventFilter(QObject* _object, QEvent* _event)
    {
        if (_event->type() == QEvent::Resize)
            updateBarsPos();
        return QScrollArea::eventFilter(_object, _event);
    }

    void ScrollAreaWithTrScrollBar::mouseMoveEvent(QMouseEvent* _event)
    {
        fadeInBars();
        QAbstractScrollArea::mouseMoveEvent(_event);
    }

    void ScrollAreaWithTrScrollBar::wheelEvent(QWheelEvent* _event)
    {
        fadeInBars();
        QAbstractScrollArea::wheelEvent(_event);
    }

    void ScrollAreaWithTrScrollBar::resizeEvent(QResizeEvent* _event)
    {
        if (_event->oldSize().width() != width())
            updateMargins();
        QScrollArea::resizeEvent(_event);
        Q_EMIT resized();
    }

    // --- TextEditExWithTrScrollBar

    TextEditExWithTrScrollBar::TextEditExWithTrScrollBar(QWidget* _parent) : QTextBrowser(_parent)
    {
        setMouseTracking(true);
    }

    QSize TextEditExWithTrScrollBar::contentSize() const
    {
        const auto size = document()->size();
        return QSize(int(size.width()), int(size.height()));
    }

    void TextEditExWithTrScrollBar::setScrollBarV(TransparentScrollBar* _scrollBar)
    {
        scrollBarV_ = _scrollBar;
        attachBar(_scrollBar, this);
    }

    void TextEditExWithTrScrollBar::mouseMoveEvent(QMouseEvent* _event)
    {
        fadeInBars();
        QTextBrowser::mouseMoveEvent(_event);
    }

    void TextEditExWithTrScrollBar::wheelEvent(QWheelEvent* _event)
    {
        fadeInBars();
        QTextBrowser::wheelEvent(_event);
    }

    // --- MouseMoveEventFilterForTrScrollBar

    MouseMoveEventFilterForTrScrollBar::MouseMoveEventFilterForTrScrollBar(TransparentScrollBar* _scrollBar)
        : QObject(_scrollBar), bar_(_scrollBar)
    {
    }

    bool MouseMoveEventFilterForTrScrollBar::eventFilter(QObject* _object, QEvent* _event)
    {
        if (_event->type() == QEvent::MouseMove && bar_)
            bar_->updatePos();
        return QObject::eventFilter(_object, _event);
    }

    // --- factories

    namespace scroll_hosts_detail
    {
        template <typename Host> void giveContentSize(TransparentScrollBar* _bar, Host* _host)
        {
            _bar->setGetContentSizeFunc([_host]() { return _host->contentSize(); });
        }
    } // namespace scroll_hosts_detail

    ListViewWithTrScrollBar* createListViewWithTrScrollBarV(QWidget* _parent, bool _isDark)
    {
        auto view = new ListViewWithTrScrollBar(_parent);
        auto bar = new TransparentScrollBarV(false, _isDark);
        scroll_hosts_detail::giveContentSize(bar, view);
        view->setScrollBarV(bar);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Utils::requireCustomWheelEvent(view->verticalScrollBar());
        view->setFocusPolicy(Qt::NoFocus);
        return view;
    }

    ScrollAreaWithTrScrollBar* createScrollAreaWithTrScrollBarH(QWidget* _parent, bool _keepButtonVisible)
    {
        auto area = new ScrollAreaWithTrScrollBar(_parent);
        auto bar = new TransparentScrollBarH(_keepButtonVisible, false);
        scroll_hosts_detail::giveContentSize(bar, area);
        area->setScrollBarH(bar);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Utils::requireCustomWheelEvent(area->horizontalScrollBar());
        return area;
    }

    ScrollAreaWithTrScrollBar* createScrollAreaWithTrScrollBarV(QWidget* _parent, bool _keepButtonVisible, bool _isDark)
    {
        auto area = new ScrollAreaWithTrScrollBar(_parent);
        auto bar = new TransparentScrollBarV(_keepButtonVisible, _isDark);
        scroll_hosts_detail::giveContentSize(bar, area);
        area->setScrollBarV(bar);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Utils::requireCustomWheelEvent(area->verticalScrollBar());
        return area;
    }

    TextEditExWithTrScrollBar* createTextEditExWithTrScrollBarV(QWidget* _parent)
    {
        auto edit = new TextEditExWithTrScrollBar(_parent);
        auto bar = new TransparentScrollBarV(false, false);
        scroll_hosts_detail::giveContentSize(bar, edit);
        edit->setScrollBarV(bar);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return edit;
    }
} // namespace Ui
