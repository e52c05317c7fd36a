#include "gui/main_window/input_widget/SubmitButton.h"

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "common.shared/utils/testing.h"
#include "gui/controls/ContextMenu.h"
#include "gui/controls/tooltip/Tooltip.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/input_widget/InputWidget.h"
#include "gui/my_info.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/features.h"
#include "gui/utils/media_utils.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"
#include "gui/voip/VoipProxy.h"

namespace Ui
{
    namespace submit_button_detail
    {
        using Styling::StyleVariable;

        constexpr int maxScheduledMessages = 100;

        QString iconPath(int _state)
        {
            switch (SubmitButton::State(_state))
            {
            case SubmitButton::State::Ptt:
                return QStringLiteral(":/send_ptt");
            case SubmitButton::State::Send:
                return QStringLiteral(":/send");
            case SubmitButton::State::Edit:
                return QStringLiteral(":/apply_edit");
            case SubmitButton::State::Scheduled:
                return QStringLiteral(":/scheduled_icon");
            }
            return QString();
        }

        QSize buttonIconSize()
        {
            return QSize(Utils::scaleValue(32), Utils::scaleValue(32));
        }

        // A filled disc in _disc with the icon at 20 x 20 in white on it.
        QPixmap badge(const QString& _icon, const QColor& _disc)
        {
            QPixmap canvas(Utils::scaleBitmapSize(buttonIconSize()));
            canvas.setDevicePixelRatio(Utils::scaleBitmapRatio());
            canvas.fill(Qt::transparent);
            QPainter p(&canvas);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(_disc);
            p.drawEllipse(Utils::unscaleBitmapRect(canvas.rect()));
            const auto icon = Utils::renderSvgScaled(_icon, QSize(20, 20), Styling::getColor(StyleVariable::BASE_GLOBALWHITE));
            const int ratio = Utils::scaleBitmapRatio();
            p.drawPixmap(Utils::scaleValue(6), (canvas.height() - icon.height()) / 2 / ratio, icon);
            return canvas;
        }

        // The edit tick on a smaller disc in the solid text colour.
        QPixmap editBadge(const QColor& _iconColor)
        {
            QPixmap canvas(Utils::scaleBitmapSize(buttonIconSize()));
            canvas.setDevicePixelRatio(Utils::scaleBitmapRatio());
            canvas.fill(Qt::transparent);
            QPainter p(&canvas);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Styling::getColor(StyleVariable::TEXT_SOLID_PERMANENT));
            const int ratio = Utils::scaleBitmapRatio();
            const double d = canvas.width() / std::sqrt(2.5) / ratio;
            const QPointF center(canvas.width() / 2.0 / ratio, canvas.height() / 2.0 / ratio);
            p.drawEllipse(center, d / 2, d / 2);
            p.drawPixmap(0, 0, Utils::renderSvg(QStringLiteral(":/apply_edit"), buttonIconSize(), _iconColor));
            return canvas;
        }

