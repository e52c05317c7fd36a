// Arbitrary bytes as a session cache file: loading must never crash, must give -1 exactly when the bytes
// are not one JSON value, and must hand every other file to the cache.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <rapidjson/document.h>

#include "core/connections/wim/mini_apps_settings.h"
#include "core/connections/wim/wim_im.h"

namespace
{
    // Counts its calls and walks what it was given.
    struct probe_cache
    {
        int calls = 0;

        int32_t unserialize(const rapidjson::Document& _doc)
        {
            ++calls;
            return _doc.IsObject() ? 0 : 1;
        }
    };

    const std::filesystem::path& file_path()
    {
        static const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("palvex_cache_file_fuzz_" + std::to_string(::getpid()));
        return path;
    }

    // What the loader should make of the bytes: one value ends at a zero byte or at the end.
    bool is_one_value(const uint8_t* _data, size_t _size)
    {
        const std::string text(reinterpret_cast<const char*>(_data), _size);
        rapidjson::Document doc;
        return !doc.Parse(text.c_str()).HasParseError();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    {
        std::ofstream out(file_path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(_data), std::streamsize(_size));
    }

    auto probe = std::make_shared<probe_cache>();
    const int32_t result = core::wim::load_from_disk(file_path(), probe);
    const bool expected = _size != 0 && is_one_value(_data, _size);
    if ((result != -1) != expected || probe->calls != (expected ? 1 : 0))
        std::abort();

    auto settings = std::make_shared<core::wim::mini_apps_settings>();
    core::wim::load_from_disk(file_path(), settings);
    return 0;
}
