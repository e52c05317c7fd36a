#include "utils.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QUuid>
#include <QtGlobal>

#include <minizip/zip.h>
#include <openssl/rand.h>
#include <zlib.h>

#include "common.shared/config/config.h"
#include "common.shared/utils/paths.h"
#include "common.shared/utils/system_utils.h"
#include "common.shared/versioninfo.h"
#include "core/coll_helper.h"
#include "core/features.h"
#include "core/tools/system.h"
#include "core/tools/ticks.h"
#include "platform/thread_name.h"

namespace fs = std::filesystem;

namespace
{
    // The clean-up clock counts in 100-nanosecond ticks since 1970; 0 = not started.
    constexpr int64_t ticks_per_second = 10'000'000;
    constexpr int64_t ticks_per_minute = 60 * ticks_per_second;
    constexpr int64_t ticks_per_hour = 60 * ticks_per_minute;
    std::atomic<int64_t> g_last_cleanup{0};

    constexpr int64_t feedback_archive_limit = 26'214'400; // 25 MiB
    constexpr int64_t raw_size_factor = 6;                 // logs compress well: allow six times the limit raw
    constexpr qint64 zip_chunk_size = 5'242'880;           // 5 MiB
    constexpr uLong zip_utf8_name_flag = 0x800;
    constexpr int zip_compression_level = 1;

    enum class build_channel
    {
        release,
        beta,
        alpha,
    };
    constexpr build_channel channel = build_channel::release;
    constexpr const char* prerelease_tag = "052025";

    int64_t to_ticks(std::chrono::system_clock::time_point _time)
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(_time.time_since_epoch()).count() / 100;
    }

    QString data_size(qint64 _bytes)
    {
        return QLocale().formattedDataSize(_bytes, 2, QLocale::DataSizeIecFormat);
    }

    bool add_file_to_zip(zipFile _zip, const QFileInfo& _file)
    {
        QFile input(_file.absoluteFilePath());
        if (!input.open(QIODevice::ReadOnly))
            return false;

        const auto modified = _file.lastModified().toLocalTime();
        zip_fileinfo info = {};
        info.tmz_date.tm_sec = uInt(modified.time().second());
        info.tmz_date.tm_min = uInt(modified.time().minute());
        info.tmz_date.tm_hour = uInt(modified.time().hour());
        info.tmz_date.tm_mday = uInt(modified.date().day());
        info.tmz_date.tm_mon = uInt(modified.date().month() - 1);
        info.tmz_date.tm_year = uInt(modified.date().year());

        const auto name = _file.fileName().toUtf8();
        const int zip64 = _file.size() >= 0xFFFFFFFFLL ? 1 : 0;
        if (zipOpenNewFileInZip4_64(_zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, zip_compression_level, 0,
                                    -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, zip_utf8_name_flag, zip64) != ZIP_OK)
        {
            return false;
        }

        bool ok = true;
        QByteArray chunk;
        while (ok)
        {
            chunk = input.read(zip_chunk_size);
            if (chunk.isEmpty())
            {
                ok = input.atEnd();
                break;
            }
            ok = zipWriteInFileInZip(_zip, chunk.constData(), unsigned(chunk.size())) == ZIP_OK;
        }
        const bool closed = zipCloseFileInZip(_zip) == ZIP_OK;
        return ok && closed;
    }

    // Reads "<key>: <number> kB" lines of a /proc file and sums the ones asked for; nothing when the file is missing.
    std::optional<uint64_t> sum_proc_kb(const char* _file, std::initializer_list<std::string_view> _keys)
    {
        std::ifstream input(_file);
        if (!input)
            return std::nullopt;
        uint64_t total = 0;
        bool found = false;
        std::string line;
        while (std::getline(input, line))
        {
            const auto colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            const std::string_view key(line.data(), colon);
            for (const auto wanted : _keys)
            {
                if (key == wanted)
                {
                    std::istringstream value(line.substr(colon + 1));
                    uint64_t kb = 0;
                    if (value >> kb)
                    {
                        total += kb * 1024;
                        found = true;
                    }
                }
            }
        }
        if (!found)
            return std::nullopt;
        return total;
    }

    bool remove_entry(const QFileInfo& _entry)
    {
        // A link is removed itself, never what it points to.
        if (_entry.isDir() && !_entry.isSymLink())
            return QDir(_entry.absoluteFilePath()).removeRecursively();
        return QFile::remove(_entry.absoluteFilePath());
    }
} // namespace

