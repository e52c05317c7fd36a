#include "gui/main_window/contact_list/RecentsView.h"

#include <algorithm>

#include <QScrollBar>

#include "gui/app_config.h"
#include "gui/controls/TransparentScrollBar.h"
#include "gui/utils/misc_utils.h"

namespace Ui
{
    namespace recents_list_view_detail
    {
        // The core's default for the option, used until the first configuration arrives.
        constexpr double defaultScrollingScale = 2.5;
        constexpr double minScrollingScale = 0.05;
    } // namespace recents_list_view_detail

    RecentsView::RecentsView(QWidget* _parent) : ListViewWithTrScrollBar(_parent)
    {
        auto bar = new TransparentScrollBarV();
        bar->setGetContentSizeFunc([this]() { return contentsSize(); });
        setScrollBarV(bar);

        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setLineWidth(0);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        setAutoScroll(false);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setUniformItemSizes(false);
        setBatchSize(50);
        setMouseTracking(true);
        setAcceptDrops(true);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setResizeMode(QListView::Adjust);
        setSelectByMouseHover(true);
        Utils::requireCustomWheelEvent(verticalScrollBar());
    }

    double RecentsView::scrollingScale() const
    {
        const auto config = getAppConfig();
        const double scale = config ? config->recentsScrollingScale() : recents_list_view_detail::defaultScrollingScale;
        return std::max(scale, recents_list_view_detail::minScrollingScale);
    }
} // namespace Ui
