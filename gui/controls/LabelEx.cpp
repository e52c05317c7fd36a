#include "gui/controls/LabelEx.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStylePainter>

#include "gui/styles/StyledWidget.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/image_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    LabelEx::LabelEx(QWidget* _parent) : QLabel(_parent) {}

    void LabelEx::setColor(const Styling::ThemeColorKey& _color)
    {
        currentColor_ = Styling::ColorContainer(_color);
        setColor(Styling::getColor(_color));
    }

    void LabelEx::setColor(const QColor& _color)
    {
        auto p = palette();
        p.setColor(QPalette::WindowText, _color);
        setPalette(p);
    }

    void LabelEx::setColors(const Styling::ThemeColorKey& _default, const Styling::ThemeColorKey& _hover,
                            const Styling::ThemeColorKey& _active)
    {
        defaultColor_ = _default;
        hoverColor_ = _hover;
        activeColor_ = _active;
        applyKey(defaultColor_);
    }

    void LabelEx::applyKey(const Styling::ThemeColorKey& _key)
    {
        if (_key.isValid())
            setColor(_key);
    }

    void LabelEx::setElideMode(Qt::TextElideMode _mode)
    {
        elideMode_ = _mode;
        cachedText_.clear();
        update();
    }

    void LabelEx::updateColor()
    {
        if (pressed_ && activeColor_.isValid())
            setColor(activeColor_);
        else if (hovered_ && hoverColor_.isValid())
            setColor(hoverColor_);
        else
            applyKey(defaultColor_);
    }

    void LabelEx::enterEvent(QEvent* _e)
    {
        hovered_ = true;
        if (pressed_ && activeColor_.isValid())
            setColor(activeColor_);
        else if (hoverColor_.isValid())
            setColor(hoverColor_);
        else
            applyKey(defaultColor_);
        QLabel::enterEvent(_e);
    }

    void LabelEx::leaveEvent(QEvent* _e)
    {
        hovered_ = false;
        if (pressed_ && activeColor_.isValid())
            setColor(activeColor_);
        else
            applyKey(defaultColor_);
        QLabel::leaveEvent(_e);
    }

    void LabelEx::mousePressEvent(QMouseEvent* _e)
    {
        if (_e->button() == Qt::LeftButton)
        {
            pressPos_ = _e->pos();
            pressed_ = true;
            if (activeColor_.isValid())
                setColor(activeColor_);
            else if (hovered_ && hoverColor_.isValid())
                setColor(hoverColor_);
            else
                applyKey(defaultColor_);
        }
        QLabel::mousePressEvent(_e);
    }

    void LabelEx::mouseReleaseEvent(QMouseEvent* _e)
    {
        if (_e->button() == Qt::LeftButton)
        {
            pressed_ = false;
            if (hovered_ && hoverColor_.isValid())
                setColor(hoverColor_);
            else
                applyKey(defaultColor_);
            if (rect().contains(_e->pos()) && rect().contains(pressPos_))
                Q_EMIT clicked();
        }
        QLabel::mouseReleaseEvent(_e);
    }

    void LabelEx::paintEvent(QPaintEvent* _e)
    {
        if (currentColor_.isOutdated())
            setColor(currentColor_.actualColor());
        if (elideMode_ == Qt::ElideNone)
        {
            QLabel::paintEvent(_e);
            return;
        }
        if (text() != cachedText_)
        {
            cachedText_ = text();
            elidedText_ = fontMetrics().elidedText(cachedText_, elideMode_, width(), Qt::TextShowMnemonic);
        }
        QStylePainter p(this);
        p.drawItemText(rect(), alignment(), palette(), isEnabled(), elidedText_, foregroundRole());
    }

    void LabelEx::resizeEvent(QResizeEvent* _e)
    {
        cachedText_.clear();
        QLabel::resizeEvent(_e);
    }

    PictureWidget::PictureWidget(QWidget* _parent, const QString& _name, bool _fromFile) : QWidget(_parent)
    {
        if (!_name.isEmpty())
            setImage(_name, _fromFile);
    }

    void PictureWidget::setImage(const QString& _name, bool _fromFile)
    {
        QPixmap result;
        if (_fromFile)
        {
            QSize full;
            Utils::loadPixmapFromFile(_name, Utils::maxScreenSideSize(), result, full);
        }
        else
        {
            result = QPixmap(Utils::parse_image_name(_name));
        }
        pixmap_ = result;
        if (!pixmap_.isNull())
            update();
    }

    void PictureWidget::setImage(const QPixmap& _pixmap, int _radius)
    {
        pixmap_ = _pixmap;
        if (_radius != -1 && !_pixmap.isNull())
        {
            QPixmap rounded(_pixmap.size());
            rounded.setDevicePixelRatio(_pixmap.devicePixelRatio());
            rounded.fill(Qt::transparent);
            QPainter p(&rounded);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::transparent);
            p.setBrush(_pixmap);
            p.drawRoundedRect(QRect(0, 0, _pixmap.width(), _pixmap.height()), _radius, _radius);
            p.end();
            pixmap_ = rounded;
        }
        update();
    }

    void PictureWidget::setAlignment(Qt::Alignment _alignment)
    {
        alignment_ = _alignment;
        update();
    }

    void PictureWidget::setOffsets(int _x, int _y)
    {
        offsetX_ = _x;
        offsetY_ = _y;
        update();
    }

    void PictureWidget::paintEvent(QPaintEvent*)
    {
        if (pixmap_.isNull())
            return;
        const int r = Utils::scaleBitmapRatio();
        int x = int(width() / 2 - pixmap_.width() * 0.5 / r);
        if (alignment_ & Qt::AlignLeft)
            x = 0;
        else if (alignment_ & Qt::AlignRight)
            x = width() - pixmap_.width() / r;
        int y = int(height() / 2 - pixmap_.height() * 0.5 / r);
        if (alignment_ & Qt::AlignTop)
            y = 0;
        else if (alignment_ & Qt::AlignBottom)
            y = height() - pixmap_.height() / r;
        QPainter p(this);
        p.drawPixmap(x + offsetX_, y + offsetY_, pixmap_);
    }

    SizedView::SizedView(QWidget* _parent) : QTreeView(_parent)
    {
        // a stretched last column would not keep its share
        header()->setStretchLastSection(false);
    }

    void SizedView::paintEvent(QPaintEvent* _e)
    {
        if (header()->sectionSize(0) != int(0.65 * width()))
        {
            header()->resizeSection(0, int(0.65 * width()));
            header()->resizeSection(1, int(0.3 * width()));
        }
        QTreeView::paintEvent(_e);
    }

    void SizedView::mouseReleaseEvent(QMouseEvent* _e)
    {
        QTreeView::mouseReleaseEvent(_e);
        if (_e->button() == Qt::RightButton && selectionModel() && !selectionModel()->selectedIndexes().isEmpty())
            Q_EMIT clicked(selectionModel()->selectedIndexes().first());
    }

    QSplitterHandle* Splitter::createHandle()
    {
        return new SplitterHandle(orientation(), this);
    }

    SplitterHandle::SplitterHandle(Qt::Orientation _orientation, QSplitter* _parent) : QSplitterHandle(_orientation, _parent)
    {
        setAutoFillBackground(true);
        updateColor();
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this, &SplitterHandle::updateColor);
    }

    void SplitterHandle::updateColor()
    {
        Utils::updateBackgroundColor(this, Styling::getParameters().getColor(Styling::StyleVariable::BASE_BRIGHT));
    }

    void SplitterHandle::mousePressEvent(QMouseEvent* _e)
    {
        if (_e->button() == Qt::LeftButton)
            mouseOffset_ = orientation() == Qt::Horizontal ? _e->pos().x() : _e->pos().y();
        QSplitterHandle::mousePressEvent(_e);
    }

    void SplitterHandle::mouseMoveEvent(QMouseEvent* _e)
    {
        if ((_e->buttons() & Qt::LeftButton) && splitter())
        {
            auto s = splitter();
            const QPoint p = s->mapFromGlobal(_e->globalPos());
            int desired = (orientation() == Qt::Horizontal ? p.x() : p.y()) - mouseOffset_;
            if (orientation() == Qt::Horizontal && s->isRightToLeft())
                desired = s->contentsRect().width() - desired;
            const int index = s->indexOf(this);
            int result = 0;
            if (index > 0)
            {
                const QPoint tl = s->widget(index - 1)->geometry().topLeft();
                result = orientation() == Qt::Horizontal ? tl.x() : tl.y();
            }
            if (auto own = qobject_cast<Splitter*>(s))
                Q_EMIT own->moved(desired, result, index);
        }
        QSplitterHandle::mouseMoveEvent(_e);
    }

    StackedWidget::StackedWidget(QWidget* _parent) : QStackedWidget(_parent)
    {
        setStyleSheet(QStringLiteral("background-color: transparent; border: none;"));
    }

    int StackedWidget::addTab(QWidget* _widget)
    {
        const int existing = indexOf(_widget);
        if (existing != -1)
        {
            qWarning() << "widget is already in QStackedWidget";
            return existing;
        }
        const int index = addWidget(_widget);
        if (index == 0)
            setCurrentIndex(0);
        return index;
    }
} // namespace Ui
