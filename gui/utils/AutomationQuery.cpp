#include "gui/utils/AutomationQuery.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include "gui/utils/InterConnector.h"

namespace Utils
{
    namespace automation_query_detail
    {
        // A request line longer than this is not a query of ours.
        constexpr qint64 maxRequestBytes = 64 * 1024;

        struct TopProvider
        {
            QPointer<QObject> owner;
            AutomationQuery::HistoryTopProvider provider;
        };

        TopProvider& topProvider()
        {
            static TopProvider provider;
            return provider;
        }

        QJsonObject failure(const QString& _error)
        {
            return QJsonObject{{"ok", false}, {"error", _error}};
        }

        bool carriesName(QWidget* _w, const QString& _name)
        {
            if (_w->property("automationName").toString() == _name || _w->accessibleName() == _name)
                return true;
            // rows name themselves through their accessibility interface
            const auto iface = QAccessible::queryAccessibleInterface(_w);
            return iface && iface->text(QAccessible::Name) == _name;
        }

        QJsonObject findWidget(const QString& _name)
        {
            if (_name.isEmpty())
                return failure(QStringLiteral("empty name"));
            const auto widgets = QApplication::allWidgets();
            for (auto w : widgets)
            {
                if (!w->isVisible() || !carriesName(w, _name))
                    continue;
                const auto topLeft = w->mapToGlobal(QPoint(0, 0));
                return QJsonObject{{"ok", true},       {"found", true},       {"x", topLeft.x()},
                                   {"y", topLeft.y()}, {"width", w->width()}, {"height", w->height()}};
            }
            return QJsonObject{{"ok", true}, {"found", false}};
        }

        QJsonObject historyPages()
        {
            QJsonArray chats;
            for (const auto& contact : InterConnector::instance().pageContacts())
                chats.push_back(contact);
            return QJsonObject{{"ok", true}, {"chats", chats}};
        }

        QJsonObject historyTop()
        {
            const auto& entry = topProvider();
            if (!entry.owner || !entry.provider)
                return failure(QStringLiteral("no history view"));
            const auto top = entry.provider();
            if (!top)
                return failure(QStringLiteral("no visible row"));
            return QJsonObject{{"ok", true}, {"id", QString::number(top->id)}, {"y", top->y}};
        }
    } // namespace automation_query_detail

    namespace aq_detail = automation_query_detail;

    const char* AutomationQuery::socketVariable()
    {
        return "PALVEX_AUTOMATION_SOCKET";
    }

    AutomationQuery::AutomationQuery(QObject* _parent) : QObject(_parent), server_(new QLocalServer(this))
    {
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &AutomationQuery::onNewConnection);
    }

    AutomationQuery::~AutomationQuery() = default;

    bool AutomationQuery::listen(const QString& _path)
    {
        QLocalServer::removeServer(_path);
        if (server_->listen(_path))
            return true;
        qWarning().noquote() << QStringLiteral("automation query: cannot listen at %1: %2").arg(_path, server_->errorString());
        return false;
    }

    QString AutomationQuery::serverPath() const
    {
        return server_->fullServerName();
    }

    void AutomationQuery::setHistoryTopProvider(QObject* _owner, HistoryTopProvider _provider)
    {
        aq_detail::topProvider() = {_owner, std::move(_provider)};
    }

    QJsonObject AutomationQuery::answer(const QJsonObject& _request) const
    {
        const auto query = _request.value(QStringLiteral("query")).toString();
        if (query == QLatin1String("widget"))
            return aq_detail::findWidget(_request.value(QStringLiteral("name")).toString());
        if (query == QLatin1String("history_pages"))
            return aq_detail::historyPages();
        if (query == QLatin1String("history_top"))
            return aq_detail::historyTop();
        return aq_detail::failure(QStringLiteral("unknown query"));
    }

    void AutomationQuery::onNewConnection()
    {
        while (auto socket = server_->nextPendingConnection())
        {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            onReadyRead(socket);
        }
    }

    void AutomationQuery::onReadyRead(QLocalSocket* _socket)
    {
        while (_socket->canReadLine())
        {
            const auto line = _socket->readLine(aq_detail::maxRequestBytes).trimmed();
            if (line.isEmpty())
                continue;
            QJsonParseError error;
            const auto document = QJsonDocument::fromJson(line, &error);
            const auto reply = document.isObject() ? answer(document.object()) : aq_detail::failure(QStringLiteral("bad request"));
            _socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        }
        if (_socket->bytesAvailable() > aq_detail::maxRequestBytes)
        {
            _socket->write(QJsonDocument(aq_detail::failure(QStringLiteral("request too long"))).toJson(QJsonDocument::Compact) + '\n');
            _socket->disconnectFromServer();
        }
    }

    void startAutomationQuery([[maybe_unused]] QObject* _parent)
    {
#ifdef PALVEX_TESTS
        const auto path = qEnvironmentVariable(AutomationQuery::socketVariable());
        if (path.isEmpty())
            return;
        auto query = new AutomationQuery(_parent);
        if (query->listen(path))
            qInfo().noquote() << QStringLiteral("automation query at %1").arg(query->serverPath());
        else
            delete query;
#endif
    }
} // namespace Utils