namespace core::utils
{
    void set_thread_name(std::string_view _name)
    {
        platform::set_current_thread_name(_name);
    }

    std::string generate_uuid()
    {
        return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    }

    std::string generate_internal_id()
    {
        static std::atomic<int64_t> counter{tools::ticks_since_epoch().count()};
        return generate_uuid() + '-' + std::to_string(counter++);
    }

    std::string generate_unique_id()
    {
        static std::atomic<int64_t> counter{tools::ticks_since_epoch().count()};
        return generate_uuid() + '-' + std::to_string(++counter);
    }

    QString get_app_ini_path()
    {
        return QDir::toNativeSeparators(QDir(common::utils::getProductDataPath()).filePath(QStringLiteral("app.ini")));
    }

    QString get_logs_path()
    {
        return QDir(common::utils::getProductDataPath()).filePath(QStringLiteral("logs"));
    }

    fs::path get_themes_folder()
    {
        return fs::path(QString(common::utils::getProductDataPath() + QStringLiteral("/themes")).toStdString());
    }

    fs::path get_themes_meta_path()
    {
        return fs::path(
            QString(common::utils::getProductDataPath() + QStringLiteral("/themes") + QStringLiteral("/themes.json")).toStdString());
    }

    void cleanup_cache(const fs::path& _folder)
    {
        cleanup_cache(_folder, std::chrono::system_clock::now());
    }

    void cleanup_cache(const fs::path& _folder, std::chrono::system_clock::time_point _now)
    {
        const auto period = core::features::cleanup_period() * ticks_per_minute;
        const auto age = core::features::delete_files_older() * ticks_per_hour;
        const auto max_files = core::features::max_delete_files();

        const auto now = to_ticks(_now);
        int64_t last = 0;
        if (g_last_cleanup.compare_exchange_strong(last, now))
            return; // the first call starts the clock
        // Only one caller wins a due clean-up when several caches ask at once.
        if (now - last < period || !g_last_cleanup.compare_exchange_strong(last, now))
            return;

        qInfo("Start cleanup files cache");

        const QString folder = QString::fromStdString(_folder.string());
        const QFileInfo folder_info(folder);
        if (folder_info.isDir())
        {
            QStringList expired;
            const auto files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
            for (const auto& file : files)
            {
                if (expired.size() >= max_files)
                    break;
                const auto modified = core::tools::get_file_modified_time(file.absoluteFilePath()) * ticks_per_second;
                if (now - modified > age)
                    expired.push_back(file.absoluteFilePath());
            }

            for (const auto& path : expired)
            {
                if (!QFile::remove(path))
                    return;
                qInfo().noquote() << QStringLiteral(" Delete file: %1").arg(path);
            }
        }
        qInfo("Finish cleanup");
    }

    void reset_cleanup_clock()
    {
        g_last_cleanup = 0;
    }

