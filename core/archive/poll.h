#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace core
{
    class coll_helper;
}

namespace core::archive
{
    // The poll attached to a message. Types and answer ids are passed through as the service names them.
    struct poll_data
    {
        struct answer
        {
            int64_t votes = 0;
            std::string text;
            std::string answer_id;
        };

        std::string id;
        std::string type;
        // empty while the user has not voted
        std::string my_answer_id;
        std::vector<answer> answers;
        bool closed = false;
        bool can_stop = false;

        // The service's poll object; members that are missing or of another type leave their field.
        bool unserialize(const rapidjson::Value& _node);
        // Adds the collection "poll" to _coll.
        void serialize(coll_helper& _coll) const;
        // The "poll" collection the GUI sends (itself, not its parent); only id, type and answer texts and votes.
        bool unserialize(const coll_helper& _poll);
    };
} // namespace core::archive
