#include "gui/utils/WindowController.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "gui/styles/ThemeParameters.h"

namespace Ui
{
    RubberBandWidget::RubberBandWidget() : QRubberBand(QRubberBand::Rectangle, nullptr)
    {
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setAutoFillBackground(false);
    }

    void RubberBandWidget::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setOpacity(0.6);
        p.fillRect(rect().adjusted(15, 15, -15, -15), Styling::getParameters().getColor(Styling::StyleVariable::GHOST_PERCEPTIBLE));
    }

    struct WindowControllerPrivate
    {
        QPoint lastPos;
        QPointer<QWidget> widget;
        QPointer<QObject> eventSource;
        RubberBandWidget* rubberBand = nullptr;
        WindowController::ResizeMode resizeMode = WindowController::ContinuousResize;
        WindowController::Options options = WindowController::Resizing;
        Qt::Edges pressEdges;
        Qt::Edges hoverEdges;
        int borderWidth = 5;
        bool cursorChanged = false;
        bool pressed = false;
        bool dragging = false;
        bool enabled = true;
    };

    namespace window_controller_detail
    {
        // An edge that would make the rectangle smaller than the minimum stops moving its side.
        QRect clampToMinimum(QRect _rect, const QWidget* _w)
        {
            if (_rect.width() < _w->minimumWidth())
                _rect.setLeft(_w->x());
            if (_rect.height() < _w->minimumHeight())
                _rect.setTop(_w->y());
            return _rect;
        }

        Qt::CursorShape cursorFor(Qt::Edges _edges)
        {
            if (_edges == Qt::TopEdge || _edges == Qt::BottomEdge)
                return Qt::SizeVerCursor;
            if (_edges == Qt::LeftEdge || _edges == Qt::RightEdge)
                return Qt::SizeHorCursor;
            if (_edges == (Qt::TopEdge | Qt::LeftEdge) || _edges == (Qt::BottomEdge | Qt::RightEdge))
                return Qt::SizeFDiagCursor;
            return Qt::SizeBDiagCursor;
        }
    } // namespace window_controller_detail

    WindowController::WindowController(QObject* _parent) : QObject(_parent), d(std::make_unique<WindowControllerPrivate>())
    {
        d->rubberBand = createRubberBand();
    }

    WindowController::~WindowController()
    {
        if (d->eventSource)
            d->eventSource->removeEventFilter(this);
        d->rubberBand->deleteLater();
    }

    QRubberBand* WindowController::rubberBand() const
    {
        return d->rubberBand;
    }

    RubberBandWidget* WindowController::createRubberBand()
    {
        return new RubberBandWidget();
    }

    void WindowController::setWidget(QWidget* _widget, QObject* _eventSource)
    {
        if (_widget == d->widget && _eventSource == d->eventSource)
            return;
        if (d->eventSource)
            d->eventSource->removeEventFilter(this);
        d->eventSource = nullptr;
        d->widget = nullptr;
        if (!_widget)
            return;
        d->eventSource = _eventSource ? _eventSource : _widget;
        d->eventSource->installEventFilter(this);
        if (!(_widget->windowFlags() & Qt::FramelessWindowHint))
            d->options &= ~Resizing;
        d->widget = _widget;
        _widget->setAttribute(Qt::WA_MouseTracking);
        _widget->setAttribute(Qt::WA_Hover);
        d->rubberBand->setMinimumSize(_widget->minimumSize());
    }

    QWidget* WindowController::widget() const
    {
        return d->widget;
    }

    bool WindowController::enabled() const
    {
        return d->enabled;
    }

    void WindowController::setEnabled(bool _enabled)
    {
        if (d->enabled == _enabled)
            return;
        d->enabled = _enabled;
        if (!_enabled)
            d->rubberBand->hide();
        Q_EMIT enabledChanged(_enabled);
    }

    int WindowController::borderWidth() const
    {
        return d->borderWidth;
    }

    void WindowController::setBorderWidth(int _width)
    {
        if (d->borderWidth == _width)
            return;
        d->borderWidth = _width;
        Q_EMIT borderWidthChanged(_width);
    }

    WindowController::Options WindowController::options() const
    {
        return d->options;
    }

    void WindowController::setOptions(Options _options)
    {
        if (d->options == _options)
            return;
        d->options = _options;
        if (d->widget && (_options & RubberBand))
            d->rubberBand->setMinimumSize(d->widget->minimumSize());
        if (d->widget && !(d->widget->windowFlags() & Qt::FramelessWindowHint))
            d->options &= ~Resizing;
        Q_EMIT optionsChanged(d->options);
    }

    WindowController::ResizeMode WindowController::resizeMode() const
    {
        return d->resizeMode;
    }

    void WindowController::setResizeMode(ResizeMode _mode)
    {
        d->resizeMode = _mode;
    }

    Qt::Edges WindowController::hitTest(const QPoint& _globalPos, const QRect& _rect) const
    {
        const int e = d->borderWidth;
        const int x = _globalPos.x();
        const int y = _globalPos.y();
        const int l = _rect.left();
        const int t = _rect.top();
        const int r = _rect.right();
        const int b = _rect.bottom();
        const auto in = [](int _v, int _from, int _to) { return _v >= _from && _v <= _to; };
        if (in(x, l - e, l + e) && in(y, t + e, b - e))
            return Qt::LeftEdge;
        if (in(x, r - e, r) && in(y, t + e, b - e))
            return Qt::RightEdge;
        if (in(x, l + e, r - e) && in(y, b - e, b))
            return Qt::BottomEdge;
        if (in(x, l + e, r - e) && in(y, t, t + e))
            return Qt::TopEdge;
        if (in(x, l, l + e) && in(y, b - e, b))
            return Qt::BottomEdge | Qt::LeftEdge;
        if (in(x, r - e, r) && in(y, b - e, b))
            return Qt::BottomEdge | Qt::RightEdge;
        if (in(x, r - e, r) && in(y, t, t + e))
            return Qt::TopEdge | Qt::RightEdge;
        if (in(x, l, l + e) && in(y, t, t + e))
            return Qt::TopEdge | Qt::LeftEdge;
        return {};
    }

    bool WindowController::eventFilter(QObject* _watched, QEvent* _event)
    {
        if (d->enabled && _watched == d->eventSource)
        {
            switch (_event->type())
            {
            case QEvent::MouseButtonPress:
                return handleMousePress(static_cast<QMouseEvent*>(_event));
            case QEvent::MouseButtonRelease:
                return handleMouseRelease(static_cast<QMouseEvent*>(_event));
            case QEvent::MouseMove:
                return handleMouseMove(static_cast<QMouseEvent*>(_event));
            case QEvent::Leave:
                return handleLeave(_event);
            case QEvent::HoverMove:
                return handleHoverMove(static_cast<QHoverEvent*>(_event));
            case QEvent::Hide:
                d->pressed = false;
                d->dragging = false;
                d->rubberBand->hide();
                if (d->widget)
                    d->widget->unsetCursor();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(_watched, _event);
    }

    bool WindowController::handleMousePress(QMouseEvent* _event)
    {
        if (!d->widget || _event->button() != Qt::LeftButton)
            return false;
        d->pressed = true;
        d->pressEdges = hitTest(_event->globalPos(), d->widget->frameGeometry());
        if ((d->options & Resizing) && d->resizeMode == OnDemandResize)
            d->rubberBand->setGeometry(d->widget->geometry());
        if (d->pressEdges)
        {
            d->rubberBand->setGeometry(d->widget->geometry());
            if ((d->options & RubberBand) && d->rubberBand->isHidden())
                d->rubberBand->show();
        }
        const int e = d->borderWidth;
        if ((d->options & Dragging) && d->widget->rect().adjusted(e, e, -e, -e).contains(_event->pos()))
        {
            d->dragging = true;
            d->lastPos = _event->globalPos();
        }
        if (d->options & Resizing)
            return bool(d->pressEdges);
        if (d->options & RequireMouseEvents)
            return false;
        return d->dragging;
    }

    bool WindowController::handleMouseMove(QMouseEvent* _event)
    {
        if (!d->widget)
            return false;
        updateCursor(_event->globalPos());
        if (!d->pressed)
            return false;
        if (d->dragging)
        {
            d->widget->move(d->widget->frameGeometry().topLeft() + _event->globalPos() - d->lastPos);
            d->lastPos = _event->globalPos();
        }
        if (d->options & Resizing)
        {
            if (!d->pressEdges)
                return false;
            auto r = d->widget->geometry();
            const auto pos = _event->globalPos();
            if (d->pressEdges & Qt::TopEdge)
                r.setTop(pos.y());
            if (d->pressEdges & Qt::LeftEdge)
                r.setLeft(pos.x());
            if (d->pressEdges & Qt::RightEdge)
                r.setRight(pos.x());
            if (d->pressEdges & Qt::BottomEdge)
                r.setBottom(pos.y());
            if (d->rubberBand->isVisible())
                d->rubberBand->setGeometry(window_controller_detail::clampToMinimum(r, d->rubberBand));
            if (d->resizeMode == ContinuousResize)
                d->widget->setGeometry(window_controller_detail::clampToMinimum(r, d->widget));
            _event->ignore();
            return true;
        }
        if (d->options & RequireMouseEvents)
            return false;
        return d->dragging;
    }

    bool WindowController::handleMouseRelease(QMouseEvent*)
    {
        if (!d->widget)
            return false;
        if (d->pressed && (d->options & Resizing) && d->resizeMode == OnDemandResize)
            d->widget->setGeometry(d->rubberBand->geometry());
        d->pressed = false;
        d->dragging = false;
        d->rubberBand->hide();
        return false;
    }

    bool WindowController::handleLeave(QEvent*)
    {
        if (!d->widget)
            return false;
        if (!d->pressed)
            d->widget->unsetCursor();
        return true;
    }

    bool WindowController::handleHoverMove(QHoverEvent* _event)
    {
        if (d->widget)
            updateCursor(d->widget->mapToGlobal(_event->pos()));
        return false;
    }

    void WindowController::updateCursor(const QPoint& _globalPos)
    {
        if (!d->widget)
            return;
        if (d->widget->isFullScreen() || d->widget->isMaximized())
        {
            if (d->cursorChanged)
                d->widget->unsetCursor();
            return;
        }
        if (d->pressed || d->borderWidth == 0)
            return;
        d->hoverEdges = hitTest(_globalPos, d->widget->frameGeometry());
        d->cursorChanged = true;
        if (d->hoverEdges)
        {
            d->widget->setCursor(window_controller_detail::cursorFor(d->hoverEdges));
        }
        else
        {
            d->widget->unsetCursor();
            d->cursorChanged = false;
        }
    }
} // namespace Ui
