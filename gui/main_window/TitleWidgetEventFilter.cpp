#include "gui/main_window/TitleWidgetEventFilter.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "common.shared/utils/testing.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/NativeEventFilter.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    TitleBarButton::TitleBarButton(QWidget* _parent, const QString& _iconPath) : QAbstractButton(_parent), iconPath_(_iconPath)
    {
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
    }

    void TitleBarButton::setDefaultImage(const QString& _iconPath)
    {
        iconPath_ = _iconPath;
        update();
    }

    void TitleBarButton::setBackgroundRoles(int _normal, int _hover, int _pressed)
    {
        normal_ = _normal;
        hover_ = _hover;
        pressed_ = _pressed;
        update();
    }

    void TitleBarButton::enterEvent(QEvent* _e)
    {
        hovered_ = true;
        update();
        QAbstractButton::enterEvent(_e);
    }

    void TitleBarButton::leaveEvent(QEvent* _e)
    {
        hovered_ = false;
        update();
        QAbstractButton::leaveEvent(_e);
    }

    void TitleBarButton::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        const auto params = Styling::getParameters();
        const bool down = isDown();
        const auto bg = Styling::StyleVariable(down ? pressed_ : (hovered_ ? hover_ : normal_));
        p.fillRect(rect(), params.getColor(bg));
        const bool inverse = (down || hovered_) && iconHover_ >= 0;
        const auto iconColor = params.getColor(inverse ? Styling::StyleVariable(iconHover_) : Styling::StyleVariable::BASE_SECONDARY);
        const auto pm = Utils::renderSvg(iconPath_, size() * devicePixelRatioF(), iconColor);
        if (!pm.isNull())
        {
            auto copy = pm;
            copy.setDevicePixelRatio(devicePixelRatioF());
            p.drawPixmap(0, 0, copy);
        }
    }

    TitleWidgetEventFilter::TitleWidgetEventFilter(MainWindow* _parent, QLabel* _logo)
        : QObject(_parent), mainWindow_(_parent), logo_(_logo)
    {
        menuTimer_.setSingleShot(true);
        connect(&menuTimer_, &QTimer::timeout, this,
                [this]
                {
                    mainWindow_->activate();
                    const auto c = logo_->mapToGlobal(logo_->rect().center());
                    showSystemMenu(c.x(), c.y());
                });
    }

    void TitleWidgetEventFilter::addIgnoredWidget(QWidget* _widget)
    {
        if (_widget)
            ignored_.insert(_widget);
    }

    bool TitleWidgetEventFilter::eventFilter(QObject* _obj, QEvent* _event)
    {
        for (auto w : ignored_)
        {
            if (static_cast<QWidget*>(w)->underMouse())
                return QObject::eventFilter(_obj, _event);
        }
        const auto type = _event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseMove)
            return QObject::eventFilter(_obj, _event);

        auto e = static_cast<QMouseEvent*>(_event);
        auto widget = qobject_cast<QWidget*>(_obj);
        const auto pos = widget && logo_ ? logo_->mapFrom(widget, e->pos()) : e->pos();
        const bool overLogo = logo_ && logo_->rect().contains(pos);
        switch (type)
        {
        case QEvent::MouseButtonPress:
            pressPos_ = e->pos();
            dragging_ = true;
            e->accept();
            return QObject::eventFilter(_obj, _event);
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            Q_EMIT checkPosition();
            if (e->button() == Qt::RightButton)
                showSystemMenu(e->globalPos().x(), e->globalPos().y());
            else if (overLogo)
                menuTimer_.start(QApplication::doubleClickInterval());
            e->accept();
            return true;
        case QEvent::MouseButtonDblClick:
            if (overLogo)
            {
                menuTimer_.stop();
                Q_EMIT logoDoubleClick();
            }
            else
            {
                Q_EMIT doubleClick();
            }
            dragging_ = false;
            e->accept();
            return true;
        default:
            if (dragging_)
                Q_EMIT moveRequest(e->globalPos() - pressPos_);
            return QObject::eventFilter(_obj, _event);
        }
    }

    void TitleWidgetEventFilter::showSystemMenu(int _x, int _y)
    {
        // our own menu stands in for the native one
        auto menu = new QMenu(mainWindow_);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        Testing::markForAutomation(menu, QStringLiteral("AS MainWindow systemMenu"));
        const bool maximized = mainWindow_->isMaximizedByUs();
        auto restore = menu->addAction(QObject::tr("Restore"), mainWindow_, &MainWindow::showNormalWindow);
        restore->setEnabled(maximized);
        auto frame = mainWindow_->nativeEventFilter();
        menu->addAction(QObject::tr("Move"), frame, &NativeEventFilter::startMenuMove)->setEnabled(!maximized);
        menu->addAction(QObject::tr("Size"), frame, &NativeEventFilter::startMenuResize)->setEnabled(!maximized);
        menu->addAction(QObject::tr("Minimize"), mainWindow_, &MainWindow::minimize);
        auto maximize = menu->addAction(QObject::tr("Maximize"), mainWindow_, &MainWindow::maximize);
        maximize->setEnabled(!maximized);
        menu->addSeparator();
        menu->addAction(QObject::tr("Close"), mainWindow_, &MainWindow::hideWindow);
        menu->popup(QPoint(_x, _y));
        mainWindow_->systemMenuShown(menu);
    }
} // namespace Ui
