#pragma once

namespace Ui
{
    // What a composer offers; its chat page picks the set.
    enum class InputFeature
    {
        None = 0x0,
        Attach = 0x1,
        Ptt = 0x2,
        Suggests = 0x4,
        PrivateState = 0x8,
        Tasks = 0x10,
    };

    inline bool hasFeature(int _features, InputFeature _feature)
    {
        return (_features & int(_feature)) != 0;
    }

    // Where a composer sits.
    enum class InputWidgetMode
    {
        CallChat = 0,
        Chat = 1,
        ThreadFeed = 2,
        ThreadSidebar = 3,
    };
} // namespace Ui
