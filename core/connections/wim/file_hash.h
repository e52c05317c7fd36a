#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace core::wim
{
    // A shared file's "fileHash": the file id, then "#" and the source id when there is one. Splits
    // at the first "#"; without one there is no source id.
    std::pair<std::string, std::optional<std::string>> split_file_hash(std::string_view _hash);
} // namespace core::wim
