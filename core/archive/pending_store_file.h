#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace core::tools
{
    class binary_stream;
    class tlvpack;
} // namespace core::tools

namespace core::archive::pending_store_file
{
    // Reads every record block of a pending store, in order, handing each to _on_block; false
    // from _on_block means the block is damaged. A file that cannot be opened (wrong key) or
    // that holds a damaged block is moved aside as "<name>.bad" and logged, so that the next
    // save does not overwrite it; the blocks read before the damage stay read.
    void read(const std::filesystem::path& _path, const std::function<bool(tools::binary_stream&)>& _on_block);

    // Writes the records of one outer pack (type 0 each) through a temporary file and a rename.
    // A pack over the block limit is split into several blocks; no records leave an empty file.
    // False, and the old file untouched, when the save fails.
    bool write_pack(const std::filesystem::path& _path, const std::vector<tools::tlvpack>& _records);

    // Writes one block per pack, the same way.
    bool write_blocks(const std::filesystem::path& _path, const std::vector<tools::tlvpack>& _blocks);

    // The bytes one inner pack takes as a record of the outer pack.
    uint64_t record_size(const tools::tlvpack& _record);
    // A record too large for any block: such a record is never stored.
    bool fits_in_block(const tools::tlvpack& _record);

    // Renames a store that cannot be read to "<name>.bad" (or "<name>.bad.N" when that exists).
    void move_aside(const std::filesystem::path& _path);
} // namespace core::archive::pending_store_file
