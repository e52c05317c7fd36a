#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct ZSTD_CCtx_s;
struct ZSTD_DCtx_s;
struct ZSTD_CDict_s;
struct ZSTD_DDict_s;

namespace core::tools
{
    // Results of the zstd codec.
    namespace zstd_status
    {
        constexpr int32_t ok = 0;
        // The destination is too small; the out size is the size needed (0 when the frame records none).
        constexpr int32_t destination_too_small = 1;
        constexpr int32_t dictionary_failure = 2;
        constexpr int32_t unknown_content_size = 4;
        // Any other zstd error: this base plus zstd's error code.
        constexpr int32_t zstd_error_base = 100;
        // No dictionary of that name is known (reported by the dictionary store, never by the codec).
        constexpr int32_t unknown_dictionary = -1;
    } // namespace zstd_status

    // The process-wide zstd state: one compression and one decompression context and the last
    // dictionary object loaded for each direction. Building a dictionary object costs far more than
    // compressing a typical body, so it is rebuilt only when another dictionary (or level) is asked for.
    // Not thread-safe by itself: the codec functions below serialise each direction on its own mutex.
    class zstd_context
    {
    public:
        zstd_context();
        ~zstd_context();

        zstd_context(const zstd_context&) = delete;
        zstd_context& operator=(const zstd_context&) = delete;

        // _key is a file path or a built-in dictionary's name. With _size 0 the dictionary is read
        // from the file named by _key. 0 on success, -1 when it cannot be read or built.
        int set_compression_dictionary(std::string_view _key, const void* _data, size_t _size, int _level);
        int set_decompression_dictionary(std::string_view _key, const void* _data, size_t _size);

        ZSTD_CCtx_s* cctx_ = nullptr;
        ZSTD_DCtx_s* dctx_ = nullptr;

        ZSTD_CDict_s* cdict_ = nullptr;
        std::string cdict_key_;
        int cdict_level_ = 0;
        bool cdict_loaded_ = false;

        ZSTD_DDict_s* ddict_ = nullptr;
        std::string ddict_key_;
        bool ddict_loaded_ = false;
    };

    zstd_context& get_zstd_context();

    // The codec. Every function first sets *_out_size to 0 and returns a zstd_status code.
    // An empty dictionary path/name means no dictionary.
    int32_t zstd_compress(const void* _src, size_t _size, void* _dst, size_t _capacity, uint32_t* _out_size, std::string_view _dict_path,
                          int _level);
    int32_t zstd_compress_with_dict_data(const void* _src, size_t _size, void* _dst, size_t _capacity, uint32_t* _out_size,
                                         std::string_view _dict_name, const void* _dict_data, size_t _dict_size, int _level);
    int32_t zstd_decompress(const void* _src, size_t _size, void* _dst, size_t _capacity, uint32_t* _out_size, std::string_view _dict_path);
    int32_t zstd_decompress_with_dict_data(const void* _src, size_t _size, void* _dst, size_t _capacity, uint32_t* _out_size,
                                           std::string_view _dict_name, const void* _dict_data, size_t _dict_size);
} // namespace core::tools
