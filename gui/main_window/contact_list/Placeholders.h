#pragma once

#include <vector>

namespace Logic
{
    enum class PlaceholderKind
    {
        ContactList = 0,
        Recents = 1,
    };

    // Shows or hides the placeholders of the listed kinds: each one is shown while its list is
    // empty. The lists are not built yet, so there is no placeholder to show.
    void updatePlaceholders(const std::vector<PlaceholderKind>& _kinds);

    // The kinds of every update so far, for tests until the lists exist.
    std::vector<std::vector<PlaceholderKind>>& placeholderUpdatesForTests();
} // namespace Logic
