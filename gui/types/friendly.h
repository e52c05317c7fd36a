#pragma once

#include <QMetaType>
#include <QString>

namespace Data
{
    // A display name as the core announces it.
    struct Friendly
    {
        QString name;
        // without the leading "@"
        QString nick;
        bool official = false;
        // made up by the name cache from the id itself
        bool placeholder = false;
    };
} // namespace Data

Q_DECLARE_METATYPE(Data::Friendly)
