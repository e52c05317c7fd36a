#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <QByteArray>
#include <QFile>

#include "common.shared/encryption/cipher.h"
#include "tests/support/source_tree.h"

namespace enc = common::encryption;

namespace
{
    // The fixtures in data/cipher were made with the openssl program, independently of this code:
    //   openssl kdf -keylen 80 -kdfopt digest:SHA512 -kdfopt pass:"$(cat key.txt)" -kdfopt hexsalt:
    //       -kdfopt iter:1000 -kdfopt pkcs5:1 PBKDF2                                  > derived.hex
    //   (the same with -kdfopt hexpass: for the empty key text)                        > derived-empty-key.hex
    //   openssl enc -aes-256-cbc -K <derived bytes 0-31> -iv <derived bytes 64-79>
    //       -in plain.bin -out plain.bin.enc
    std::string fixture(const char* _name)
    {
        QFile file(testing_support::source_path(QStringLiteral(PALVEX_TEST_DATA_DIR "/cipher/") + QLatin1String(_name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << _name;
        return file.readAll().toStdString();
    }

    std::string bytes_of(const std::vector<uint8_t>& _bytes)
    {
        return std::string(_bytes.begin(), _bytes.end());
    }

    std::string hex_fixture(const char* _name)
    {
        return QByteArray::fromHex(QByteArray::fromStdString(fixture(_name))).toStdString();
    }

    std::string plain_text(size_t _size)
    {
        std::string text(_size, '\0');
        for (size_t i = 0; i < _size; ++i)
            text[i] = char((i * 31 + 7) & 0xff);
        return text;
    }

    bool encrypt_one_shot(const std::string& _plain, const enc::key_iv& _key_iv, std::string& _cipher)
    {
        _cipher.assign(_plain.size() + enc::cipher_block_size, '\0');
        size_t length = 0;
        const bool ok = enc::encrypt(_cipher.data(), length, _plain.data(), _plain.size(), _key_iv);
        _cipher.resize(length);
        return ok;
    }

    bool decrypt_one_shot(const std::string& _cipher, const enc::key_iv& _key_iv, std::string& _plain)
    {
        _plain.assign(_cipher.size(), '\0');
        size_t length = 0;
        const bool ok = enc::decrypt(_plain.data(), length, _cipher.data(), _cipher.size(), _key_iv);
        _plain.resize(length);
        return ok;
    }

    bool encrypt_stream(const std::string& _plain, const enc::key_iv& _key_iv, std::string& _cipher)
    {
        std::ostringstream out;
        const bool ok = enc::encrypt_to_stream(out, _plain.data(), _plain.size(), _key_iv);
        _cipher = out.str();
        return ok;
    }

    bool decrypt_stream(const std::string& _cipher, const enc::key_iv& _key_iv, std::string& _plain)
    {
        std::istringstream in(_cipher);
        _plain.assign(_cipher.size(), '\0');
        size_t length = 0;
        const bool ok = enc::decrypt_from_stream(_plain.data(), _plain.size(), length, in, _key_iv);
        _plain.resize(length);
        return ok;
    }

    const enc::key_iv& fixture_key()
    {
        static const auto key = enc::make_key_iv(fixture("key.txt"));
        return key;
    }
} // namespace

TEST(FileCipher, DerivationMatchesOpenssl)
{
    const struct
    {
        std::string key_text;
        const char* derived;
    } cases[] = {{fixture("key.txt"), "derived.hex"}, {std::string(), "derived-empty-key.hex"}};
    for (const auto& c : cases)
    {
        const std::string derived = hex_fixture(c.derived);
        ASSERT_EQ(derived.size(), 80u) << c.derived;
        const auto key_iv = enc::make_key_iv(c.key_text);
        EXPECT_EQ(bytes_of(key_iv.key), derived.substr(0, 64)) << c.derived;
        EXPECT_EQ(bytes_of(key_iv.iv), derived.substr(64, 16)) << c.derived;
        EXPECT_FALSE(key_iv.empty());

        const auto again = enc::make_key_iv(c.key_text);
        EXPECT_EQ(again.key, key_iv.key);
        EXPECT_EQ(again.iv, key_iv.iv);
    }
}

TEST(FileCipher, AllFormsMatchOpensslOnFixture)
{
    const std::string plain = fixture("plain.bin");
    const std::string expected = fixture("plain.bin.enc");
    ASSERT_EQ(plain.size(), 5000u); // more than one stream piece
    ASSERT_EQ(expected.size(), 5008u);

    std::string cipher;
    ASSERT_TRUE(encrypt_one_shot(plain, fixture_key(), cipher));
    EXPECT_EQ(cipher, expected);
    ASSERT_TRUE(encrypt_stream(plain, fixture_key(), cipher));
    EXPECT_EQ(cipher, expected);

    std::string back;
    ASSERT_TRUE(decrypt_one_shot(expected, fixture_key(), back));
    EXPECT_EQ(back, plain);
    ASSERT_TRUE(decrypt_stream(expected, fixture_key(), back));
    EXPECT_EQ(back, plain);
}

TEST(FileCipher, SizesAndStreamEqualsOneShot)
{
    // Around the block size and the stream's piece size (4080 = 4096 - one block).
    const struct
    {
        size_t plain;
        size_t cipher;
    } cases[] = {{0, 16},      {1, 16},      {15, 16},     {16, 32},     {4079, 4080},
                 {4080, 4096}, {4081, 4096}, {4096, 4112}, {8160, 8176}, {100000, 100016}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.plain);
        const std::string plain = plain_text(c.plain);
        EXPECT_EQ(enc::encrypted_size(c.plain), c.cipher);

        std::string one_shot, streamed;
        ASSERT_TRUE(encrypt_one_shot(plain, fixture_key(), one_shot));
        ASSERT_TRUE(encrypt_stream(plain, fixture_key(), streamed));
        EXPECT_EQ(one_shot.size(), c.cipher);
        EXPECT_EQ(streamed, one_shot);

        // Each form reads the other's output.
        std::string back;
        ASSERT_TRUE(decrypt_one_shot(streamed, fixture_key(), back));
        EXPECT_EQ(back, plain);
        ASSERT_TRUE(decrypt_stream(one_shot, fixture_key(), back));
        EXPECT_EQ(back, plain);
    }
}

TEST(FileCipher, BadCipherTextFailsInEveryForm)
{
    const std::string expected = fixture("plain.bin.enc");
    const auto other_key = enc::make_key_iv("another key");
    const struct
    {
        const char* what;
        std::string cipher;
        const enc::key_iv* key;
    } cases[] = {
        {"wrong key", expected, &other_key},
        {"empty key text", expected, nullptr},
        {"length not a multiple of 16", expected.substr(0, expected.size() - 1), &fixture_key()},
        {"last block cut off", expected.substr(0, expected.size() - 16), &fixture_key()},
        {"nothing at all", std::string(), &fixture_key()},
    };
    const auto empty_key_text = enc::make_key_iv(std::string());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto& key = c.key ? *c.key : empty_key_text;
        std::string back;
        EXPECT_FALSE(decrypt_one_shot(c.cipher, key, back));
        EXPECT_FALSE(decrypt_stream(c.cipher, key, back));
    }
}

TEST(FileCipher, StreamDecryptNeverWritesPastCapacity)
{
    const std::string plain = plain_text(5000);
    std::string cipher;
    ASSERT_TRUE(encrypt_one_shot(plain, fixture_key(), cipher));

    // Room for less than the plain text: fails and leaves the guard bytes alone.
    std::string out(4000 + 16, 'G');
    std::istringstream in(cipher);
    size_t length = 0;
    EXPECT_FALSE(enc::decrypt_from_stream(out.data(), 4000, length, in, fixture_key()));
    EXPECT_LE(length, 4000u);
    EXPECT_EQ(out.substr(4000), std::string(16, 'G'));

    // Exactly the plain length is enough.
    out.assign(plain.size(), '\0');
    std::istringstream again(cipher);
    ASSERT_TRUE(enc::decrypt_from_stream(out.data(), out.size(), length, again, fixture_key()));
    EXPECT_EQ(length, plain.size());
    EXPECT_EQ(out, plain);
}

TEST(FileCipher, UnusableKeyOrStreamFails)
{
    const std::string plain = plain_text(100);
    std::string out;
    EXPECT_FALSE(encrypt_one_shot(plain, enc::key_iv{}, out));
    EXPECT_FALSE(encrypt_stream(plain, enc::key_iv{}, out));

    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(enc::encrypt_to_stream(broken, plain.data(), plain.size(), fixture_key()));
}

TEST(FileCipher, MasterKeyKeepsAnyBytes)
{
    const std::string key("\0k\xffy\0", 5);
    enc::set_master_key(key);
    EXPECT_EQ(enc::get_master_key(), key);
    enc::set_master_key(std::string());
    EXPECT_TRUE(enc::get_master_key().empty());
}
