// Arbitrary bytes as a chat's "hst" file of search patterns. Loading must never crash; what it
// loads is at most ten trimmed, non-empty one-line patterns, and saving them reads back the same.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QString>
#include <unistd.h>

#include "core/archive/search_pattern_history.h"

namespace
{
    namespace fs = std::filesystem;

    const fs::path& file()
    {
        static const auto path = fs::temp_directory_path() / ("palvex_fuzz_hst_" + std::to_string(::getpid())) / "hst";
        return path;
    }

    bool is_clean(const std::string& _pattern)
    {
        if (_pattern.empty() || _pattern.find('\n') != std::string::npos || _pattern.find('\r') != std::string::npos)
            return false;
        return QString::fromUtf8(_pattern.data(), int(_pattern.size())).trimmed().toUtf8().toStdString() == _pattern;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    using core::search::search_pattern_history;
    fs::create_directories(file().parent_path());
    {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(_data), std::streamsize(_size));
    }

    const auto loaded = search_pattern_history::load_patterns(file());
    if (loaded.size() > search_pattern_history::max_patterns)
        std::abort();
    for (const auto& pattern : loaded)
    {
        if (!is_clean(pattern))
            std::abort();
    }

    if (!search_pattern_history::save_patterns(file(), loaded))
        std::abort();
    if (search_pattern_history::load_patterns(file()) != loaded)
        std::abort();
    return 0;
}
