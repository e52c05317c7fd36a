#pragma once

#include "gui/controls/AbstractWidgetWithScrollBar.h"

namespace Ui
{
    // The chat list tab's one list view: hover selection, per-pixel scrolling and an overlay
    // scroll bar, with the wheel speed the application options set for chat lists.
    class RecentsView : public ListViewWithTrScrollBar
    {
        Q_OBJECT

    public:
        explicit RecentsView(QWidget* _parent = nullptr);

        // "gui/recents_scrolling_scale", never below 0.05 so that the wheel still moves the list.
        double scrollingScale() const override;
    };
} // namespace Ui
