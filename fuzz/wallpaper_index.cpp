// Arbitrary bytes as the service's wallpaper index and as a wallpaper id: the index is stored byte
// for byte, and no id reaches outside the themes folder. The loader's file rules are called
// directly, without its thread.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <QDir>
#include <QTemporaryDir>

#include "core/themes/wallpaper_loader.h"
#include "core/tools/binary_stream.h"

namespace
{
    const std::filesystem::path& themes_folder()
    {
        // in memory where the system has it: each saved index is synced to disk
        static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                           ? QStringLiteral("/dev/shm/palvex-fuzz-XXXXXX")
                                           : QDir::tempPath() + QStringLiteral("/palvex-fuzz-XXXXXX"));
        static const std::filesystem::path themes = std::filesystem::path(dir.path().toStdString()) / "themes";
        static const bool made = std::filesystem::create_directories(themes);
        (void)made;
        return themes;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const std::string bytes(reinterpret_cast<const char*>(_data), _size);
    const auto& themes = themes_folder();

    core::tools::binary_stream index;
    index.write(bytes);
    if (core::themes::save_themes_index_file(themes, index) && !bytes.empty())
    {
        std::ifstream in(themes / "themes.json", std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(in), {}) != bytes)
            std::abort();
    }

    const auto folder = core::themes::wallpaper_folder(themes, bytes);
    if (folder.lexically_normal().parent_path() != themes.lexically_normal())
        std::abort();

    // the id's folder, then the clean-up with the id listed and not listed: nothing outside the folder goes
    std::error_code ec;
    std::filesystem::create_directory(folder, ec);
    for (const auto& stale : core::themes::stale_wallpaper_folders(themes, {{bytes, bytes, bytes}}))
    {
        if (stale.parent_path() != themes || stale == folder)
            std::abort();
    }
    for (const auto& stale : core::themes::stale_wallpaper_folders(themes, {}))
        std::filesystem::remove_all(stale, ec);
    std::filesystem::remove(folder, ec);
    return 0;
}
