#include "gui/main_window/history_control/VoipEventItem.h"

#include <QPainter>

#include "gui/controls/textrendering/TextRendering.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace voip_event_item_detail
    {
        constexpr int rowHeight = 40;
        constexpr int sidePadding = 16;
    } // namespace voip_event_item_detail

    VoipEventItem::VoipEventItem(QWidget* _parent, const ::HistoryControl::VoipEventInfoSptr& _info)
        : HistoryControlPageItem(_parent), info_(_info)
    {
        textUnit_ = TextRendering::createTextUnit(formatRecentsText());
        applyTextStyle();
        updateSize();
    }

    VoipEventItem::~VoipEventItem() = default;

    void VoipEventItem::setIds(qint64 _id, const QString& _internalId)
    {
        id_ = _id;
        internalId_ = _internalId;
    }

    bool VoipEventItem::isOutgoing() const
    {
        return info_ && !info_->isIncoming();
    }

    QString VoipEventItem::formatRecentsText() const
    {
        return info_ ? info_->formatItemText() : QString();
    }

    MediaType VoipEventItem::getMediaType(int) const
    {
        return MediaType::mediaTypeVoip;
    }

    int32_t VoipEventItem::getTime() const
    {
        return info_ ? info_->getTime() : 0;
    }

    void VoipEventItem::applyTextStyle()
    {
        TextRendering::TextUnitParams params(Fonts::appFontScaled(14), Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID));
        params.maxLinesCount_ = 1;
        textUnit_->init(params);
        textUnit_->evaluateDesiredSize();
    }

    void VoipEventItem::updateStyle()
    {
        applyTextStyle();
        update();
    }

    void VoipEventItem::updateSize()
    {
        setFixedHeight(Utils::scaleValue(voip_event_item_detail::rowHeight) + bottomMargin());
    }

    void VoipEventItem::paintEvent(QPaintEvent* _e)
    {
        QPainter p(this);
        const auto padding = Utils::scaleValue(voip_event_item_detail::sidePadding);
        const auto textWidth = textUnit_->desiredWidth();
        const auto x = isOutgoing() ? width() - padding - textWidth : padding;
        textUnit_->setOffsets(x, Utils::scaleValue(voip_event_item_detail::rowHeight) / 2);
        textUnit_->draw(p, TextRendering::VerticalAnchor::ANCHOR_MIDDLE);
        p.end();
        QWidget::paintEvent(_e);
    }
} // namespace Ui
