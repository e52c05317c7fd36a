#pragma once

namespace core::wim
{
    // The optional settings of a chat carried by "chats/create" and "chats/mod/params".
    struct chat_params
    {
    };
} // namespace core::wim
