#include "gui/types/lastseen.h"

#include <QCoreApplication>

#include "common.shared/translator_base.h"
#include "core/coll_helper.h"
#include "gui/utils/translator.h"

namespace Data
{
    LastSeen::LastSeen(const core::coll_helper& _coll)
    {
        if (!_coll.get() || !_coll.is_value_exist("lastseen"))
            return;
        const core::coll_helper lastseen(_coll.get_value_as_collection("lastseen"), false);
        if (!lastseen.get())
            return;
        if (lastseen.is_value_exist("time"))
            time_ = lastseen.get_value_as_int64("time");
        if (lastseen.is_value_exist("state"))
        {
            const std::string_view state = lastseen.get_value_as_string("state");
            if (state == "absent")
                state_ = State::absent;
            else if (state == "blocked")
                state_ = State::blocked;
            else if (state == "bot")
                state_ = State::bot;
        }
    }

    LastSeen LastSeen::online()
    {
        return LastSeen(0, State::active);
    }

    LastSeen LastSeen::bot()
    {
        return LastSeen(0, State::bot);
    }

    QDateTime LastSeen::getTime() const
    {
        return QDateTime::fromSecsSinceEpoch(time_.value_or(0));
    }

    QString LastSeen::getStatusString(bool _noSeenPrefix, bool _isBot) const
    {
        return getStatusString(_noSeenPrefix, _isBot, QDateTime::currentDateTime());
    }

    QString LastSeen::getStatusString(bool _noSeenPrefix, bool _isBot, const QDateTime& _now) const
    {
        const bool known = state_ == State::absent || state_ == State::blocked || state_ == State::bot;
        if ((!time_ || *time_ < 0) && !known)
            return QString();
        if (_isBot)
            return QCoreApplication::translate("state", "Bot");
        if (time_ && *time_ == 0 && state_ == State::active)
            return QCoreApplication::translate("state", "Online");
        if (state_ == State::blocked)
            return QCoreApplication::translate("state", "Blocked");
        if (state_ == State::absent)
            return QCoreApplication::translate("state", "Have never been here");

        const QDateTime moment = getTime();
        const qint64 seconds = moment.secsTo(_now);
        QString text;
        if (seconds >= 3600)
        {
            text = Utils::getTranslator()->formatRelativeDateTime(moment, true, _now);
        }
        else
        {
            const qint64 minutes = seconds / 60;
            if (minutes <= 0)
                text = QCoreApplication::translate("date", "just now");
            else
                text = translate::plural_form(minutes, QCoreApplication::translate("date", "%1 minute ago", "1"),
                                              QCoreApplication::translate("date", "%1 minutes ago", "2"),
                                              QCoreApplication::translate("date", "%1 minutes ago", "5"),
                                              QCoreApplication::translate("date", "%1 minutes ago", "21"))
                           .arg(minutes);
        }
        if (_noSeenPrefix || text.isEmpty())
            return text;
        return QCoreApplication::translate("date", "Seen ") + text;
    }
} // namespace Data
