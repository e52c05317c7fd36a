#include "platform/logind_watcher.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

namespace platform
{
    namespace logind_detail
    {
        constexpr char service[] = "org.freedesktop.login1";
        constexpr char manager_path[] = "/org/freedesktop/login1";
        constexpr char manager_interface[] = "org.freedesktop.login1.Manager";
        constexpr char session_interface[] = "org.freedesktop.login1.Session";
        // a missing logind must not hold up the start
        constexpr int call_timeout_ms = 3000;

        QString call_for_path(QDBusConnection& _bus, const QString& _method, const QVariantList& _args)
        {
            auto message = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(manager_path),
                                                          QString::fromLatin1(manager_interface), _method);
            message.setArguments(_args);
            const auto reply = _bus.call(message, QDBus::Block, call_timeout_ms);
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                return QString();
            return reply.arguments().constFirst().value<QDBusObjectPath>().path();
        }

        // The caller's session: XDG_SESSION_ID, else the session of this process.
        QString own_session(QDBusConnection& _bus)
        {
            const auto id = qEnvironmentVariable("XDG_SESSION_ID");
            if (!id.isEmpty())
            {
                const auto path = call_for_path(_bus, QStringLiteral("GetSession"), {id});
                if (!path.isEmpty())
                    return path;
            }
            return call_for_path(_bus, QStringLiteral("GetSessionByPID"), {QVariant::fromValue(uint(::getpid()))});
        }
    } // namespace logind_detail

    logind_watcher::logind_watcher(QObject* _parent) : QObject(_parent)
    {
        using namespace logind_detail;
        auto bus = QDBusConnection::systemBus();
        if (!bus.isConnected())
            return;
        watches_sleep_ =
            bus.connect(QString::fromLatin1(service), QString::fromLatin1(manager_path), QString::fromLatin1(manager_interface),
                        QStringLiteral("PrepareForSleep"), this, SLOT(on_prepare_for_sleep(bool)));
        const auto session = own_session(bus);
        if (session.isEmpty())
            return;
        const bool lock = bus.connect(QString::fromLatin1(service), session, QString::fromLatin1(session_interface), QStringLiteral("Lock"),
                                      this, SLOT(on_lock()));
        const bool unlock = bus.connect(QString::fromLatin1(service), session, QString::fromLatin1(session_interface),
                                        QStringLiteral("Unlock"), this, SLOT(on_unlock()));
        if (lock && unlock)
            session_path_ = session;
    }

    void logind_watcher::on_prepare_for_sleep(bool _start)
    {
        Q_EMIT prepare_for_sleep(_start);
    }

    void logind_watcher::on_lock()
    {
        Q_EMIT session_locked();
    }

    void logind_watcher::on_unlock()
    {
        Q_EMIT session_unlocked();
    }
} // namespace platform
