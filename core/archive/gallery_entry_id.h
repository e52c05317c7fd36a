#pragma once

#include <cstdint>

namespace core::archive
{
    // A position in a chat's media gallery.
    struct gallery_entry_id
    {
        gallery_entry_id() = default;
        gallery_entry_id(int64_t _msg_id, int64_t _seq) : msg_id(_msg_id), seq(_seq) {}

        int64_t msg_id = 0;
        int64_t seq = 0;
        bool empty = false;

        // Two positions are the same when both numbers are.
        bool operator==(const gallery_entry_id& _other) const { return msg_id == _other.msg_id && seq == _other.seq; }
        bool operator!=(const gallery_entry_id& _other) const { return !(*this == _other); }
    };
} // namespace core::archive
