#include "gui/utils/AuthUrls.h"

#include <chrono>

#include <QByteArray>
#include <QDebug>
#include <QHash>
#include <QRandomGenerator>
#include <QUrlQuery>

#include "common.shared/config/config.h"
#include "gui/gui_settings.h"
#include "gui/my_info.h"
#include "gui/url_commands/UrlCommand.h"
#include "gui/url_config.h"
#include "gui/utils/UrlUtils.h"

namespace Utils
{
    namespace auth_urls_detail
    {
        struct PendingEdit
        {
            AuthStates::ProviderEdit edit;
            int64_t expires = 0;
        };

        struct States
        {
            QString oidcState;
            QString providerState;
            QString providerChallenge;
            QHash<QString, PendingEdit> edits;
            std::function<int64_t()> clock;
        };

        States& states()
        {
            static States s;
            return s;
        }

        int64_t now()
        {
            if (states().clock)
                return states().clock();
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
        }

        void dropExpiredEdits()
        {
            auto& edits = states().edits;
            const auto t = now();
            for (auto it = edits.begin(); it != edits.end();)
                it = it->expires < t ? edits.erase(it) : std::next(it);
        }

        // 128 bits of the system's generator, base64url without padding
        QString randomState()
        {
            QByteArray bytes(16, '\0');
            QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / int(sizeof(quint32)));
            return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        }

        QUrl redirectUrl(const QString& _host)
        {
            QUrl url;
            url.setScheme(registeredUrlSchemes().value(0));
            url.setHost(_host, QUrl::DecodedMode);
            return url;
        }

        QString myId()
        {
            return Ui::getMyInfo()->aimId();
        }

