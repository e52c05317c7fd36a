#pragma once

#include <filesystem>
#include <functional>

namespace core::archive
{
    class storage;

    // Rewrites a record file whole: _write fills a fresh file beside it (opened empty, block mode,
    // encrypted as the archive switch says), which then replaces the old file by a rename. A crash
    // in between leaves the old file as it was. False, with the old file untouched, when the open,
    // _write or the rename fails.
    bool rewrite_record_file(const std::filesystem::path& _file_name, const std::function<bool(storage&)>& _write);
} // namespace core::archive
