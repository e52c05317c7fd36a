#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QFileInfo>
#include <QSet>
#include <QString>

class QDir;

namespace core
{
    class coll_helper;
}

namespace core::utils
{
    // Names the calling thread; the core's worker threads call it when they start.
    void set_thread_name(std::string_view _name);

    // A new random UUID in its text form, without braces.
    std::string generate_uuid();
    // The internal id of an outgoing message: a new UUID, "-" and a process-wide counter that
    // starts at the time of its first use, so that ids of two runs do not meet.
    std::string generate_internal_id();
    // A new UUID, "-" and the next value of a process-wide counter that starts at the time of its
    // first use (100-nanosecond units since 1970); any thread.
    std::string generate_unique_id();

    // Files and folders inside the product data folder.
    QString get_app_ini_path();
    QString get_logs_path();
    std::filesystem::path get_themes_folder();
    std::filesystem::path get_themes_meta_path();

    // Deletes cached files older than the configured age (at most the configured count per run), at most
    // once per configured period. One clock serves every cache folder; the first call only starts it.
    void cleanup_cache(const std::filesystem::path& _folder);
    // The same at a given time; tests use it with reset_cleanup_clock to avoid waiting.
    void cleanup_cache(const std::filesystem::path& _folder, std::chrono::system_clock::time_point _now);
    void reset_cleanup_clock();

    // Zips the logs folder (newest files first, at most six times _size_limit of raw data when the limit
    // is not 0) and delivers it to _target: into it when it is a folder, else at its path with a free name.
    // Result: the delivered archive's path; empty on failure.
    QString create_logs_dir_archive(const QDir& _target, int64_t _size_limit);

    // The logs archive for a feedback report: at _location (the temporary folder when empty; a folder
    // gets "feedbacklog.zip"), limited to 25 MiB.
    QString create_feedback_logs_archive(const QString& _location);

    // Zips the plain files of _folder, newest first, into the folder's parent (name: _archive_name, or the
    // folder's name + ".zip"). With _size_limit not 0, files stop before their total passes six times the
    // limit. Result: the archive; empty when nothing was built.
    QFileInfo zip_up_directory(const QDir& _folder, const QString& _archive_name, int64_t _size_limit);

    // _path, or "name(1).suffix", "name(2).suffix", ... in the same folder: the first that names nothing.
    QString get_unique_file_name(const QString& _path);

    // "file info: <path>, exists=<0|1>" and, for an existing file, its size and times; for log lines.
    QString get_file_info_text(const QFileInfo& _info);
    QString get_file_info_text(const QString& _path);
    QString get_file_info_text(const std::filesystem::path& _path);

    // "<app> Desktop <user id or #no_user_id#> <device id> <version> <os> PC".
    std::string get_user_agent(const std::optional<std::string>& _user_id = std::nullopt);

    // Removes everything in _folder except the entries named in _keep; false when any removal failed.
    bool remove_dir_contents_except(const QString& _folder, const QSet<QString>& _keep);
    bool remove_dir_recursively(const QString& _folder);
    // Removes the per-account folders (numeric names) of the product data folder; stops at the first failure.
    bool remove_user_folders();

    // Sum of the sizes of all files below a folder (hidden files excluded); 0 for anything else.
    uint64_t get_folder_size(const QString& _path);

    // Process memory: private (anonymous, resident or swapped) bytes and resident bytes.
    uint64_t get_private_bytes();
    uint64_t get_working_set();

    uint32_t get_random_uint32();

    // The strings of the array stored under _name; empty when there is no such array.
    std::vector<std::string> get_string_vector(const core::coll_helper& _coll, std::string_view _name);

    std::string get_os_text();
    std::string get_platform();
    std::string get_app_name();
    std::string get_client_rapi();
    std::string get_user_agent_app_name();
    std::string get_dev_id();
} // namespace core::utils
