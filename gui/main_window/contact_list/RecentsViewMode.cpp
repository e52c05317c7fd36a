#include "gui/main_window/contact_list/RecentsViewMode.h"

#include "gui/gui_settings.h"

namespace recents_view_detail
{
    int recentsView()
    {
        return Ui::getGuiSettings()->getIntValue("settings_recents_view", 0);
    }
} // namespace recents_view_detail

namespace Ui
{
    bool isCompactRecentsView()
    {
        return recents_view_detail::recentsView() == 2;
    }

    bool isStandardRecentsView()
    {
        return recents_view_detail::recentsView() == 1;
    }

    bool isExtendedRecentsView()
    {
        return recents_view_detail::recentsView() == 0;
    }
} // namespace Ui
