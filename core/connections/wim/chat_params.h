#pragma once

#include <optional>
#include <string>

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // The optional settings of a chat carried by "chats/create" and "chats/mod/params". An unset
    // member is not sent at all, which differs from an empty text or a false flag.
    struct chat_params
    {
        std::optional<std::string> name;
        std::optional<std::string> avatar;
        std::optional<std::string> about;
        // never read from the GUI: the session fills it for a rules change
        std::optional<std::string> rules;
        std::optional<std::string> stamp;
        std::optional<bool> public_;
        std::optional<bool> approved;
        std::optional<bool> link;
        std::optional<bool> ro;
        std::optional<bool> is_channel;
        std::optional<bool> trust_required;
        std::optional<bool> threads_enabled;
        std::optional<bool> threads_auto_subscribe;

        // Sets exactly the members whose keys the collection holds.
        static chat_params create(const coll_helper& _params);

        bool operator==(const chat_params& _other) const;
        bool operator!=(const chat_params& _other) const { return !(*this == _other); }
    };
} // namespace core::wim
