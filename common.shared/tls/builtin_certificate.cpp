#include "builtin_certificate.h"

#include "builtin_certificate_pem.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <limits>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

namespace
{
    struct x509_deleter
    {
        void operator()(X509* _cert) const { X509_free(_cert); }
    };
    using x509_ptr = std::unique_ptr<X509, x509_deleter>;

    struct chain_deleter
    {
        void operator()(STACK_OF(X509) * _chain) const { sk_X509_pop_free(_chain, X509_free); }
    };
    using chain_ptr = std::unique_ptr<STACK_OF(X509), chain_deleter>;

    std::mutex g_mutex;
    std::string g_explicit_pem;
    std::string g_file_path;
    std::string g_file_pem;

    std::string read_file(const std::string& _path)
    {
        std::ifstream in(_path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Every certificate of a PEM text in order; stops at the first block that is not one.
    chain_ptr parse_all(const char* _pem, size_t _size)
    {
        chain_ptr result(sk_X509_new_null());
        if (!_pem || _size == 0 || _size > static_cast<size_t>(std::numeric_limits<int>::max()))
            return result;
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(_pem, static_cast<int>(_size)), &BIO_free);
        while (bio)
        {
            X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
            if (!cert)
                break;
            sk_X509_push(result.get(), cert);
        }
        // the read that ends the loop leaves an error behind; it must not reach the TLS code that runs next
        ERR_clear_error();
        return result;
    }

    x509_ptr parse_builtin()
    {
        const auto pem = common::tls::builtin_certificate();
        auto all = parse_all(pem.data(), pem.size());
        if (sk_X509_num(all.get()) < 1)
            return nullptr;
        return x509_ptr(sk_X509_shift(all.get()));
    }
} // namespace

namespace common::tls
{
    std::string builtin_certificate()
    {
        std::scoped_lock lock(g_mutex);
        if (!g_explicit_pem.empty())
            return g_explicit_pem;
        const char* path = std::getenv(builtin_certificate_env);
        if (path && *path)
        {
            if (g_file_path != path)
            {
                g_file_path = path;
                g_file_pem = read_file(g_file_path);
            }
            return g_file_pem;
        }
        return build::builtin_certificate_pem;
    }

    void set_builtin_certificate(std::string _pem)
    {
        std::scoped_lock lock(g_mutex);
        g_explicit_pem = std::move(_pem);
    }

    void add_builtin_certificate(X509_STORE* _store)
    {
        if (!_store)
            return;
        if (auto cert = parse_builtin())
            X509_STORE_add_cert(_store, cert.get());
        ERR_clear_error();
    }

    X509_STORE* cert_store_of(SSL_CTX* _context)
    {
        if (auto store = SSL_CTX_get_cert_store(_context))
            return store;
        auto store = X509_STORE_new();
        SSL_CTX_set_cert_store(_context, store);
        return store;
    }

    bool verify_with_builtin_certificate(const char* _pem, size_t _size, std::string_view _host)
    {
        if (_host.empty())
            return false;
        auto chain = parse_all(_pem, _size);
        if (sk_X509_num(chain.get()) < 1)
            return false;
        x509_ptr leaf(sk_X509_shift(chain.get()));
        auto builtin = parse_builtin();
        if (!builtin)
            return false;

        std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), &X509_STORE_free);
        std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), &X509_STORE_CTX_free);
        if (!store || !ctx || X509_STORE_add_cert(store.get(), builtin.get()) != 1 ||
            X509_STORE_CTX_init(ctx.get(), store.get(), leaf.get(), chain.get()) != 1)
        {
            ERR_clear_error();
            return false;
        }

        // the server's own certificate must name the host; an address is matched as an address
        auto param = X509_STORE_CTX_get0_param(ctx.get());
        const std::string host(_host);
        if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1)
        {
            ERR_clear_error();
            if (X509_VERIFY_PARAM_set1_host(param, host.data(), host.size()) != 1)
            {
                ERR_clear_error();
                return false;
            }
        }

        const bool verified = X509_verify_cert(ctx.get()) == 1;
        ERR_clear_error();
        return verified;
    }
} // namespace common::tls
