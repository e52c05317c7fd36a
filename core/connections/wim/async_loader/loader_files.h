#pragma once

#include <filesystem>
#include <string>

namespace core::wim::loader_files
{
    // File steps of the loader's downloads; none throws, failures are answers.
    void remove_file(const std::filesystem::path& _path);
    bool file_exists(const std::filesystem::path& _path);
    // Over the destination in one step; across file systems through a copy beside it.
    bool move_over(const std::filesystem::path& _from, const std::filesystem::path& _to);
    // _text as the whole file, through a temporary beside it; the old file stays on failure.
    bool write_whole(const std::filesystem::path& _path, const std::string& _text);
    // Marks a finished download with where it came from.
    void mark_downloaded(const std::filesystem::path& _path, const std::string& _url);
} // namespace core::wim::loader_files