    QString create_logs_dir_archive(const QDir& _target, int64_t _size_limit)
    {
        if (_size_limit != 0)
        {
            qInfo("size limits: archive = %s, raw = %s", qUtf8Printable(data_size(_size_limit)),
                  qUtf8Printable(data_size(_size_limit * raw_size_factor)));
        }

        const auto archive = zip_up_directory(QDir(get_logs_path()), QString(), _size_limit);
        QString delivered;
        if (!archive.filePath().isEmpty())
        {
            delivered = archive.absoluteFilePath();
            QString destination = _target.canonicalPath();
            if (!destination.isEmpty())
            {
                if (QFileInfo(destination).isDir())
                    destination += QLatin1Char('/') + archive.fileName();
                destination = get_unique_file_name(destination);
                if (QFile::copy(archive.absoluteFilePath(), destination))
                {
                    QFile::remove(archive.absoluteFilePath());
                    delivered = destination;
                }
            }
        }

        qInfo("archive path = %s, archive size = %s", qUtf8Printable(delivered), qUtf8Printable(data_size(QFileInfo(delivered).size())));
        return delivered;
    }

    QString create_feedback_logs_archive(const QString& _location)
    {
        QString location = _location.isEmpty() ? QDir::tempPath() : _location;
        if (QFileInfo(location).isDir())
            location += QStringLiteral("/feedbacklog.zip");
        return create_logs_dir_archive(QDir(location), feedback_archive_limit);
    }

    QFileInfo zip_up_directory(const QDir& _folder, const QString& _archive_name, int64_t _size_limit)
    {
        const QString folder = _folder.canonicalPath();
        const QFileInfo folder_info(folder);
        if (folder.isEmpty() || !folder_info.isDir())
            return {};

        // Next to the folder, in its real parent.
        const QString name = _archive_name.isEmpty() ? folder_info.fileName() + QStringLiteral(".zip") : _archive_name;
        const QString archive_path = QDir::toNativeSeparators(folder_info.absolutePath() + QLatin1Char('/') + name);
        // Built under a temporary name and renamed when complete.
        const QString temp_path = archive_path + QStringLiteral(".tmp");

        zipFile zip = zipOpen64(QFile::encodeName(temp_path).constData(), APPEND_STATUS_CREATE);
        if (!zip)
            return {};

        bool failed = false;
        qint64 total = 0;
        const auto files = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Time);
        for (const auto& file : files)
        {
            if (_size_limit != 0 && total + file.size() > _size_limit * raw_size_factor)
                break;
            if (!add_file_to_zip(zip, file))
            {
                failed = true;
                break;
            }
            total += file.size();
            qInfo("file = %s, current files size = %s", qUtf8Printable(file.fileName()), qUtf8Printable(data_size(total)));
        }

