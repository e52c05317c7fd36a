#include "gui/main_window/history_control/LastStatusAnimation.h"

#include <array>
#include <unordered_map>

#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace last_status_detail
    {
        enum Icon
        {
            Sending,
            Sent,
            Delivered,
            IconCount
        };

        using IconSet = std::array<QPixmap, IconCount>;

        const IconSet& iconsFor(const QColor& _color)
        {
            // keyed by the full colour, alpha included: the same hue at another opacity is another set
            static std::unordered_map<QRgb, IconSet> cache;
            const auto key = _color.rgba();
            auto it = cache.find(key);
            if (it == cache.end())
            {
                const auto size = Utils::scaleSize(QSize(16, 16));
                IconSet set;
                set[Sending] = Utils::renderSvg(QStringLiteral(":/delivery/sending"), size, _color);
                set[Sent] = Utils::renderSvg(QStringLiteral(":/delivery/sent"), size, _color);
                set[Delivered] = Utils::renderSvg(QStringLiteral(":/delivery/delivered"), size, _color);
                it = cache.emplace(key, std::move(set)).first;
            }
            return it->second;
        }
    } // namespace last_status_detail

    QPixmap getSendingPixmap(const QColor& _color)
    {
        return last_status_detail::iconsFor(_color)[last_status_detail::Sending];
    }

    QPixmap getSentPixmap(const QColor& _color)
    {
        return last_status_detail::iconsFor(_color)[last_status_detail::Sent];
    }

    QPixmap getDeliveredPixmap(const QColor& _color)
    {
        return last_status_detail::iconsFor(_color)[last_status_detail::Delivered];
    }
} // namespace Ui
