#pragma once

#include <cstdint>
#include <filesystem>

#include "history_message.h"
#include "message_header.h"

namespace core::tools
{
    class binary_stream;
}

namespace core::archive
{
    // The most a raw history read copies, and how far before the end of a large file it starts.
    inline constexpr int64_t history_block_max_size = 4194304;

    // Copies the next window of a chat's data file into _buffer at _written, at most _budget bytes,
    // starting at _offset; a file over 4 MiB is read from 4 MiB before its end (settled when
    // _tail_chosen becomes 1). Offsets are positions in the plain content, so an encrypted file
    // reads like a plain one. On success _budget and _written move by the bytes copied and
    // _offset becomes -1 once the end is reached; the caller moves _offset on otherwise. A file
    // that is missing or has nothing left gets _offset -1; a failed read changes neither count.
    bool read_history_file_block(const std::filesystem::path& _path, tools::binary_stream& _buffer, int64_t& _offset, int64_t& _budget,
                                 int64_t& _written, int64_t& _tail_chosen);

    // What the history shows for a message whose stored body cannot be used, until it is fetched again.
    history_message_sptr make_placeholder_message(const message_header& _header);
} // namespace core::archive
