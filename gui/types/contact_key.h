#pragma once

#include <tuple>

#include <QMetaType>
#include <QString>

namespace Utils
{
    // A history page's identity: the chat and whether the page shows its scheduled messages.
    struct ContactKey
    {
        ContactKey() = default;
        explicit ContactKey(const QString& _aimId, bool _scheduled = false) : aimId_(_aimId), isScheduled_(_scheduled) {}

        bool operator==(const ContactKey& _other) const { return aimId_ == _other.aimId_ && isScheduled_ == _other.isScheduled_; }
        bool operator!=(const ContactKey& _other) const { return !(*this == _other); }
        bool operator<(const ContactKey& _other) const
        {
            return std::tie(aimId_, isScheduled_) < std::tie(_other.aimId_, _other.isScheduled_);
        }

        QString aimId_;
        bool isScheduled_ = false;
    };
} // namespace Utils

Q_DECLARE_METATYPE(Utils::ContactKey)
