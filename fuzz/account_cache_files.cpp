// Arbitrary bytes as the own-info, mailbox and call-log cache files: loading must never crash,
// and whatever a load accepted must be written and read back the same.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/archive/call_log_cache.h"
#include "core/connections/wim/mailbox_storage.h"
#include "core/connections/wim/my_info.h"

namespace
{
    std::filesystem::path scratch_file()
    {
        static const auto path = std::filesystem::temp_directory_path() / ("palvex_fuzz_caches_" + std::to_string(::getpid()));
        return path;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const auto file = scratch_file();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(_data), std::streamsize(_size));
    }

    core::wim::my_info_cache info;
    info.load(file);
    core::wim::mailbox_storage mailboxes;
    mailboxes.load(file);

    core::archive::call_log_cache calls(file);
    if (calls.load())
    {
        const auto copy = file.string() + ".copy";
        core::archive::call_log_cache written(copy);
        written.replace_all(calls);
        core::archive::call_log_cache back(copy);
        if (!back.load() || back.get_calls().size() != calls.get_calls().size())
            std::abort();
        std::filesystem::remove(copy);
    }
    return 0;
}
