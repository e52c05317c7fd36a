#include "zone_identifier.h"

#include <cerrno>
#include <system_error>

#include <sys/xattr.h>

namespace core::tools
{
    namespace zone_identifier_detail
    {
        // 0 when written or when the file system has no place for it.
        int set_attribute(const std::filesystem::path& _file, const char* _name, const std::string& _value)
        {
            if (::setxattr(_file.c_str(), _name, _value.data(), _value.size(), 0) == 0)
                return 0;
            const int error = errno;
            return error == ENOTSUP || error == EPERM ? 0 : error;
        }
    } // namespace zone_identifier_detail

    int32_t set_zone_identifier(const zone_identifier_params& _params)
    {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(_params.file, ec))
            return zone_identifier_no_file;

        const std::string referrer = _params.referrer_url.empty() ? std::string("about:internet") : _params.referrer_url;
        const std::string host = _params.host_url.find("https://") != std::string::npos ? _params.host_url : "https://" + _params.host_url;

        using zone_identifier_detail::set_attribute;
        if (set_attribute(_params.file, "user.xdg.origin.url", host) != 0 ||
            set_attribute(_params.file, "user.xdg.referrer.url", referrer) != 0)
            return zone_identifier_write_failed;
        return zone_identifier_written;
    }
} // namespace core::tools
