#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    enum class conference_role : int32_t
    {
        default_role = 0,
        speaker = 1,
        moderator = 2,
        creator = 3,
    };

    enum class conference_type : int32_t
    {
        equitable = 0,
        webinar = 1,
    };

    struct conference_member
    {
        std::string id;
        int32_t role = 0;
    };

    struct conference_role_permissions
    {
        int32_t role = 0;
        // The service's bits, passed through unchanged.
        uint32_t permissions = 0;
    };

    // A call room kept on the service: its name, kind, members with their roles and the rights of each role.
    struct conference_params
    {
        std::vector<conference_member> members;
        std::vector<conference_role_permissions> roles;
        std::string name;
        int32_t type = 0;

        // The body part of the create and update requests.
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _allocator) const;
        // The answer of the get request.
        bool unserialize(const rapidjson::Value& _node);

        void serialize(coll_helper& _coll) const;
        bool unserialize(const coll_helper& _coll);

        bool is_valid() const { return !members.empty() && !roles.empty(); }
    };
} // namespace core::wim
