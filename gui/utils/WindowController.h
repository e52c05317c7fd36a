#pragma once

#include <memory>

#include <QObject>
#include <QRubberBand>

class QHoverEvent;
class QMouseEvent;

namespace Ui
{
    // The preview of a new window geometry while an edge is dragged.
    class RubberBandWidget : public QRubberBand
    {
        Q_OBJECT

    public:
        RubberBandWidget();

    protected:
        void paintEvent(QPaintEvent* _event) override;
    };

    struct WindowControllerPrivate;

    // Moving and resizing of a frameless top-level window by the mouse, as a frame would give them.
    class WindowController : public QObject
    {
        Q_OBJECT
        Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
        Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)
        Q_PROPERTY(Options options READ options WRITE setOptions NOTIFY optionsChanged)

    public:
        enum ResizeMode
        {
            ContinuousResize = 0,
            OnDemandResize = 1,
        };
        Q_ENUM(ResizeMode)

        enum Option
        {
            None = 0,
            Resizing = 1,
            Dragging = 2,
            RubberBand = 4,
            RequireMouseEvents = 8,
        };
        Q_DECLARE_FLAGS(Options, Option)
        Q_FLAG(Options)

    Q_SIGNALS:
        void enabledChanged(bool _enabled);
        void borderWidthChanged(int _width);
        void optionsChanged(Ui::WindowController::Options _options);

    public:
        explicit WindowController(QObject* _parent = nullptr);
        ~WindowController() override;

        // _eventSource: the object whose events are watched, the widget itself when null.
        void setWidget(QWidget* _widget, QObject* _eventSource = nullptr);
        QWidget* widget() const;

        bool enabled() const;
        void setEnabled(bool _enabled);
        int borderWidth() const;
        void setBorderWidth(int _width);
        Options options() const;
        void setOptions(Options _options);
        ResizeMode resizeMode() const;
        void setResizeMode(ResizeMode _mode);

        // The edges of _rect (global, bounds inclusive) that _globalPos lies on; 0 inside.
        Qt::Edges hitTest(const QPoint& _globalPos, const QRect& _rect) const;

        bool eventFilter(QObject* _watched, QEvent* _event) override;

    protected:
        virtual bool handleHoverMove(QHoverEvent* _event);
        virtual bool handleLeave(QEvent* _event);
        virtual bool handleMousePress(QMouseEvent* _event);
        virtual bool handleMouseRelease(QMouseEvent* _event);
        virtual bool handleMouseMove(QMouseEvent* _event);
        virtual void updateCursor(const QPoint& _globalPos);
        virtual RubberBandWidget* createRubberBand();

        QRubberBand* rubberBand() const;

    private:
        std::unique_ptr<WindowControllerPrivate> d;
    };
} // namespace Ui

Q_DECLARE_OPERATORS_FOR_FLAGS(Ui::WindowController::Options)
