#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core::tools
{
    // Every id that comes from the service or the GUI and becomes one component of a path (a chat's
    // archive folder, a contact's cache file) goes through escape_path_component, so that no id can
    // name another folder: "/", "\", NUL, the other control characters and "%" become "%XX" (upper-case
    // hex), "." and ".." become "%2E" and "%2E%2E", and the empty id becomes "%". Everything else,
    // including UTF-8 and the usual "123@uin.vux" or "name@chat.agent", stays as it is. Distinct ids
    // give distinct names.
    std::string escape_path_component(std::string_view _id);

    // The id back from an escaped component; nothing for text escape_path_component never makes.
    std::optional<std::string> unescape_path_component(std::string_view _component);
} // namespace core::tools
