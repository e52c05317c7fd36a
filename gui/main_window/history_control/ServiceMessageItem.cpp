#include "gui/main_window/history_control/ServiceMessageItem.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>

#include "gui/controls/textrendering/TextRendering.h"
#include "gui/fonts.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/shadows.h"
#include "gui/utils/translator.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace service_item_detail
    {
        constexpr int pillHeight = 24;
        constexpr int pillSidePadding = 12;
        constexpr int listExtraHeight = 12;
        constexpr int floatingExtraHeight = 24;
        constexpr int dayCheckMs = 60000;
        constexpr int newTextHeight = 20;
        constexpr int newPlateRadius = 4;

        QMargins newPlateMargins()
        {
            return QMargins(Utils::scaleValue(52), Utils::scaleValue(2), Utils::scaleValue(52), Utils::scaleValue(10));
        }

        ServiceMessageItem::Clock& serviceItemClock()
        {
            static ServiceMessageItem::Clock clock;
            return clock;
        }

        QDate serviceItemToday()
        {
            const auto& c = serviceItemClock();
            return c ? c() : QDate::currentDate();
        }
    } // namespace service_item_detail

    namespace smi_detail = service_item_detail;

    ServiceMessageItem::ServiceMessageItem(QWidget* _parent, bool _overlay)
        : HistoryControlPageItem(_parent), type_(_overlay ? Type::Overlay : Type::Date), overlay_(_overlay), dayTimer_(new QTimer(this))
    {
        setMultiselectAllowed(false);
        Utils::grabTouchWidget(this, false);
        dayTimer_->setInterval(smi_detail::dayCheckMs);
        connect(dayTimer_, &QTimer::timeout, this, &ServiceMessageItem::checkDay);
        dayTimer_->start();
        fixDateHeight();
    }

    ServiceMessageItem::~ServiceMessageItem() = default;

    void ServiceMessageItem::setClock(Clock _clock)
    {
        smi_detail::serviceItemClock() = std::move(_clock);
    }

    void ServiceMessageItem::fixDateHeight()
    {
        setFixedHeight(
            Utils::scaleValue(smi_detail::pillHeight + (overlay_ ? smi_detail::floatingExtraHeight : smi_detail::listExtraHeight)));
    }

    void ServiceMessageItem::setDate(const QDate& _date)
    {
        if (_date == date_)
            return;
        date_ = _date;
        type_ = Type::Date;
        fixDateHeight();
        updateDateText();
    }

    void ServiceMessageItem::setNew()
    {
        if (type_ != Type::Overlay)
        {
            type_ = Type::New;
            const auto margins = smi_detail::newPlateMargins();
            setFixedHeight(margins.top() + margins.bottom() + Utils::scaleValue(smi_detail::newTextHeight));
        }
        setText(QCoreApplication::translate("chat_page", "New messages"));
    }

    MediaType ServiceMessageItem::getMediaType(int) const
    {
        return MediaType::noMedia;
    }

    void ServiceMessageItem::updateDateText()
    {
        textDay_ = smi_detail::serviceItemToday();
        const auto days = date_.daysTo(textDay_);
        const bool sameYear = textDay_.year() == date_.year();
        // the day difference first: 31 December is still "Yesterday" on 1 January
        if (days == 0)
            setText(QCoreApplication::translate("chat_page", "Today"));
        else if (days == 1)
            setText(QCoreApplication::translate("chat_page", "Yesterday"));
        else
            setText(Utils::getTranslator()->formatDate(date_, sameYear));
    }

    void ServiceMessageItem::checkDay()
    {
        if (!textDay_.isValid() || !date_.isValid() || smi_detail::serviceItemToday() == textDay_)
            return;
        updateDateText();
        update();
    }

    QFont ServiceMessageItem::itemFont() const
    {
        return Fonts::appFont(Utils::scaleValue(Fonts::adjustFontSize(12)), Fonts::adjustFontWeight(Fonts::FontWeight::SemiBold));
    }

    Styling::ThemeColorKey ServiceMessageItem::textColorKey() const
    {
        switch (type_)
        {
        case Type::Date:
        case Type::Overlay:
            return Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID);
        case Type::New:
            return Styling::ThemeColorKey(Styling::StyleVariable::NEWPLATE_TEXT, getChatIdForStyle());
        }
        return Styling::ThemeColorKey();
    }

    void ServiceMessageItem::setText(const QString& _text)
    {
        if (_text == text_)
            return;
        if (!textUnit_)
        {
            textUnit_ = TextRendering::createTextUnit(_text, {}, TextRendering::LinkDetection::LINKS_ON);
            textUnit_->init(TextRendering::TextUnitParams(itemFont(), textColorKey()));
        }
        textUnit_->setText(_text);
        textUnit_->evaluateDesiredSize();
        text_ = _text;
    }

    void ServiceMessageItem::updateStyle()
    {
        if (!textUnit_)
            return;
        textUnit_->init(TextRendering::TextUnitParams(itemFont(), textColorKey()));
        textUnit_->evaluateDesiredSize();
        update();
    }

    QRect ServiceMessageItem::pillRect() const
    {
        if (!textUnit_)
            return QRect();
        QRect pill(0, 0, textUnit_->desiredWidth() + 2 * Utils::scaleValue(smi_detail::pillSidePadding),
                   Utils::scaleValue(smi_detail::pillHeight));
        if (overlay_)
            pill.moveCenter(rect().center());
        else
            pill.moveTopLeft(QPoint((width() - pill.width()) / 2, MessageStyle::getItemTopMargin()));
        return pill;
    }

    QRect ServiceMessageItem::newPlateRect() const
    {
        return rect().marginsRemoved(smi_detail::newPlateMargins());
    }

    void ServiceMessageItem::paintEvent(QPaintEvent* _e)
    {
        QPainter p(this);
        if (type_ == Type::New)
            drawNewPlate(p);
        else
            drawPill(p);
        p.end();
        QWidget::paintEvent(_e);
    }

    void ServiceMessageItem::drawPill(QPainter& _p)
    {
        if (!textUnit_)
            return;
        _p.setRenderHint(QPainter::Antialiasing);
        const auto pill = pillRect();
        if (pill != pathRect_)
        {
            const auto radius = pill.height() / 2;
            pillPath_ = QPainterPath();
            pillPath_.addRoundedRect(pill, radius, radius);
            pathRect_ = pill;
        }
        Utils::drawBubbleShadow(_p, pillPath_, -1, -1, QColor());
        _p.fillPath(pillPath_, Styling::getParameters().getColor(Styling::StyleVariable::BASE_GLOBALWHITE));

        textUnit_->setOffsets((width() - textUnit_->desiredWidth() + 1) / 2, pill.center().y());
        textUnit_->draw(_p, TextRendering::VerticalAnchor::ANCHOR_MIDDLE);
    }

    void ServiceMessageItem::drawNewPlate(QPainter& _p)
    {
        _p.setPen(Qt::transparent);
        _p.setRenderHint(QPainter::Antialiasing);
        const auto plate = newPlateRect();
        const auto radius = Utils::scaleValue(smi_detail::newPlateRadius);
        QPainterPath path;
        path.addRoundedRect(plate, radius, radius);
        _p.fillPath(path, Styling::getParameters(getChatIdForStyle()).getColor(Styling::StyleVariable::NEWPLATE_BACKGROUND));
        if (!textUnit_)
            return;
        textUnit_->setOffsets((width() - textUnit_->desiredWidth() + 1) / 2, plate.center().y());
        textUnit_->draw(_p, TextRendering::VerticalAnchor::ANCHOR_MIDDLE);
    }
} // namespace Ui
