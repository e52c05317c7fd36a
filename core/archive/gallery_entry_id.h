#pragma once

#include <cstdint>

namespace core::archive
{
    // A position in a chat's media gallery; both numbers 0 is the zero id (none).
    struct gallery_entry_id
    {
        int64_t msg_id = 0;
        int64_t seq = 0;

        gallery_entry_id() = default;
        gallery_entry_id(int64_t _msg_id, int64_t _seq) : msg_id(_msg_id), seq(_seq) {}

        bool empty() const { return msg_id == 0 && seq == 0; }
        bool operator==(const gallery_entry_id& _other) const { return msg_id == _other.msg_id && seq == _other.seq; }
        bool operator!=(const gallery_entry_id& _other) const { return !(*this == _other); }
        // Older first: by message, then by part.
        bool operator<(const gallery_entry_id& _other) const
        {
            return msg_id < _other.msg_id || (msg_id == _other.msg_id && seq < _other.seq);
        }
        bool operator>(const gallery_entry_id& _other) const { return _other < *this; }
        // A part of it is not known yet.
        bool valid() const { return msg_id != -1 && seq != -1; }
    };
} // namespace core::archive
