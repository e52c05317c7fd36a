#include "gui/controls/DialogButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>

#include "gui/fonts.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/utils.h"

namespace dialog_button_detail
{
    class ProxyStyle : public QProxyStyle
    {
    public:
        QSize sizeFromContents(ContentsType _type, const QStyleOption* _option, const QSize& _size, const QWidget* _widget) const override
        {
            auto result = QProxyStyle::sizeFromContents(_type, _option, _size, _widget);
            if (_type == QStyle::CT_PushButton)
                result.setWidth(result.width() + Utils::scaleValue(40));
            return result;
        }
    };

    bool isFilled(int _role)
    {
        return _role == Ui::CONFIRM || _role == Ui::CONFIRM_DELETE || _role == Ui::DISABLED;
    }
} // namespace dialog_button_detail

namespace Ui
{
    using Styling::StyleVariable;

    DialogButton::DialogButton(QWidget* _parent, const QString& _text, int _role, bool _tooltipTextColor)
        : QPushButton(_parent), initialText_(_text), initialRole_(_role), role_(_role), tooltipTextColor_(_tooltipTextColor)
    {
        for (int i = 0; i < 3; ++i)
        {
            bg_[i] = Styling::ColorContainer(QColor(Qt::transparent));
            border_[i] = Styling::ColorContainer(QColor(Qt::transparent));
            text_[i] = Styling::ColorContainer(QColor(Qt::transparent));
        }
        auto style = new dialog_button_detail::ProxyStyle();
        style->setParent(this);
        setStyle(style);

        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
        setFlat(true);
        setFixedHeight(Utils::scaleValue(32));
        changeRole(_role);

        const auto font = Fonts::appFontScaledWithWeight(14, Fonts::FontWeight::SemiBold);
        const int width = QFontMetrics(font).horizontalAdvance(_text) + 2 * Utils::scaleValue(10);
        setMinimumWidth(std::max(width, Utils::scaleValue(80)));
        setFont(font);
        QAbstractButton::setText(_text);

        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this, &DialogButton::onThemeChanged);
    }

    void DialogButton::changeRole(int _role)
    {
        // outlined roles take a transparent fill again after a filled one
        const bool clearFill = dialog_button_detail::isFilled(role_) && (_role == CANCEL || _role == PRIMARY_OUTLINE);
        role_ = _role;
        setCursor(role_ == DISABLED ? Qt::ArrowCursor : Qt::PointingHandCursor);
        if (clearFill)
        {
            for (auto& c : bg_)
                c = Styling::ColorContainer(QColor(Qt::transparent));
        }
        applyRoleColors();
        update();
    }

    void DialogButton::applyRoleColors()
    {
        const auto set3 = [](Styling::ColorContainer* _c, StyleVariable _n, StyleVariable _h, StyleVariable _p)
        {
            _c[0] = Styling::ColorContainer(Styling::ThemeColorKey(_n));
            _c[1] = Styling::ColorContainer(Styling::ThemeColorKey(_h));
            _c[2] = Styling::ColorContainer(Styling::ThemeColorKey(_p));
        };
        const auto white = tooltipTextColor_ ? StyleVariable::BACKGROUND_CALL_TOOLTIP : StyleVariable::BASE_GLOBALWHITE;
        switch (role_)
        {
        case CANCEL:
            set3(border_, StyleVariable::BASE_SECONDARY, StyleVariable::BASE_SECONDARY_HOVER, StyleVariable::BASE_SECONDARY_ACTIVE);
            set3(text_, StyleVariable::BASE_SECONDARY, StyleVariable::BASE_SECONDARY_HOVER, StyleVariable::BASE_SECONDARY_ACTIVE);
            break;
        case CONFIRM:
            set3(bg_, StyleVariable::PRIMARY, StyleVariable::PRIMARY_HOVER, StyleVariable::PRIMARY_ACTIVE);
            set3(border_, StyleVariable::PRIMARY, StyleVariable::PRIMARY_HOVER, StyleVariable::PRIMARY_ACTIVE);
            set3(text_, white, white, white);
            break;
        case CONFIRM_DELETE:
            set3(bg_, StyleVariable::SECONDARY_ATTENTION, StyleVariable::SECONDARY_ATTENTION, StyleVariable::SECONDARY_ATTENTION);
            set3(border_, StyleVariable::SECONDARY_ATTENTION, StyleVariable::SECONDARY_ATTENTION, StyleVariable::SECONDARY_ATTENTION);
            set3(text_, white, white, white);
            break;
        case DISABLED:
            set3(bg_, StyleVariable::BASE_SECONDARY, StyleVariable::BASE_SECONDARY, StyleVariable::BASE_SECONDARY);
            set3(border_, StyleVariable::BASE_SECONDARY, StyleVariable::BASE_SECONDARY, StyleVariable::BASE_SECONDARY);
            set3(text_, white, white, white);
            break;
        case PRIMARY_OUTLINE:
            set3(border_, StyleVariable::PRIMARY, StyleVariable::PRIMARY_HOVER, StyleVariable::PRIMARY_ACTIVE);
            set3(text_, StyleVariable::TEXT_PRIMARY, StyleVariable::TEXT_PRIMARY, StyleVariable::TEXT_PRIMARY);
            break;
        default:
            break;
        }
    }

    void DialogButton::setEnabled(bool _enabled)
    {
        changeRole(_enabled ? initialRole_ : DISABLED);
    }

    void DialogButton::setBackgroundColors(const Styling::ThemeColorKey& _n, const Styling::ThemeColorKey& _h,
                                           const Styling::ThemeColorKey& _p)
    {
        bg_[0] = Styling::ColorContainer(_n);
        bg_[1] = Styling::ColorContainer(_h);
        bg_[2] = Styling::ColorContainer(_p);
    }

    void DialogButton::setBorderColors(const Styling::ThemeColorKey& _n, const Styling::ThemeColorKey& _h, const Styling::ThemeColorKey& _p)
    {
        border_[0] = Styling::ColorContainer(_n);
        border_[1] = Styling::ColorContainer(_h);
        border_[2] = Styling::ColorContainer(_p);
    }

    void DialogButton::setTextColors(const Styling::ThemeColorKey& _n, const Styling::ThemeColorKey& _h, const Styling::ThemeColorKey& _p)
    {
        text_[0] = Styling::ColorContainer(_n);
        text_[1] = Styling::ColorContainer(_h);
        text_[2] = Styling::ColorContainer(_p);
    }

    void DialogButton::fitWidthToText()
    {
        const auto m = contentsMargins();
        setFixedWidth(fontMetrics().horizontalAdvance(text()) + m.left() + m.right());
    }

    void DialogButton::onThemeChanged()
    {
        applyRoleColors();
        update();
    }

    int DialogButton::lookIndex() const
    {
        return hovered_ ? 1 : (pressed_ ? 2 : 0);
    }

    QColor DialogButton::currentBackground()
    {
        return bg_[lookIndex()].actualColor();
    }

    QColor DialogButton::currentBorder()
    {
        return border_[lookIndex()].actualColor();
    }

    QColor DialogButton::currentText()
    {
        return text_[lookIndex()].actualColor();
    }

    QColor DialogButton::background(int _state)
    {
        return bg_[_state].actualColor();
    }

    QColor DialogButton::border(int _state)
    {
        return border_[_state].actualColor();
    }

    QColor DialogButton::textColor(int _state)
    {
        return text_[_state].actualColor();
    }

    void DialogButton::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int look = lookIndex();
        if (borderVisible_)
            p.setPen(border_[look].actualColor());
        else
            p.setPen(Qt::NoPen);
        p.setBrush(bg_[look].actualColor());
        const int radius = radius_ ? radius_ : std::min(width(), height()) / 2;
        const int inset = borderVisible_ ? Utils::scaleValue(1) : 0;
        p.drawRoundedRect(rect().adjusted(inset, inset, -inset, -inset), radius, radius, Qt::AbsoluteSize);
        p.setPen(text_[look].actualColor());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

    void DialogButton::enterEvent(QEvent* _e)
    {
        hovered_ = true;
        update();
        QWidget::enterEvent(_e);
    }

    void DialogButton::leaveEvent(QEvent* _e)
    {
        if (hasFocus())
            return;
        hovered_ = false;
        update();
        QWidget::leaveEvent(_e);
    }

    void DialogButton::focusInEvent(QFocusEvent* _e)
    {
        hovered_ = true;
        if (role_ == DISABLED)
            return;
        update();
        QPushButton::focusInEvent(_e);
    }

    void DialogButton::focusOutEvent(QFocusEvent* _e)
    {
        hovered_ = false;
        if (role_ == DISABLED)
            return;
        update();
        QPushButton::focusOutEvent(_e);
    }

    void DialogButton::mousePressEvent(QMouseEvent* _e)
    {
        pressed_ = true;
        if (role_ == DISABLED)
            return;
        update();
        QAbstractButton::mousePressEvent(_e);
    }

    void DialogButton::mouseReleaseEvent(QMouseEvent* _e)
    {
        pressed_ = false;
        if (role_ == DISABLED)
            return;
        update();
        QAbstractButton::mouseReleaseEvent(_e);
    }

    void DialogButton::keyPressEvent(QKeyEvent* _e)
    {
        if (role_ == DISABLED)
            return;
        switch (_e->key())
        {
        case Qt::Key_Space:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pressed_ = true;
            update();
            QPushButton::keyPressEvent(_e);
            break;
        default:
            _e->accept();
            break;
        }
    }

    void DialogButton::keyReleaseEvent(QKeyEvent* _e)
    {
        // the pressed look of a key press ends with its release
        if (pressed_)
        {
            pressed_ = false;
            update();
        }
        QPushButton::keyReleaseEvent(_e);
    }
} // namespace Ui
