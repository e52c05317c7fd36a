#pragma once

#include <QMetaType>
#include <QString>

namespace Data
{
    // A chat's dialog state as the chat list keeps it; so far only the chat it belongs to.
    struct DlgState
    {
        QString AimId_;
    };
} // namespace Data

Q_DECLARE_METATYPE(Data::DlgState)
