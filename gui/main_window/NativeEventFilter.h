#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QScreen;
class QWindow;

namespace Ui
{
    class MainWindow;
    class WindowController;

    // What the frame of the frameless main window would give it on X11: moving by the caption and
    // resizing by the borders (through the window manager where one runs, else by ourselves),
    // maximising onto the work area, the window manager's close, unhiding and screen changes.
    // Installed on the main window and on its native window.
    class NativeEventFilter : public QObject
    {
        Q_OBJECT

    public:
        enum class HitArea
        {
            Client,
            Caption,
            Left,
            Right,
            Top,
            Bottom,
            TopLeft,
            TopRight,
            BottomLeft,
            BottomRight,
        };
        Q_ENUM(HitArea)

        explicit NativeEventFilter(MainWindow* _window);
        ~NativeEventFilter() override;

        // The part of the window under a global point: a border, the caption or the client area.
        HitArea hitTest(const QPoint& _globalPos) const;
        static Qt::Edges edgesOf(HitArea _area);

        bool eventFilter(QObject* _watched, QEvent* _event) override;

        // The window menu's move and size: the window manager's, else the pointer drags the
        // window (or its bottom-right corner) until a click; Escape puts it back.
        void startMenuMove();
        void startMenuResize();
        bool isMenuDragging() const { return menuDrag_ != MenuDrag::None; }

        void showIconInTaskbar(bool _show);
        bool isOnTaskbar() const { return onTaskbar_; }
        // a compositing manager ran when the window was made
        bool compositionEnabled() const { return compositionEnabled_; }
        WindowController* windowController() const { return controller_; }

    private:
        enum class MenuDrag
        {
            None,
            Move,
            Size,
        };

        void hookNativeWindow();
        bool nativeEvent(QEvent* _event);
        bool widgetEvent(QEvent* _event);
        void onWindowStateChanged();
        void onDisplayChanged();
        void watchScreen(QScreen* _screen);
        void holdToWorkArea();
        void restoreNormalGeometry();
        void startMenuDrag(MenuDrag _kind);
        void endMenuDrag(bool _cancel);
        bool isMaximized() const;

        QPointer<MainWindow> window_;
        QPointer<QWindow> native_;
        WindowController* controller_ = nullptr;

        QRect savedNormalGeometry_;
        bool restorePending_ = false;
        int holdAttempts_ = 0;
        bool wasMaximized_ = false;

        bool captionArmed_ = false;
        QPoint pressGlobal_;
        bool hidden_ = false;
        bool onTaskbar_ = true;
        bool compositionEnabled_ = false;

        MenuDrag menuDrag_ = MenuDrag::None;
        QPoint menuStartCursor_;
        QRect menuStartGeometry_;
    };
} // namespace Ui
