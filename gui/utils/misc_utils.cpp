#include "gui/utils/misc_utils.h"

#include <cstdlib>

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QStyle>
#include <QWidget>

#include "common.shared/utils/chat_id.h"
#include "gui/controls/Toast.h"
#include "gui/fonts.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/IgnoreModel.h"
#include "gui/statuses/StatusDuration.h"
#include "gui/utils/GraphicsEffects.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"

namespace Utils
{
    bool clicked(const QPoint& _pressed, const QPoint& _released, int _dragDistance)
    {
        const int distance = _dragDistance == 0 ? 5 : _dragDistance;
        return std::abs(_pressed.x() - _released.x()) < distance && std::abs(_pressed.y() - _released.y()) < distance;
    }

    QRect GetMainRect()
    {
        if (const auto window = InterConnector::instance().getMainWindow(false))
            return window->geometry();
        if (const auto active = QApplication::activeWindow())
            return active->geometry();
        return QRect();
    }

    QRect GetWindowRect(QWidget* _widget)
    {
        if (_widget)
            return _widget->geometry();
        if (const auto active = QApplication::activeWindow())
            return active->geometry();
        return QRect();
    }

    QString LoadStyle(const QString& _qssFile)
    {
        QFile file(_qssFile);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const auto qss = QString::fromUtf8(file.readAll());
        if (qss.isEmpty())
            return QString();
        return scaleStyle(Fonts::fillQssFontTokens(qss), getScaleCoefficient());
    }

    void setWidgetStyle(QWidget* _widget, QStyle* _style)
    {
        if (!_widget)
            return;
        _style->setParent(_widget);
        _widget->setStyle(_style);
    }

    void applyDropShadow(QWidget* _widget)
    {
        auto shadow = new GraphicsDropShadowEffect(_widget);
        QColor color(QStringLiteral("#000000"));
        color.setAlphaF(0.3);
        shadow->setColor(color);
        shadow->setBlurRadius(scaleValue(16));
        shadow->setOffset(0, scaleValue(2));
        _widget->setGraphicsEffect(shadow);
    }

    bool isPngOrBmp(const QString& _path)
    {
        const auto format = QImageReader::imageFormat(_path).toLower();
        return format == "png" || format == "bmp";
    }

    bool canShowSmartreplies(const QString& _aimId)
    {
        if (!isSmartreplySuggestsEnabled())
            return false;
        if (getSelectionManager()->isMultiselect(_aimId))
            return false;
        if (Logic::GetIgnoreModel()->contains(_aimId))
            return false;
        if (common::utils::isChat(_aimId))
        {
            const auto contacts = Logic::GetContactListModel();
            return contacts->contains(_aimId) && !contacts->isReadonly(_aimId);
        }
        return true;
    }

    bool isGuestAimId(const QString& _aimId)
    {
        return _aimId.contains(QLatin1String("@guest"));
    }
} // namespace Utils

namespace Statuses
{
    void showStatusSetToast(int64_t _duration)
    {
        const auto text = _duration == 0 ? QCoreApplication::translate("status_popup", "Status is set")
                                         : QCoreApplication::translate("status_popup", "Status is set for %1").arg(durationText(_duration));
        Utils::showToastOverMainWindowNamed(text, 1, QString());
    }
} // namespace Statuses

namespace Utils
{
    void requireCustomWheelEvent(QObject* _object)
    {
        if (_object)
            _object->setProperty("RequireCustomWheelEvent", true);
    }
} // namespace Utils
