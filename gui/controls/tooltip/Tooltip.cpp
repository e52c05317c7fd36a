#include "gui/controls/tooltip/Tooltip.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "gui/controls/TextWidget.h"
#include "gui/controls/tooltip/TooltipWidget.h"
#include "gui/fonts.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/utils.h"

namespace tooltip_detail
{
    QPointer<Ui::BaseTooltip>& currentTooltip()
    {
        static QPointer<Ui::BaseTooltip> tooltip;
        return tooltip;
    }

    int& lastMode()
    {
        static int mode = 0;
        return mode;
    }

    Data::FString& expectedText()
    {
        static Data::FString text;
        return text;
    }

    bool sameText(const Data::FString& _a, const Data::FString& _b)
    {
        return _a.string() == _b.string() && _a.formatting() == _b.formatting();
    }

    void release()
    {
        auto& current = currentTooltip();
        if (current)
            current->deleteLater();
        current = nullptr;
    }

    Ui::TextTooltip* getTextTooltip(QWidget* _parent, bool _create)
    {
        auto& current = currentTooltip();
        auto text = qobject_cast<Ui::TextTooltip*>(current.data());
        if (!text || text->parentWidget() != _parent)
        {
            release();
            text = nullptr;
        }
        if (_create && !text)
        {
            text = new Ui::TextTooltip(_parent);
            current = text;
        }
        return text;
    }

    Ui::MentionTooltip* getMentionTooltip(QWidget* _parent, bool _create)
    {
        auto& current = currentTooltip();
        auto mention = qobject_cast<Ui::MentionTooltip*>(current.data());
        if (!mention || mention->parentWidget() != _parent)
        {
            release();
            mention = nullptr;
        }
        if (_create && !mention)
        {
            mention = new Ui::MentionTooltip(_parent);
            current = mention;
        }
        return mention;
    }

    Ui::TextTooltip* parentlessText()
    {
        auto text = qobject_cast<Ui::TextTooltip*>(currentTooltip().data());
        return text && !text->parentWidget() ? text : nullptr;
    }

    QRect screenGeometry()
    {
        auto screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableVirtualGeometry() : QRect();
    }
} // namespace tooltip_detail

namespace Tooltip
{
    using namespace tooltip_detail;

    Ui::BaseTooltip* current()
    {
        return currentTooltip().data();
    }

    bool show(TooltipParams _params)
    {
        if (_params.mode != lastMode())
        {
            if (auto cur = currentTooltip().data())
                cur->hideTooltip(true);
            release();
        }
        if (_params.onlyIfExpected && !sameText(_params.text, expectedText()))
            return false;

        auto text = qobject_cast<Ui::TextTooltip*>(currentTooltip().data());
        if (!text || text->parentWidget() != _params.parent)
        {
            release();
            text = nullptr;
        }
        bool animated = _params.animated;
        if (text && sameText(text->getText(), _params.text))
            animated = false;
        if (!text)
            text = getTextTooltip(_params.parent, true);
        text->setAnimated(animated);
        text->setVisible(false);

        if (_params.maxSize.isNull())
            _params.maxSize = QSize(-1, Utils::scaleValue(260));
        _params.boundingRect = screenGeometry();
        lastMode() = _params.mode;
        text->createTooltip(_params.style);
        text->showTooltip(_params);
        return true;
    }

    void showMention(const TooltipParams& _params)
    {
        auto mention = getMentionTooltip(_params.parent, true);
        mention->setObjectWidth(_params.objectRect.width());
        QRect bounding;
        QWidget* host = _params.parent;
        if (!host)
            host = Utils::InterConnector::instance().getMainWindow();
        if (host)
        {
            const QRect global(host->mapToGlobal(host->rect().topLeft()), host->size());
            bounding = global.intersects(_params.objectRect) ? global : _params.boundingRect;
        }
        const QSize maxSize = _params.maxSize.isNull() ? QSize(-1, Utils::scaleValue(300)) : _params.maxSize;
        mention->show(_params.aimId, _params.objectRect, maxSize, bounding, _params.direction, _params.position);
    }

    void hide()
    {
        if (auto cur = currentTooltip().data())
            cur->hideTooltip(true);
        release();
    }

    void forceShow(bool _force)
    {
        if (auto text = qobject_cast<Ui::TextTooltip*>(currentTooltip().data()))
            text->setForceShow(_force);
    }

