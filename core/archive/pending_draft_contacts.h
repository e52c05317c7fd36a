#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core::archive
{
    // The chats whose drafts still have to reach the service, each with its draft's local time,
    // kept in "pending.drafts.db" so the work survives a restart. Used by one thread at a time.
    class pending_draft_contacts
    {
    public:
        explicit pending_draft_contacts(std::filesystem::path _file_path);
        ~pending_draft_contacts();

        // Adds the chat, or raises its time, and rewrites the file.
        void add(const std::string& _contact, int64_t _time);
        // The chat of the oldest entry found at start; empty when none. Chats added since are
        // synchronised by whoever added them and come back here only after a restart.
        std::string get_next() const;
        // Drops the chat's entries that are not newer than _time.
        void remove(const std::string& _contact, int64_t _time);

    private:
        void load();
        void save();

        // Sorted by time, then chat, both descending: the oldest is last.
        std::vector<std::pair<int64_t, std::string>> loaded_;
        std::unordered_map<std::string, int64_t> added_;
        std::filesystem::path file_path_;
    };
} // namespace core::archive
