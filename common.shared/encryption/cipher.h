#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The cipher of the messenger's encrypted local files: AES-256-CBC with PKCS#7
// padding under a key and IV derived from a key text. The encrypted form of a
// buffer is the bare cipher text: no header, length or IV is stored.
namespace common::encryption
{
    struct key_iv
    {
        // 64 derived bytes; AES-256 uses the first 32.
        std::vector<uint8_t> key;
        // 16 bytes.
        std::vector<uint8_t> iv;

        // Both parts empty (a failed derivation): files are then used unencrypted.
        bool empty() const { return key.empty() || iv.empty(); }
    };

    // Bytes of input the stream forms cipher at a time; with one block of
    // padding the output of a piece fits 4096 bytes.
    inline constexpr size_t stream_piece_size = 4080;
    inline constexpr size_t cipher_block_size = 16;

    // PBKDF2-HMAC-SHA-512 over the key text, empty salt, 1000 iterations, 80 bytes:
    // bytes 0-63 are the key, 64-79 the IV. Empty parts when the library fails.
    key_iv make_key_iv(std::string_view _key_text);

    // Size of the cipher text of _plain_length bytes.
    constexpr size_t encrypted_size(size_t _plain_length)
    {
        return (_plain_length / cipher_block_size + 1) * cipher_block_size;
    }

    // One-shot forms. _out must hold _in_length + 16 bytes for encrypt and
    // _in_length bytes for decrypt; _out_length receives the bytes written.
    // Decrypt fails on a wrong key (bad padding) or a length not a multiple of 16.
    bool encrypt(char* _out, size_t& _out_length, const char* _in, size_t _in_length, const key_iv& _key_iv);
    bool decrypt(char* _out, size_t& _out_length, const char* _in, size_t _in_length, const key_iv& _key_iv);

    // Decrypts whole 16-byte blocks without looking at the padding, for the start of a
    // cipher text whose end is missing or damaged. _in_length must be a multiple of 16;
    // _out holds _in_length bytes.
    bool decrypt_unpadded(char* _out, const char* _in, size_t _in_length, const key_iv& _key_iv);

    // Encrypts in pieces of 4080 bytes through one cipher context, each piece's
    // output written before the next is ciphered, then the padding block: the
    // bytes written equal the one-shot output. False when the cipher fails or
    // the stream refuses a write; what was written stays written.
    bool encrypt_to_stream(std::ostream& _out, const char* _in, size_t _in_length, const key_iv& _key_iv);

    // Reads _in to its end in pieces of 4080 bytes and puts the plain bytes into
    // _out from its start; _out_length ends as the plain length. False when the
    // cipher fails, the stream cannot be read, or the plain bytes would pass
    // _out_capacity (a buffer as long as the stream is always enough).
    bool decrypt_from_stream(char* _out, size_t _out_capacity, size_t& _out_length, std::istream& _in, const key_iv& _key_iv);

    // The process-wide master key of the local data: raw bytes, empty until the
    // GUI sets it from the credential store before the core starts.
    void set_master_key(std::string _key);
    std::string get_master_key();
} // namespace common::encryption
