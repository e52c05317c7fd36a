#include "gui/main_window/contact_list/TimeWidget.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>

#include "gui/controls/TextWidget.h"
#include "gui/controls/textrendering/TextRendering.h"
#include "gui/fonts.h"
#include "gui/main_window/contact_list/RecentItemWidget.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/contact_list/RecentsParams.h"
#include "gui/styles/StyleVariable.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"

namespace time_and_pin_detail
{
    constexpr int pinRoom = 20;
    constexpr int pinIcon = 16;
    constexpr int pinGap = 4;
    constexpr int timeFontSize = 13;

    Ui::TimeAndPinWidget::PinLookup& pinLookup()
    {
        static Ui::TimeAndPinWidget::PinLookup lookup;
        return lookup;
    }
} // namespace time_and_pin_detail

namespace Ui
{
    using Styling::StyleVariable;

    TimeAndPinWidget::TimeAndPinWidget(RecentItemWidget* _parent)
        : QWidget(_parent), time_(new TextWidget(this, QString())), pinPlaceholder_(new QWidget(this))
    {
        pinPlaceholder_->setFixedSize(Utils::scaleSize(QSize(time_and_pin_detail::pinRoom, time_and_pin_detail::pinRoom)));
        pinPlaceholder_->hide();
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

        TextRendering::TextUnitParams params;
        params.font_ = Fonts::appFontScaled(time_and_pin_detail::timeFontSize);
        params.color_ = Styling::ThemeColorKey(StyleVariable::BASE_SECONDARY);
        time_->init(params);

        auto layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setAlignment(Qt::AlignVCenter);
        layout->addWidget(time_, 0, Qt::AlignVCenter);
        layout->addWidget(pinPlaceholder_, 0, Qt::AlignVCenter);
    }

    TimeAndPinWidget::~TimeAndPinWidget() = default;

    void TimeAndPinWidget::setPinLookup(PinLookup _lookup)
    {
        time_and_pin_detail::pinLookup() = std::move(_lookup);
    }

    void TimeAndPinWidget::setData(const Data::DlgState& _state, int _rowState)
    {
        selected_ = (_rowState & 0x02) != 0;
        const auto& lookup = time_and_pin_detail::pinLookup();
        pinned_ = lookup ? lookup(_state.aimId) : Logic::GetRecentsModel()->isPinned(_state.aimId);
        pinPlaceholder_->setVisible(pinned_);

        QString text;
        if (_state.time >= 1)
            text = formatLastMessageTime(QDateTime::fromSecsSinceEpoch(_state.time));
        const auto color = Styling::ThemeColorKey(selected_ ? StyleVariable::TEXT_SOLID_PERMANENT : StyleVariable::BASE_SECONDARY);
        time_->setText(Data::FString(text), color);
        time_->setVisible(!_state.hasDraft());

        // the text is laid out at its desired width, so the box follows it exactly
        const int timeWidth = text.isEmpty() ? 0 : time_->getDesiredWidth();
        time_->setFixedWidth(timeWidth);
        const int pin = pinned_ ? Utils::scaleValue(time_and_pin_detail::pinRoom) : 0;
        setFixedWidth((time_->isVisibleTo(this) ? timeWidth : 0) + pin);
        update();
    }

    bool TimeAndPinWidget::hasContent() const
    {
        return !timeText().isEmpty() || pinned_;
    }

    QString TimeAndPinWidget::timeText() const
    {
        return time_->getSourceText().string();
    }

    void TimeAndPinWidget::paintEvent(QPaintEvent*)
    {
        if (!pinned_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const int size = Utils::scaleValue(time_and_pin_detail::pinIcon);
        static Utils::StyledPixmap normal = Utils::StyledPixmap::scaled(QStringLiteral(":/pin_icon_small"),
                                                                        QSize(time_and_pin_detail::pinIcon, time_and_pin_detail::pinIcon),
                                                                        Styling::ThemeColorKey(StyleVariable::BASE_TERTIARY));
        static Utils::StyledPixmap selected = Utils::StyledPixmap::scaled(QStringLiteral(":/pin_icon_small"),
                                                                          QSize(time_and_pin_detail::pinIcon, time_and_pin_detail::pinIcon),
                                                                          Styling::ThemeColorKey(StyleVariable::TEXT_SOLID_PERMANENT));
        const int x = (time_->isVisibleTo(this) ? time_->width() : 0) + Utils::scaleValue(time_and_pin_detail::pinGap);
        p.drawPixmap(x, (height() - size) / 2, (selected_ ? selected : normal).actualPixmap());
    }
} // namespace Ui
