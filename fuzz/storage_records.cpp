// Arbitrary bytes as an archive record file, plain or block-encrypted. Reading must stay
// inside the data and hand out only whole records; whatever the file held, a record
// appended afterwards must read back.
//
// The first input byte picks the form: 0 the bytes are a plain file; 1 they are the plain
// content of a block-encrypted file (so reads get past the cipher); 2 they are the bytes
// of a block-encrypted file as they stand (broken blocks, cut tails, foreign keys).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "common.shared/encryption/cipher.h"
#include "core/archive/storage.h"
#include "core/tools/binary_stream.h"

using core::archive::encryption_mode;
using core::archive::storage;
using core::tools::binary_stream;

namespace
{
    const std::string master_key = "fuzz master key";

    const std::filesystem::path& file_path()
    {
        static const auto path = std::filesystem::temp_directory_path() / ("palvex_fuzz_storage_" + std::to_string(::getpid()));
        return path;
    }

    void write_file(const std::string& _bytes)
    {
        std::ofstream file(file_path(), std::ios::binary | std::ios::trunc);
        file.write(_bytes.data(), std::streamsize(_bytes.size()));
    }

    std::string block_file(const std::string& _plain)
    {
        static const auto key_iv = common::encryption::make_key_iv(master_key);
        std::string out;
        char cipher[4096 + 16];
        for (size_t at = 0; at < _plain.size(); at += 4096)
        {
            const std::string block = _plain.substr(at, 4096);
            size_t length = 0;
            if (!common::encryption::encrypt(cipher, length, block.data(), block.size(), key_iv))
                std::abort();
            out.append(cipher, length);
        }
        return out;
    }

    uint32_t u32_at(const std::string& _bytes, size_t _at)
    {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value |= uint32_t(uint8_t(_bytes[_at + i])) << (8 * i);
        return value;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    static const bool key_set = (common::encryption::set_master_key(master_key), true);
    (void)key_set;
    if (_size == 0)
        return 0;

    const int form = _data[0] % 3;
    const std::string plain(reinterpret_cast<const char*>(_data + 1), _size - 1);
    const encryption_mode mode = form == 0 ? encryption_mode::none : encryption_mode::master_key;
    write_file(form == 1 ? block_file(plain) : plain);

    {
        storage s(file_path());
        if (!s.open({true, false}, mode, {}, true))
        {
            // Only raw cipher bytes may fail to open.
            if (form != 2)
                std::abort();
            return 0;
        }

        // Every record takes at least 16 bytes: more reads than that would mean a loop.
        const size_t most_records = plain.size() / 16 + 1;
        size_t records = 0;
        for (;;)
        {
            const int64_t offset = s.get_offset();
            binary_stream out;
            if (!s.read_data_block(-1, out))
                break;
            const std::string content(out.read_available());
            if (content.size() > core::archive::max_data_block_size || ++records > most_records)
                std::abort();
            // Plain content is known: a record read is exactly what the bytes hold there.
            if (form != 2)
            {
                const auto at = size_t(offset);
                const auto n = uint32_t(content.size());
                if (at + 16 + n > plain.size() || u32_at(plain, at) != n || u32_at(plain, at + 4) != n ||
                    plain.compare(at + 8, n, content) != 0 || u32_at(plain, at + 8 + n) != n || u32_at(plain, at + 12 + n) != n)
                    std::abort();
                if (s.get_offset() != int64_t(at + 16 + n))
                    std::abort();
            }
        }

        // Reads at offsets taken from the input go nowhere outside the data.
        for (size_t i = 0; i + 4 <= plain.size() && i < 16; i += 4)
        {
            binary_stream out;
            s.read_data_block(int64_t(u32_at(plain, i) % (plain.size() + 32)), out);
        }
    }

    storage s(file_path());
    if (!s.open({false, false}, mode, {}, true))
        std::abort();
    const std::string record = "appended after fuzz input";
    binary_stream data;
    data.write(record);
    int64_t offset = -1;
    if (!s.write_data_block(data, offset).success)
        std::abort();
    s.close();

    storage r(file_path());
    binary_stream out;
    if (!r.open({true, false}, mode, {}, true) || !r.read_data_block(offset, out) || out.read_available() != record)
        std::abort();
    return 0;
}