        QString tr(const char* _text)
        {
            return QCoreApplication::translate("input_widget", _text);
        }
    } // namespace submit_button_detail

    using namespace submit_button_detail;

    SubmitButton::SubmitButton(QWidget* _parent) : ClickableWidget(_parent), anim_(new QVariantAnimation(this))
    {
        anim_->setStartValue(0.0);
        anim_->setEndValue(1.0);
        anim_->setDuration(100);
        anim_->setEasingCurve(QEasingCurve::InOutSine);
        longTapTimer_.setSingleShot(true);
        longTapTimer_.setInterval(250);
        keyLongPressTimer_.setSingleShot(true);
        keyLongPressTimer_.setInterval(250);

        setFocusPolicy(Qt::TabFocus);
        setFocusColor(Utils::getPrimaryFocusColor());

        setState(State::Send, true);

        connect(this, &ClickableWidget::hoverChanged, this,
                [this]()
                {
                    updateCursorOver();
                    if (isTransitionRunning())
                        finishTransitionNow();
                    update();
                });
        connect(this, &ClickableWidget::pressChanged, this,
                [this]()
                {
                    if (isTransitionRunning())
                        finishTransitionNow();
                    update();
                });
        connect(&longTapTimer_, &QTimer::timeout, this,
                [this]()
                {
                    if (isHovered())
                        Q_EMIT longTapped();
                });
        connect(&keyLongPressTimer_, &QTimer::timeout, this,
                [this]()
                {
                    if (hasFocus())
                    {
                        keyLongPress_ = true;
                        Q_EMIT longPressed();
                    }
                });
        connect(anim_, &QVariantAnimation::valueChanged, this, qOverload<>(&SubmitButton::update));
        connect(anim_, &QVariantAnimation::finished, this,
                [this]()
                {
                    normal_ = next_;
                    update();
                });
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this, &SubmitButton::onThemeChanged);
    }

    SubmitButton::~SubmitButton() = default;

    std::array<QPixmap, 3> SubmitButton::makePixmaps(int _state, InputStyleMode _mode)
    {
        const bool custom = _mode == InputStyleMode::CustomBg;
        const std::array<StyleVariable, 3> primary = {StyleVariable::PRIMARY, StyleVariable::PRIMARY_HOVER, StyleVariable::PRIMARY_ACTIVE};
        std::array<QPixmap, 3> result;
        const QString icon = iconPath(_state);
        if (icon.isEmpty())
            return result;
        for (size_t i = 0; i < result.size(); ++i)
        {
            switch (State(_state))
            {
            case State::Ptt:
            {
                const std::array<StyleVariable, 3> base = {StyleVariable::BASE_PRIMARY, StyleVariable::BASE_PRIMARY_HOVER,
                                                           StyleVariable::BASE_PRIMARY_ACTIVE};
                const std::array<StyleVariable, 3> ghost = {StyleVariable::GHOST_PRIMARY_INVERSE,
                                                            StyleVariable::GHOST_PRIMARY_INVERSE_HOVER,
                                                            StyleVariable::GHOST_PRIMARY_INVERSE_ACTIVE};
                result[i] = Utils::renderSvg(icon, buttonIconSize(), Styling::getColor(custom ? ghost[i] : base[i]));
                break;
            }
            case State::Send:
            case State::Scheduled:
                if (custom)
                    result[i] = badge(icon, Styling::getColor(primary[i]));
                else
                    result[i] = Utils::renderSvg(icon, buttonIconSize(), Styling::getColor(primary[i]));
                break;
            case State::Edit:
                result[i] = editBadge(Styling::getColor(primary[i]));
                break;
            }
        }
        return result;
    }

    QString SubmitButton::stateTooltip() const
    {
        switch (State(state_))
        {
        case State::Ptt:
            return tr("Voice message");
        case State::Send:
        {
            auto dispatcher = Ui::getDispatcher();
            const bool callRecording = dispatcher && dispatcher->getVoipController().recordingState() == 1;
            return canScheduleMessages() && !callRecording ? tr("Right click to send later") : tr("Send");
        }
        case State::Edit:
            return tr("Edit");
        case State::Scheduled:
            return tr("Right click to send later");
        }
        return QString();
    }

    void SubmitButton::setState(State _state, bool _immediate)
    {
        if (int(_state) == state_ && !_immediate)
            return;
        anim_->stop();
        if (int(_state) != state_)
            hideToolTip();
        state_ = int(_state);
        auto [normal, hover, pressed] = makePixmaps(state_, getStyleMode());
        if (_immediate)
        {
            normal_ = normal;
            hover_ = hover;
            pressed_ = pressed;
            update();
        }
        else
        {
            next_ = normal;
            hover_ = hover;
            pressed_ = pressed;
            anim_->start();
        }
        setTooltipText(stateTooltip());
    }

    bool SubmitButton::isTransitionRunning() const
    {
        return anim_->state() == QAbstractAnimation::Running;
    }

    void SubmitButton::finishTransitionNow()
    {
        setState(State(state_), true);
    }

    void SubmitButton::updateStyleImpl(InputStyleMode)
    {
        setState(State(state_), true);
    }

    void SubmitButton::onThemeChanged()
    {
        setState(State(state_), true);
    }

    bool SubmitButton::canScheduleMessages() const
    {
        if (!Utils::isScheduledMessagesEnabled() || State(state_) == State::Ptt)
            return false;
        const auto input = qobject_cast<const InputWidget*>(parentWidget());
        if (!input)
            return false;
        const QString& contact = input->contact();
        const auto model = Logic::GetContactListModel();
        if (model->isBot(contact) || model->isThread(contact))
            return false;
        if (const auto me = Ui::getMyInfo(); me && me->aimId() == contact)
            return false;
        if (input->isInputEmpty())
            return false;
        return model->getScheduledMessagesCount(contact) < maxScheduledMessages;
    }

    bool SubmitButton::isCursorOver() const
    {
        QRect area = rect();
        if (circleHoverEnabled_)
            area = area.marginsAdded(hoverMargins_);
        return area.contains(mapFromGlobal(QCursor::pos()));
    }

    void SubmitButton::showScheduleMenu()
    {
        ContextMenu menu(this);
        Testing::markForAutomation(&menu, QStringLiteral("AS Scheduled messages menu"));
        auto action =
            menu.addAction(ContextMenu::makeIcon(QStringLiteral(":/scheduled_messages/scheduled_context_menu_icon"), QSize(20, 20)),
                           QCoreApplication::translate("SubmitButton", "Schedule message"));
        action->setShortcut(QKeySequence());
        connect(action, &QAction::triggered, this, &SubmitButton::scheduledDialogSetTime);
        const QSize hint = menu.sizeHint();
        const QPoint cursor = QCursor::pos();
        // the menu's bottom right corner at the cursor
        menu.exec(QPoint(cursor.x() - hint.width(), cursor.y() - hint.height()));
    }

    void SubmitButton::setCircleHover(std::unique_ptr<CircleHover> _circle)
    {
        if (_circle)
            _circle->setWidget(QPointer<QWidget>(this));
        circleHover_ = std::move(_circle);
    }

    void SubmitButton::showCircle(bool _show)
    {
        if (!circleHover_)
            return;
        if (circleHoverEnabled_)
        {
            circleTooltip_ = _show;
            if (_show)
            {
                tooltipTimer().start();
                circleHover_->showAnimated();
            }
            else
            {
                tooltipTimer().stop();
                circleHover_->hideAnimated();
            }
        }
        else
        {
            hideToolTip();
            circleHover_->hideForce();
        }
    }

    void SubmitButton::enableCircleHover(bool _enabled)
    {
        if (circleHoverEnabled_ == _enabled)
            return;
        circleHoverEnabled_ = _enabled;
        if (!_enabled)
            keyLongPress_ = false;
        showCircle(isHovered() || (keyLongPress_ && hasFocus()));
        if (_enabled)
            setFocusColor(QColor(Qt::transparent));
        else
            setFocusColor(Utils::getPrimaryFocusColor());
    }

    void SubmitButton::updateCursorOver()
    {
        const bool inside = isCursorOver();
        if (inside == cursorOver_)
            return;
        cursorOver_ = inside;
        showCircle(inside && !keyLongPress_);
    }

    bool SubmitButton::canShowTooltip()
    {
        if (circleHoverEnabled_)
            return circleTooltip_ && !getTooltipText().isEmpty();
        return ClickableWidget::canShowTooltip();
    }

    void SubmitButton::onTooltipTimer()
    {
        if (!isHovered() && !hasFocus() && (!circleHoverEnabled_ || !cursorOver_))
            return;
        showToolTip();
    }

    void SubmitButton::showToolTip()
    {
        if (circleHoverEnabled_)
            Tooltip::forceShow(true);
        ClickableWidget::showToolTip();
        if (circleHoverEnabled_)
            Tooltip::forceShow(true);
    }

    void SubmitButton::paintEvent(QPaintEvent* _e)
    {
        const State state = State(state_);
        const bool styled = getStyleMode() == InputStyleMode::CustomBg && (state == State::Send || state == State::Edit);
        if (!styled)
            ClickableWidget::paintEvent(_e);

        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const int small = Utils::scaleValue(20);
        const int big = Utils::scaleValue(32);
        const auto draw = [&p, small, big, this](const QPixmap& _pixmap, double _sizeFactor, double _opacity)
        {
            if (_pixmap.isNull())
                return;
            const int side = int(small + (big - small) * _sizeFactor);
            QRect r(0, 0, side, side);
            r.moveCenter(rect().center());
            p.save();
            p.setOpacity(_opacity);
            p.drawPixmap(r, _pixmap);
            p.restore();
        };

        if (isTransitionRunning())
        {
            const double v = anim_->currentValue().toDouble();
            draw(normal_, 1 - v, 1 - v);
            draw(next_, v, v);
            return;
        }
        const QPixmap& px = isPressed() ? pressed_ : (isHovered() ? hover_ : normal_);
        const bool focusAnimating = focusAnimation()->state() == QAbstractAnimation::Running;
        if (!styled)
        {
            draw(px, 1, 1);
        }
        else if (focusAnimating)
        {
            draw(px, 1, 1);
            draw(hover_, 1, focusAnimation()->currentValue().toDouble());
        }
        else if (hasFocus())
        {
            draw(hover_, 1, 1);
        }
        else
        {
            draw(px, 1, 1);
        }
    }

    void SubmitButton::mousePressEvent(QMouseEvent* _e)
    {
        if (_e->button() != Qt::RightButton)
            longTapTimer_.start();
        ClickableWidget::mousePressEvent(_e);
    }

    void SubmitButton::mouseReleaseEvent(QMouseEvent* _e)
    {
        if (_e->button() != Qt::RightButton)
            longTapTimer_.stop();
        ClickableWidget::mouseReleaseEvent(_e);
        _e->accept();
    }

    void SubmitButton::mouseMoveEvent(QMouseEvent* _e)
    {
        ClickableWidget::mouseMoveEvent(_e);
        if (!isHovered() || !rect().contains(_e->pos()))
            longTapTimer_.stop();
        if (isPressed())
        {
            updateCursorOver();
            Q_EMIT mouseMovePressed();
        }
    }

    void SubmitButton::leaveEvent(QEvent* _e)
    {
        longTapTimer_.stop();
        ClickableWidget::leaveEvent(_e);
    }

    void SubmitButton::contextMenuEvent(QContextMenuEvent*)
    {
        if (canScheduleMessages())
            showScheduleMenu();
    }

    void SubmitButton::keyPressEvent(QKeyEvent* _e)
    {
        // an ignored Tab would reach the parent, which moves the focus on after all
        const bool tab = _e->key() == Qt::Key_Tab || _e->key() == Qt::Key_Backtab;
        if (tab && circleHoverEnabled_ && !keyLongPress_)
        {
            _e->accept();
            return;
        }
        if (Utils::getMediaPermission(Utils::MediaType::Microphone) == Utils::MediaPermissionAllowed)
        {
            _e->ignore();
            return;
        }
        if (_e->isAutoRepeat())
        {
            _e->accept();
            return;
        }
        ClickableWidget::keyPressEvent(_e);
    }

    void SubmitButton::keyReleaseEvent(QKeyEvent* _e)
    {
        const bool enterKey = _e->key() == Qt::Key_Enter || _e->key() == Qt::Key_Return;
        if (Utils::getMediaPermission(Utils::MediaType::Microphone) != Utils::MediaPermissionAllowed)
        {
            if (_e->isAutoRepeat())
                _e->accept();
            else
                QWidget::keyReleaseEvent(_e);
            return;
        }
        _e->ignore();
        if (_e->isAutoRepeat())
        {
            if (!circleHoverEnabled_ && !keyLongPress_ && enterKey && !keyLongPressTimer_.isActive() && hasFocus())
                keyLongPressTimer_.start();
            _e->accept();
            return;
        }
        if (keyLongPress_ && !enterKey)
            return;
        keyLongPressTimer_.stop();
        keyLongPress_ = false;
        if (enterKey && hasFocus())
        {
            emitClicked(ClickType::byKeyboard);
            _e->accept();
        }
    }

    bool SubmitButton::focusNextPrevChild(bool _next)
    {
        if (circleHoverEnabled_ && !keyLongPress_)
            return false;
        return ClickableWidget::focusNextPrevChild(_next);
    }

    void SubmitButton::focusInEvent(QFocusEvent* _e)
    {
        ClickableWidget::focusInEvent(_e);
        if (isTransitionRunning())
            finishTransitionNow();
        update();
        if (keyLongPress_ && circleHover_)
        {
            if (circleHoverEnabled_)
            {
                circleTooltip_ = true;
                tooltipTimer().start();
                circleHover_->showAnimated();
            }
            else
            {
                hideToolTip();
                circleHover_->hideForce();
            }
        }
    }

    void SubmitButton::focusOutEvent(QFocusEvent* _e)
    {
        ClickableWidget::focusOutEvent(_e);
        if (isTransitionRunning())
            finishTransitionNow();
        update();
        keyLongPressTimer_.stop();
        if (keyLongPress_ && circleHover_)
        {
            if (circleHoverEnabled_)
            {
                circleTooltip_ = false;
                tooltipTimer().stop();
                circleHover_->hideAnimated();
            }
            else
            {
                hideToolTip();
                circleHover_->hideForce();
            }
        }
    }
} // namespace Ui
