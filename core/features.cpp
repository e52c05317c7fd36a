#include "features.h"

#include <variant>

#include "common.shared/config/config.h"
#include "libquorix/src/quorix.h"
#include "zdicts/builtin_dicts.h"

namespace
{
    int64_t product_int(config::values _id, int64_t _fallback)
    {
        const auto value = config::get().value(_id);
        if (const auto number = std::get_if<int64_t>(&value))
            return *number;
        return _fallback;
    }

    int64_t remote_int(std::string_view _key, int64_t _default)
    {
        return core::features::remote_int_value(_key).value_or(_default);
    }

    std::string dict_url_default(config::urls _url, std::string_view _builtin_name)
    {
        const auto url = config::get().url(_url);
        return url.empty() ? std::string(_builtin_name) : "https://" + std::string(url);
    }
} // namespace

namespace core::features
{
    std::optional<int64_t> remote_int_value(std::string_view _key)
    {
        return quorixlib::find_int64(std::string(_key).c_str());
    }

    std::string zstd_request_dict_url()
    {
        static const std::string default_url = dict_url_default(config::urls::zstd_request_dict, zdicts::builtin_request_dict_name);
        return quorixlib::value_string("im-zstd-dict-request", default_url);
    }

    std::string zstd_response_dict_url()
    {
        static const std::string default_url = dict_url_default(config::urls::zstd_response_dict, zdicts::builtin_response_dict_name);
        return quorixlib::value_string("im-zstd-dict-response", default_url);
    }

    int32_t zstd_compression_level()
    {
        static const int64_t default_level = product_int(config::values::zstd_compression_level, 3);
        return int32_t(remote_int("im-zstd-compression-level", default_level));
    }

    int64_t cleanup_period()
    {
        const auto minutes = remote_int("cleanup_period_sec", product_int(config::values::cleanup_period_sec, 600)) / 60;
        return minutes == 0 ? 10 : minutes;
    }

    int64_t delete_files_older()
    {
        const auto hours = remote_int("delete_files_older_sec", product_int(config::values::delete_files_older_sec, 604800)) / 3600;
        return hours == 0 ? 168 : hours;
    }

    int64_t max_delete_files()
    {
        return remote_int("max_delete_files", product_int(config::values::max_delete_files, 100));
    }
} // namespace core::features
