#include "gui/url_commands/UrlCommand.h"

#include <QDebug>
#include <QUrl>
#include <QUrlQuery>

namespace Utils
{
    QString maskedUrlForLog(const QString& _url)
    {
        // Deep links carry sign-in codes and tokens in their query, fragment or user part: the
        // log keeps where the link points and the names of its parameters, never their values.
        const QUrl url(_url, QUrl::TolerantMode);
        if (!url.isValid())
            return QStringLiteral("<invalid url of %1 characters>").arg(_url.size());

        QString text = url.scheme().isEmpty() ? QString() : url.scheme() + QLatin1Char(':');
        if (!url.authority().isEmpty())
        {
            text += QStringLiteral("//");
            if (!url.userInfo().isEmpty())
                text += QStringLiteral("*****@");
            text += url.host(QUrl::FullyEncoded);
            if (url.port() != -1)
                text += QLatin1Char(':') + QString::number(url.port());
        }
        text += url.path(QUrl::FullyEncoded);
        if (url.hasQuery())
        {
            QStringList items;
            const auto pairs = QUrlQuery(url).queryItems(QUrl::FullyEncoded);
            for (const auto& [key, value] : pairs)
                items.push_back(key + QStringLiteral("=*****"));
            text += QLatin1Char('?') + items.join(QLatin1Char('&'));
        }
        if (url.hasFragment())
            text += QStringLiteral("#*****");
        return text;
    }

    void UrlCommand::execute() const
    {
        qInfo().noquote() << "url command:" << maskedUrlForLog(url_);
    }

    std::unique_ptr<UrlCommand> makeUrlCommand(const QString& _url)
    {
        return std::make_unique<UrlCommand>(_url);
    }
} // namespace Utils
