#include "gui/controls/tooltip/TooltipWidget.h"

#include <cmath>

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include "common.shared/utils/testing.h"
#include "gui/controls/CustomButton.h"
#include "gui/controls/TextWidget.h"
#include "gui/styles/StyleSheetContainer.h"
#include "gui/styles/StyledWidget.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/GraphicsEffects.h"
#include "gui/utils/PolygonRounder.h"
#include "gui/utils/image_utils.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"

namespace tooltip_window_detail
{
    using Styling::StyleVariable;

    Styling::ThemeColorKey backgroundKey(bool _dark)
    {
        return Styling::ThemeColorKey(_dark ? StyleVariable::VIDEO_TOOLTIP_BACKGROUND : StyleVariable::BASE_GLOBALWHITE);
    }

    Styling::ThemeColorKey borderKey()
    {
        return Styling::ThemeColorKey(StyleVariable::GHOST_SECONDARY);
    }

    QPixmap rotated(const QPixmap& _pixmap, int _degrees)
    {
        return _pixmap.transformed(QTransform().rotate(_degrees), Qt::FastTransformation);
    }

    struct FrameSet
    {
        QPixmap tl, tr, br, bl, top, bottom, left, right, tongueTop, tongueBottom;
    };

    Utils::StyledSvgLayers frameLayers(bool _dark)
    {
        return {{QStringLiteral("borderbg"), backgroundKey(_dark)},
                {QStringLiteral("border"), borderKey()},
                {QStringLiteral("bg"), backgroundKey(_dark)}};
    }

    FrameSet makeFrameSet(bool _dark)
    {
        const auto layers = frameLayers(_dark);
        Utils::LayeredPixmap corner(QStringLiteral(":/tooltip/corner"), layers);
        Utils::LayeredPixmap side(QStringLiteral(":/tooltip/side"), layers);
        Utils::LayeredPixmap tongue(QStringLiteral(":/tooltip/tongue"), layers);
        FrameSet set;
        set.tl = corner.actualPixmap();
        set.tr = Utils::mirrorPixmap(set.tl, Utils::MirrorDirection::horizontal);
        set.br = Utils::mirrorPixmap(set.tl, Utils::MirrorDirection::both);
        set.bl = Utils::mirrorPixmap(set.tl, Utils::MirrorDirection::vertical);
        set.top = side.actualPixmap();
        set.bottom = Utils::mirrorPixmap(set.top, Utils::MirrorDirection::vertical);
        set.right = rotated(set.top, 90);
        set.left = rotated(set.top, -90);
        set.tongueTop = tongue.actualPixmap();
        set.tongueBottom = Utils::mirrorPixmap(set.tongueTop, Utils::MirrorDirection::vertical);
        return set;
    }

    // The dark pieces are kept; they are built again after a theme change.
    const FrameSet& darkFrameSet()
    {
        static FrameSet set;
        static int hash = 0;
        const int current = Styling::getParameters().getHash();
        if (set.tl.isNull() || hash != current)
        {
            set = makeFrameSet(true);
            hash = current;
        }
        return set;
    }

    std::pair<QPixmap, QPixmap> bigArrows(bool _dark)
    {
        static std::pair<QPixmap, QPixmap> cached[2];
        static int hashes[2] = {0, 0};
        const int current = Styling::getParameters().getHash();
        auto& arrows = cached[_dark ? 1 : 0];
        if (arrows.first.isNull() || hashes[_dark ? 1 : 0] != current)
        {
            Utils::LayeredPixmap big(QStringLiteral(":/tooltip/tongue_big"),
                                     {{QStringLiteral("border"), borderKey()}, {QStringLiteral("bg"), backgroundKey(_dark)}});
            arrows.first = big.actualPixmap();
            arrows.second = Utils::mirrorPixmap(arrows.first, Utils::MirrorDirection::vertical);
            hashes[_dark ? 1 : 0] = current;
        }
        return arrows;
    }

    int unscaled(int _v)
    {
        return Utils::unscaleBitmap(_v);
    }
} // namespace tooltip_window_detail

namespace Tooltip
{
    using namespace tooltip_window_detail;

