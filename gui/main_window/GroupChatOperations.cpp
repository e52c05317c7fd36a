#include "gui/main_window/GroupChatOperations.h"

#include <QDebug>

namespace Ui
{
    void createGroupChat(const std::vector<QString>& _members, const QString&, int _kind)
    {
        qInfo().noquote() << QStringLiteral("group chat creation asked: kind %1, %2 members").arg(_kind).arg(_members.size());
    }

    void createChannel(int _kind)
    {
        qInfo().noquote() << QStringLiteral("channel creation asked: kind %1").arg(_kind);
    }
} // namespace Ui
