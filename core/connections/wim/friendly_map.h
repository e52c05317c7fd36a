#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/archive/persons.h"

namespace core::wim
{
    struct friendly_entry
    {
        // 0 when created; 1 once an authoritative update reached the entry, and it stays so.
        int32_t source = 0;
        std::string friendly;
        std::string nick;
        std::optional<bool> official;
    };

    // One changed contact with the values its entry holds after the update.
    struct friendly_update
    {
        std::string contact;
        int32_t source = 0;
        std::string friendly;
        std::string nick;
        std::optional<bool> official;
    };

    using friendly_updates = std::vector<friendly_update>;

    // Display names of the contacts and chats the session has learnt; decides which names the
    // GUI hears about again. Used only on the core thread.
    class friendly_map
    {
    public:
        // Update sources and modes the session passes.
        static constexpr int32_t source_answer = 1;
        static constexpr int32_t source_history = 0;
        static constexpr int32_t mode_changed = 0;
        static constexpr int32_t mode_fill_empty = 1;

        std::optional<friendly_entry> get(const std::string& _contact) const;
        std::string get_nick(const std::string& _contact) const;

        // At most one element: the entry after the update when it was stored.
        friendly_updates update(const std::string& _contact, const std::string& _friendly, const std::string& _nick,
                                std::optional<bool> _official, int32_t _source, int32_t _mode);
        // update() for every person, in ascending contact id; results appended in that order.
        friendly_updates update_persons(const archive::persons_map& _persons, int32_t _source, int32_t _mode);

    private:
        std::unordered_map<std::string, friendly_entry> entries_;
    };
} // namespace core::wim
