#include "file_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "core/tools/empty_file.h"
#include "core/tools/system.h"

namespace core::tools
{
    namespace file_utils_detail
    {
        std::filesystem::path to_path(std::string_view _utf8)
        {
            return std::filesystem::u8path(_utf8.begin(), _utf8.end());
        }

        std::filesystem::path to_path(const std::wstring& _wide)
        {
            return path_from_wide(_wide);
        }

        std::size_t size_of(const std::filesystem::path& _path)
        {
            std::ifstream file(_path, std::ios_base::binary | std::ios_base::ate);
            if (!file.is_open())
                return 0;
            const auto end = file.tellg();
            return end < 0 ? 0 : std::size_t(end);
        }

        QString template_for(const std::wstring& _name)
        {
            auto name = _name.empty() ? QStringLiteral("file") : QString::fromStdWString(_name);
            // the name becomes part of a file name in our folder, nothing more
            name.replace(QLatin1Char('/'), QLatin1Char('_'));
            name.remove(QChar(0));
            return QDir(private_temp_dir()).filePath(name + QStringLiteral("XXXXXX"));
        }
    } // namespace file_utils_detail

    std::filesystem::path path_from_wide(const std::wstring& _path)
    {
        return std::filesystem::path(QFile::encodeName(QString::fromStdWString(_path)).toStdString());
    }

    std::wstring wide_from_path(const std::filesystem::path& _path)
    {
        return QFile::decodeName(QByteArray::fromStdString(_path.native())).toStdWString();
    }

    bool file_exists(const QString& _path)
    {
        return !_path.isEmpty() && QFileInfo::exists(_path);
    }

    std::size_t file_size(std::string_view _utf8_path)
    {
        return file_utils_detail::size_of(file_utils_detail::to_path(_utf8_path));
    }

    std::size_t file_size(const std::wstring& _path)
    {
        return file_utils_detail::size_of(file_utils_detail::to_path(_path));
    }

    int64_t file_modified_time(const QString& _path)
    {
        return get_file_modified_time(_path);
    }

    bool create_directory(const QString& _path)
    {
        return !_path.isEmpty() && QDir().mkpath(_path);
    }

    bool ensure_directory(const QDir& _dir)
    {
        return _dir.exists() || QDir().mkpath(_dir.absolutePath());
    }

    bool remove_directory(const QString& _path)
    {
        const QFileInfo info(_path);
        if (_path.isEmpty() || !info.isDir() || info.isSymLink())
            return false;
        return QDir(_path).removeRecursively();
    }

    bool clear_directory(const QString& _path)
    {
        const QFileInfo info(_path);
        if (_path.isEmpty() || !info.isDir())
            return true;
        const QDir dir(_path);
        for (const auto& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot))
        {
            // a link is removed as a link: what it points at is not ours
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.absoluteFilePath()).removeRecursively();
            else
                QFile::remove(entry.absoluteFilePath());
        }
        return true;
    }

    bool create_empty_file(const std::wstring& _path)
    {
        return create_empty_file(QString::fromStdWString(_path));
    }

    QString private_temp_dir()
    {
        const auto dir = QDir(QDir::tempPath()).filePath(QStringLiteral("palvex-%1").arg(uint(::getuid())));
        const auto native = QFile::encodeName(dir);
        if (::mkdir(native.constData(), 0700) != 0)
        {
            // it may be there already; it must be our own folder that only we can enter
            struct stat st = {};
            if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
                return {};
            if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
                return {};
        }
        return dir;
    }

    QString make_temp_file_name(const std::wstring& _name)
    {
        if (private_temp_dir().isEmpty())
            return {};
        QTemporaryFile file(file_utils_detail::template_for(_name));
        file.setAutoRemove(false);
        if (!file.open())
            return {};
        return file.fileName();
    }

    std::unique_ptr<QTemporaryFile> make_temp_file(const std::wstring& _name)
    {
        if (private_temp_dir().isEmpty())
            return nullptr;
        auto file = std::make_unique<QTemporaryFile>(file_utils_detail::template_for(_name));
        if (!file->open())
            return nullptr;
        return file;
    }

    bool read_file(const QString& _path, QByteArray& _out)
    {
        QFile file(_path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        _out = file.readAll();
        return true;
    }

    void open_ifstream(std::ifstream& _stream, std::string_view _utf8_path, std::ios_base::openmode _mode)
    {
        _stream.open(file_utils_detail::to_path(_utf8_path), _mode | std::ios_base::in);
    }

    void open_ifstream(std::ifstream& _stream, const std::wstring& _path, std::ios_base::openmode _mode)
    {
        _stream.open(file_utils_detail::to_path(_path), _mode | std::ios_base::in);
    }

    void open_ofstream(std::ofstream& _stream, std::string_view _utf8_path, std::ios_base::openmode _mode)
    {
        _stream.open(file_utils_detail::to_path(_utf8_path), _mode | std::ios_base::out);
    }

    void open_ofstream(std::ofstream& _stream, const std::wstring& _path, std::ios_base::openmode _mode)
    {
        _stream.open(file_utils_detail::to_path(_path), _mode | std::ios_base::out);
    }

    int32_t total_ram_mb()
    {
        const auto pages = ::sysconf(_SC_PHYS_PAGES);
        const auto page_size = ::sysconf(_SC_PAGE_SIZE);
        if (pages <= 0 || page_size <= 0)
            return 0;
        return int32_t((uint64_t(pages) * uint64_t(page_size)) >> 20);
    }
} // namespace core::tools