    void drawBigTooltip(QPainter* _p, const QRect& _rect, int _arrowOffset, int _arrowMode, bool _dark)
    {
        _p->save();
        _p->setRenderHint(QPainter::Antialiasing);
        _p->setPen(Qt::NoPen);
        const QColor bg = Styling::getColor(backgroundKey(_dark));
        const QColor border = Styling::getColor(borderKey());
        const int radius = getCornerRadius();
        const int s8 = Utils::scaleValue(8);
        const int a = _arrowMode == 1 ? Utils::scaleValue(4) : 0;
        const int b = _arrowMode == 2 ? Utils::scaleValue(4) : 0;
        const QRect r1 = _rect.adjusted(s8, s8 + a, -s8, -s8 - b);
        const int one = Utils::scaleValue(1);
        const QRect r2 = r1.adjusted(-one, -one, one, one);
        QPainterPath outer;
        outer.addRoundedRect(r2, radius, radius);
        _p->fillPath(outer, bg);
        _p->fillPath(outer, border);
        QPainterPath inner;
        inner.addRoundedRect(r1, radius, radius);
        _p->fillPath(inner, bg);
        if (_arrowMode != 3)
        {
            const auto arrows = bigArrows(_dark);
            if (_arrowMode == 2)
                _p->drawPixmap(_arrowOffset, r1.bottom() + 1, arrows.first);
            else if (_arrowMode == 1)
                _p->drawPixmap(_arrowOffset, r1.top() - unscaled(arrows.second.height()), arrows.second);
        }
        _p->restore();
    }

    void drawTooltip(QPainter* _p, const QRect& _rect, int _arrowOffset, int _arrowMode, bool _dark)
    {
        // the light pieces follow the theme at every paint
        const FrameSet light = _dark ? FrameSet() : makeFrameSet(false);
        const FrameSet& set = _dark ? darkFrameSet() : light;
        const QPixmap& tongue = _arrowMode == 1 ? set.tongueTop : set.tongueBottom;
        QRect r = _rect;
        if (_arrowMode != 3)
            r.setBottom(r.bottom() - Utils::scaleValue(4));
        const auto w = [](const QPixmap& _px) { return unscaled(_px.width()); };
        const auto h = [](const QPixmap& _px) { return unscaled(_px.height()); };
        _p->save();
        _p->fillRect(
            QRect(r.left() + w(set.tl), r.top() + h(set.tl), r.width() - w(set.tl) - w(set.tr), r.height() - h(set.tl) - h(set.bl)),
            Styling::getColor(backgroundKey(_dark)));
        _p->drawPixmap(0, 0, set.tl);
        _p->drawPixmap(r.width() - w(set.tr), 0, set.tr);
        _p->drawPixmap(r.width() - w(set.br), r.height() - h(set.br), set.br);
        _p->drawPixmap(0, r.height() - h(set.bl), set.bl);
        _p->drawPixmap(QRect(w(set.tl), 0, r.width() - w(set.tl) - w(set.tr), h(set.top)), set.top);
        _p->drawPixmap(QRect(w(set.tl), r.height() - h(set.bottom), r.width() - w(set.bl) - w(set.br), h(set.bottom)), set.bottom);
        _p->drawPixmap(QRect(r.width() - w(set.right), h(set.tr), w(set.right), r.height() - h(set.tr) - h(set.br)), set.right);
        _p->drawPixmap(QRect(0, h(set.tl), w(set.left), r.height() - h(set.tl) - h(set.bl)), set.left);
        if (_arrowMode != 3)
            _p->drawPixmap(_arrowOffset, _arrowMode == 1 ? 0 : r.height() - h(set.bottom), tongue);
        _p->restore();
    }
} // namespace Tooltip

