#include "zstd_context.h"

#include <fstream>
#include <limits>
#include <mutex>
#include <vector>

#include <zstd.h>
#include <zstd_errors.h>

namespace
{
    std::mutex g_compress_mutex;
    std::mutex g_decompress_mutex;

    bool read_whole_file(const std::string& _path, std::vector<char>& _out)
    {
        std::ifstream file(_path, std::ios::binary | std::ios::ate);
        if (!file)
            return false;
        const auto size = file.tellg();
        if (size < 0)
            return false;
        _out.resize(size_t(size));
        file.seekg(0);
        return _out.empty() || file.read(_out.data(), size).good();
    }

    uint32_t to_out_size(unsigned long long _size)
    {
        return _size > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : uint32_t(_size);
    }

    int32_t map_compress_result(size_t _result, size_t _src_size, uint32_t* _out_size)
    {
        if (!ZSTD_isError(_result))
        {
            *_out_size = to_out_size(_result);
            return core::tools::zstd_status::ok;
        }
        const auto code = ZSTD_getErrorCode(_result);
        if (code == ZSTD_error_dstSize_tooSmall)
        {
            *_out_size = to_out_size(ZSTD_compressBound(_src_size));
            return core::tools::zstd_status::destination_too_small;
        }
        return core::tools::zstd_status::zstd_error_base + int32_t(code);
    }

    int32_t map_decompress_result(size_t _result, const void* _src, size_t _src_size, uint32_t* _out_size)
    {
        if (!ZSTD_isError(_result))
        {
            *_out_size = to_out_size(_result);
            return core::tools::zstd_status::ok;
        }
        const auto code = ZSTD_getErrorCode(_result);
        if (code == ZSTD_error_dstSize_tooSmall)
        {
            // A frame without a recorded size gives no usable size (0).
            const auto content = ZSTD_getFrameContentSize(_src, _src_size);
            if (content == ZSTD_CONTENTSIZE_ERROR)
                return core::tools::zstd_status::unknown_content_size;
            if (content != ZSTD_CONTENTSIZE_UNKNOWN)
                *_out_size = to_out_size(content);
            return core::tools::zstd_status::destination_too_small;
        }
        return core::tools::zstd_status::zstd_error_base + int32_t(code);
    }

    int32_t compress_locked(const void* _src, size_t _size, void* _dst, size_t _capacity, uint32_t* _out_size, std::string_view _key,
                            const void* _dict_data, size_t _dict_size, int _level)
    {
        *_out_size = 0;
        std::lock_guard lock(g_compress_mutex);
        auto& context = core::tools::get_zstd_context();
        if (!context.cctx_)
            return core::tools::zstd_status::zstd_error_base + int32_t(ZSTD_error_memory_allocation);

        size_t result = 0;
        if (_key.empty() && !_dict_data)
        {
            result = ZSTD_compressCCtx(context.cctx_, _dst, _capacity, _src, _size, _level);
        }
        else
        {
            if (context.set_compression_dictionary(_key, _dict_data, _dict_size, _level) != 0)
                return core::tools::zstd_status::dictionary_failure;
            result = ZSTD_compress_usingCDict(context.cctx_, _dst, _capacity, _src, _size, context.cdict_);
        }
        return map_compress_result(result, _size, _out_size);
    }

    int32_t decompress_locked(const void* _src, size_t _size, void* _dst, size_t _capacity, uint32_t* _out_size, std::string_view _key,
                              const void* _dict_data, size_t _dict_size)
    {
        *_out_size = 0;
        std::lock_guard lock(g_decompress_mutex);
        auto& context = core::tools::get_zstd_context();
        if (!context.dctx_)
            return core::tools::zstd_status::zstd_error_base + int32_t(ZSTD_error_memory_allocation);

        size_t result = 0;
        if (_key.empty() && !_dict_data)
        {
            result = ZSTD_decompressDCtx(context.dctx_, _dst, _capacity, _src, _size);
        }
        else
        {
            if (context.set_decompression_dictionary(_key, _dict_data, _dict_size) != 0)
                return core::tools::zstd_status::dictionary_failure;
            result = ZSTD_decompress_usingDDict(context.dctx_, _dst, _capacity, _src, _size, context.ddict_);
        }
        return map_decompress_result(result, _src, _size, _out_size);
    }
} // namespace

namespace core::tools
{
    zstd_context::zstd_context() : cctx_(ZSTD_createCCtx()), dctx_(ZSTD_createDCtx()) {}

    zstd_context::~zstd_context()
    {
        ZSTD_freeCDict(cdict_);
        ZSTD_freeDDict(ddict_);
        ZSTD_freeCCtx(cctx_);
        ZSTD_freeDCtx(dctx_);
    }

    int zstd_context::set_compression_dictionary(std::string_view _key, const void* _data, size_t _size, int _level)
    {
        if (_key.empty() && !_data)
            return 0;
        if (cdict_loaded_ && cdict_key_ == _key && cdict_level_ == _level)
            return 0;

        ZSTD_freeCDict(cdict_);
        cdict_ = nullptr;
        cdict_loaded_ = false;

        std::vector<char> file;
        if (_size == 0)
        {
            if (!read_whole_file(std::string(_key), file) || file.empty())
                return -1;
            _data = file.data();
            _size = file.size();
        }
        cdict_ = ZSTD_createCDict(_data, _size, _level);
        if (!cdict_)
            return -1;
        cdict_key_ = _key;
        cdict_level_ = _level;
        cdict_loaded_ = true;
        return 0;
    }

    int zstd_context::set_decompression_dictionary(std::string_view _key, const void* _data, size_t _size)
    {
        if (_key.empty() && !_data)
            return 0;
        if (ddict_loaded_ && ddict_key_ == _key)
            return 0;

        ZSTD_freeDDict(ddict_);
        ddict_ = nullptr;
        ddict_loaded_ = false;

        std::vector<char> file;
        if (_size == 0)
        {
            if (!read_whole_file(std::string(_key), file) || file.empty())
                return -1;
            _data = file.data();
            _size = file.size();
        }
        ddict_ = ZSTD_createDDict(_data, _size);
        if (!ddict_)
            return -1;
        ddict_key_ = _key;
        ddict_loaded_ = true;
        return 0;
    }

    zstd_context& get_zstd_context()
    {
        static zstd_context context;
        return context;
    }

    int32_t zstd_compress(const void* _src, size_t _size, void* _dst, size_t _capacity, uint32_t* _out_size, std::string_view _dict_path,
                          int _level)
    {
        return compress_locked(_src, _size, _dst, _capacity, _out_size, _dict_path, nullptr, 0, _level);
    }

    int32_t zstd_compress_with_dict_data(const void* _src, size_t _size, void* _dst, size_t _capacity, uint32_t* _out_size,
                                         std::string_view _dict_name, const void* _dict_data, size_t _dict_size, int _level)
    {
        return compress_locked(_src, _size, _dst, _capacity, _out_size, _dict_name, _dict_data, _dict_size, _level);
    }

    int32_t zstd_decompress(const void* _src, size_t _size, void* _dst, size_t _capacity, uint32_t* _out_size, std::string_view _dict_path)
    {
        return decompress_locked(_src, _size, _dst, _capacity, _out_size, _dict_path, nullptr, 0);
    }

    int32_t zstd_decompress_with_dict_data(const void* _src, size_t _size, void* _dst, size_t _capacity, uint32_t* _out_size,
                                           std::string_view _dict_name, const void* _dict_data, size_t _dict_size)
    {
        return decompress_locked(_src, _size, _dst, _capacity, _out_size, _dict_name, _dict_data, _dict_size);
    }
} // namespace core::tools
