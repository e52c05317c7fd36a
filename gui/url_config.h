#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

namespace Ui
{
    // The service endpoints of the external URL configuration; empty until it arrives.
    class UrlConfig
    {
    public:
        void updateUrls(const QVariantMap& _hosts);
        // The host table of "external_url_config/hosts" as JSON text; false (nothing changed, the
        // parser's error in _error) when it does not parse.
        bool updateFromJson(const QByteArray& _json, QString& _error);

        const QString& getUrlProfile() const { return profile_; }
        const QString& getAuthUrl() const { return authUrl_; }
        const QStringList& getProfileDomains() const { return profileDomains_; }
        // the web mail, where a one-time password arrives
        const QString& getMailWin() const { return mailWin_; }
        // the authorisation server of the identity-provider sign-in and of provider linking
        const QString& getGlentaAuthUrl() const { return glentaAuthUrl_; }
        // the file-sharing host, which file links are built on
        const QString& getUrlFiles() const { return files_; }
        // hosts whose links are file-sharing links, then the product's own additional prefixes
        QVector<QString> getFilesParsingHosts() const;

    private:
        QString profile_;
        QString authUrl_;
        QStringList profileDomains_;
        QString mailWin_;
        QString glentaAuthUrl_;
        QString files_;
        QVector<QString> filesParsing_;
    };

    UrlConfig& getUrlConfig();
} // namespace Ui
