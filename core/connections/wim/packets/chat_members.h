#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/archive/persons.h"
#include "lastseen.h"

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // A page of a chat's members as the member info, member page and member search answers give it.
    class chat_members
    {
    public:
        struct member_info
        {
            std::string aimid;
            std::string role;
            lastseen lastseen_;
            std::optional<int64_t> can_remove_till;
        };

        chat_members();

        // Never fails: missing or mistyped keys leave the fields as they were. Always 0.
        int32_t unserialize(const rapidjson::Value& _node);
        void serialize(coll_helper& _coll) const;

        const std::string& get_aimid() const { return aimid_; }
        const std::string& get_cursor() const { return cursor_; }
        const std::vector<member_info>& get_members() const { return members_; }
        const archive::persons_map& get_persons() const { return persons_; }

    private:
        std::string aimid_;
        std::string cursor_;
        std::vector<member_info> members_;
        archive::persons_map persons_;
    };
} // namespace core::wim
