#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

namespace core
{
    class icollection;
    namespace tools
    {
        class binary_stream;
        class tlvpack;
    } // namespace tools
} // namespace core

namespace core::archive
{
    // One reaction of a message and how many participants chose it.
    struct reaction_item
    {
        std::string reaction;
        int64_t count = 0;

        // True when both "reaction" and "counter" were there.
        bool unserialize(const rapidjson::Value& _node);
        // Appends the item as a nested pack to _pack.
        void serialize(tools::tlvpack& _pack) const;
        void serialize(icollection* _coll) const;
    };

    // The reactions of one message. The chat id stays in memory: the archive and the GUI get the
    // record under the chat it belongs to.
    struct reactions_data
    {
        int64_t msg_id = 0;
        std::string chat_id;
        std::string my_reaction;
        std::vector<reaction_item> reactions;

        // True when both "msgId" and "chatId" were there; the rest is read regardless.
        bool unserialize(const rapidjson::Value& _node);
        void serialize(tools::binary_stream& _data) const;
        // False when no pack could be read or it names no message.
        bool unserialize(tools::binary_stream& _data);
        void serialize(icollection* _coll) const;
    };

    using reactions_vector = std::vector<reactions_data>;
} // namespace core::archive
