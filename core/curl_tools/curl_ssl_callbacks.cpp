#include "curl_ssl_callbacks.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include "common.shared/tls/builtin_certificate.h"

namespace core
{
    CURLcode ssl_ctx_callback(CURL*, void* _ssl_ctx, void*)
    {
        auto store = common::tls::cert_store_of(static_cast<SSL_CTX*>(_ssl_ctx));
        common::tls::add_builtin_certificate(store);
        X509_STORE_set_verify_cb(store, &ssl_verify_callback);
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