namespace Ui
{
    TooltipContainer::TooltipContainer(QWidget* _parent)
        : QWidget(_parent), opacityEffect_(new QGraphicsOpacityEffect(this)), fadeAnimation_(new QVariantAnimation(this))
    {
        opacityEffect_->setOpacity(1.0);
        fadeAnimation_->setStartValue(0.0);
        fadeAnimation_->setEndValue(1.0);
        connect(fadeAnimation_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& _value) { opacityEffect_->setOpacity(_value.toDouble()); });
        connect(fadeAnimation_, &QVariantAnimation::finished, this,
                [this]()
                {
                    if (fadeAnimation_->direction() == QAbstractAnimation::Backward)
                        hide();
                });
        setGraphicsEffect(opacityEffect_);
    }

    void TooltipContainer::showAnimated(int _x, int _y, QSize _maxSize, const QRect& _boundingRect, Tooltip::ArrowDirection _direction)
    {
        opacityEffect_->setOpacity(0.0);
        fadeAnimation_->stop();
        fadeAnimation_->setDirection(QAbstractAnimation::Forward);
        fadeAnimation_->setDuration(200);
        fadeAnimation_->start();
        showAt(_x, _y, _maxSize, _boundingRect, _direction);
    }

    void TooltipContainer::showImmediately(int _x, int _y, QSize _maxSize, const QRect& _boundingRect, Tooltip::ArrowDirection _direction)
    {
        fadeAnimation_->stop();
        opacityEffect_->setOpacity(1.0);
        showAt(_x, _y, _maxSize, _boundingRect, _direction);
    }

    void TooltipContainer::hideAnimated()
    {
        fadeAnimation_->stop();
        fadeAnimation_->setDirection(QAbstractAnimation::Backward);
        fadeAnimation_->setDuration(50);
        fadeAnimation_->start();
    }

    void TooltipContainer::stopAnimation()
    {
        fadeAnimation_->stop();
    }

    bool TooltipContainer::isShownOrShowing() const
    {
        return isVisible() ||
               (fadeAnimation_->state() == QAbstractAnimation::Running && fadeAnimation_->direction() == QAbstractAnimation::Forward);
    }

    double TooltipContainer::opacity() const
    {
        return opacityEffect_->opacity();
    }

    TooltipWidget::TooltipWidget(QWidget* _parent, QWidget* _content, const QMargins& _margins, int _flags, bool _dark)
        : TooltipContainer(_parent), scrollArea_(new QScrollArea(this)), content_(_content), arrowOffset_(Tooltip::getDefaultArrowOffset()),
          gradientEffect_(new Utils::GradientEdgesEffect(_content, Utils::scaleValue(20))), flags_(_flags), margins_(_margins), dark_(_dark)
    {
        scrollArea_->setStyleSheet(QStringLiteral("background: transparent;"));
        scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        gradientEffect_->setEnabled(false);
        content_->setGraphicsEffect(gradientEffect_);
        Testing::markForAutomation(content_, QStringLiteral("AS GeneralTooltip content"));
        scrollArea_->setWidget(content_);
        scrollArea_->setFocusPolicy(Qt::NoFocus);
        scrollArea_->setFrameShape(QFrame::NoFrame);
        Styling::setStyleSheet(scrollArea_->verticalScrollBar(), Styling::getParameters().getScrollBarQss(0, 4, false));

        const int shadow = Tooltip::getShadowSize();
        setContentsMargins(shadow, shadow, shadow, shadow);
        auto layout = new QVBoxLayout(this);
        const int top = qobject_cast<TextWidget*>(content_) ? 0 : margins_.top();
        layout->setContentsMargins(margins_.left(), top, margins_.right(), margins_.bottom());
        layout->addWidget(scrollArea_);

        if (flags_ & Tooltip::CloseButton)
        {
            closeButton_ = new CustomButton(this, QStringLiteral(":/controls/close_icon"), QSize(12, 12));
            Styling::setButtonDefaultColors(closeButton_);
            closeButton_->setFixedSize(Utils::scaleSize(QSize(20, 20)));
            connect(closeButton_, &CustomButton::clicked, this, &TooltipWidget::closeButtonClicked);
        }
        setFocusPolicy(Qt::NoFocus);
        connect(scrollArea_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TooltipWidget::onScroll);
    }

    QRect TooltipWidget::calculateGeometry(int _x, int _y, QSize _maxSize, const QRect& _boundingRect, Tooltip::ArrowDirection _direction)
    {
        const int s8 = Utils::scaleValue(8);
        int hx = margins_.left() + margins_.right() + 2 * s8;
        if (flags_ & Tooltip::CloseButton)
            hx += Utils::scaleValue(10);
        int w = content_->width() + hx;
        bool cut = false;
        if (_maxSize.width() != -1 && w > _maxSize.width() - 2 * s8)
        {
            w = _maxSize.width() - 2 * s8;
            cut = true;
        }
        gradientEffect_->setEnabled(cut);

        const int vx = margins_.top() + margins_.bottom() + 2 * s8 + Utils::scaleValue(4);
        int h = content_->height() + vx;
        if (_maxSize.height() != -1 && h > _maxSize.height())
        {
            h = _maxSize.height();
            w += Utils::scaleValue(4);
        }
        w = std::max(w, Utils::scaleValue(36));
        if (_boundingRect.isValid())
            w = std::min(w, _boundingRect.width());

        setFixedSize(w, h);
        scrollArea_->setFixedSize(w - hx, h - vx);
        if (closeButton_)
            closeButton_->move(w - Utils::scaleValue(20) - s8, s8);

        const int cx = _x + objectWidth() / 2;
        int left = cx - w / 2;
        if (_maxSize.width() != -1 && w >= _maxSize.width() - 2 * s8 && left + w > _maxSize.width() - s8 && parentWidget())
            left = std::abs(parentWidget()->width() - w) / 2;
        if (_boundingRect.isValid())
            left = std::max(left, _boundingRect.left() + s8);

        isBelow_ = false;
        int yOffset = 0;
        if (_boundingRect.isValid())
        {
            const auto screen = QGuiApplication::primaryScreen();
            const int sr = screen ? screen->availableVirtualGeometry().right() : _boundingRect.right();
            if (left + w > sr)
                left = sr - w;
            if (_direction == Tooltip::Down || (_direction == Tooltip::Auto && _y - h < _boundingRect.top()))
            {
                yOffset = h;
                isBelow_ = true;
            }
        }
        const int k = (flags_ & Tooltip::BigArrow) ? Utils::scaleValue(6) : Utils::scaleValue(4);
        arrowOffset_ = std::min(w - Utils::scaleValue(20), std::abs(cx - k - left));

        QRect result = geometry();
        result.moveTopLeft(QPoint(left, _y + yOffset - h));
        result.setSize(QSize(w, h));
        return result;
    }

    void TooltipWidget::showAt(int _x, int _y, QSize _maxSize, const QRect& _boundingRect, Tooltip::ArrowDirection _direction)
    {
        const QRect r = calculateGeometry(_x, _y, _maxSize, _boundingRect, _direction);
        if (r != geometry())
        {
            setGeometry(r);
            update();
        }
        show();
    }

    int TooltipWidget::contentHeight() const
    {
        return content_->height();
    }

    bool TooltipWidget::isScrollVisible() const
    {
        return scrollArea_->verticalScrollBar()->isVisible() || scrollArea_->horizontalScrollBar()->isVisible();
    }

    void TooltipWidget::wheel(QEvent* _event)
    {
        QCoreApplication::sendEvent(scrollArea_->verticalScrollBar(), _event);
    }

    void TooltipWidget::scrollToStart()
    {
        scrollArea_->horizontalScrollBar()->setValue(0);
    }

    void TooltipWidget::setArrowVisible(bool _visible)
    {
        arrowVisible_ = _visible;
        update();
    }

    void TooltipWidget::ensureVisible(int _x, int _y, int _xMargin, int _yMargin)
    {
        scrollArea_->ensureVisible(_x, _y, _xMargin, _yMargin);
    }

    bool TooltipWidget::isGradientEnabled() const
    {
        return gradientEffect_->isEnabled();
    }

    void TooltipWidget::closeButtonClicked(bool)
    {
        hideAnimated();
    }

    void TooltipWidget::onScroll(int _value)
    {
        auto bar = scrollArea_->horizontalScrollBar();
        if (_value >= bar->maximum() - bar->pageStep() / 8)
            Q_EMIT scrolledToLastItem();
    }

    void TooltipWidget::wheelEvent(QWheelEvent* _e)
    {
        if (!(flags_ & Tooltip::HorizontalWheel))
            return;
        const int delta = _e->angleDelta().y() != 0 ? _e->angleDelta().y() : _e->angleDelta().x();
        if (delta == 0)
            return;
        _e->accept();
        auto bar = scrollArea_->horizontalScrollBar();
        const int v = bar->value();
        const int half = scrollArea_->viewport()->width() / 2;
        const int target = delta > 0 ? std::max(v - half, bar->minimum()) : std::min(v + half, bar->maximum());
        if (!scrollAnimation_)
        {
            scrollAnimation_ = new QPropertyAnimation(bar, QByteArrayLiteral("value"), this);
            scrollAnimation_->setEasingCurve(QEasingCurve::InQuad);
            scrollAnimation_->setDuration(300);
        }
        scrollAnimation_->stop();
        scrollAnimation_->setStartValue(v);
        scrollAnimation_->setEndValue(target);
        scrollAnimation_->start();
    }

    void TooltipWidget::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        const int mode = !arrowVisible_ ? 3 : (isBelow_ ? 1 : 2);
        if (flags_ & Tooltip::BigArrow)
            Tooltip::drawBigTooltip(&p, rect(), arrowOffset_, mode, dark_);
        else
            Tooltip::drawTooltip(&p, rect(), arrowOffset_, mode, dark_);
    }

    TooltipBubble::TooltipBubble(QWidget* _parent, Qt::WindowFlags _flags) : QWidget(_parent, _flags)
    {
        auto margins = Utils::scaleMargins(QMargins(12, 6, 12, 9));
        margins.setBottom(margins.bottom() + Utils::scaleValue(8));
        setContentsMargins(margins);
    }

    void TooltipBubble::paintEvent(QPaintEvent*)
    {
        const QRectF r(rect());
        const double a = Utils::scaleValue(8);
        const double c = r.width() * 0.5 - tongueOffset_;
        const double e8 = Utils::scaleValueF(8);
        const QPolygonF polygon({QPointF(r.left(), r.bottom() - a), r.topLeft(), r.topRight(), QPointF(r.right(), r.bottom() - a),
                                 QPointF(c + e8, r.bottom() - a), QPointF(c, height() + Utils::scaleValueF(1)),
                                 QPointF(c - e8, r.bottom() - a)});
        const int r8 = Utils::scaleValue(8);
        const auto path = Utils::PolygonRounder()(polygon, {double(r8), double(r8), double(r8), double(r8), Utils::scaleValueF(2),
                                                            Utils::scaleValueF(2.5), Utils::scaleValueF(2)});
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, Styling::getParameters().getColor(Styling::StyleVariable::SECONDARY_RAINBOW_BLUE));
    }
} // namespace Ui
