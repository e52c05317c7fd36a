#include "loader_files.h"

#include <fstream>

#include "common.shared/config/config.h"
#include "core/tools/zone_identifier.h"

namespace core::wim::loader_files
{
    void remove_file(const std::filesystem::path& _path)
    {
        std::error_code ec;
        std::filesystem::remove(_path, ec);
    }

    bool file_exists(const std::filesystem::path& _path)
    {
        std::error_code ec;
        return std::filesystem::exists(_path, ec);
    }

    bool move_over(const std::filesystem::path& _from, const std::filesystem::path& _to)
    {
        std::error_code ec;
        std::filesystem::rename(_from, _to, ec);
        if (!ec)
            return true;
        auto beside = _to;
        beside += ".part";
        if (!std::filesystem::copy_file(_from, beside, std::filesystem::copy_options::overwrite_existing, ec))
        {
            remove_file(beside);
            return false;
        }
        std::filesystem::rename(beside, _to, ec);
        if (ec)
        {
            remove_file(beside);
            return false;
        }
        remove_file(_from);
        return true;
    }

    bool write_whole(const std::filesystem::path& _path, const std::string& _text)
    {
        auto tmp = _path;
        tmp += ".new";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(_text.data(), static_cast<std::streamsize>(_text.size()));
            if (!out.good())
            {
                out.close();
                remove_file(tmp);
                return false;
            }
        }
        std::error_code ec;
        std::filesystem::rename(tmp, _path, ec);
        if (ec)
        {
            remove_file(tmp);
            return false;
        }
        return true;
    }

    void mark_downloaded(const std::filesystem::path& _path, const std::string& _url)
    {
        tools::zone_identifier_params zone;
        zone.file = _path;
        zone.referrer_url = _url;
        zone.host_url = std::string(config::get().url(config::urls::installer_help));
        tools::set_zone_identifier(zone);
    }
} // namespace core::wim::loader_files
