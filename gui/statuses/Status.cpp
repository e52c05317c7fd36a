#include "gui/statuses/Status.h"

#include "core/coll_helper.h"
#include "gui/cache/emoji/Emoji.h"
#include "gui/gui_settings.h"
#include "gui/utils/features.h"

namespace status_detail
{
    QDateTime timeAt(const core::coll_helper& _coll, const char* _key)
    {
        if (!_coll.is_value_exist(_key))
            return {};
        const auto seconds = _coll.get_value_as_int64(_key);
        return seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds) : QDateTime();
    }
} // namespace status_detail

namespace Statuses
{
    Status::Status(const QString& _emoji, const QString& _description) : emoji_(_emoji), description_(_description) {}

    void Status::unserialize(const core::coll_helper& _coll)
    {
        emoji_ = _coll.is_value_exist("status") ? QString::fromUtf8(_coll.get_value_as_string("status")) : QString();
        if (_coll.is_value_exist("description"))
            description_ = QString::fromUtf8(_coll.get_value_as_string("description"));
        startTime_ = status_detail::timeAt(_coll, "start_time");
        endTime_ = status_detail::timeAt(_coll, "end_time");
    }

    bool Status::isEmpty() const
    {
        return emoji_.trimmed().isEmpty();
    }

    QImage Status::getImage(int _size) const
    {
        qsizetype pos = 0;
        const auto code = Emoji::getEmojiCodeAt(emoji_, pos);
        return code.isNull() ? QImage() : Emoji::GetEmoji(code, _size);
    }

    bool isStatusEnabled()
    {
        return Utils::isStatusesEnabled() && Ui::getGuiSettings()->getBoolValue("settings_allow_statuses", true);
    }
} // namespace Statuses
