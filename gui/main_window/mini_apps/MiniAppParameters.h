#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>

namespace Utils::MiniApps
{
    // Where to open a mini app: a path, a query and a fragment inside it.
    struct OpenParameters
    {
        QString path_;
        QString query_;
        QString fragment_;
    };

    // A prepared mail: "to", "subject", "body", "cc" and "bcc".
    using MailtoParameters = QHash<QString, QString>;

    // A prepared calendar event.
    struct CalendarEventParameters
    {
        QString emails_;
        QString title_;
    };
} // namespace Utils::MiniApps

Q_DECLARE_METATYPE(Utils::MiniApps::OpenParameters)
Q_DECLARE_METATYPE(Utils::MiniApps::CalendarEventParameters)
