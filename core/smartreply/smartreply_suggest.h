#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "common.shared/smartreply/smartreply_type.h"

namespace core
{
    class coll_helper;
}

namespace core::smartreply
{
    // One proposed reply: a sticker id or a text, for the message msg_id of a contact.
    struct suggest
    {
        std::string contact;
        type type_ = type::invalid;
        int64_t msg_id = -1;
        std::string data;

        bool operator==(const suggest& _other) const
        {
            return contact == _other.contact && type_ == _other.type_ && msg_id == _other.msg_id && data == _other.data;
        }
    };

    using suggest_vec = std::vector<suggest>;

    // A pack of the service ({"type", "sn", "msgId", <payload key>: [...]}); empty when the type is
    // unknown, "sn" is missing or empty, or the payload is not an array.
    suggest_vec unserialize_suggests(const rapidjson::Value& _node);
    // The answer of the smart-reply request: the type is the caller's and the array is the member named
    // by the type's name.
    suggest_vec unserialize_suggests(const rapidjson::Value& _node, type _type);

    // File form of one suggestion as a pack of one.
    void serialize_suggest(const suggest& _suggest, rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a);
    // Collection form for the GUI: "contact", "msgId", "type", "data".
    void serialize_suggest(const suggest& _suggest, coll_helper& _coll);
    // "suggests": one collection per suggestion.
    void serialize_suggests(const suggest_vec& _suggests, coll_helper& _coll);

    // The kinds the client accepts, for the event fetch and the session start.
    std::vector<int32_t> get_supported_suggest_types();

    // The suggestion a message to be sent answers.
    struct marker
    {
        int64_t msg_id = -1;
        int32_t type_ = 0;

        marker() = default;

        // False, and nothing changed, unless both "type" and "msgId" are there.
        bool unserialize(const coll_helper& _coll);
    };
} // namespace core::smartreply
