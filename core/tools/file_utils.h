#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>

class QDir;
class QTemporaryFile;

namespace core::tools
{
    // File and folder helpers of the core; safe on any thread, none of them throws.

    // Wide paths to and from file-system paths through UTF-8, whatever the process locale.
    std::filesystem::path path_from_wide(const std::wstring& _path);
    std::wstring wide_from_path(const std::filesystem::path& _path);

    // A file or folder is there.
    bool file_exists(const QString& _path);
    // Bytes of the file; 0 when it cannot be opened.
    std::size_t file_size(std::string_view _utf8_path);
    std::size_t file_size(const std::wstring& _path);
    // Last modification in seconds since 1970.
    int64_t file_modified_time(const QString& _path);

    // The folder with all missing parents.
    bool create_directory(const QString& _path);
    bool ensure_directory(const QDir& _dir);
    // The folder and all it holds; false for anything that is not a folder.
    bool remove_directory(const QString& _path);
    // Empties a folder (hidden entries stay); a path that is no folder is left alone. Always true.
    bool clear_directory(const QString& _path);

    // An empty file, with its folder made when missing.
    bool create_empty_file(const std::wstring& _path);

    // The private folder (mode 0700) where the core keeps its temporary files.
    QString private_temp_dir();
    // A new empty file in the private folder, created exclusively (mode 0600) and kept: its name
    // starts with _name ("file" when empty). Returns its path; empty when it could not be made.
    // The caller owns the file and removes it.
    QString make_temp_file_name(const std::wstring& _name);
    // The same file held open; it goes away with the object.
    std::unique_ptr<QTemporaryFile> make_temp_file(const std::wstring& _name);

    // The whole file, CR LF read as LF.
    bool read_file(const QString& _path, QByteArray& _out);

    // Byte streams on UTF-8 or wide paths; reading (writing) is always added to the mode.
    void open_ifstream(std::ifstream& _stream, std::string_view _utf8_path, std::ios_base::openmode _mode = std::ios_base::binary);
    void open_ifstream(std::ifstream& _stream, const std::wstring& _path, std::ios_base::openmode _mode = std::ios_base::binary);
    void open_ofstream(std::ofstream& _stream, std::string_view _utf8_path, std::ios_base::openmode _mode = std::ios_base::binary);
    void open_ofstream(std::ofstream& _stream, const std::wstring& _path, std::ios_base::openmode _mode = std::ios_base::binary);

    // Physical memory of the machine in MiB.
    int32_t total_ram_mb();
} // namespace core::tools