    bool isVisible()
    {
        auto text = parentlessText();
        return text && text->isShown();
    }

    bool canWheel()
    {
        auto text = parentlessText();
        return text && text->canScroll();
    }

    void wheel(QEvent* _event)
    {
        if (auto text = qobject_cast<Ui::TextTooltip*>(currentTooltip().data()))
            text->wheel(_event);
    }

    Data::FString text()
    {
        if (auto text = parentlessText())
            return Data::FString(text->getText().string());
        return {};
    }

    void setExpectedText(const Data::FString& _text)
    {
        expectedText() = _text;
    }

    int getDefaultMaxWidth()
    {
        return 2 * Utils::scaleValue(8) + Ui::MessageStyle::getHistoryWidgetMaxWidth();
    }

    int getArrowHeight()
    {
        return Utils::scaleValue(4);
    }

    int getCornerRadius()
    {
        return Utils::scaleValue(6);
    }

    int getDefaultArrowOffset()
    {
        return Utils::scaleValue(20);
    }

    int getMentionMaxHeight()
    {
        return Utils::scaleValue(240);
    }

    int getShadowSize()
    {
        return Utils::scaleValue(8);
    }

    TooltipHandler::TooltipHandler(QWidget* _widget) : QObject(_widget), widget_(_widget)
    {
        widget_->setAttribute(Qt::WA_Hover);
        widget_->installEventFilter(this);
    }

    void TooltipHandler::hideToolTip()
    {
        Tooltip::hide();
        shown_ = false;
    }

    void TooltipHandler::onMacOsTimer()
    {
        if (widget_->isVisible() && !shown_ && widget_->rect().contains(widget_->mapFromGlobal(QCursor::pos())))
            showToolTip();
    }

    void TooltipHandler::showToolTip()
    {
        const auto tip = widget_->toolTip();
        if (tip.isEmpty())
            return;
        params_.text = Data::FString(tip);
        params_.objectRect = QRect(widget_->mapToGlobal(QPoint(0, 0)), widget_->size());
        Tooltip::show(params_);
        shown_ = true;
    }

