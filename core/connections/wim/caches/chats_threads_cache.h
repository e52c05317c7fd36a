#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include <rapidjson/document.h>

namespace core::wim
{
    // For each chat, which of its messages open a thread and under which thread id; lets the GUI
    // search and list threads without the network.
    class chats_threads_cache
    {
    public:
        // Stands for all chats in get_thread_ids.
        static constexpr std::string_view all_chats = "~threads~";

        // A message that already has a thread keeps it.
        void add_thread(const std::string& _chat_id, int64_t _msg_id, const std::string& _thread_id);
        void remove_chat(const std::string& _chat_id);
        // A chat left without threads is forgotten.
        void remove_thread_by_message(const std::string& _chat_id, int64_t _msg_id);
        // Forgets the first of the chat's messages with that thread; a chat left without threads is forgotten.
        void remove_thread(const std::string& _chat_id, std::string_view _thread_id);

        bool has_chat(const std::string& _chat_id) const;
        // The chat's thread ids, or those of every chat for all_chats.
        std::set<std::string> get_thread_ids(std::string_view _chat_id) const;

        // Written on every save: there is nothing cheaper than the file to compare against.
        bool is_changed() const { return true; }
        void set_changed(bool) {}

        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        // 0 when every chat was read; -1 without a "chats" array or at the first damaged chat, keeping
        // the chats read before it.
        int32_t load(const rapidjson::Value& _node);
        int32_t unserialize(const rapidjson::Value& _node) { return load(_node); }

    private:
        struct chat_entry
        {
            std::string chat_id;
            std::unordered_map<int64_t, std::string> threads; // message id -> thread id
        };

        std::unordered_map<std::string, chat_entry> chats_;
    };
} // namespace core::wim
