#include <openssl/bio.h>
#include <openssl/ssl.h>

#include <gtest/gtest.h>

#include <memory>

#include "common.shared/tls/builtin_certificate.h"
#include "core/curl_tools/curl_ssl_callbacks.h"
#include "http_test_fixture.h"
#include "tests/support/fake_service.h"

namespace
{
    int g_kept = 0;

    // Stands in for curl's function that keeps a new client session for resumption.
    int count_kept_session(SSL*, SSL_SESSION*)
    {
        ++g_kept;
        return 0;
    }

    using ctx_ptr = std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)>;
    using ssl_ptr = std::unique_ptr<SSL, decltype(&SSL_free)>;

    // One TLS 1.3 handshake in memory against the fake service's own certificate, with a client
    // context set up as curl sets it up; then the client reads, which takes in the session tickets.
    // Returns how many sessions the client was asked to keep, or -1 when the connection did not work.
    int sessions_kept_after_handshake(const testing_support::fake_service& _service)
    {
        g_kept = 0;
        ctx_ptr server_ctx(SSL_CTX_new(TLS_server_method()), &SSL_CTX_free);
        ctx_ptr client_ctx(SSL_CTX_new(TLS_client_method()), &SSL_CTX_free);
        if (!server_ctx || !client_ctx ||
            SSL_CTX_use_certificate_chain_file(server_ctx.get(), _service.certificate_path().toLocal8Bit().constData()) != 1 ||
            SSL_CTX_use_PrivateKey_file(server_ctx.get(), _service.key_path().toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1)
            return -1;
        SSL_CTX_set_verify(client_ctx.get(), SSL_VERIFY_PEER, nullptr);
        SSL_CTX_set_session_cache_mode(client_ctx.get(), SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL);
        SSL_CTX_sess_set_new_cb(client_ctx.get(), &count_kept_session);
        if (core::ssl_ctx_callback(nullptr, client_ctx.get(), nullptr) != CURLE_OK)
            return -1;

        ssl_ptr server(SSL_new(server_ctx.get()), &SSL_free);
        ssl_ptr client(SSL_new(client_ctx.get()), &SSL_free);
        BIO* client_bio = nullptr;
        BIO* server_bio = nullptr;
        if (!server || !client || BIO_new_bio_pair(&client_bio, 0, &server_bio, 0) != 1)
            return -1;
        SSL_set_bio(client.get(), client_bio, client_bio);
        SSL_set_bio(server.get(), server_bio, server_bio);
        SSL_set_connect_state(client.get());
        SSL_set_accept_state(server.get());

        bool client_done = false;
        bool server_done = false;
        for (int round = 0; round < 20 && !(client_done && server_done); ++round)
        {
            client_done = client_done || SSL_do_handshake(client.get()) == 1;
            server_done = server_done || SSL_do_handshake(server.get()) == 1;
        }
        char byte = 'x';
        if (!client_done || !server_done || SSL_write(server.get(), &byte, 1) != 1 || SSL_read(client.get(), &byte, 1) != 1)
            return -1;
        return g_kept;
    }
} // namespace

TEST(curl_ssl_callbacks_test, only_a_session_whose_chain_verified_is_kept_for_resumption)
{
    testing_support::fake_service service;
    ASSERT_TRUE(service.is_running());

    common::tls::set_builtin_certificate("not a certificate");
    EXPECT_EQ(sessions_kept_after_handshake(service), 0);

    common::tls::set_builtin_certificate(http_testing::read_text_file(service.ca_path()));
    EXPECT_GT(sessions_kept_after_handshake(service), 0);

    common::tls::set_builtin_certificate({});
}
