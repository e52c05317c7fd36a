#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/archive/history_message.h"
#include "core/archive/local_history.h"

namespace core::search
{
    struct search_dialog_results;

    // The two local searches a session runs side by side.
    inline constexpr int32_t search_kind_dialogs = 0;
    inline constexpr int32_t search_kind_threads = 1;

    // How many found messages a search keeps, how many chats one block reads, how many workers run.
    inline constexpr size_t search_results_limit = 100;
    inline constexpr size_t search_block_items = 100;
    inline constexpr int32_t search_workers = 3;

    // A chat to read: its id, the read position in its data file (-1 read to the end, -2 nothing to
    // read) and its pass (0 first visit, 1 reading, 2 second pass from the start).
    using search_item = archive::history_file_chat;

    struct pending_result
    {
        std::string contact;
        archive::history_message_sptr message;
    };

    // One local search kind: the chats still to read, its workers and the found messages on their
    // way to the GUI. Only search_id is read off the core thread.
    struct search_data
    {
        // Taken from the back: the chats appended last are read first.
        std::vector<search_item> queue;
        // steady clock, nanoseconds
        int64_t last_processing = 0;
        // -1: no search; else the sequence number of the request that started it
        std::atomic<int64_t> search_id{-1};
        int32_t idle_workers = 0;
        int32_t delivered = 0;
        int32_t in_pass = 0;
        std::vector<pending_result> pending;
        // message id -> index in pending, -1 once passed on
        std::map<int64_t, int64_t> result_index;
        std::shared_ptr<search_dialog_results> results;
        int32_t flush_timer = -1;

        bool is_current(int64_t _id) const
        {
            const auto id = search_id.load();
            return id != -1 && id == _id;
        }

        // Up to _count items from the back of the queue; the last queued comes first.
        std::vector<search_item> take_block(size_t _count);
        void add_item(const std::string& _contact);

        // Keeps the newest found messages by id, at most search_results_limit ids at a time: an id
        // already kept is skipped, one older than every kept id is dropped, a newer one evicts the oldest.
        void merge(const std::string& _contact, const archive::history_block& _messages);
        // The smallest kept id once the limit is reached, else -1: older messages need not be read.
        int64_t id_bound() const;
    };
} // namespace core::search
