#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace core::tools
{
    class binary_stream;

    // Caps that bound the memory a body can make us use.
    constexpr uint64_t max_gzip_input_size = 2'000'000'000;
    constexpr uint64_t max_decompressed_size = 1'000'000'000;

    // Whole-buffer gzip (window bits 31). The output's positions are reset first; on success it holds
    // exactly the compressed bytes, unread.
    bool compress(const char* _data, uint32_t _size, binary_stream& _out, int _level);

    // Whole-buffer gzip or zlib decompression (header detected). A stream that ends before its end
    // marker is a failure, as is output beyond max_decompressed_size.
    bool decompress(const char* _data, size_t _size, binary_stream& _out);
    // The same for the unread bytes of _in.
    bool decompress(const binary_stream& _in, binary_stream& _out);

    // What the zstd entry points need of the dictionary store: compression and decompression with a
    // dictionary named by the server-side name, and recovery when a dictionary cannot be loaded.
    // Both return a zstd_status code (zstd_context.h) and the produced or needed size in _out_size.
    class zstd_dictionary_store
    {
    public:
        virtual ~zstd_dictionary_store() = default;

        // A negative level means the configured level.
        virtual int32_t compress(const char* _src, size_t _size, char* _dst, size_t _capacity, uint32_t& _out_size,
                                 std::string_view _dict_name, int _level) = 0;
        // An empty name decompresses without a dictionary.
        virtual int32_t decompress(const char* _src, size_t _size, char* _dst, size_t _capacity, uint32_t& _out_size,
                                   std::string_view _dict_name) = 0;
        virtual void on_dictionary_failure(std::string_view _dict_name) = 0;
    };

    // zstd with the named dictionary of _store (the core's dictionary store). Fails without a store,
    // data or dictionary name.
    bool compress_zstd(const char* _data, size_t _size, std::string_view _dict_name, binary_stream& _out, zstd_dictionary_store* _store);

    // zstd decompression; an empty name means no dictionary. Starts with 3 x the input size and retries
    // once at the size the frame declares; a frame declaring more than max_decompressed_size is refused.
    bool decompress_zstd(const char* _data, size_t _size, std::string_view _dict_name, binary_stream& _out, zstd_dictionary_store* _store);
    bool decompress_zstd(const binary_stream& _in, std::string_view _dict_name, binary_stream& _out, zstd_dictionary_store* _store);

    namespace detail
    {
        // decompress with another output cap (tests reach the cap without gigabytes).
        bool gzip_decompress(const char* _data, size_t _size, binary_stream& _out, uint64_t _max_output);
        bool zstd_decompress(const char* _data, size_t _size, std::string_view _dict_name, binary_stream& _out,
                             zstd_dictionary_store* _store, uint64_t _max_output);
    } // namespace detail
} // namespace core::tools
