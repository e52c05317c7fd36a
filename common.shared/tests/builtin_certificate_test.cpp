#include <gtest/gtest.h>

#include <QTemporaryFile>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <string>

#include "common.shared/tls/builtin_certificate.h"

namespace
{
    // A key and certificate made at test time; nothing real is committed.
    struct issued
    {
        std::shared_ptr<EVP_PKEY> key;
        std::shared_ptr<X509> cert;

        std::string pem() const
        {
            std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
            PEM_write_bio_X509(bio.get(), cert.get());
            char* data = nullptr;
            const long size = BIO_get_mem_data(bio.get(), &data);
            return std::string(data, static_cast<size_t>(size));
        }
    };

    void add_extension(X509* _cert, X509* _issuer, int _nid, const char* _value)
    {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, _issuer, _cert, nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, _nid, _value);
        ASSERT_NE(ext, nullptr);
        X509_add_ext(_cert, ext, -1);
        X509_EXTENSION_free(ext);
    }

    struct request
    {
        std::string common_name;
        const issued* issuer = nullptr; // none: self-signed
        bool ca = false;
        std::string alt_names; // "DNS:palvex.test,IP:127.0.0.1"
        long valid_from = -3600;
        long valid_to = 86400;
    };

    issued make(const request& _r)
    {
        issued result;
        result.key.reset(EVP_EC_gen("P-256"), &EVP_PKEY_free);
        result.cert.reset(X509_new(), &X509_free);
        X509* cert = result.cert.get();
        X509_set_version(cert, 2);
        unsigned char serial[8];
        RAND_bytes(serial, sizeof(serial));
        serial[0] &= 0x7F;
        BIGNUM* bn = BN_bin2bn(serial, sizeof(serial), nullptr);
        BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
        BN_free(bn);
        X509_gmtime_adj(X509_getm_notBefore(cert), _r.valid_from);
        X509_gmtime_adj(X509_getm_notAfter(cert), _r.valid_to);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(_r.common_name.c_str()), -1, -1, 0);
        X509* issuer_cert = _r.issuer ? _r.issuer->cert.get() : cert;
        X509_set_issuer_name(cert, X509_get_subject_name(issuer_cert));
        X509_set_pubkey(cert, result.key.get());
        add_extension(cert, issuer_cert, NID_subject_key_identifier, "hash");
        if (_r.ca)
        {
            add_extension(cert, issuer_cert, NID_basic_constraints, "critical,CA:TRUE");
            add_extension(cert, issuer_cert, NID_key_usage, "critical,keyCertSign,cRLSign");
        }
        else
        {
            add_extension(cert, issuer_cert, NID_basic_constraints, "critical,CA:FALSE");
            add_extension(cert, issuer_cert, NID_ext_key_usage, "serverAuth");
        }
        if (!_r.alt_names.empty())
            add_extension(cert, issuer_cert, NID_subject_alt_name, _r.alt_names.c_str());
        X509_sign(cert, _r.issuer ? _r.issuer->key.get() : result.key.get(), EVP_sha256());
        return result;
    }

    bool verify(const std::string& _pem, std::string_view _host)
    {
        return common::tls::verify_with_builtin_certificate(_pem.data(), _pem.size(), _host);
    }

    class BuiltinCertificate : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            root = new issued(make({"Palvex Test Root", nullptr, true, {}}));
            other_root = new issued(make({"Somebody Else", nullptr, true, {}}));
            intermediate = new issued(make({"Palvex Test Intermediate", root, true, {}}));
        }
        static void TearDownTestSuite()
        {
            delete root;
            delete other_root;
            delete intermediate;
        }
        void SetUp() override { common::tls::set_builtin_certificate(root->pem()); }
        void TearDown() override { common::tls::set_builtin_certificate({}); }

        static issued* root;
        static issued* other_root;
        static issued* intermediate;
    };
    issued* BuiltinCertificate::root = nullptr;
    issued* BuiltinCertificate::other_root = nullptr;
    issued* BuiltinCertificate::intermediate = nullptr;
} // namespace

