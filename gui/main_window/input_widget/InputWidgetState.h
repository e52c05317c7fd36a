#pragma once

namespace Ui
{
    // What a chat's message input holds between visits (text, quotes, files, edit and reply
    // state). Nothing is kept yet; the input widget fills it in.
    struct InputWidgetState
    {
    };
} // namespace Ui