        if (zipClose(zip, nullptr) != ZIP_OK)
            failed = true;
        if (!failed)
        {
            std::error_code ec;
            fs::rename(fs::path(QFile::encodeName(temp_path).toStdString()), fs::path(QFile::encodeName(archive_path).toStdString()), ec);
            failed = bool(ec);
        }
        if (failed)
        {
            QFile::remove(temp_path);
            return {};
        }
        return QFileInfo(archive_path);
    }

    QString get_unique_file_name(const QString& _path)
    {
        const QFileInfo info(QFileInfo(_path).absoluteFilePath());
        QString candidate = info.absoluteFilePath();
        const QString folder = info.absolutePath();
        const QString base = info.baseName();
        const QString suffix = info.completeSuffix();
        for (int counter = 1; QFileInfo::exists(candidate); ++counter)
        {
            const auto name = QStringLiteral("%1(%2).%3").arg(base, QString::number(counter), suffix);
            candidate = QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
        }
        return candidate;
    }

    QString get_file_info_text(const QFileInfo& _info)
    {
        const bool exists = _info.exists();
        const QString short_text =
            QStringLiteral("file info: %1, exists=%2").arg(_info.absoluteFilePath(), exists ? QStringLiteral("1") : QStringLiteral("0"));
        if (!exists)
            return short_text;
        return QStringLiteral("%1, size=%2b, created=%3, modified=%4")
            .arg(short_text, QString::number(_info.size()), _info.birthTime().toString(Qt::ISODate),
                 _info.lastModified().toString(Qt::ISODate));
    }

    QString get_file_info_text(const QString& _path)
    {
        return get_file_info_text(QFileInfo(_path));
    }

    QString get_file_info_text(const fs::path& _path)
    {
        return get_file_info_text(QFileInfo(QString::fromStdString(_path.string())));
    }

    std::string get_user_agent(const std::optional<std::string>& _user_id)
    {
        static const std::string os_text = get_os_text();

        std::string app = get_user_agent_app_name();
        if constexpr (channel == build_channel::alpha)
            app += std::string("-alpha") + prerelease_tag;
        else if constexpr (channel == build_channel::beta)
            app += std::string("-beta") + prerelease_tag;

        std::string agent = app;
        agent += " Desktop ";
        agent += _user_id ? *_user_id : std::string("#no_user_id#");
        agent += ' ';
        agent += get_dev_id();
        agent += ' ';
        agent += VersionInfo().toDisplayString();
        agent += ' ';
        agent += os_text;
        agent += " PC";
        return agent;
    }

    bool remove_dir_contents_except(const QString& _folder, const QSet<QString>& _keep)
    {
        bool ok = true;
        const auto entries =
            QDir(_folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
        for (const auto& entry : entries)
        {
            if (_keep.contains(entry.fileName()))
                continue;
            if (!remove_entry(entry))
                ok = false;
        }
        return ok;
    }

    bool remove_dir_recursively(const QString& _folder)
    {
        const QFileInfo info(_folder);
        if (info.isSymLink())
            return QFile::remove(_folder);
        return QDir(_folder).removeRecursively();
    }

    bool remove_user_folders()
    {
        // a name starting with "." has an empty base name: an account folder too, so hidden ones are listed
        const auto folders =
            QDir(common::utils::getProductDataPath()).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const auto& folder : folders)
        {
            const auto base = folder.baseName();
            const bool numeric = std::all_of(base.begin(), base.end(), [](QChar _c) { return _c.isDigit(); });
            if (numeric && !remove_entry(folder))
                return false;
        }
        return true;
    }

    uint64_t get_folder_size(const QString& _path)
    {
        if (!QFileInfo(_path).isDir())
            return 0;
        uint64_t total = 0;
        QDirIterator it(_path, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
        {
            it.next();
            total += uint64_t(it.fileInfo().size());
        }
        return total;
    }

    uint64_t get_private_bytes()
    {
        if (const auto bytes = sum_proc_kb("/proc/self/smaps_rollup", {"Private_Clean", "Private_Dirty", "Swap"}))
            return *bytes;
        return sum_proc_kb("/proc/self/status", {"RssAnon", "VmSwap"}).value_or(0);
    }

    uint64_t get_working_set()
    {
        return sum_proc_kb("/proc/self/status", {"VmRSS"}).value_or(0);
    }

    uint32_t get_random_uint32()
    {
        uint32_t value = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof(value)) != 1)
            value = std::random_device()();
        return value;
    }

    std::vector<std::string> get_string_vector(const core::coll_helper& _coll, std::string_view _name)
    {
        std::vector<std::string> result;
        if (!_coll.is_value_exist(_name))
            return result;
        const auto array = _coll.get_value_as_array(_name);
        if (!array)
            return result;
        result.reserve(size_t(array->size()));
        for (int32_t i = 0; i < array->size(); ++i)
        {
            const auto value = array->get_at(i);
            result.emplace_back(value ? value->get_as_string() : "");
        }
        return result;
    }

    std::string get_os_text()
    {
        return common::utils::get_os_product_name().replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
    }

    std::string get_platform()
    {
        return "linux";
    }

    std::string get_app_name()
    {
        return std::string(config::platform_string_value(config::values::app_name_win));
    }

    std::string get_client_rapi()
    {
        return std::string(config::get().string_value(config::values::client_rapi));
    }

    std::string get_user_agent_app_name()
    {
        return std::string(config::get().string_value(config::values::user_agent_app_name));
    }

    std::string get_dev_id()
    {
        return std::string(config::get_dev_id());
    }
} // namespace core::utils
