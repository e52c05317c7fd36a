#include "gui/controls/BackgroundWidget.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>

#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/SelectionManager.h"

Q_LOGGING_CATEGORY(lcBgWidget, "bgWidget", QtInfoMsg)

namespace Ui
{
    namespace background_widget_detail
    {
        constexpr double dimAlpha = 0.85;
    }

    BackgroundWidget::BackgroundWidget(QWidget* _parent, bool _dimOnMultiselect) : QWidget(_parent), dimOnMultiselect_(_dimOnMultiselect)
    {
        auto selection = Utils::getSelectionManager();
        connect(selection, &Utils::SelectionManager::multiselectChanged, this, qOverload<>(&QWidget::update));
    }

    void BackgroundWidget::updateWallpaper(const QString& _aimId, bool _isThread)
    {
        QString themeChat = _aimId;
        if (_isThread)
            themeChat = Logic::GetContactListModel()->getThreadParentChat(_aimId).value_or(QString());

        const auto params = Styling::getParameters(themeChat);
        if (params.isChatWallpaperPlainColor())
        {
            color_ = params.getChatWallpaperColor();
            wallpaper_ = QPixmap();
            tiled_ = false;
            Q_EMIT wallpaperChanged();
            update();
        }
        else if (params.isChatWallpaperImageLoaded())
        {
            const bool tiled = params.isChatWallpaperTiled();
            const auto image = params.getChatWallpaper();
            if (!image.isNull() && image.cacheKey() != wallpaper_.cacheKey())
            {
                wallpaper_ = image;
                color_ = QColor();
                tiled_ = tiled;
                Q_EMIT wallpaperChanged();
                update();
            }
        }
        else
        {
            setColor(params.getChatWallpaperColor());
            params.requestChatWallpaper();
        }
        aimId_ = _aimId;
        isThread_ = _isThread;
    }

    void BackgroundWidget::setColor(const QColor& _color)
    {
        color_ = _color;
        wallpaper_ = QPixmap();
        tiled_ = false;
        Q_EMIT wallpaperChanged();
        update();
    }

    void BackgroundWidget::setPixmap(const QPixmap& _pixmap, bool _tiled)
    {
        if (_pixmap.isNull() || _pixmap.cacheKey() == wallpaper_.cacheKey())
            return;
        wallpaper_ = _pixmap;
        color_ = QColor();
        tiled_ = _tiled;
        Q_EMIT wallpaperChanged();
        update();
    }

    void BackgroundWidget::setViewRect(const QRect& _rect)
    {
        viewRect_ = _rect;
        Q_EMIT wallpaperChanged();
        update();
    }

    void BackgroundWidget::paintEvent(QPaintEvent* _event)
    {
        QPainter p(this);
        const QRect target = viewRect_.isEmpty() ? rect() : viewRect_;

        if (color_.isValid())
        {
            p.fillRect(rect(), color_);
        }
        else if (!wallpaper_.isNull())
        {
            if (!tiled_)
            {
                QRect imageRect(QPoint(), wallpaper_.size().scaled(target.size(), Qt::KeepAspectRatioByExpanding));
                imageRect.moveCenter(target.center());
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawPixmap(imageRect, wallpaper_);
                qCDebug(lcBgWidget) << QDateTime::currentDateTime().toString(Qt::ISODateWithMs) << "drawn" << imageRect << "target"
                                    << target << "widget" << rect() << "repainted" << _event->rect();
            }
            else
            {
                p.fillRect(target, QBrush(wallpaper_));
            }
        }

        if (dimOnMultiselect_ && Utils::getSelectionManager()->isMultiselect(aimId_))
        {
            const double alpha = Utils::getSelectionManager()->animationProgress() * background_widget_detail::dimAlpha;
            p.fillRect(rect(), Styling::getParameters().getColor(Styling::StyleVariable::CHAT_ENVIRONMENT, alpha));
        }
    }
} // namespace Ui
