#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QString>
#include <QUrl>

#include "gui/types/provider_edit_action.h"

namespace Utils
{
    // Browser sign-in pages. Each builds its authorisation URL with a redirect into our own scheme,
    // logs it with its secrets masked and opens it in the system browser.
    void openOAuthUrl(const QString& _authUrl, const QString& _login);
    void openProviderAuthUrl(const QString& _login);
    void openProviderEditUrl(Data::ProviderEditAction _action, const QString& _type);

    QUrl makeProviderAuthorizeUrl();
    QUrl makeProviderRedirectUrl(Data::ProviderEditAction _action, const QString& _type);

    // What the browser's answers are checked against, so that a link crafted elsewhere cannot finish
    // a sign-in or link an account that this program did not start.
    namespace AuthStates
    {
        constexpr int64_t providerEditLifetimeMs = 600000;

        // The "state" and "code_challenge" of the core's "login/require_provider_login"; the next
        // provider sign-in URL carries them.
        void setProviderSignIn(const QString& _state, const QString& _codeChallenge);

        // The "state" of the last OIDC sign-in opened: true when _state is it, which ends it.
        bool takeOidcState(const QString& _state);

        struct ProviderEdit
        {
            Data::ProviderEditAction action = Data::ProviderEditAction::link;
            QString type;
        };
        // The linking page opened with this state, if one is pending and not expired; it ends here.
        std::optional<ProviderEdit> takeProviderEdit(const QString& _state);
        bool hasProviderEdit();

        // Milliseconds of a steady clock; an empty function restores the real one.
        void setClock(std::function<int64_t()> _clock);
        // Forgets everything pending.
        void reset();
    } // namespace AuthStates
} // namespace Utils
