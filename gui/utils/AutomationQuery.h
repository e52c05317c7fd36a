#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;

namespace Utils
{
    // Lets the end-to-end scripts of test builds ask the running program what they cannot see
    // from outside: one JSON object per line in, one per line out, over a local socket only.
    //   {"query": "widget", "name": n}   whether a visible widget carries the automation or
    //                                    accessible name n, and its rectangle on the screen
    //   {"query": "history_pages"}       the chats that have a history page
    //   {"query": "history_top"}         the top visible row of the chat page opened last: id
    //                                    and y in the viewport
    class AutomationQuery : public QObject
    {
        Q_OBJECT

    public:
        struct HistoryTop
        {
            qint64 id = -1;
            int y = 0;
        };
        using HistoryTopProvider = std::function<std::optional<HistoryTop>()>;

        // The environment variable that names the socket's path.
        static const char* socketVariable();

        explicit AutomationQuery(QObject* _parent = nullptr);
        ~AutomationQuery() override;

        // Listens at the path, replacing a stale socket file there; only this user may connect.
        bool listen(const QString& _path);
        QString serverPath() const;

        QJsonObject answer(const QJsonObject& _request) const;

        // The chat page opened last answers "history_top" while _owner lives.
        static void setHistoryTopProvider(QObject* _owner, HistoryTopProvider _provider);

    private:
        void onNewConnection();
        void onReadyRead(QLocalSocket* _socket);

        QLocalServer* server_;
    };

    // In test builds, starts the query at the path of the environment variable, when it is set.
    void startAutomationQuery(QObject* _parent);
} // namespace Utils
