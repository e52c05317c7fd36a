#include "gui/url_config.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Ui
{
    void UrlConfig::updateUrls(const QVariantMap& _hosts)
    {
        profile_ = _hosts.value(QStringLiteral("profile")).toString();
        authUrl_ = _hosts.value(QStringLiteral("auth_url")).toString();
        profileDomains_ = _hosts.value(QStringLiteral("profileParsing")).toStringList();
    }

    bool UrlConfig::updateFromJson(const QByteArray& _json, QString& _error)
    {
        QJsonParseError error;
        const auto doc = QJsonDocument::fromJson(_json, &error);
        if (error.error != QJsonParseError::NoError)
        {
            _error = error.errorString();
            return false;
        }
        updateUrls(doc.object().toVariantMap());
        return true;
    }

    UrlConfig& getUrlConfig()
    {
        static UrlConfig config;
        return config;
    }
} // namespace Ui
