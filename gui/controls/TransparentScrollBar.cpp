#include "gui/controls/TransparentScrollBar.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include "gui/styles/ScrollBarColors.h"
#include "gui/utils/GraphicsEffects.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace tr_scroll_detail
    {
        constexpr int fadeDurationMs = 250;
        constexpr int hideDelayMs = 2000;
        constexpr int hoverDurationMs = 250;

        int margin()
        {
            return Utils::scaleValue(4);
        }

        // The handle's offset along the track: the product is taken in 64 bits so long lists
        // cannot overflow it.
        int handleOffset(int _free, int _value, int _maximum)
        {
            if (_maximum == 0)
                return 0;
            return int(int64_t(_free) * _value / _maximum);
        }
    } // namespace tr_scroll_detail

    // --- TransparentAnimation

    TransparentAnimation::TransparentAnimation(float _minOpacity, float _maxOpacity, QWidget* _host, bool _noAutoHide)
        : QObject(_host), minOpacity_(_minOpacity), maxOpacity_(_maxOpacity), host_(_host),
          opacityEffect_(new Utils::GraphicsOpacityEffect(_host)), animation_(new QPropertyAnimation(opacityEffect_, "opacity", this))
    {
        opacityEffect_->setOpacity(minOpacity_);
        if (host_)
            host_->setGraphicsEffect(opacityEffect_);
        if (!_noAutoHide)
        {
            hideTimer_ = new QTimer(this);
            hideTimer_->setSingleShot(true);
            hideTimer_->setInterval(tr_scroll_detail::hideDelayMs);
            connect(hideTimer_, &QTimer::timeout, this, &TransparentAnimation::fadeOut);
            hideTimer_->start();
        }
    }

    TransparentAnimation::~TransparentAnimation()
    {
        animation_->stop();
        delete opacityEffect_.data();
    }

    void TransparentAnimation::fadeIn()
    {
        if (hideTimer_)
            hideTimer_->start(tr_scroll_detail::hideDelayMs);
        animation_->stop();
        animation_->setDuration(tr_scroll_detail::fadeDurationMs);
        animation_->setStartValue(opacity());
        animation_->setEndValue(double(maxOpacity_));
        animation_->start();
    }

    void TransparentAnimation::fadeOut()
    {
        if (hideTimer_)
            hideTimer_->stop();
        Q_EMIT fadeOutStarted();
        animation_->stop();
        animation_->setDuration(tr_scroll_detail::fadeDurationMs);
        animation_->setStartValue(opacity());
        animation_->setEndValue(double(minOpacity_));
        animation_->start();
    }

    double TransparentAnimation::opacity() const
    {
        return opacityEffect_ ? opacityEffect_->opacity() : 0.0;
    }

    void TransparentAnimation::setOpacity(double _opacity)
    {
        if (opacityEffect_)
            opacityEffect_->setOpacity(_opacity);
    }

    // --- TransparentScrollButton

    TransparentScrollButton::TransparentScrollButton(QWidget* _parent, bool _noAutoHide, bool _isDark)
        : QWidget(_parent), maxSizeAnimation_(new QPropertyAnimation(this)), minSizeAnimation_(new QPropertyAnimation(this)),
          fadeAnimation_(new TransparentAnimation(0.0f, 1.0f, this, _noAutoHide)), isDark_(_isDark)
    {
        maxSizeAnimation_->setTargetObject(this);
        minSizeAnimation_->setTargetObject(this);
        connect(fadeAnimation_, &TransparentAnimation::fadeOutStarted, this, &TransparentScrollButton::fadeOutStarted);
    }

    void TransparentScrollButton::fadeIn()
    {
        if (isEnabled())
            fadeAnimation_->fadeIn();
    }

    void TransparentScrollButton::fadeOut()
    {
        fadeAnimation_->fadeOut();
    }

    QColor TransparentScrollButton::currentColor() const
    {
        return isHovered_ ? Styling::getScrollbarHoverColor(isDark_) : Styling::getScrollbarColor(isDark_);
    }

    void TransparentScrollButton::mousePressEvent(QMouseEvent* _event)
    {
        pressPos_ = _event->pos();
        QWidget::mousePressEvent(_event);
    }

    void TransparentScrollButton::mouseMoveEvent(QMouseEvent* _event)
    {
        Q_EMIT moved(_event->globalPos());
    }

    void TransparentScrollButton::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(rect(), 0, 0);
        p.fillPath(path, currentColor());
    }

    void TransparentScrollButton::animateThickness(int _current, int _target)
    {
        for (auto animation : {maxSizeAnimation_, minSizeAnimation_})
        {
            animation->stop();
            animation->setDuration(tr_scroll_detail::hoverDurationMs);
            animation->setStartValue(_current);
            animation->setEndValue(_target);
            animation->start();
        }
        update();
    }

    TransparentScrollButtonV::TransparentScrollButtonV(QWidget* _parent, bool _noAutoHide, bool _isDark)
        : TransparentScrollButton(_parent, _noAutoHide, _isDark), normalThickness_(Utils::scaleValue(4)),
          hoverThickness_(Utils::scaleValue(4)), minLength_(Utils::scaleValue(50))
    {
        maxSizeAnimation_->setPropertyName("maximumWidth");
        minSizeAnimation_->setPropertyName("minimumWidth");
        setMinimumSize(normalThickness_, minLength_);
        setMaximumSize(normalThickness_, minLength_);
    }

    void TransparentScrollButtonV::hoverOn()
    {
        isHovered_ = true;
        animateThickness(maximumWidth(), hoverThickness_);
    }

    void TransparentScrollButtonV::hoverOff()
    {
        isHovered_ = false;
        animateThickness(maximumWidth(), normalThickness_);
    }

    TransparentScrollButtonH::TransparentScrollButtonH(QWidget* _parent, bool _noAutoHide, bool _isDark)
        : TransparentScrollButton(_parent, _noAutoHide, _isDark), normalThickness_(Utils::scaleValue(4)),
          hoverThickness_(Utils::scaleValue(4)), minLength_(Utils::scaleValue(50))
    {
        maxSizeAnimation_->setPropertyName("maximumHeight");
        minSizeAnimation_->setPropertyName("minimumHeight");
        setMinimumSize(minLength_, normalThickness_);
        setMaximumSize(minLength_, normalThickness_);
    }

    void TransparentScrollButtonH::hoverOn()
    {
        isHovered_ = true;
        animateThickness(maximumHeight(), hoverThickness_);
    }

    void TransparentScrollButtonH::hoverOff()
    {
        isHovered_ = false;
        animateThickness(maximumHeight(), normalThickness_);
    }

    // --- TransparentScrollBar

    TransparentScrollBar::TransparentScrollBar(bool _keepButtonVisible, bool _isDark)
        : QWidget(nullptr, Qt::FramelessWindowHint), fadeAnimation_(new TransparentAnimation(0.0f, 1.0f, this)),
          keepButtonVisible_(_keepButtonVisible), isDark_(_isDark)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

    TransparentScrollBar::~TransparentScrollBar()
    {
        if (scrollButton_)
            scrollButton_->removeEventFilter(this);
        if (view_)
            view_->removeEventFilter(this);
        removeEventFilter(this);
    }

    void TransparentScrollBar::setGetContentSizeFunc(std::function<QSize()> _getContentSize)
    {
        getContentSize_ = std::move(_getContentSize);
    }

    void TransparentScrollBar::setScrollArea(QAbstractScrollArea* _area)
    {
        view_ = _area;
        setDefaultScrollBar(_area);
        setParent(_area);
        init();
    }

    void TransparentScrollBar::init()
    {
        scrollButton_ = createScrollButton(view_, keepButtonVisible_, isDark_);
        resize(tr_scroll_detail::margin(), 0);

        scrollButton_->installEventFilter(this);
        if (view_)
            view_->installEventFilter(this);
        installEventFilter(this);

        if (scrollBar_)
            connect(scrollBar_, &QScrollBar::valueChanged, this, &TransparentScrollBar::updatePos);
        connect(scrollButton_, &TransparentScrollButton::moved, this, &TransparentScrollBar::onScrollBtnMoved);
        connect(scrollButton_, &TransparentScrollButton::fadeOutStarted, fadeAnimation_, &TransparentAnimation::fadeOut);
    }

    QSize TransparentScrollBar::contentSize() const
    {
        Q_ASSERT(getContentSize_);
        return getContentSize_ ? getContentSize_() : QSize(-1, -1);
    }

    QPoint TransparentScrollBar::viewGlobalTopLeft() const
    {
        if (!view_)
            return QPoint();
        if (auto parent = view_->parentWidget())
            return parent->mapToGlobal(view_->pos());
        return view_->mapToGlobal(QPoint(0, 0));
    }

    void TransparentScrollBar::fadeIn()
    {
        if (!scrollBar_ || scrollBar_->maximum() == scrollBar_->minimum() || !scrollButton_)
            return;
        const double ratio = calcScrollBarRatio();
        if (ratio < 0 || ratio >= 1)
            return;
        show();
        scrollButton_->show();
        scrollButton_->fadeIn();
        fadeAnimation_->fadeIn();
    }

    void TransparentScrollBar::fadeOut()
    {
        if (!scrollButton_)
            return;
        const double ratio = calcScrollBarRatio();
        if (ratio < 0 || ratio >= 1)
            return;
        scrollButton_->fadeOut();
        fadeAnimation_->fadeOut();
    }

    void TransparentScrollBar::onScrollBtnMoved(QPoint _globalPos)
    {
        moveToGlobalPos(_globalPos);
    }

    bool TransparentScrollBar::eventFilter(QObject* _object, QEvent* _event)
    {
        const bool isView = view_ && _object == view_.data();
        const bool isBarOrHandle = _object == this || (scrollButton_ && _object == scrollButton_.data());
        switch (_event->type())
        {
        case QEvent::MouseMove:
            fadeIn();
            break;
        case QEvent::Enter:
            setMouseTracking(true);
            updatePos();
            if (isView)
                fadeIn();
            else if (isBarOrHandle && scrollButton_)
                scrollButton_->hoverOn();
            break;
        case QEvent::Leave:
            if (isView && !keepButtonVisible_)
            {
                if (scrollButton_)
                    scrollButton_->fadeAnimation()->fadeOut();
            }
            else if (isBarOrHandle && scrollButton_)
            {
                scrollButton_->hoverOff();
            }
            break;
        case QEvent::Resize:
            if (isView)
                onResize(static_cast<QResizeEvent*>(_event));
            break;
        default:
            break;
        }
        return QObject::eventFilter(_object, _event);
    }

    void TransparentScrollBar::mousePressEvent(QMouseEvent* _event)
    {
        moveToGlobalPos(_event->globalPos());
    }

    void TransparentScrollBar::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.fillRect(rect(), Styling::getScrollbarBackgroundColor());
    }

    void TransparentScrollBar::resizeEvent(QResizeEvent* _event)
    {
        QWidget::resizeEvent(_event);
        updatePos();
    }

    // --- vertical

    TransparentScrollBarV::TransparentScrollBarV(bool _keepButtonVisible, bool _isDark) : TransparentScrollBar(_keepButtonVisible, _isDark)
    {
    }

    double TransparentScrollBarV::calcScrollBarRatio()
    {
        const int content = contentSize().height();
        if (!view_ || content <= 0)
            return -1;
        return double(view_->height()) / content;
    }

    double TransparentScrollBarV::calcButtonHeight()
    {
        const auto button = qobject_cast<TransparentScrollButtonV*>(scrollButton_.data());
        const int minLength = button ? button->getMinHeight() : Utils::scaleValue(50);
        return std::max(int(view_->height() * calcScrollBarRatio()), minLength);
    }

    double TransparentScrollBarV::calcButtonWidth()
    {
        const auto button = qobject_cast<TransparentScrollButtonV*>(scrollButton_.data());
        const int minLength = button ? button->getMinHeight() : Utils::scaleValue(50);
        return std::max(int(view_->width() * calcScrollBarRatio()), minLength);
    }

    QPointer<TransparentScrollButton> TransparentScrollBarV::createScrollButton(QWidget* _parent, bool _noAutoHide, bool _isDark)
    {
        return new TransparentScrollButtonV(_parent, _noAutoHide, _isDark);
    }

    void TransparentScrollBarV::setDefaultScrollBar(QAbstractScrollArea* _area)
    {
        scrollBar_ = _area ? _area->verticalScrollBar() : nullptr;
    }

    void TransparentScrollBarV::onResize(QResizeEvent* _event)
    {
        const int m = tr_scroll_detail::margin();
        move(_event->size().width() - width() - m, m);
        resize(width(), _event->size().height() - m - m);
        updatePos();
    }

    void TransparentScrollBarV::updatePos()
    {
        if (!scrollButton_ || !scrollBar_ || !view_)
            return;
        const double ratio = calcScrollBarRatio();
        if (scrollBar_->maximum() == 0 || ratio < 0 || ratio >= 1)
        {
            scrollButton_->hide();
            hide();
            return;
        }
        scrollButton_->show();
        show();
        if (!scrollButton_->isVisible())
            fadeIn();

        const auto button = static_cast<TransparentScrollButtonV*>(scrollButton_.data());
        button->setFixedSize(button->width(), int(calcButtonHeight()));

        const int x = this->x() + (width() - button->getHoverWidth()) / 2;
        const int y = this->y() + tr_scroll_detail::handleOffset(height() - button->height(), scrollBar_->value(), scrollBar_->maximum());
        button->move(x, y);
    }

    void TransparentScrollBarV::moveToGlobalPos(QPoint _globalPos)
    {
        if (!view_ || !scrollButton_ || !scrollBar_)
            return;
        // A view no taller than its handle has no room to drag in: the value stays.
        const int room = view_->height() - scrollButton_->height();
        if (room <= 0)
            return;
        const int top = viewGlobalTopLeft().y();
        const double share = double(_globalPos.y() - top - scrollButton_->pressPos().y()) / room;
        scrollBar_->setValue(int(share * scrollBar_->maximum()));
    }

    // --- horizontal

    TransparentScrollBarH::TransparentScrollBarH(bool _keepButtonVisible, bool _isDark) : TransparentScrollBar(_keepButtonVisible, _isDark)
    {
    }

    double TransparentScrollBarH::calcScrollBarRatio()
    {
        const int content = contentSize().width();
        if (!view_ || content <= 0)
            return -1;
        return double(view_->width()) / content;
    }

    double TransparentScrollBarH::calcButtonWidth()
    {
        const auto button = qobject_cast<TransparentScrollButtonH*>(scrollButton_.data());
        const int minLength = button ? button->getMinWidth() : Utils::scaleValue(50);
        return std::max(int(view_->width() * calcScrollBarRatio()), minLength);
    }

    double TransparentScrollBarH::calcButtonHeight()
    {
        const auto button = qobject_cast<TransparentScrollButtonH*>(scrollButton_.data());
        const int minThickness = button ? button->getNormalHeight() : Utils::scaleValue(4);
        return std::max(int(view_->height() * calcScrollBarRatio()), minThickness);
    }

    QPointer<TransparentScrollButton> TransparentScrollBarH::createScrollButton(QWidget* _parent, bool _noAutoHide, bool _isDark)
    {
        return new TransparentScrollButtonH(_parent, _noAutoHide, _isDark);
    }

    void TransparentScrollBarH::setDefaultScrollBar(QAbstractScrollArea* _area)
    {
        scrollBar_ = _area ? _area->horizontalScrollBar() : nullptr;
    }

    void TransparentScrollBarH::onResize(QResizeEvent* _event)
    {
        const int m = tr_scroll_detail::margin();
        move(m, _event->size().height() - height() - m);
        resize(_event->size().width() - 2 * m, height());
        updatePos();
    }

    void TransparentScrollBarH::updatePos()
    {
        if (!scrollButton_ || !scrollBar_ || !view_)
            return;
        const double ratio = calcScrollBarRatio();
        if (ratio < 0 || ratio >= 1)
        {
            scrollButton_->hide();
            hide();
            return;
        }
        scrollButton_->show();
        show();
        if (!scrollButton_->isVisible())
            fadeIn();

        const auto button = static_cast<TransparentScrollButtonH*>(scrollButton_.data());
        button->setFixedSize(int(calcButtonWidth()), button->height());

        const int y = this->y() + (height() - button->getHoverHeight()) / 2;
        const int x = this->x() + tr_scroll_detail::handleOffset(width() - button->width(), scrollBar_->value(), scrollBar_->maximum());
        button->move(x, y);
    }

    void TransparentScrollBarH::moveToGlobalPos(QPoint _globalPos)
    {
        if (!view_ || !scrollButton_ || !scrollBar_)
            return;
        const int room = view_->width() - scrollButton_->width();
        if (room <= 0)
            return;
        const int left = viewGlobalTopLeft().x();
        const double share = double(_globalPos.x() - left - scrollButton_->pressPos().x()) / room;
        scrollBar_->setValue(int(share * scrollBar_->maximum()));
    }
} // namespace Ui
