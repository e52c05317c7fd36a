#include "gui/url_commands/UrlCommand.h"

#include <QDebug>
#include <QUrlQuery>

#include "common.shared/config/config.h"
#include "gui/utils/AuthUrls.h"
#include "gui/utils/InterConnector.h"

namespace Utils
{
    namespace url_command_detail
    {
        const QString& maskText()
        {
            static const QString mask = QStringLiteral("*****");
            return mask;
        }

        bool isSecretAuthItem(const QString& _key)
        {
            for (const char* key : {"client_id", "atoken", "code", "state"})
            {
                if (_key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        }

        // each registered scheme followed by "://"
        const QStringList& commandPrefixes()
        {
            static const QStringList prefixes = []
            {
                QStringList out;
                for (const auto& scheme : registeredUrlSchemes())
                    out.push_back(scheme + QStringLiteral("://"));
                return out;
            }();
            return prefixes;
        }

        std::unique_ptr<UrlCommand> noCommand()
        {
            return std::make_unique<UrlCommand>();
        }
    } // namespace url_command_detail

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

    QString maskAuthItemsForLog(const QUrl& _url)
    {
        if (!_url.hasQuery())
            return _url.toString();
        const QUrlQuery query(_url);
        const auto encoded = query.queryItems(QUrl::FullyEncoded);
        const auto decoded = query.queryItems(QUrl::FullyDecoded);
        QStringList items;
        for (int i = 0; i < encoded.size(); ++i)
        {
            const bool secret = i < decoded.size() && url_command_detail::isSecretAuthItem(decoded.at(i).first);
            items.push_back(encoded.at(i).first + QLatin1Char('=') + (secret ? url_command_detail::maskText() : encoded.at(i).second));
        }
        QUrl masked = _url;
        masked.setQuery(items.join(QLatin1Char('&')), QUrl::TolerantMode);
        return masked.toString();
    }

    const QStringList& registeredUrlSchemes()
    {
        static const QStringList schemes = []
        {
            // pairs of scheme and description
            const auto csv = config::get().qstring_value(config::values::register_url_scheme_csv);
            const auto items = csv.split(QLatin1Char(','));
            QStringList out;
            for (int i = 0; i < items.size(); i += 2)
                out.push_back(items.at(i).trimmed());
            return out;
        }();
        return schemes;
    }

    bool isRegisteredScheme(const QString& _scheme)
    {
        if (_scheme.isEmpty())
            return false;
        for (const auto& scheme : registeredUrlSchemes())
        {
            if (scheme.compare(_scheme, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    std::unique_ptr<UrlCommand> parseUrlCommand(const QString& _url, UrlCommandSource)
    {
        QString text = _url;
        if (text.endsWith(QLatin1Char('/')))
            text.chop(1);

        for (const auto& prefix : url_command_detail::commandPrefixes())
        {
            if (!text.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            const auto rest = text.mid(prefix.size());
            // phone attachment results and links that open a chat or profile by id come later
            if (text.contains(QLatin1String("attach_phone_result")))
                return url_command_detail::noCommand();
            const bool onlyId = text.count(QLatin1Char('/')) == prefix.count(QLatin1Char('/'));
            if ((onlyId || rest.contains(QLatin1String("?start="))) && !rest.contains(QLatin1String("copy_to_buffer")) &&
                !rest.contains(QLatin1String("authbrowser")))
                return url_command_detail::noCommand();
            break;
        }

        const QUrl url(text, QUrl::TolerantMode);
        if (!isRegisteredScheme(url.scheme()))
            return url_command_detail::noCommand();

        QString host = url.host(QUrl::FullyDecoded);
        if (host.startsWith(QLatin1String("www.")))
            host = host.mid(4);
        QString path = url.path(QUrl::FullyDecoded);
        if (!path.isEmpty())
            path.remove(0, 1);
        if (path.endsWith(QLatin1Char('/')))
            path.chop(1);

        const auto is = [&host](const char* _name) { return host.compare(QLatin1String(_name), Qt::CaseInsensitive) == 0; };
        if (is("authmodal"))
            return std::make_unique<AuthModalResult>(url.query(QUrl::PrettyDecoded), path);
        if (is("authbrowser") || is("providerauthbrowser"))
            return std::make_unique<AuthBrowserResult>(url);
        return url_command_detail::noCommand();
    }

    AuthBrowserResult::AuthBrowserResult(const QUrl& _url) : url_(_url)
    {
        valid_ = !url_.query().isEmpty();
    }

    void AuthBrowserResult::execute()
    {
        qInfo().noquote() << QStringLiteral("Execute auth redirect_url: %1").arg(maskAuthItemsForLog(url_));
        if (url_.host(QUrl::FullyDecoded).compare(QLatin1String("authbrowser"), Qt::CaseInsensitive) == 0)
            handleBrowserResponse();
        else
            handleProviderBrowserResponse();
    }

    void AuthBrowserResult::handleBrowserResponse()
    {
        const QUrlQuery query(url_.query(QUrl::PrettyDecoded));
        if (query.hasQueryItem(QStringLiteral("state")) &&
            !AuthStates::takeOidcState(query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded)))
        {
            qInfo().noquote() << QStringLiteral("auth redirect dropped: its state is not the one of the sign-in started here");
            return;
        }
        bool ok = false;
        qlonglong code = query.queryItemValue(QStringLiteral("code")).toLongLong(&ok, 10);
        if (!ok)
            code = 0;
        const auto token = query.queryItemValue(QStringLiteral("atoken"), QUrl::FullyDecoded);
        const auto reason = query.queryItemValue(QStringLiteral("reason"));
        Q_EMIT InterConnector::instance().onAuthBrowserResponse(code, token, reason);
    }

    void AuthBrowserResult::handleProviderBrowserResponse()
    {
        qInfo().noquote() << QStringLiteral("Handle provider browser response: %1").arg(maskAuthItemsForLog(url_));
        const QUrlQuery query(url_.query(QUrl::PrettyDecoded));
        if (query.hasQueryItem(QStringLiteral("error")))
            return;

        QString path = url_.path(QUrl::FullyDecoded);
        if (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        const auto state = query.queryItemValue(QStringLiteral("state"));
        const auto code = query.queryItemValue(QStringLiteral("code"));
        if (path.isEmpty())
        {
            Q_EMIT InterConnector::instance().onProviderAuthBrowserResponse(code, state);
            return;
        }

        // the core checks no state when linking: only a linking page opened here may finish
        if (!AuthStates::takeProviderEdit(state))
        {
            qInfo().noquote() << QStringLiteral("provider edit answer dropped: no linking with its state is pending");
            return;
        }
        const auto parts = path.split(QLatin1Char('/'));
        const auto type = parts.value(0);
        const auto action = parts.value(1);
        InterConnector::instance().sendProviderEditCallback(code, state, action, type);
    }

    AuthModalResult::AuthModalResult(const QString& _redirectQuery, const QString& _requestId)
        : redirectQuery_(_redirectQuery), requestId_(_requestId)
    {
        valid_ = !redirectQuery_.isEmpty();
    }

    void AuthModalResult::execute()
    {
        Q_EMIT InterConnector::instance().onOpenAuthModalResponse(requestId_, redirectQuery_);
    }
} // namespace Utils
