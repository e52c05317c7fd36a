#include "compression.h"

#include <algorithm>

#include <QtGlobal>
#include <zlib.h>

#include "binary_stream.h"
#include "zstd_context.h"

namespace
{
    constexpr int gzip_window_bits = 31;      // gzip wrapper, 32 KiB window
    constexpr int gzip_auto_window_bits = 47; // gzip or zlib header, detected
    constexpr int default_mem_level = 8;

    // The gzip magic, or its first byte alone at the very end (a member cut short).
    bool starts_gzip_member(const Bytef* _data, uInt _size)
    {
        return (_size >= 2 && _data[0] == 0x1f && _data[1] == 0x8b) || (_size == 1 && _data[0] == 0x1f);
    }
} // namespace

namespace core::tools
{
    bool compress(const char* _data, uint32_t _size, binary_stream& _out, int _level)
    {
        if (_size > max_gzip_input_size || (!_data && _size != 0))
            return false;

        z_stream zs = {};
        if (deflateInit2(&zs, _level, Z_DEFLATED, gzip_window_bits, default_mem_level, Z_DEFAULT_STRATEGY) != Z_OK)
            return false;

        _out.reset();
        const uint64_t step = uint64_t(_size) / 2 + 1024;
        uint64_t produced = 0;
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(_data));
        zs.avail_in = _size;

        bool ok = false;
        for (;;)
        {
            _out.resize(produced + step);
            zs.next_out = reinterpret_cast<Bytef*>(_out.get_data()) + produced;
            zs.avail_out = uInt(step);
            const int result = deflate(&zs, Z_FINISH);
            produced += step - zs.avail_out;
            if (result == Z_STREAM_END)
            {
                ok = true;
                break;
            }
            if ((result != Z_OK && result != Z_BUF_ERROR) || zs.avail_out != 0)
                break;
        }
        deflateEnd(&zs);

        if (!ok)
        {
            _out.reset();
            return false;
        }
        _out.set_written_size(produced);
        return true;
    }

    bool decompress(const char* _data, size_t _size, binary_stream& _out)
    {
        return detail::gzip_decompress(_data, _size, _out, max_decompressed_size);
    }

    bool detail::gzip_decompress(const char* _data, size_t _size, binary_stream& _out, uint64_t _max_output)
    {
        // An empty input is no stream (and would give inflate no room to make progress).
        if (!_data || _size == 0 || 2 * uint64_t(_size) > _max_output)
            return false;

        z_stream zs = {};
        if (inflateInit2(&zs, gzip_auto_window_bits) != Z_OK)
            return false;

        _out.reset();
        const uint64_t step = 2 * uint64_t(_size);
        uint64_t produced = 0;
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(_data));
        zs.avail_in = uInt(_size);

        const bool gzip_member = starts_gzip_member(zs.next_in, zs.avail_in);
        bool ok = false;
        for (;;)
        {
            const uint64_t total = produced + step;
            if (total > _max_output)
            {
                qWarning("gzip: decompressed data exceed %llu bytes", static_cast<unsigned long long>(_max_output));
                break;
            }
            _out.resize(total);
            zs.next_out = reinterpret_cast<Bytef*>(_out.get_data()) + produced;
            zs.avail_out = uInt(step);
            const int result = inflate(&zs, Z_FINISH);
            produced = total - zs.avail_out;
            if (result == Z_STREAM_END)
            {
                // Concatenated gzip members decode one after the other, as gzip -d does;
                // anything else after the stream is ignored.
                if (gzip_member && starts_gzip_member(zs.next_in, zs.avail_in))
                {
                    if (inflateReset(&zs) != Z_OK)
                        break;
                    continue;
                }
                ok = true;
                break;
            }
            if (result != Z_OK && result != Z_BUF_ERROR)
                break;
            if (zs.avail_out != 0)
            {
                // The input ended before the end of the compressed stream.
                qWarning("gzip: truncated stream");
                break;
            }
        }
        inflateEnd(&zs);

        if (!ok)
        {
            _out.reset();
            return false;
        }
        _out.set_written_size(produced);
        return true;
    }

    bool decompress(const binary_stream& _in, binary_stream& _out)
    {
        const auto unread = _in.read_available();
        return decompress(unread.data(), unread.size(), _out);
    }

    bool compress_zstd(const char* _data, size_t _size, std::string_view _dict_name, binary_stream& _out, zstd_dictionary_store* _store)
    {
        if (!_data || _size == 0 || _dict_name.empty() || !_store)
            return false;

        _out.reset();
        if (_out.all_size() < 2 * uint64_t(_size))
            _out.resize(2 * uint64_t(_size));

        for (int attempt = 0; attempt < 2; ++attempt)
        {
            uint32_t out_size = 0;
            const auto code = _store->compress(_data, _size, _out.get_data(), size_t(_out.all_size()), out_size, _dict_name, -1);
            if (code == zstd_status::ok)
            {
                _out.set_written_size(out_size);
                return true;
            }
            if (code == zstd_status::destination_too_small && attempt == 0)
            {
                _out.resize(out_size);
                continue;
            }
            if (code == zstd_status::dictionary_failure)
                _store->on_dictionary_failure(_dict_name);
            break;
        }
        _out.reset();
        return false;
    }

    bool decompress_zstd(const char* _data, size_t _size, std::string_view _dict_name, binary_stream& _out, zstd_dictionary_store* _store)
    {
        return detail::zstd_decompress(_data, _size, _dict_name, _out, _store, max_decompressed_size);
    }

    bool detail::zstd_decompress(const char* _data, size_t _size, std::string_view _dict_name, binary_stream& _out,
                                 zstd_dictionary_store* _store, uint64_t _max_output)
    {
        if (!_data || _size == 0 || !_store)
            return false;

        _out.reset();
        const uint64_t first = std::min<uint64_t>(3 * uint64_t(_size), _max_output);
        if (_out.all_size() < first)
            _out.resize(first);

        bool retried = false;
        for (;;)
        {
            uint32_t out_size = 0;
            const auto capacity = size_t(std::min<uint64_t>(_out.all_size(), _max_output));
            const auto code = _store->decompress(_data, _size, _out.get_data(), capacity, out_size, _dict_name);
            if (code == zstd_status::ok)
            {
                _out.set_written_size(out_size);
                return true;
            }
            if (code == zstd_status::destination_too_small)
            {
                if (out_size == 0)
                {
                    // The frame records no size: grow by doubling up to the cap.
                    if (capacity >= _max_output)
                    {
                        qWarning("zstd: decompressed data exceed %llu bytes", static_cast<unsigned long long>(_max_output));
                        break;
                    }
                    _out.resize(std::min<uint64_t>(2 * uint64_t(capacity), _max_output));
                    continue;
                }
                if (retried)
                    break;
                if (out_size > _max_output)
                {
                    qWarning("zstd: refused a frame declaring %u bytes", out_size);
                    break;
                }
                retried = true;
                _out.resize(out_size);
                continue;
            }
            if (code == zstd_status::dictionary_failure)
                _store->on_dictionary_failure(_dict_name);
            break;
        }
        _out.reset();
        return false;
    }

    bool decompress_zstd(const binary_stream& _in, std::string_view _dict_name, binary_stream& _out, zstd_dictionary_store* _store)
    {
        const auto unread = _in.read_available();
        return decompress_zstd(unread.data(), unread.size(), _dict_name, _out, _store);
    }
} // namespace core::tools
