#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace core::wim
{
    struct friendly_entry
    {
        int32_t source = 0;
        std::string friendly;
        std::string nick;
        std::optional<bool> official;
    };

    // Display names of the contacts and chats the session has learnt.
    class friendly_map
    {
    public:
        std::optional<friendly_entry> get(const std::string& _contact) const
        {
            const auto it = entries_.find(_contact);
            if (it == entries_.end())
                return std::nullopt;
            return it->second;
        }

    private:
        std::unordered_map<std::string, friendly_entry> entries_;
    };
} // namespace core::wim
