#include "downloadable_file_chunks.h"

namespace core::wim
{
    uint32_t fnv1a_32(std::string_view _text)
    {
        uint32_t hash = 2166136261u;
        for (const auto c : _text)
        {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return hash;
    }

    downloadable_file_chunks::downloadable_file_chunks() : priority(default_priority), initial_priority(default_priority) {}

    downloadable_file_chunks::downloadable_file_chunks(int32_t _priority, std::string_view _key, std::string _source,
                                                       std::filesystem::path _file, int64_t _total_size)
        : priority(_priority), initial_priority(_priority), source(std::move(_source)), file(std::move(_file)),
          tmp_file(file.native() + ".tmp"), total_size(_total_size), key_hashes{fnv1a_32(_key)}
    {
    }
} // namespace core::wim
