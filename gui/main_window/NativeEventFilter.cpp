#include "gui/main_window/NativeEventFilter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "gui/gui_settings.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/TitleWidgetEventFilter.h"
#include "gui/platform/x11_window.h"
#include "gui/utils/WindowController.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace native_filter_detail
    {
        // the frame's border, scaled
        int frameBorder()
        {
            return Utils::scaleValue(5);
        }

        std::vector<platform::x11::screen_area> screenAreas(const MainWindow::ScreenState& _state)
        {
            std::vector<platform::x11::screen_area> areas;
            for (const auto& s : _state.screens)
                areas.push_back({s.geometry, s.available});
            return areas;
        }

        // The border stays with the window: the page keeps its own hover states when the mouse leaves.
        class MainWindowController : public WindowController
        {
        public:
            using WindowController::WindowController;

        protected:
            bool handleLeave(QEvent* _event) override
            {
                WindowController::handleLeave(_event);
                return false;
            }
        };
    } // namespace native_filter_detail

    using namespace native_filter_detail;

    NativeEventFilter::NativeEventFilter(MainWindow* _window) : QObject(_window), window_(_window)
    {
        compositionEnabled_ = platform::x11::compositing_manager_running();
        onTaskbar_ = getGuiSettings()->getBoolValue("show_in_taskbar", true);
        controller_ = new MainWindowController(this);
        controller_->setBorderWidth(frameBorder());
        controller_->setOptions(WindowController::Resizing);
        controller_->setResizeMode(WindowController::ContinuousResize);
        _window->installEventFilter(this);

        if (qApp)
        {
            connect(qApp, &QGuiApplication::screenAdded, this,
                    [this](QScreen* _screen)
                    {
                        watchScreen(_screen);
                        onDisplayChanged();
                    });
            connect(qApp, &QGuiApplication::screenRemoved, this, &NativeEventFilter::onDisplayChanged);
            connect(qApp, &QGuiApplication::primaryScreenChanged, this, &NativeEventFilter::onDisplayChanged);
            for (auto s : QGuiApplication::screens())
                watchScreen(s);
        }
        hookNativeWindow();
    }

    NativeEventFilter::~NativeEventFilter() = default;

    void NativeEventFilter::watchScreen(QScreen* _screen)
    {
        connect(_screen, &QScreen::geometryChanged, this, &NativeEventFilter::onDisplayChanged);
        connect(_screen, &QScreen::availableGeometryChanged, this, &NativeEventFilter::onDisplayChanged);
    }

    void NativeEventFilter::hookNativeWindow()
    {
        if (!window_ || !window_->windowHandle() || window_->windowHandle() == native_)
            return;
        if (native_)
            native_->removeEventFilter(this);
        native_ = window_->windowHandle();
        // the controller resizes where no window manager does; this filter sees the presses first
        controller_->setWidget(window_, native_);
        native_->installEventFilter(this);
        connect(native_, &QWindow::screenChanged, this, &NativeEventFilter::onDisplayChanged);
    }

    bool NativeEventFilter::isMaximized() const
    {
        return window_ && window_->maximized_;
    }

    NativeEventFilter::HitArea NativeEventFilter::hitTest(const QPoint& _globalPos) const
    {
        if (!window_)
            return HitArea::Client;
        const int border = frameBorder();
        const auto topLeft = window_->mapToGlobal(window_->rect().topLeft());
        const auto bottomRight = window_->mapToGlobal(window_->rect().bottomRight());
        const int x = _globalPos.x();
        const int y = _globalPos.y();
        if (x <= topLeft.x() + border)
        {
            if (y <= topLeft.y() + border)
                return HitArea::TopLeft;
            if (y >= bottomRight.y() - border)
                return HitArea::BottomLeft;
            return HitArea::Left;
        }
        if (x >= bottomRight.x() - border)
        {
            if (y <= topLeft.y() + border)
                return HitArea::TopRight;
            if (y >= bottomRight.y() - border)
                return HitArea::BottomRight;
            return HitArea::Right;
        }
        if (y <= topLeft.y() + border)
            return HitArea::Top;
        if (y >= bottomRight.y() - border)
            return HitArea::Bottom;

        auto pos = window_->mapFromGlobal(_globalPos);
        if (isMaximized())
        {
            const auto g = window_->geometry();
            if (const auto work = platform::x11::work_area_of(g, screenAreas(window_->screenState())))
                pos += QPoint(g.left() - work->left(), g.top() - work->top());
        }
        const auto geometryIn = [this](const QWidget* _w) { return QRect(_w->mapTo(window_, QPoint(0, 0)), _w->size()); };
        if (!geometryIn(window_->titleWidget_).contains(pos))
            return HitArea::Client;
        for (const QWidget* w : {static_cast<QWidget*>(window_->logo_), static_cast<QWidget*>(window_->hideButton_),
                                 static_cast<QWidget*>(window_->maximizeButton_), static_cast<QWidget*>(window_->closeButton_)})
        {
            if (geometryIn(w).contains(pos))
                return HitArea::Client;
        }
        return HitArea::Caption;
    }

    Qt::Edges NativeEventFilter::edgesOf(HitArea _area)
    {
        switch (_area)
        {
        case HitArea::Left:
            return Qt::LeftEdge;
        case HitArea::Right:
            return Qt::RightEdge;
        case HitArea::Top:
            return Qt::TopEdge;
        case HitArea::Bottom:
            return Qt::BottomEdge;
        case HitArea::TopLeft:
            return Qt::TopEdge | Qt::LeftEdge;
        case HitArea::TopRight:
            return Qt::TopEdge | Qt::RightEdge;
        case HitArea::BottomLeft:
            return Qt::BottomEdge | Qt::LeftEdge;
        case HitArea::BottomRight:
            return Qt::BottomEdge | Qt::RightEdge;
        default:
            return {};
        }
    }

    bool NativeEventFilter::eventFilter(QObject* _watched, QEvent* _event)
    {
        if (window_)
        {
            if (_watched == native_ && nativeEvent(_event))
                return true;
            if (_watched == window_ && widgetEvent(_event))
                return true;
        }
        return QObject::eventFilter(_watched, _event);
    }

    bool NativeEventFilter::nativeEvent(QEvent* _event)
    {
        const auto type = _event->type();
        if (menuDrag_ != MenuDrag::None)
        {
            if (type == QEvent::MouseMove)
            {
                const auto delta = static_cast<QMouseEvent*>(_event)->globalPos() - menuStartCursor_;
                if (menuDrag_ == MenuDrag::Move)
                {
                    window_->move(menuStartGeometry_.topLeft() + delta);
                }
                else
                {
                    const QSize size(std::max(window_->minimumWidth(), menuStartGeometry_.width() + delta.x()),
                                     std::max(window_->minimumHeight(), menuStartGeometry_.height() + delta.y()));
                    window_->resize(size);
                }
                return true;
            }
            if (type == QEvent::MouseButtonPress)
            {
                endMenuDrag(false);
                return true;
            }
            if (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick)
                return true;
            if (type == QEvent::KeyPress)
            {
                const auto key = static_cast<QKeyEvent*>(_event)->key();
                if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
                    endMenuDrag(key == Qt::Key_Escape);
                return true;
            }
            return false;
        }

        switch (type)
        {
        case QEvent::MouseButtonPress:
        {
            auto e = static_cast<QMouseEvent*>(_event);
            captionArmed_ = false;
            if (e->button() != Qt::LeftButton || isMaximized())
                return false;
            const auto area = hitTest(e->globalPos());
            if (area == HitArea::Client)
                return false;
            savedNormalGeometry_ = window_->geometry();
            if (area == HitArea::Caption)
            {
                // the move starts with the drag, so that a double-click stays a double-click
                captionArmed_ = true;
                pressGlobal_ = e->globalPos();
                return false;
            }
            // no window manager to resize: the controller takes the press
            return platform::x11::start_system_resize(native_, edgesOf(area));
        }
        case QEvent::MouseMove:
        {
            auto e = static_cast<QMouseEvent*>(_event);
            if (!captionArmed_ || !(e->buttons() & Qt::LeftButton))
                return false;
            if ((e->globalPos() - pressGlobal_).manhattanLength() < QApplication::startDragDistance())
                return false;
            captionArmed_ = false;
            // the window manager moves from the press, so the window keeps under the pointer; without
            // one the title bar's own move follows the drag
            return platform::x11::start_system_move(native_, pressGlobal_);
        }
        case QEvent::MouseButtonRelease:
            captionArmed_ = false;
            return false;
        case QEvent::MouseButtonDblClick:
        {
            auto e = static_cast<QMouseEvent*>(_event);
            captionArmed_ = false;
            if (e->button() != Qt::LeftButton || hitTest(e->globalPos()) != HitArea::Caption)
                return false;
            window_->maximize();
            return true;
        }
        default:
            return false;
        }
    }

    bool NativeEventFilter::widgetEvent(QEvent* _event)
    {
        switch (_event->type())
        {
        case QEvent::Close:
            // the window manager's close hides the window; the program goes on
            if (_event->spontaneous())
            {
                _event->ignore();
                window_->hideWindow();
                return true;
            }
            return false;
        case QEvent::Show:
            hookNativeWindow();
            if (!onTaskbar_)
                platform::x11::set_skip_taskbar(native_, true);
            // a window shown minimised is not back yet
            if (hidden_ && !window_->isMinimized())
            {
                hidden_ = false;
                QTimer::singleShot(0, window_, &MainWindow::unhideWindow);
            }
            return false;
        case QEvent::Hide:
            hidden_ = true;
            if (menuDrag_ != MenuDrag::None)
                endMenuDrag(false);
            return false;
        case QEvent::WindowStateChange:
        {
            const bool wasMinimized = static_cast<QWindowStateChangeEvent*>(_event)->oldState() & Qt::WindowMinimized;
            if (wasMinimized && hidden_ && window_->isVisible() && !window_->isMinimized())
            {
                hidden_ = false;
                QTimer::singleShot(0, window_, &MainWindow::unhideWindow);
            }
            onWindowStateChanged();
            return false;
        }
        case QEvent::Move:
        case QEvent::Resize:
            if (isMaximized())
                QTimer::singleShot(0, this, &NativeEventFilter::holdToWorkArea);
            else if (restorePending_)
                QTimer::singleShot(0, this, &NativeEventFilter::restoreNormalGeometry);
            return false;
        default:
            return false;
        }
    }

    void NativeEventFilter::onWindowStateChanged()
    {
        const auto state = window_->windowState();
        if (state & Qt::WindowMinimized)
            return;
        const bool maximized = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
        // the window manager may maximise or restore the window by itself
        if (maximized != window_->maximized_)
        {
            window_->maximized_ = maximized;
            window_->saveMaximizedState();
        }
        controller_->setEnabled(!maximized);
        if (maximized == wasMaximized_)
            return;
        wasMaximized_ = maximized;
        if (maximized)
        {
            const auto normal = window_->normalGeometry();
            if (normal.isValid())
                savedNormalGeometry_ = normal;
            restorePending_ = false;
            holdAttempts_ = 0;
            QTimer::singleShot(0, this, &NativeEventFilter::holdToWorkArea);
        }
        else
        {
            restorePending_ = savedNormalGeometry_.isValid();
            QTimer::singleShot(0, this, &NativeEventFilter::restoreNormalGeometry);
        }
    }

    void NativeEventFilter::holdToWorkArea()
    {
        if (!window_ || !isMaximized() || window_->isMinimized())
            return;
        const auto g = window_->geometry();
        const auto areas = screenAreas(window_->screenState());
        auto work = platform::x11::work_area_of(g, areas);
        if (!work)
            work = platform::x11::work_area_at(g.center(), areas);
        if (!work || g == *work)
            return;
        // under a compositor a window that covers the work area is left as it is
        if (compositionEnabled_ && g.contains(*work))
            return;
        // a window manager that insists on its own rectangle wins after a few tries
        if (holdAttempts_ >= 3)
            return;
        ++holdAttempts_;
        // through the native window: the widget's own setGeometry would drop the maximised state
        if (native_)
            native_->setGeometry(*work);
    }

    void NativeEventFilter::restoreNormalGeometry()
    {
        if (!window_ || !restorePending_ || isMaximized() || window_->isMinimized())
            return;
        restorePending_ = false;
        if (savedNormalGeometry_.isValid() && window_->geometry() != savedNormalGeometry_)
            window_->setGeometry(savedNormalGeometry_);
    }

    void NativeEventFilter::onDisplayChanged()
    {
        if (!window_ || window_->isMinimized())
            return;
        window_->checkPosition();
        window_->updateCurrentScreen();
        holdAttempts_ = 0;
        if (isMaximized())
            QTimer::singleShot(0, this, &NativeEventFilter::holdToWorkArea);
    }

    void NativeEventFilter::showIconInTaskbar(bool _show)
    {
        onTaskbar_ = _show;
        hookNativeWindow();
        if (native_)
            platform::x11::set_skip_taskbar(native_, !_show);
    }

    void NativeEventFilter::startMenuMove()
    {
        startMenuDrag(MenuDrag::Move);
    }

    void NativeEventFilter::startMenuResize()
    {
        startMenuDrag(MenuDrag::Size);
    }

    void NativeEventFilter::startMenuDrag(MenuDrag _kind)
    {
        hookNativeWindow();
        if (!window_ || !native_ || isMaximized() || menuDrag_ != MenuDrag::None)
            return;
        const bool byWindowManager =
            _kind == MenuDrag::Move ? platform::x11::start_keyboard_move(native_) : platform::x11::start_keyboard_resize(native_);
        if (byWindowManager)
            return;
        menuDrag_ = _kind;
        menuStartCursor_ = QCursor::pos();
        menuStartGeometry_ = window_->geometry();
        savedNormalGeometry_ = menuStartGeometry_;
        window_->grabMouse(_kind == MenuDrag::Move ? Qt::SizeAllCursor : Qt::SizeFDiagCursor);
        window_->grabKeyboard();
    }

    void NativeEventFilter::endMenuDrag(bool _cancel)
    {
        if (menuDrag_ == MenuDrag::None)
            return;
        menuDrag_ = MenuDrag::None;
        if (window_)
        {
            window_->releaseMouse();
            window_->releaseKeyboard();
            if (_cancel)
                window_->setGeometry(menuStartGeometry_);
        }
    }

    void MainWindow::showIconInTaskbar(bool _show)
    {
        if (nativeFilter_)
            nativeFilter_->showIconInTaskbar(_show);
    }
} // namespace Ui
