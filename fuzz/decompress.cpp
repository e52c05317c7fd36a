// Bodies from the service: gzip/zlib and zstd decompression (plain, or with the built-in response
// dictionary through the dictionary store), and the UTF-8 decoder.
// The first byte picks the decoder (modulo 3; for zstd, byte / 3 odd means the dictionary); the rest
// is the input.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/tools/binary_stream.h"
#include "core/tools/compression.h"
#include "core/tools/strings.h"
#include "core/tools/zstd_context.h"
#include "core/zdicts/builtin_dicts.h"
#include "core/zstd_helper.h"

namespace
{
    // A low cap keeps the fuzzer's memory bounded; the logic is the same as at the real cap.
    constexpr uint64_t fuzz_output_cap = 16 * 1024 * 1024;

    class plain_store : public core::tools::zstd_dictionary_store
    {
    public:
        int32_t compress(const char*, size_t, char*, size_t, uint32_t&, std::string_view, int) override { return -1; }
        int32_t decompress(const char* _src, size_t _size, char* _dst, size_t _capacity, uint32_t& _out_size, std::string_view) override
        {
            return core::tools::zstd_decompress(_src, _size, _dst, _capacity, &_out_size, {});
        }
        void on_dictionary_failure(std::string_view) override {}
    };

    core::zstd_helper& dictionary_store()
    {
        static const auto store = std::make_shared<core::zstd_helper>(std::filesystem::temp_directory_path() / "palvex-fuzz-zdicts");
        return *store;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    if (_size == 0)
        return 0;
    const auto* data = reinterpret_cast<const char*>(_data + 1);
    const size_t size = _size - 1;
    core::tools::binary_stream out;

    switch (_data[0] % 3)
    {
    case 0:
        if (core::tools::detail::gzip_decompress(data, size, out, fuzz_output_cap) && out.available() > fuzz_output_cap)
            std::abort();
        break;
    case 1:
    {
        plain_store plain;
        const bool with_dictionary = (_data[0] / 3) % 2 == 1;
        core::tools::zstd_dictionary_store& store =
            with_dictionary ? static_cast<core::tools::zstd_dictionary_store&>(dictionary_store()) : plain;
        const std::string_view name = with_dictionary ? core::zdicts::builtin_response_dict_name : std::string_view();
        if (core::tools::detail::zstd_decompress(data, size, name, out, &store, fuzz_output_cap) && out.available() > fuzz_output_cap)
            std::abort();
        break;
    }
    default:
    {
        // What decodes must encode back to the same bytes.
        const std::string_view text(data, size);
        const auto utf16 = core::tools::from_utf8(text);
        if (!utf16.empty() && core::tools::from_utf16(utf16) != text)
            std::abort();
        break;
    }
    }
    return 0;
}