        void openLogged(const QUrl& _url, const char* _line)
        {
            qInfo().noquote() << QString::fromLatin1(_line).arg(maskAuthItemsForLog(_url));
            openUrl(_url.toString(QUrl::FullyEncoded), OpenUrlConfirm::No);
        }
    } // namespace auth_urls_detail

    namespace AuthStates
    {
        void setProviderSignIn(const QString& _state, const QString& _codeChallenge)
        {
            auto& s = auth_urls_detail::states();
            s.providerState = _state;
            s.providerChallenge = _codeChallenge;
        }

        bool takeOidcState(const QString& _state)
        {
            auto& s = auth_urls_detail::states();
            // a forged answer must not cancel the real one still on its way
            if (s.oidcState.isEmpty() || s.oidcState != _state)
                return false;
            s.oidcState.clear();
            return true;
        }

        std::optional<ProviderEdit> takeProviderEdit(const QString& _state)
        {
            auth_urls_detail::dropExpiredEdits();
            auto& edits = auth_urls_detail::states().edits;
            const auto it = edits.find(_state);
            if (_state.isEmpty() || it == edits.end())
                return std::nullopt;
            auto edit = it->edit;
            edits.erase(it);
            return edit;
        }

        bool hasProviderEdit()
        {
            auth_urls_detail::dropExpiredEdits();
            return !auth_urls_detail::states().edits.isEmpty();
        }

        void setClock(std::function<int64_t()> _clock)
        {
            auth_urls_detail::states().clock = std::move(_clock);
        }

        void reset()
        {
            auto& s = auth_urls_detail::states();
            s.oidcState.clear();
            s.providerState.clear();
            s.providerChallenge.clear();
            s.edits.clear();
        }
    } // namespace AuthStates

    QUrl makeProviderAuthorizeUrl()
    {
        QUrl url(Ui::getUrlConfig().getGlentaAuthUrl(), QUrl::TolerantMode);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("client_id"), QString::fromUtf8(config::get_dev_id().data(), int(config::get_dev_id().size())));
        query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
        url.setQuery(query);
        return url;
    }

    QUrl makeProviderRedirectUrl(Data::ProviderEditAction _action, const QString& _type)
    {
        auto url = auth_urls_detail::redirectUrl(QStringLiteral("providerauthbrowser"));
        url.setPath(QStringLiteral("/%1/%2").arg(_type, Data::providerEditActionName(_action)), QUrl::DecodedMode);
        return url;
    }

    void openOAuthUrl(const QString& _authUrl, const QString& _login)
    {
        auto userAgent = Ui::getGuiSettings()->getStringValue("user_agent", QString());
        userAgent.replace(QStringLiteral("%1"), auth_urls_detail::myId());

        QUrl url(_authUrl, QUrl::TolerantMode);
        const QUrlQuery given(url);
        QUrlQuery query;
        // the core's proof that the answer belongs to this sign-in goes along
        for (const char* key : {"state", "code_challenge", "code_challenge_method"})
        {
            const auto name = QString::fromLatin1(key);
            if (given.hasQueryItem(name))
                query.addQueryItem(name, given.queryItemValue(name, QUrl::FullyEncoded));
        }
        auth_urls_detail::states().oidcState = given.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);

        query.addQueryItem(QStringLiteral("userAgent"), QString::fromLatin1(QUrl::toPercentEncoding(userAgent)));
        const auto redirect = auth_urls_detail::redirectUrl(QStringLiteral("authbrowser")).toString();
        query.addQueryItem(QStringLiteral("redirectUri"), QString::fromLatin1(QUrl::toPercentEncoding(redirect)));
        if (!_login.isEmpty())
            query.addQueryItem(QStringLiteral("userSn"), QString::fromLatin1(QUrl::toPercentEncoding(_login)));
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::TolerantMode);
        auth_urls_detail::openLogged(url, "Open OIDC auth url: %1");
    }

    void openProviderAuthUrl(const QString& _login)
    {
        auto url = makeProviderAuthorizeUrl();
        QUrlQuery query(url);
        const auto encoded = [](const QString& _value) { return QString::fromLatin1(QUrl::toPercentEncoding(_value)); };
        query.addQueryItem(QStringLiteral("login_hint"), encoded(_login));
        query.addQueryItem(QStringLiteral("redirect_uri"),
                           encoded(auth_urls_detail::redirectUrl(QStringLiteral("providerauthbrowser")).toString()));
        query.addQueryItem(QStringLiteral("scope"), QStringLiteral("openid"));
        auto& s = auth_urls_detail::states();
        if (!s.providerState.isEmpty())
        {
            query.addQueryItem(QStringLiteral("state"), encoded(s.providerState));
            query.addQueryItem(QStringLiteral("code_challenge"), encoded(s.providerChallenge));
            query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        }
        // one page per state: the core takes it once
        s.providerState.clear();
        s.providerChallenge.clear();
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::TolerantMode);
        auth_urls_detail::openLogged(url, "Open glenta auth url: %1");
    }

    void openProviderEditUrl(Data::ProviderEditAction _action, const QString& _type)
    {
        auto url = makeProviderAuthorizeUrl();
        QUrlQuery query(url);
        const auto encoded = [](const QString& _value) { return QString::fromLatin1(QUrl::toPercentEncoding(_value)); };
        query.addQueryItem(QStringLiteral("redirect_uri"), encoded(makeProviderRedirectUrl(_action, _type).toString()));
        query.addQueryItem(QStringLiteral("login_hint"), encoded(auth_urls_detail::myId()));
        query.addQueryItem(QStringLiteral("type"), encoded(_type));
        query.addQueryItem(QStringLiteral("scope"), QStringLiteral("token.once"));

        const auto state = auth_urls_detail::randomState();
        auth_urls_detail::dropExpiredEdits();
        auth_urls_detail::states().edits.insert(
            state, {AuthStates::ProviderEdit{_action, _type}, auth_urls_detail::now() + AuthStates::providerEditLifetimeMs});
        query.addQueryItem(QStringLiteral("state"), state);
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::TolerantMode);
        auth_urls_detail::openLogged(url, "Open glenta edit provider url: %1");
    }
} // namespace Utils
