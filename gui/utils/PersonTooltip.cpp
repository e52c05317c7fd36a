#include "gui/utils/PersonTooltip.h"

#include <QTimer>

#include "gui/controls/tooltip/Tooltip.h"

namespace Utils
{
    namespace person_tooltip_detail
    {
        constexpr int showDelayMs = 400;
    }

    PersonTooltip::PersonTooltip(QObject* _parent) : QObject(_parent), timer_(new QTimer(this))
    {
        timer_->setSingleShot(true);
        timer_->setInterval(person_tooltip_detail::showDelayMs);
    }

    void PersonTooltip::show(int _kind, const Data::FString& _text, const QRect&, int, int, int, int)
    {
        lastText_ = _text;
        ++showCount_;
        if (_kind == 0)
            Tooltip::hide();
        timer_->start();
    }

    void PersonTooltip::hide()
    {
        ++hideCount_;
        timer_->stop();
        timer_->disconnect();
    }
} // namespace Utils
