#pragma once

#include <QMetaType>

namespace Utils
{
    // Who asks popups to close, and why; the main window's resize sends {0, 0}.
    struct CloseWindowInfo
    {
        int initiator_ = -1;
        int reason_ = 0;

        bool operator==(const CloseWindowInfo& _other) const { return initiator_ == _other.initiator_ && reason_ == _other.reason_; }
        bool operator!=(const CloseWindowInfo& _other) const { return !(*this == _other); }
    };
} // namespace Utils

Q_DECLARE_METATYPE(Utils::CloseWindowInfo)
