#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "history_message.h"

namespace core::tools
{
    class binary_stream;
}

namespace core::archive
{
    // A chat's scheduled messages and the version of that list, as the service last sent them.
    struct scheduled_state
    {
        std::string history_version = "0";
        uint32_t queued_messages_count = 0;
        history_block messages;

        void serialize(tools::binary_stream& _out) const;
        // Problems go to the log only; what was read before one stays.
        void unserialize(tools::binary_stream& _in);
    };

    // The state in the chat's "_scheduled1" file; the initial state when the file cannot be read.
    scheduled_state load_scheduled_state(const std::filesystem::path& _file_name);
    // Replaces the file whole; failures are not reported.
    void save_scheduled_state(const std::filesystem::path& _file_name, const scheduled_state& _state);
} // namespace core::archive
