#include "gui/main_window/contact_list/Placeholders.h"

namespace Logic
{
    void updatePlaceholders(const std::vector<PlaceholderKind>&) {}
} // namespace Logic
