#include "gui/utils/scheduled_time.h"

#include <memory>

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLocale>
#include <QVBoxLayout>

#include "common.shared/utils/testing.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/fonts.h"
#include "gui/main_window/MainWindow.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/utils.h"

namespace scheduled_time_detail
{
    Utils::ScheduledTimeSeam& seam()
    {
        static Utils::ScheduledTimeSeam s;
        return s;
    }
} // namespace scheduled_time_detail

namespace Utils
{
    QDateTime scheduledTimeStart(const QDateTime& _now, int64_t _initial)
    {
        if (_initial > _now.toSecsSinceEpoch())
            return QDateTime::fromSecsSinceEpoch(_initial);
        const QDate today = _now.date();
        const QTime time = _now.time();
        if (time < QTime(9, 0))
            return QDateTime(today, QTime(9, 0));
        if (time < QTime(18, 0))
            return QDateTime(today, QTime(time.hour(), 0)).addSecs(3600);
        return QDateTime(today.addDays(1), QTime(9, 0));
    }

    bool selectScheduledTime(QWidget* _parent, int64_t& _time, int64_t _initial)
    {
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime start = scheduledTimeStart(now, _initial);
        if (const auto& s = scheduled_time_detail::seam())
        {
            const auto chosen = s(start.toSecsSinceEpoch());
            if (!chosen)
                return false;
            _time = *chosen;
            return true;
        }

        auto host = new QWidget();
        auto layout = emptyVLayout(host);
        layout->setContentsMargins(scaleValue(16), scaleValue(8), scaleValue(16), scaleValue(8));
        auto edit = new QDateTimeEdit(host);
        edit->setCalendarPopup(true);
        // minutes are as fine as a send time goes
        const QLocale locale;
        edit->setDisplayFormat(locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + locale.timeFormat(QLocale::ShortFormat));
        edit->setFont(Fonts::appFontScaled(15));
        edit->setMinimumDateTime(now);
        edit->setMaximumDateTime(now.addSecs(maxScheduledAheadSeconds()));
        edit->setDateTime(start);
        Testing::markForAutomation(edit, QStringLiteral("AS ScheduledTime edit"));
        layout->addWidget(edit);

        QWidget* parent = _parent ? _parent : InterConnector::instance().getMainWindow();
        auto dialog = std::make_unique<Ui::GeneralDialog>(host, parent);
        dialog->addLabel(QCoreApplication::translate("scheduled_messages_popup", "Schedule message"));
        dialog->addButtonsPair(QCoreApplication::translate("task_popup", "Cancel"), QCoreApplication::translate("task_popup", "OK"));
        if (!dialog->execute())
            return false;
        _time = edit->dateTime().toSecsSinceEpoch();
        return true;
    }

    void setScheduledTimeSeam(ScheduledTimeSeam _seam)
    {
        scheduled_time_detail::seam() = std::move(_seam);
    }
} // namespace Utils