    bool TooltipHandler::eventFilter(QObject* _object, QEvent* _event)
    {
        if (_object == widget_)
        {
            switch (_event->type())
            {
            case QEvent::Hide:
            case QEvent::HoverLeave:
                Tooltip::hide();
                shown_ = false;
                break;
            case QEvent::ToolTip:
                showToolTip();
                return true;
            case QEvent::ToolTipChange:
                if (shown_)
                {
                    Tooltip::hide();
                    shown_ = false;
                    showToolTip();
                }
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(_object, _event);
    }
} // namespace Tooltip

namespace Ui
{
    BaseTooltip::BaseTooltip(QWidget* _parent) : QWidget(_parent), timer_(new QTimer(this))
    {
        timer_->setInterval(500);
        timer_->setSingleShot(false);
        connect(timer_, &QTimer::timeout, this, &BaseTooltip::check);
    }

    BaseTooltip::~BaseTooltip()
    {
        if (tooltip_)
        {
            tooltip_->stopAnimation();
            tooltip_->setVisible(false);
            tooltip_->deleteLater();
        }
    }

    void BaseTooltip::hideTooltip(bool _force)
    {
        if (tooltip_)
        {
            if (!_force && animated_)
                tooltip_->hideAnimated();
            else
                tooltip_->hide();
        }
        timer_->stop();
        objectRect_ = QRect();
        Q_EMIT hidden();
    }

    bool BaseTooltip::isHovered() const
    {
        return objectRect_.contains(QCursor::pos());
    }

    bool BaseTooltip::isShown() const
    {
        return (tooltip_ && tooltip_->isShownOrShowing()) || (animated_ && timer_->isActive());
    }

    void BaseTooltip::setObjectWidth(int _width)
    {
        if (tooltip_)
            tooltip_->setObjectWidth(_width);
    }

    void BaseTooltip::showTooltip(Tooltip::ArrowPointPos _position, const QSize& _maxSize, const QRect& _boundingRect,
                                  Tooltip::ArrowDirection _direction)
    {
        if (!tooltip_)
            return;
        QPoint anchor;
        switch (_position)
        {
        case Tooltip::Top:
            anchor = objectRect_.topLeft();
            break;
        case Tooltip::Middle:
            anchor = QPoint(objectRect_.left(), objectRect_.top() + objectRect_.height() / 2);
            break;
        case Tooltip::Bottom:
            anchor = objectRect_.bottomLeft();
            break;
        }
        if (animated_ && !tooltip_->isShownOrShowing() && !timer_->isActive())
            tooltip_->showAnimated(anchor.x(), anchor.y(), _maxSize, _boundingRect, _direction);
        else
            tooltip_->showImmediately(anchor.x(), anchor.y(), _maxSize, _boundingRect, _direction);
        timer_->start();
    }

    void BaseTooltip::check()
    {
        const bool up = (tooltip_ && tooltip_->isShownOrShowing()) || (animated_ && timer_->isActive());
        if (up && !isHovered())
            hideTooltip(true);
    }

    TextTooltip::TextTooltip(QWidget* _parent) : BaseTooltip(_parent), text_(new TextWidget(this, QString())) {}

    void TextTooltip::createTooltip(Tooltip::TooltipStyle _style)
    {
        if (tooltip_)
            return;
        const bool dark = _style == Tooltip::TooltipStyle::Video;
        TextRendering::TextUnitParams params;
        params.font_ = Fonts::appFontScaled(11);
        params.monospaceFont_ = params.font_;
        params.color_ = Styling::ThemeColorKey(dark ? Styling::StyleVariable::TEXT_SOLID_DARK : Styling::StyleVariable::TEXT_SOLID);
        params.linkColor_ = params.color_.key();
        text_->init(params);
        tooltip_ = new TooltipWidget(parentWidget(), text_, Utils::scaleMargins(QMargins(8, 4, 8, 4)), 0, dark);
        tooltip_->hide();
        tooltip_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        tooltip_->setAttribute(Qt::WA_TranslucentBackground);
        tooltip_->setAttribute(Qt::WA_NoSystemBackground);
    }

    void TextTooltip::showTooltip(const Tooltip::TooltipParams& _params)
    {
        createTooltip(_params.style);
        setObjectWidth(_params.objectRect.width());
        text_->setText(_params.text);
        tooltip_->hide();
        text_->hide();
        text_->setAlignment((_params.alignment & Qt::AlignHCenter) ? TextRendering::HorizontalAlign::CENTER
                            : (_params.alignment & Qt::AlignRight) ? TextRendering::HorizontalAlign::RIGHT
                                                                   : TextRendering::HorizontalAlign::LEFT);

        int w = text_->getDesiredWidth();
        if (_params.mode == Tooltip::Multiline)
        {
            const QRect r = _params.boundingRect.isValid() ? _params.boundingRect : _params.objectRect;
            if (w >= r.width() - 2 * Utils::scaleValue(8))
                w = r.width() - 4 * Utils::scaleValue(8);
        }
        text_->setMaxWidthAndResize(w);
        objectRect_ = _params.objectRect;
        text_->show();

        const QRect s = tooltip_detail::screenGeometry();
        const auto margins = Utils::scaleMargins(QMargins(8, 4, 8, 4));
        const int m = margins.top() + margins.bottom();
        const int h = tooltip_->contentHeight();
        auto position = _params.position;
        auto direction = _params.direction;
        if (_params.position == Tooltip::Top && _params.objectRect.top() - m - h < s.y())
        {
            position = Tooltip::Bottom;
            direction = Tooltip::Down;
        }
        else if (_params.position == Tooltip::Bottom && _params.objectRect.top() + h > s.y() + s.height())
        {
            position = Tooltip::Top;
            direction = Tooltip::Up;
        }
        BaseTooltip::showTooltip(position, _params.maxSize, _params.boundingRect, direction);
    }

    Data::FString TextTooltip::getText() const
    {
        return text_->getSourceText();
    }

    bool TextTooltip::canScroll() const
    {
        return tooltip_ && isShown() && tooltip_->isScrollVisible();
    }

    void TextTooltip::wheel(QEvent* _event)
    {
        if (tooltip_)
            tooltip_->wheel(_event);
    }

    void TextTooltip::hideTooltip(bool _force)
    {
        if (text_)
            text_->hide();
        BaseTooltip::hideTooltip(_force);
    }

    bool TextTooltip::isHovered() const
    {
        return (objectRect_.contains(QCursor::pos()) || forceShow_) && !text_->getText().isEmpty() && text_->isVisible();
    }
} // namespace Ui
