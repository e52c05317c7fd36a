#pragma once

#include <optional>

namespace Emoji::emoji_detail
{
    // Whether the built-in PNG set was registered; without it the picker lists skip the picture test.
    bool picturesAvailable();
    void setPicturesAvailable(bool _available);

    // Emoji sizes in pixels by interface scale in percent.
    int textEmojiSizeForPercent(int _percent);
    int emojiSizeForPercent(int _percent);
    // Tests put in a scale the interface does not offer.
    void overrideScalePercent(std::optional<int> _percent);
} // namespace Emoji::emoji_detail
