#include "curl_ssl_callbacks.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include "common.shared/tls/builtin_certificate.h"

namespace
{
    using new_session_function = int (*)(SSL*, SSL_SESSION*);

    // Where a context keeps curl's own function that stores new sessions for resumption.
    int keep_session_index()
    {
        static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
        return index;
    }

    // The verification callback lets a handshake with an unverified chain finish, so such a connection
    // still gets a session. A resumed session is not verified again but carries its old result: keeping
    // it would fail the next connection to that server even after its root has become trusted.
    int keep_verified_session(SSL* _ssl, SSL_SESSION* _session)
    {
        if (SSL_get_verify_result(_ssl) != X509_V_OK)
            return 0;
        const auto keep = reinterpret_cast<new_session_function>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(_ssl), keep_session_index()));
        return keep ? keep(_ssl, _session) : 0;
    }
} // namespace

namespace core
{
    CURLcode ssl_ctx_callback(CURL*, void* _ssl_ctx, void*)
    {
        auto context = static_cast<SSL_CTX*>(_ssl_ctx);
        auto store = common::tls::cert_store_of(context);
        common::tls::add_builtin_certificate(store);
        X509_STORE_set_verify_cb(store, &ssl_verify_callback);

        const auto keep = SSL_CTX_sess_get_new_cb(context);
        if (keep && keep != &keep_verified_session && keep_session_index() >= 0 &&
            SSL_CTX_set_ex_data(context, keep_session_index(), reinterpret_cast<void*>(keep)) == 1)
        {
            SSL_CTX_sess_set_new_cb(context, &keep_verified_session);
        }
        return CURLE_OK;
    }

    int ssl_verify_callback(int _preverify_ok, X509_STORE_CTX* _store_context)
    {
        // There is no system service here that could fetch a missing root for the next connection;
        // the error stays on the context, so the connection fails as it must.
        (void)_preverify_ok;
        (void)_store_context;
        return 1;
    }
} // namespace core
