#include "gui/main_window/contact_list/Placeholders.h"

namespace Logic
{
    void updatePlaceholders(const std::vector<PlaceholderKind>& _kinds)
    {
        placeholderUpdatesForTests().push_back(_kinds);
    }

    std::vector<std::vector<PlaceholderKind>>& placeholderUpdatesForTests()
    {
        static std::vector<std::vector<PlaceholderKind>> updates;
        return updates;
    }
} // namespace Logic
