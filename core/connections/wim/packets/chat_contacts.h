#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/archive/persons.h"

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // A page of the contacts of a chat: their ids only, names in the persons map.
    class chat_contacts
    {
    public:
        chat_contacts();

        // Never fails; a members element without a string "sn" is skipped. Always 0.
        int32_t unserialize(const rapidjson::Value& _node);
        void serialize(coll_helper& _coll) const;

        const std::string& get_cursor() const { return cursor_; }
        const std::vector<std::string>& get_members() const { return members_; }
        const archive::persons_map& get_persons() const { return persons_; }

    private:
        std::string cursor_;
        std::vector<std::string> members_;
        archive::persons_map persons_;
    };
} // namespace core::wim
