#pragma once

#include <QTimer>
#include <QWidget>

#include "gui/controls/textrendering/TextRendering.h"

class QVariantAnimation;

namespace Ui
{
    enum class ClickType
    {
        byMouse = 0,
        byKeyboard = 1
    };

    // The base of the custom-painted clickable items: clicks, hover and press state, optional
    // background, hover and focus colours, and a delayed text tooltip.
    class ClickableWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void clicked();
        void clickedWithButton(Ui::ClickType _type);
        void pressed();
        void released();
        void moved();
        void hoverChanged(bool);
        void pressChanged(bool);
        void shown();

    public:
        explicit ClickableWidget(QWidget* _parent);

        bool isHovered() const { return hovered_; }
        bool isPressed() const { return pressed_; }
        void setHovered(bool _hovered);
        void setPressed(bool _pressed);

        void setFocusColor(const QColor& _color);
        void setHoverColor(const QColor& _color) { hoverColor_ = _color; }
        void setBackgroundColor(const QColor& _color) { bgColor_ = _color; }

        virtual void setTooltipText(const QString& _text) { tooltipText_ = _text; }
        virtual const QString& getTooltipText() const { return tooltipText_; }
        virtual void onTooltipTimer();
        virtual bool canShowTooltip();
        virtual void showToolTip();
        void hideToolTip();

        void emitClicked(Ui::ClickType _type);

        void setNextFocusWidget(QWidget* _widget) { nextFocusWidget_ = _widget; }
        QWidget* nextFocusWidget() const;

        void animateFocusIn();
        void animateFocusOut();
        bool isUnderCursor() const;

        QTimer& tooltipTimer() { return tooltipTimer_; }
        QVariantAnimation* focusAnimation() const { return animation_; }

    protected:
        bool event(QEvent* _e) override;
        void mousePressEvent(QMouseEvent* _e) override;
        void mouseReleaseEvent(QMouseEvent* _e) override;
        void mouseMoveEvent(QMouseEvent* _e) override;
        void keyPressEvent(QKeyEvent* _e) override;
        void focusInEvent(QFocusEvent* _e) override;
        void focusOutEvent(QFocusEvent* _e) override;
        void enterEvent(QEvent* _e) override;
        void leaveEvent(QEvent* _e) override;
        void paintEvent(QPaintEvent* _e) override;
        void showEvent(QShowEvent* _e) override;
        bool focusNextPrevChild(bool _next) override;

    private:
        QColor focusColor_;
        QColor hoverColor_;
        QColor bgColor_;
        QVariantAnimation* animation_;
        QTimer tooltipTimer_;
        bool tooltipAllowed_ = true;
        QString tooltipText_;
        QWidget* nextFocusWidget_ = nullptr;
        bool hovered_ = false;
        bool pressed_ = false;
    };

    // A clickable widget with one line of text over its painting.
    class ClickableTextWidget : public ClickableWidget
    {
        Q_OBJECT

    public:
        ClickableTextWidget(QWidget* _parent, const QFont& _font, const Styling::ThemeColorKey& _color,
                            TextRendering::HorizontalAlign _align = TextRendering::HorizontalAlign::LEFT);

        void setText(const Data::FString& _text);
        void setColor(const Styling::ThemeColorKey& _color);
        void setFont(const QFont& _font);
        void setLeftOffset(int _offset);
        void elideText();
        QSize sizeHint() const override;

    protected:
        void paintEvent(QPaintEvent* _e) override;
        void resizeEvent(QResizeEvent* _e) override;

    private:
        TextRendering::TextUnitPtr text_;
        int desiredWidth_ = 0;
        int leftOffset_ = 0;
    };
} // namespace Ui

Q_DECLARE_METATYPE(Ui::ClickType)
