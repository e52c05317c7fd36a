#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "core/archive/dlg_state.h"
#include "core/archive/history_message.h"
#include "core/archive/persons.h"

// Readers of the message arrays, persons and patch lists that history answers and dialog-state
// events carry.
namespace core::wim
{
    enum class history_patch_type : int32_t
    {
        unknown = 0,
        deleted = 1,      // "delete"
        modified = 2,     // "modify"
        pinned = 3,       // "pinned"
        unpinned = 4,     // "unpinned"
        updated = 5,      // "update"
        cleared = 6,      // "clear"
        reactions = 7,    // "setReactions"
        thread_added = 8, // "addThread"
    };

    // A later change of an older message.
    struct history_patch
    {
        int64_t message_id = -1;
        history_patch_type type = history_patch_type::unknown;

        bool operator==(const history_patch& _other) const { return message_id == _other.message_id && type == _other.type; }
    };

    // Order 1: the array holds the newest message first and is read from its end, so the result is
    // oldest first either way.
    inline constexpr int32_t history_order_newest_first = 1;

    // Reads the array _member of _node. _chat_id is the chat's id, handed to the message reader.
    // Each message gets the id read before it (_older_msgid for the first) as its previous id;
    // a message that repeats that id is the boundary the service sends again and is dropped.
    // Missing member: true, nothing added; not an array: false.
    bool parse_history_messages(const rapidjson::Value& _node, const char* _member, int64_t _older_msgid, std::string_view _chat_id,
                                archive::history_block& _messages, const archive::persons_map& _persons, int32_t _order);

    // The two loops behind it: first to last, and from the last element of [_begin, _end) to the first.
    void parse_history_messages_array(const rapidjson::Value& _array, int64_t _older_msgid, std::string_view _chat_id,
                                      archive::history_block& _messages, const archive::persons_map& _persons);
    void reverse_parse_history_messages_range(rapidjson::Value::ConstValueIterator _begin, rapidjson::Value::ConstValueIterator _end,
                                              int64_t _older_msgid, std::string_view _chat_id, archive::history_block& _messages,
                                              const archive::persons_map& _persons);

    // Sender name and the names of the people the message's parts name. The sender is the group
    // chat's sender, or for an incoming message without one the chat (_chat_id) itself; a sender
    // the map does not know gets an empty name.
    void apply_persons(archive::history_message& _message, const archive::persons_map& _persons, std::string_view _chat_id = {});

    // Deletions, edits and updates by ascending id, then pin changes by ascending id; one patch per
    // id and kind, the later one winning unless the earlier is a deletion.
    std::vector<history_patch> parse_history_patches(const rapidjson::Value& _patches);

    // Appends one modification message per patch to _messages; an unpin sets _pinned_changed and
    // drops the dialog state's pinned message when it is that message.
    void apply_history_patches(const std::vector<history_patch>& _patches, archive::history_block& _messages, bool& _pinned_changed,
                               archive::dlg_state& _state);

    // (id, friendly name) for every element with a string "sn"; empty name for an unknown id.
    std::vector<std::pair<std::string, std::string>> resolve_person_names(const rapidjson::Value& _array,
                                                                          const archive::persons_map& _persons);

    // Every element of the array _member in order, each marked as a scheduled message.
    // Missing member: true; not an array: false.
    bool parse_scheduled_messages(const rapidjson::Value& _node, std::string_view _chat_id, archive::history_block& _messages,
                                  const char* _member);

    // Gives the dialog state the parsed message that its last message id names, when there is one.
    void set_last_message_from(const archive::history_block& _messages, archive::dlg_state& _state);

    // The chat-list heads of a history answer's "lastMessageHeads": (member id, friendly name).
    inline std::vector<std::pair<std::string, std::string>> parse_last_message_heads(const rapidjson::Value& _array,
                                                                                     const archive::persons_map& _persons)
    {
        return resolve_person_names(_array, _persons);
    }

    inline void update_last_message(const archive::history_block& _messages, archive::dlg_state& _state)
    {
        set_last_message_from(_messages, _state);
    }
} // namespace core::wim
