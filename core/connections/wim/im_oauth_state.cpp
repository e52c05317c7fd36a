#include "im_oauth_state.h"

#include <mutex>

#include <QByteArray>
#include <QCryptographicHash>

#include <openssl/rand.h>

namespace core::wim
{
    namespace
    {
        struct pending_authorization
        {
            std::string state;
            std::string verifier;
            std::chrono::steady_clock::time_point expires;
        };

        std::mutex g_mutex;
        std::optional<pending_authorization> g_pending;
        std::function<std::chrono::steady_clock::time_point()> g_clock;

        std::chrono::steady_clock::time_point now_locked()
        {
            return g_clock ? g_clock() : std::chrono::steady_clock::now();
        }

        std::string base64url(const QByteArray& _bytes)
        {
            return _bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
        }

        // 32 random bytes: the verifier's 43 characters are in the range PKCE allows
        std::string random_text()
        {
            QByteArray bytes(32, '\0');
            if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()) != 1)
                return {};
            return base64url(bytes);
        }
    } // namespace

    std::string make_code_challenge(std::string_view _verifier)
    {
        return base64url(QCryptographicHash::hash(QByteArray(_verifier.data(), int(_verifier.size())), QCryptographicHash::Sha256));
    }

    oauth_authorization begin_oauth_authorization()
    {
        pending_authorization pending{random_text(), random_text(), {}};
        oauth_authorization result{pending.state, make_code_challenge(pending.verifier)};

        std::lock_guard lock(g_mutex);
        if (pending.state.empty() || pending.verifier.empty())
        {
            // without randomness no callback can be trusted
            g_pending.reset();
            return {};
        }
        pending.expires = now_locked() + oauth_authorization_lifetime;
        g_pending = std::move(pending);
        return result;
    }

    std::optional<std::string> take_oauth_code_verifier(std::string_view _state)
    {
        std::lock_guard lock(g_mutex);
        if (!g_pending)
            return std::nullopt;
        auto pending = std::move(*g_pending);
        g_pending.reset();
        if (_state.empty() || _state != pending.state || now_locked() > pending.expires)
            return std::nullopt;
        return std::move(pending.verifier);
    }

    void set_oauth_authorization_clock(std::function<std::chrono::steady_clock::time_point()> _clock)
    {
        std::lock_guard lock(g_mutex);
        g_clock = std::move(_clock);
    }
} // namespace core::wim