TEST_F(BuiltinCertificate, VerifiesChainAndHost)
{
    const auto leaf = make({"palvex.test", root, false, "DNS:palvex.test,IP:127.0.0.1"});
    const auto foreign = make({"palvex.test", other_root, false, "DNS:palvex.test"});
    const auto via_intermediate = make({"palvex.test", intermediate, false, "DNS:palvex.test"});
    const auto expired = make({"palvex.test", root, false, "DNS:palvex.test", -7200, -3600});

    const struct
    {
        const char* what;
        std::string pem;
        const char* host;
        bool verified;
    } cases[] = {
        {"issued by the built-in certificate", leaf.pem(), "palvex.test", true},
        {"address in the certificate", leaf.pem(), "127.0.0.1", true},
        {"another host", leaf.pem(), "evil.test", false},
        {"no host", leaf.pem(), "", false},
        {"another issuer", foreign.pem(), "palvex.test", false},
        {"built-in certificate appended to a foreign chain", foreign.pem() + root->pem(), "palvex.test", false},
        {"built-in certificate alone", root->pem(), "palvex.test", false},
        {"intermediate presented", via_intermediate.pem() + intermediate->pem(), "palvex.test", true},
        {"intermediate missing", via_intermediate.pem(), "palvex.test", false},
        {"expired", expired.pem(), "palvex.test", false},
        {"empty text", "", "palvex.test", false},
        {"no certificate in the text", "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n", "palvex.test", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verify(c.pem, c.host), c.verified) << c.what;
    EXPECT_EQ(ERR_peek_error(), 0u); // nothing left behind for the TLS code
}

TEST_F(BuiltinCertificate, NothingVerifiesWithoutABuiltinCertificate)
{
    const auto leaf = make({"palvex.test", root, false, "DNS:palvex.test"});
    for (const std::string builtin : {"", "not a certificate"})
    {
        common::tls::set_builtin_certificate(builtin);
        qunsetenv(common::tls::builtin_certificate_env);
        EXPECT_FALSE(verify(leaf.pem(), "palvex.test")) << builtin;
    }
}

TEST_F(BuiltinCertificate, FileSettingReplacesTheBuiltInText)
{
    const auto leaf = make({"palvex.test", other_root, false, "DNS:palvex.test"});
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(QByteArray::fromStdString(other_root->pem()));
    file.flush();

    common::tls::set_builtin_certificate({});
    qputenv(common::tls::builtin_certificate_env, file.fileName().toUtf8());
    EXPECT_TRUE(verify(leaf.pem(), "palvex.test"));
    // an explicit text wins over the file
    common::tls::set_builtin_certificate(root->pem());
    EXPECT_FALSE(verify(leaf.pem(), "palvex.test"));
    qunsetenv(common::tls::builtin_certificate_env);
}

TEST_F(BuiltinCertificate, TlsContextStoreGetsTheCertificate)
{
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(SSL_CTX_new(TLS_client_method()), &SSL_CTX_free);
    SSL_CTX_set_cert_store(ctx.get(), nullptr);
    X509_STORE* store = common::tls::cert_store_of(ctx.get());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(common::tls::cert_store_of(ctx.get()), store);

    const auto leaf = make({"palvex.test", root, false, "DNS:palvex.test"});
    const auto verifies = [&]
    {
        std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> vctx(X509_STORE_CTX_new(), &X509_STORE_CTX_free);
        X509_STORE_CTX_init(vctx.get(), store, leaf.cert.get(), nullptr);
        return X509_verify_cert(vctx.get()) == 1;
    };
    EXPECT_FALSE(verifies());

    common::tls::set_builtin_certificate("garbage");
    common::tls::add_builtin_certificate(store);
    EXPECT_FALSE(verifies());

    common::tls::set_builtin_certificate(root->pem());
    common::tls::add_builtin_certificate(store);
    common::tls::add_builtin_certificate(store); // twice is harmless
    EXPECT_TRUE(verifies());
    ERR_clear_error();
}
