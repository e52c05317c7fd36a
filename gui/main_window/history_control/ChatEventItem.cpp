#include "gui/main_window/history_control/ChatEventItem.h"

#include <QPainter>
#include <QResizeEvent>

#include "gui/controls/textrendering/TextRendering.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace chat_event_item_detail
    {
        constexpr int verticalPadding = 4;
        constexpr int bottomSpace = 10;
    } // namespace chat_event_item_detail

    ChatEventItem::ChatEventItem(QWidget* _parent, const ::HistoryControl::ChatEventInfoSptr& _info, qint64 _id, qint64 _prevId)
        : HistoryControlPageItem(_parent), info_(_info), id_(_id), prevId_(_prevId)
    {
        setMultiselectAllowed(false);
        textUnit_ = TextRendering::createTextUnit(info_ ? info_->formatEventText() : QString());
        applyTextStyle();
        updateSize();
    }

    ChatEventItem::ChatEventItem(const ::HistoryControl::ChatEventInfoSptr& _info, qint64 _id, qint64 _prevId)
        : HistoryControlPageItem(nullptr), info_(_info), id_(_id), prevId_(_prevId)
    {
        setMultiselectAllowed(false);
    }

    ChatEventItem::~ChatEventItem() = default;

    QString ChatEventItem::formatRecentsText() const
    {
        return info_ ? info_->formatEventText() : QString();
    }

    MediaType ChatEventItem::getMediaType(int) const
    {
        return MediaType::noMedia;
    }

    void ChatEventItem::applyTextStyle()
    {
        if (!textUnit_)
            return;
        TextRendering::TextUnitParams params(Fonts::appFontScaled(12), Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID));
        params.align_ = TextRendering::HorizontalAlign::CENTER;
        textUnit_->init(params);
        textUnit_->evaluateDesiredSize();
    }

    void ChatEventItem::updateStyle()
    {
        applyTextStyle();
        updateSize();
        update();
    }

    QSize ChatEventItem::sizeHint() const
    {
        if (!textUnit_)
            return QSize(0, 0);
        const auto textHeight = textUnit_->getHeight(std::max(1, width()));
        return QSize(0, textHeight + Utils::scaleValue(2 * chat_event_item_detail::verticalPadding + chat_event_item_detail::bottomSpace));
    }

    void ChatEventItem::updateSize()
    {
        if (textUnit_)
            setFixedHeight(sizeHint().height());
    }

    void ChatEventItem::resizeEvent(QResizeEvent* _e)
    {
        HistoryControlPageItem::resizeEvent(_e);
        if (_e->oldSize().width() != width())
            updateSize();
    }

    void ChatEventItem::paintEvent(QPaintEvent* _e)
    {
        if (textUnit_)
        {
            QPainter p(this);
            textUnit_->getHeight(width());
            textUnit_->setOffsets(0, Utils::scaleValue(chat_event_item_detail::verticalPadding));
            textUnit_->draw(p);
        }
        QWidget::paintEvent(_e);
    }
} // namespace Ui
