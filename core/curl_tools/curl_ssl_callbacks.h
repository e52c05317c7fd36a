#pragma once

#include <curl/curl.h>

struct x509_store_ctx_st;

namespace core
{
    // Curl's SSL-context function for every transfer: adds the built-in certificate to the trust store
    // (curl has already loaded the system's root certificates into it) and installs the verification
    // callback below. Only sessions whose chain verified are kept for resumption. Always succeeds.
    CURLcode ssl_ctx_callback(CURL* _curl, void* _ssl_ctx, void* _user_data);

    // OpenSSL's per-certificate verification callback. It lets the handshake finish but never clears a
    // verification error: with peer verification on, curl still refuses a chain that did not verify.
    int ssl_verify_callback(int _preverify_ok, x509_store_ctx_st* _store_context);
} // namespace core
