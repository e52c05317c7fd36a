#pragma once

#include <cstdint>

#include <QMetaType>

namespace core
{
    // The code of a failed chat-information request, as the core sends it in "error".
    enum class group_chat_info_errors : int32_t
    {
        min = 0,
        // the chat is closed to the user or gone: no later request will succeed
        not_in_chat = 4,
    };
} // namespace core

Q_DECLARE_METATYPE(core::group_chat_info_errors)
