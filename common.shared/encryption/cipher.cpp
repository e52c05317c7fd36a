#include "cipher.h"

#include <algorithm>
#include <climits>
#include <istream>
#include <memory>
#include <mutex>
#include <ostream>
#include <utility>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <QtGlobal>

namespace
{
    constexpr int pbkdf2_iterations = 1000;
    constexpr size_t key_size = 64;
    constexpr size_t iv_size = 16;
    constexpr size_t aes_key_size = 32;
    // EVP lengths are int: one-shot inputs larger than that go in through several updates.
    constexpr size_t max_update = size_t(1) << 30;

    struct ctx_deleter
    {
        void operator()(EVP_CIPHER_CTX* _ctx) const { EVP_CIPHER_CTX_free(_ctx); }
    };
    using ctx_ptr = std::unique_ptr<EVP_CIPHER_CTX, ctx_deleter>;

    bool usable(const common::encryption::key_iv& _key_iv)
    {
        return _key_iv.key.size() >= aes_key_size && _key_iv.iv.size() == iv_size;
    }

    // A fresh context set up for one direction; null when the library refuses.
    ctx_ptr make_context(const common::encryption::key_iv& _key_iv, bool _encrypt)
    {
        if (!usable(_key_iv))
            return {};
        ctx_ptr ctx(EVP_CIPHER_CTX_new());
        if (!ctx)
            return {};
        if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, _key_iv.key.data(), _key_iv.iv.data(), _encrypt ? 1 : 0) != 1)
            return {};
        return ctx;
    }

    bool update(EVP_CIPHER_CTX* _ctx, char* _out, size_t& _written, const char* _in, size_t _length)
    {
        int out_length = 0;
        if (EVP_CipherUpdate(_ctx, reinterpret_cast<unsigned char*>(_out), &out_length, reinterpret_cast<const unsigned char*>(_in),
                             int(_length)) != 1)
            return false;
        _written = size_t(out_length);
        return true;
    }

    bool finish(EVP_CIPHER_CTX* _ctx, char* _out, size_t& _written)
    {
        int out_length = 0;
        if (EVP_CipherFinal_ex(_ctx, reinterpret_cast<unsigned char*>(_out), &out_length) != 1)
            return false;
        _written = size_t(out_length);
        return true;
    }

    bool one_shot(char* _out, size_t& _out_length, const char* _in, size_t _in_length, const common::encryption::key_iv& _key_iv,
                  bool _encrypt)
    {
        _out_length = 0;
        auto ctx = make_context(_key_iv, _encrypt);
        if (!ctx)
            return false;
        size_t total = 0;
        for (size_t done = 0; done < _in_length;)
        {
            const size_t piece = std::min(_in_length - done, max_update);
            size_t written = 0;
            if (!update(ctx.get(), _out + total, written, _in + done, piece))
                return false;
            total += written;
            done += piece;
        }
        size_t written = 0;
        if (!finish(ctx.get(), _out + total, written))
            return false;
        _out_length = total + written;
        return true;
    }

    std::mutex g_master_key_mutex;
    std::string g_master_key;
} // namespace

namespace common::encryption
{
    key_iv make_key_iv(std::string_view _key_text)
    {
        static const unsigned char no_salt[1] = {};
        unsigned char derived[key_size + iv_size];
        if (_key_text.size() > size_t(INT_MAX) || PKCS5_PBKDF2_HMAC(_key_text.data(), int(_key_text.size()), no_salt, 0, pbkdf2_iterations,
                                                                    EVP_sha512(), int(sizeof(derived)), derived) != 1)
        {
            qCritical("key_iv didn't create");
            Q_ASSERT_X(false, "make_key_iv", "key_iv didn't create");
            return {};
        }
        key_iv result;
        result.key.assign(derived, derived + key_size);
        result.iv.assign(derived + key_size, derived + key_size + iv_size);
        OPENSSL_cleanse(derived, sizeof(derived));
        return result;
    }

    bool encrypt(char* _out, size_t& _out_length, const char* _in, size_t _in_length, const key_iv& _key_iv)
    {
        return one_shot(_out, _out_length, _in, _in_length, _key_iv, true);
    }

    bool decrypt(char* _out, size_t& _out_length, const char* _in, size_t _in_length, const key_iv& _key_iv)
    {
        return one_shot(_out, _out_length, _in, _in_length, _key_iv, false);
    }

    bool decrypt_unpadded(char* _out, const char* _in, size_t _in_length, const key_iv& _key_iv)
    {
        if (_in_length % cipher_block_size != 0 || _in_length > max_update)
            return false;
        auto ctx = make_context(_key_iv, false);
        if (!ctx || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
            return false;
        size_t written = 0;
        return update(ctx.get(), _out, written, _in, _in_length) && written == _in_length;
    }

    bool encrypt_to_stream(std::ostream& _out, const char* _in, size_t _in_length, const key_iv& _key_iv)
    {
        auto ctx = make_context(_key_iv, true);
        if (!ctx)
            return false;
        char buffer[stream_piece_size + cipher_block_size];
        for (size_t done = 0; done < _in_length;)
        {
            const size_t piece = std::min(_in_length - done, stream_piece_size);
            size_t written = 0;
            if (!update(ctx.get(), buffer, written, _in + done, piece))
                return false;
            if (!_out.write(buffer, std::streamsize(written)))
                return false;
            done += piece;
        }
        size_t written = 0;
        if (!finish(ctx.get(), buffer, written))
            return false;
        return bool(_out.write(buffer, std::streamsize(written)));
    }

    bool decrypt_from_stream(char* _out, size_t _out_capacity, size_t& _out_length, std::istream& _in, const key_iv& _key_iv)
    {
        _out_length = 0;
        auto ctx = make_context(_key_iv, false);
        if (!ctx)
            return false;

        // The plain bytes pass through a buffer of our own, so a stream longer
        // than the caller expected can never write past _out.
        char input[stream_piece_size];
        char plain[stream_piece_size + cipher_block_size];
        const auto append = [&](size_t _count)
        {
            if (_count > _out_capacity - _out_length)
                return false;
            std::copy_n(plain, _count, _out + _out_length);
            _out_length += _count;
            return true;
        };

        while (_in)
        {
            _in.read(input, std::streamsize(stream_piece_size));
            const auto got = size_t(std::max<std::streamsize>(_in.gcount(), 0));
            if (_in.bad())
                return false;
            if (got == 0)
                break;
            size_t written = 0;
            if (!update(ctx.get(), plain, written, input, got) || !append(written))
                return false;
        }
        // Anything but a clean end of the stream is a read failure.
        if (!_in.eof() || _in.bad())
            return false;

        size_t written = 0;
        return finish(ctx.get(), plain, written) && append(written);
    }

    void set_master_key(std::string _key)
    {
        std::lock_guard<std::mutex> lock(g_master_key_mutex);
        g_master_key = std::move(_key);
    }

    std::string get_master_key()
    {
        std::lock_guard<std::mutex> lock(g_master_key_mutex);
        return g_master_key;
    }
} // namespace common::encryption
