// Arbitrary bytes as the service's wallpaper index and as a wallpaper id: the index is stored byte
// for byte, and no id reaches outside the themes folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include <QDir>
#include <QTemporaryDir>

#include "core/core_thread_runner.h"
#include "core/themes/wallpaper_loader.h"
#include "core/tools/binary_stream.h"

namespace
{
    // Completions run where they arrive: the fuzzer waits for them itself. Installed on first use,
    // after every static of the core is in place.
    void install_runner()
    {
        static const bool installed = []
        {
            core::set_core_thread_runner([](core::core_thread_function _f) { _f(); });
            return true;
        }();
        (void)installed;
    }

    const QTemporaryDir& data_dir()
    {
        static const QTemporaryDir dir;
        static const bool pointed = qputenv("PALVEX_DATA_DIR", dir.path().toUtf8());
        (void)pointed;
        return dir;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    install_runner();
    const std::string bytes(reinterpret_cast<const char*>(_data), _size);
    const std::filesystem::path root = data_dir().path().toStdString();
    const auto themes = core::themes::wallpaper_loader::get_themes_folder();
    const auto guard = root / "guard";
    std::ofstream(guard) << "x";

    auto loader = std::make_shared<core::themes::wallpaper_loader>(std::vector<core::wallpaper_info>{{bytes, bytes, bytes}});

    auto index = std::make_shared<core::tools::binary_stream>();
    index->write(bytes);
    std::promise<bool> saved;
    loader->save_themes_index(index)->on_result = [&saved](bool _ok) { saved.set_value(_ok); };
    if (saved.get_future().get() && !bytes.empty())
    {
        std::ifstream in(themes / "themes.json", std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(in), {}) != bytes)
            std::abort();
    }

    std::promise<void> looked_up;
    loader->get_wallpaper(bytes)->on_result = [&looked_up](core::tools::binary_stream&) { looked_up.set_value(); };
    looked_up.get_future().get();
    std::promise<std::optional<core::themes::download_task>> next;
    loader->get_next_download_task()->on_result = [&next](const std::optional<core::themes::download_task>& _t) { next.set_value(_t); };
    const auto task = next.get_future().get();
    if (task && task->file_path.lexically_normal().parent_path().parent_path() != themes.lexically_normal())
        std::abort();

    loader->remove_wallpaper(bytes);
    loader->remove_stale_wallpapers();
    loader.reset();
    if (!std::filesystem::exists(guard))
        std::abort();
    return 0;
}
