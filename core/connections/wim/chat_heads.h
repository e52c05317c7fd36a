#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/archive/persons.h"

namespace core::wim
{
    // Read positions of a chat's members: per message id, the members who have read up to it.
    struct chat_heads
    {
        // Ascending message id; no list is empty.
        std::map<int64_t, std::vector<std::string>> positions;
        std::string chat_id;
        // Replace, not merge, what is known of the chat.
        bool reset_state = false;
        // Never null.
        archive::persons_map persons = std::make_shared<archive::persons_map::element_type>();

        // Reads "positions" of a "chatHeadsUpdate" event: a later element for the same message id
        // replaces an earlier one; elements without members are skipped.
        void read_positions(const rapidjson::Value& _event_data);

        // Takes a newer report: each of its members moves to its new message (in front of those already
        // there) and leaves every older one; persons of _other win.
        void merge(const chat_heads& _other);
    };
} // namespace core::wim
