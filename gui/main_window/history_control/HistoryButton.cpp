#include "gui/main_window/history_control/HistoryButton.h"

#include <QPainter>
#include <QWheelEvent>

#include "gui/styles/ThemeParameters.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    HistoryButton::HistoryButton(QWidget* _parent, const QString& _iconPath) : QAbstractButton(_parent), iconPath_(_iconPath)
    {
        setFixedSize(Utils::scaleValue(buttonSize), Utils::scaleValue(buttonSize));
        setCursor(Qt::PointingHandCursor);
    }

    void HistoryButton::setCounter(int _counter)
    {
        if (counter_ == _counter)
            return;
        counter_ = _counter;
        update();
    }

    void HistoryButton::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Styling::getColor(Styling::StyleVariable::BASE_GLOBALWHITE));
        const int margin = Utils::scaleValue(4);
        const QRect circle = rect().adjusted(margin, margin, -margin, -margin);
        p.drawEllipse(circle);

        const QPixmap icon = Utils::renderSvgScaled(iconPath_, QSize(20, 20), Styling::getColor(Styling::StyleVariable::BASE_SECONDARY));
        if (!icon.isNull())
        {
            const QSize iconSize = icon.size() / icon.devicePixelRatio();
            p.drawPixmap(circle.center() - QPoint(iconSize.width() / 2, iconSize.height() / 2) + QPoint(1, 1), icon);
        }

        if (counter_ > 0)
        {
            const QString text = counter_ > 99 ? QStringLiteral("99+") : QString::number(counter_);
            QFont f = font();
            f.setPixelSize(Utils::scaleValue(11));
            p.setFont(f);
            const int h = Utils::scaleValue(16);
            const int w = std::max(h, QFontMetrics(f).horizontalAdvance(text) + Utils::scaleValue(8));
            const QRect badge((width() - w) / 2, 0, w, h);
            p.setBrush(Styling::getColor(Styling::StyleVariable::PRIMARY));
            p.drawRoundedRect(badge, h / 2., h / 2.);
            p.setPen(Styling::getColor(Styling::StyleVariable::BASE_GLOBALWHITE_PERMANENT));
            p.drawText(badge, Qt::AlignCenter, text);
        }
    }

    void HistoryButton::wheelEvent(QWheelEvent* _event)
    {
        Q_EMIT sendWheelEvent(_event);
        _event->accept();
    }
} // namespace Ui
