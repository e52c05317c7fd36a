#pragma once

#include <QObject>

namespace Ui
{
    // The user's archived chats.
    class ArchiveManager : public QObject
    {
        Q_OBJECT

    public:
        explicit ArchiveManager(QObject* _parent);
    };
} // namespace Ui
