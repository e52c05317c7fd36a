#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <vector>

namespace core
{
    class coll_helper;
}

namespace Data
{
    // The session ids that app pages and mini apps receive.
    class AuthParams
    {
    public:
        const QString& getAimsid() const { return aimsid_; }
        const QString& getTasksAimsid() const { return tasksAimsid_; }
        bool operator!=(const AuthParams& _other) const { return aimsid_ != _other.aimsid_ || tasksAimsid_ != _other.tasksAimsid_; }

    private:
        friend AuthParams unserializeAuthParams(const core::coll_helper& _coll);
        QString aimsid_;
        QString tasksAimsid_;
    };
    AuthParams unserializeAuthParams(const core::coll_helper& _coll);

    // An identity provider that can be linked to the account.
    struct ProviderInfo
    {
        bool available = false;
        QString createdAt;
        QString iconUrl;
        QString type;
        QString name;
    };
    ProviderInfo unserializeProviderInfo(const core::coll_helper& _coll);

    // One of the account's active sessions.
    struct SessionInfo
    {
        QString os;
        QString name;
        QString location;
        QString ip;
        QString hash;
        QDateTime started;
        bool current = true;
    };
    void unserializeSessionInfo(const core::coll_helper& _coll, SessionInfo& _info);
} // namespace Data

Q_DECLARE_METATYPE(Data::AuthParams)
Q_DECLARE_METATYPE(Data::ProviderInfo)
Q_DECLARE_METATYPE(Data::SessionInfo)
