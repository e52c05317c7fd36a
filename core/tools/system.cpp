#include "system.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <mutex>
#include <system_error>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include "core/utils.h"

namespace fs = std::filesystem;

namespace
{
    // Copies next to the destination first, so a failed copy never costs the old destination.
    bool copy_then_rename(const fs::path& _source, const fs::path& _destination)
    {
        std::error_code ec;
        if (!fs::is_regular_file(_source, ec))
            return false;

        auto temp = _destination;
        temp += ".tmp-" + core::utils::generate_uuid();
        if (!fs::copy_file(_source, temp, fs::copy_options::overwrite_existing, ec))
        {
            fs::remove(temp, ec);
            return false;
        }
        fs::rename(temp, _destination, ec);
        if (ec)
        {
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
        return true;
    }

    bool is_path_separator(fs::path::value_type _c)
    {
        return _c == '/' || _c == '\\';
    }
} // namespace

namespace core::tools
{
    bool copy_file(const fs::path& _source, const fs::path& _destination)
    {
        std::error_code ec;
        if (fs::equivalent(_source, _destination, ec))
            return !ec;
        return copy_then_rename(_source, _destination);
    }

    bool move_file(const fs::path& _source, const fs::path& _destination)
    {
        std::error_code ec;
        fs::rename(_source, _destination, ec);
        if (!ec)
            return true;
        if (ec != std::errc::cross_device_link)
            return false;

        if (!copy_then_rename(_source, _destination))
            return false;
        return fs::remove(_source, ec) && !ec;
    }

    bool remove_file(const fs::path& _path)
    {
        std::error_code ec;
        fs::remove(_path, ec);
        return !ec;
    }

    fs::path get_file_name(const fs::path& _path)
    {
        const auto& text = _path.native();
        size_t begin = 0;
        while (begin < text.size() && is_path_separator(text[begin]))
            ++begin;
        if (begin == text.size() || is_path_separator(text.back()))
            return {};

        size_t last = text.size();
        while (last > begin && !is_path_separator(text[last - 1]))
            --last;
        return fs::path(text.substr(last));
    }

    fs::path get_user_downloads_dir()
    {
        // Not guarded: the first calls come from the core thread.
        static fs::path cache;
        if (!cache.empty())
            return cache;

        const auto downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (!downloads.isEmpty())
        {
            cache = fs::path(downloads.toStdString());
            return cache;
        }

        const auto documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty() && QDir().mkpath(documents))
            cache = fs::path(documents.toStdString());
        return cache;
    }

    bool is_dir_writable(const fs::path& _dir)
    {
        std::error_code ec;
        const auto status = fs::symlink_status(_dir, ec);
        if (ec || status.type() != fs::file_type::directory)
            return false;

        const auto probe = _dir / core::utils::generate_uuid();
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        fs::remove(probe, ec);
        return true;
    }

    std::string to_lower(std::string_view _text)
    {
        if (_text.empty())
            return {};
        return QLocale().toLower(QString::fromUtf8(_text.data(), int(_text.size()))).toStdString();
    }

    std::string to_upper(std::string_view _text)
    {
        if (_text.empty())
            return {};
        return QLocale().toUpper(QString::fromUtf8(_text.data(), int(_text.size()))).toStdString();
    }

    int64_t get_file_modified_time(const QString& _path)
    {
        const QFileInfo info(_path);
        if (!info.exists())
            return 0;
        return info.lastModified().toSecsSinceEpoch();
    }

    bool create_directory_if_not_exists(const QDir& _dir)
    {
        if (_dir.exists())
            return true;
        return QDir().mkpath(_dir.absolutePath());
    }

    int64_t local_utc_offset()
    {
        const time_t now = std::time(nullptr);
        tm local{};
        localtime_r(&now, &local);
        return static_cast<int64_t>(local.tm_gmtoff);
    }
} // namespace core::tools
