#pragma once

#include <vector>

#include <rapidjson/document.h>

#include "history_message.h"

namespace core::archive
{
    // Appends one "quote" or "forward" part per quote, in order, to the "parts" array of an outgoing
    // message or draft.
    void serialize_message_parts(const std::vector<quote>& _quotes, rapidjson::Value& _parts,
                                 rapidjson::Document::AllocatorType& _allocator);
} // namespace core::archive
