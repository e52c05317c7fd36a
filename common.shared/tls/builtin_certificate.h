#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct x509_store_st;
struct ssl_ctx_st;

// The one certificate the product trusts besides the system's roots. Its PEM text is
// deployment data: given at build time (CMake's PALVEX_BUILTIN_CERTIFICATE, a PEM file),
// replaced at run time by the file named in PALVEX_BUILTIN_CERT_FILE, or by
// set_builtin_certificate (tests, settings). Without any of them there is none.
namespace common::tls
{
    inline constexpr const char* builtin_certificate_env = "PALVEX_BUILTIN_CERT_FILE";

    // The PEM text in use (may be empty).
    std::string builtin_certificate();

    // Replaces the PEM text for this process; empty text returns to the file or build-time text.
    void set_builtin_certificate(std::string _pem);

    // Adds the built-in certificate to the store; nothing when its text does not parse.
    void add_builtin_certificate(x509_store_st* _store);

    // The context's certificate store; a context without one gets a new empty store, which it owns.
    x509_store_st* cert_store_of(ssl_ctx_st* _context);

    // True when the chain in the PEM text (the server's certificate first, then any intermediates
    // it presented) verifies up to the built-in certificate and the server's certificate is issued
    // for _host (a name or an IP address). Only the built-in certificate is trusted; nothing is
    // fetched or taken from elsewhere to complete the chain.
    bool verify_with_builtin_certificate(const char* _pem, size_t _size, std::string_view _host);
} // namespace common::tls
