#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "gui/types/fstring.h"

class QPainter;
class QTimer;

namespace Ui
{
    class TooltipWidget;
    class TextWidget;
} // namespace Ui

namespace Tooltip
{
    enum ArrowDirection
    {
        Auto = 0,
        Down = 1,
        Up = 2
    };

    enum ArrowPointPos
    {
        Top = 0,
        Middle = 1,
        Bottom = 2
    };

    enum TooltipMode
    {
        Default = 0,
        Multiline = 1
    };

    // scoped: its Default would clash with the mode's
    enum class TooltipStyle
    {
        Default = 0,
        Video = 1
    };

    struct TooltipParams
    {
        QRect objectRect;
        QSize maxSize;
        ArrowDirection direction = Auto;
        ArrowPointPos position = Top;
        QRect boundingRect;
        TooltipMode mode = Default;
        QWidget* parent = nullptr;
        TooltipStyle style = TooltipStyle::Default;
        bool animated = true;
        QString aimId;
        Data::FString text;
        int alignment = 0;
        bool onlyIfExpected = false;
    };

    bool show(TooltipParams _params);
    void showMention(const TooltipParams& _params);
    void hide();
    void forceShow(bool _force);
    bool isVisible();
    bool canWheel();
    void wheel(QEvent* _event);
    Data::FString text();
    void setExpectedText(const Data::FString& _text);

    int getDefaultMaxWidth();
    int getArrowHeight();
    int getCornerRadius();
    int getDefaultArrowOffset();
    int getMentionMaxHeight();
    int getShadowSize();

    void drawBigTooltip(QPainter* _p, const QRect& _rect, int _arrowOffset, int _arrowMode, bool _dark);
    void drawTooltip(QPainter* _p, const QRect& _rect, int _arrowOffset, int _arrowMode, bool _dark);

    // Shows the widget's toolTip() text as one of our tooltips instead of the platform's.
    class TooltipHandler : public QObject
    {
        Q_OBJECT

    public:
        explicit TooltipHandler(QWidget* _widget);
        void setParams(const TooltipParams& _params) { params_ = _params; }
        bool isShown() const { return shown_; }

    public Q_SLOTS:
        void hideToolTip();
        void onMacOsTimer();

    public:
        bool eventFilter(QObject* _object, QEvent* _event) override;

    private:
        void showToolTip();

        QWidget* widget_;
        TooltipParams params_;
        bool shown_ = false;
    };
} // namespace Tooltip

namespace Ui
{
    // Keeps a tooltip window up only while the pointer stays on its object.
    class BaseTooltip : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void hidden();

    public:
        explicit BaseTooltip(QWidget* _parent);
        ~BaseTooltip() override;

        virtual void hideTooltip(bool _force);
        virtual bool isHovered() const;

        bool isShown() const;
        void setObjectWidth(int _width);
        void showTooltip(Tooltip::ArrowPointPos _position, const QSize& _maxSize, const QRect& _boundingRect,
                         Tooltip::ArrowDirection _direction);
        void setAnimated(bool _animated) { animated_ = _animated; }
        TooltipWidget* window() const { return tooltip_; }
        QTimer* hoverTimer() const { return timer_; }

    public Q_SLOTS:
        void check();

    protected:
        TooltipWidget* tooltip_ = nullptr;
        QRect objectRect_;
        QTimer* timer_;
        bool animated_ = true;
    };

    class TextTooltip : public BaseTooltip
    {
        Q_OBJECT

    public:
        explicit TextTooltip(QWidget* _parent);

        void createTooltip(Tooltip::TooltipStyle _style);
        void showTooltip(const Tooltip::TooltipParams& _params);
        Data::FString getText() const;
        void setForceShow(bool _force) { forceShow_ = _force; }
        bool canScroll() const;
        void wheel(QEvent* _event);

        void hideTooltip(bool _force) override;
        bool isHovered() const override;

    private:
        TextWidget* text_;
        bool forceShow_ = false;
    };

    // The contact card of a mention; it shows nothing yet.
    class MentionTooltip : public BaseTooltip
    {
        Q_OBJECT

    public:
        explicit MentionTooltip(QWidget* _parent) : BaseTooltip(_parent) {}
        void show(const QString&, const QRect&, const QSize&, const QRect&, Tooltip::ArrowDirection, Tooltip::ArrowPointPos) {}
    };
} // namespace Ui

namespace Tooltip
{
    // The current tooltip, for tests and owners that need the object itself.
    Ui::BaseTooltip* current();
} // namespace Tooltip
