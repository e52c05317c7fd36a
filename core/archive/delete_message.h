#pragma once

#include <cstdint>
#include <string>

namespace core::archive
{
    // One message to delete from a chat's history.
    struct delete_message
    {
        delete_message(int64_t _id, std::string _internal_id, bool _for_all)
            : id(_id), internal_id(std::move(_internal_id)), for_all(_for_all)
        {
        }

        int64_t id = -1;
        std::string internal_id;
        // true: for every participant; false: only for this user
        bool for_all = false;

        bool operator==(const delete_message& _other) const
        {
            return id == _other.id && internal_id == _other.internal_id && for_all == _other.for_all;
        }
    };
} // namespace core::archive
