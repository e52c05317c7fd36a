#pragma once

#include <QPushButton>

#include "gui/styles/ThemeColorKey.h"

namespace Ui
{
    enum DialogButtonRole
    {
        CANCEL = 0,
        CONFIRM = 1,
        CONFIRM_DELETE = 2,
        DISABLED = 3,
        PRIMARY_OUTLINE = 4,
        CUSTOM = 5
    };

    // The rounded flat button of dialogs; its role sets its colours. The disabled look is a role:
    // the widget stays enabled for Qt and only ignores presses.
    class DialogButton : public QPushButton
    {
        Q_OBJECT

    public:
        DialogButton(QWidget* _parent, const QString& _text, int _role, bool _tooltipTextColor = false);

        void changeRole(int _role);
        int role() const { return role_; }
        void setEnabled(bool _enabled);
        bool isEnabled() const { return role_ != DISABLED; }

        void setBackgroundColors(const Styling::ThemeColorKey& _normal, const Styling::ThemeColorKey& _hovered,
                                 const Styling::ThemeColorKey& _pressed);
        void setBorderColors(const Styling::ThemeColorKey& _normal, const Styling::ThemeColorKey& _hovered,
                             const Styling::ThemeColorKey& _pressed);
        void setTextColors(const Styling::ThemeColorKey& _normal, const Styling::ThemeColorKey& _hovered,
                           const Styling::ThemeColorKey& _pressed);
        void setBorderVisible(bool _visible) { borderVisible_ = _visible; }
        void fitWidthToText();

        bool isHovered() const { return hovered_; }
        bool isPressedLook() const { return pressed_; }
        // Background, border and text colours of the look painted now.
        QColor currentBackground();
        QColor currentBorder();
        QColor currentText();
        // normal, hovered, pressed
        QColor background(int _state);
        QColor border(int _state);
        QColor textColor(int _state);

    public Q_SLOTS:
        void onThemeChanged();

    protected:
        void paintEvent(QPaintEvent* _e) override;
        void enterEvent(QEvent* _e) override;
        void leaveEvent(QEvent* _e) override;
        void focusInEvent(QFocusEvent* _e) override;
        void focusOutEvent(QFocusEvent* _e) override;
        void mousePressEvent(QMouseEvent* _e) override;
        void mouseReleaseEvent(QMouseEvent* _e) override;
        void keyPressEvent(QKeyEvent* _e) override;
        void keyReleaseEvent(QKeyEvent* _e) override;

    private:
        void applyRoleColors();
        int lookIndex() const;

        QString initialText_;
        int initialRole_;
        int role_;
        int radius_ = 0;
        Styling::ColorContainer bg_[3];
        Styling::ColorContainer border_[3];
        Styling::ColorContainer text_[3];
        bool hovered_ = false;
        bool pressed_ = false;
        bool borderVisible_ = true;
        bool tooltipTextColor_;
    };
} // namespace Ui
