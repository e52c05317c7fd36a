#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <QString>

class QDir;

namespace core::tools
{
    // File operations for the core's files, downloads and settings. None of them logs or throws:
    // every failure becomes false or an empty result.

    // Copies, replacing an existing destination; the destination is replaced only by a complete copy.
    bool copy_file(const std::filesystem::path& _source, const std::filesystem::path& _destination);

    // Renames, replacing an existing destination; copies across file systems when a rename is impossible.
    bool move_file(const std::filesystem::path& _source, const std::filesystem::path& _destination);

    // Deletes a file or an empty folder; true when nothing is left there (also when nothing was there).
    bool remove_file(const std::filesystem::path& _path);

    // The last component of the path; "/" and "\" both separate (paths may come from Windows-made data).
    // Empty when the path ends with a separator or is only a root.
    std::filesystem::path get_file_name(const std::filesystem::path& _path);

    // The user's Downloads folder, else the Documents folder (created when missing); empty when both fail.
    std::filesystem::path get_user_downloads_dir();

    // Whether a file can be created in the folder; a symbolic link is never treated as writable.
    bool is_dir_writable(const std::filesystem::path& _dir);

    // Case mapping of UTF-8 text with the rules of the default locale.
    std::string to_lower(std::string_view _text);
    std::string to_upper(std::string_view _text);

    // Last-modification time in seconds since 1970-01-01 UTC (0 when the file cannot be read).
    int64_t get_file_modified_time(const QString& _path);

    // Seconds the local time zone is ahead of UTC now (daylight saving included).
    int64_t local_utc_offset();

    // Creates the folder with its missing parents; whether it exists afterwards.
    bool create_directory_if_not_exists(const QDir& _dir);
} // namespace core::tools
