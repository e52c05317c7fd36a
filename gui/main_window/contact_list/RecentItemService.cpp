#include "gui/main_window/contact_list/RecentItemService.h"

#include <QHBoxLayout>
#include <QPainter>

#include "gui/controls/TextWidget.h"
#include "gui/controls/textrendering/TextRendering.h"
#include "gui/fonts.h"
#include "gui/main_window/contact_list/RecentsParams.h"
#include "gui/styles/StyleVariable.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/utils.h"

namespace recent_item_service_detail
{
    constexpr int rowHeight = 24;
    constexpr int textFontSize = 12;
    constexpr int counterFontSize = 11;
} // namespace recent_item_service_detail

namespace Ui
{
    using Styling::StyleVariable;

    RecentItemService::RecentItemService(const Data::DlgState& _state)
        : RecentItemBase(_state.aimId), text_(new TextWidget(this, QString()))
    {
        using namespace recent_item_service_detail;
        kind_ = 0;
        setFixedHeight(Utils::scaleValue(rowHeight));
        const int margin = getRecentsParams().secondaryMargin();
        setContentsMargins(margin, 0, margin, 0);

        TextRendering::TextUnitParams params;
        params.font_ = Fonts::appFontScaledWithWeight(textFontSize, Fonts::FontWeight::SemiBold);
        params.color_ = Styling::ThemeColorKey(StyleVariable::BASE_PRIMARY);
        text_->init(params);
        const QString text = _state.lastMessage ? _state.lastMessage->getText().string() : QString();
        text_->setText(Data::FString(text));
        text_->setFixedWidth(text_->getDesiredWidth());

        auto layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setAlignment(Qt::AlignVCenter);
        layout->addWidget(text_, 0, Qt::AlignVCenter);
        layout->addStretch();

        counterText_ =
            TextRendering::createTextUnit(QString(), {}, TextRendering::LinkDetection::LINKS_OFF,
                                          TextRendering::LineFeedHandling::KEEP_BREAKS, TextRendering::EmojiSizing::EMOJI_NORMAL);
        counterText_->init(TextRendering::TextUnitParams(Fonts::appFontScaledWithWeight(counterFontSize, Fonts::FontWeight::SemiBold),
                                                         Styling::ThemeColorKey(StyleVariable::BASE_GLOBALWHITE)));
    }

    RecentItemService::~RecentItemService() = default;

    void RecentItemService::updateFromIndex(const QModelIndex& _index, const QStyleOptionViewItem& _option, const RecentRowParams& _params,
                                            int _rowState)
    {
        const auto state = _index.data(Qt::DisplayRole).value<Data::DlgState>();
        if (state.aimId.isEmpty())
            return;
        setFixedWidth(_option.rect.width());
        updateFromState(state, _option, _params, _rowState);
    }

    QString RecentItemService::text() const
    {
        return text_->getSourceText().string();
    }

    void RecentItemService::paintEvent(QPaintEvent*)
    {
        // no hover or selection background: the text widget paints the only content
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    }
} // namespace Ui
