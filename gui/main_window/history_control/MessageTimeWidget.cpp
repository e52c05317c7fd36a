#include "gui/main_window/history_control/MessageTimeWidget.h"

#include <utility>

#include <QCoreApplication>
#include <QDateTime>
#include <QPainter>

#include "gui/controls/textrendering/TextRendering.h"
#include "gui/fonts.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace time_widget_detail
    {
        QFont timeFont(int _size)
        {
            return Fonts::appFont(Utils::scaleValue(Fonts::adjustFontSize(_size)), Fonts::adjustFontWeight(Fonts::FontWeight::Normal));
        }
    } // namespace time_widget_detail

    MessageTimeWidget::MessageTimeWidget(QWidget* _parent) : QWidget(_parent)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    MessageTimeWidget::~MessageTimeWidget() = default;

    void MessageTimeWidget::setContact(const QString& _aimId)
    {
        contact_ = _aimId;
    }

    void MessageTimeWidget::setTime(int _secs)
    {
        timeText_ = QDateTime::fromSecsSinceEpoch(_secs).toString(QStringLiteral("HH:mm"));
        updateText();
    }

    void MessageTimeWidget::setEdited(bool _edited)
    {
        if (std::exchange(edited_, _edited) != _edited)
            updateText();
    }

    void MessageTimeWidget::setHideEdited(bool _hideEdited)
    {
        if (std::exchange(hideEdited_, _hideEdited) != _hideEdited)
            updateText();
    }

    void MessageTimeWidget::setOutgoing(bool _outgoing)
    {
        if (std::exchange(outgoing_, _outgoing) != _outgoing)
            updateText();
    }

    void MessageTimeWidget::setUnderlayVisible(bool _visible)
    {
        if (std::exchange(underlay_, _visible) != _visible)
            updateText();
    }

    int MessageTimeWidget::getHorizontalMargin() const
    {
        return Utils::scaleValue(underlay_ ? 8 : 10);
    }

    int MessageTimeWidget::getVerticalMargin() const
    {
        return Utils::scaleValue(underlay_ ? 8 : 6);
    }

    Styling::ThemeColorKey MessageTimeWidget::getTextColorKey() const
    {
        using Styling::StyleVariable;
        if (underlay_)
            return Styling::ThemeColorKey(StyleVariable::TEXT_SOLID_PERMANENT, contact_);
        return Styling::ThemeColorKey(outgoing_ ? StyleVariable::PRIMARY_PASTEL : StyleVariable::BASE_PRIMARY, contact_);
    }

    void MessageTimeWidget::updateText()
    {
        const bool showEdited = edited_ && !hideEdited_;
        if (!showEdited && timeText_.isEmpty())
            return;

        const auto color = getTextColorKey();
        textUnit_ = TextRendering::createTextUnit(timeText_);
        textUnit_->init(TextRendering::TextUnitParams(time_widget_detail::timeFont(underlay_ ? 11 : 10), color));
        if (showEdited)
        {
            auto withWord = TextRendering::createTextUnit(QCoreApplication::translate("chat_page", "edited") + u' ');
            withWord->init(TextRendering::TextUnitParams(time_widget_detail::timeFont(11), color));
            withWord->append(std::move(textUnit_));
            textUnit_ = std::move(withWord);
        }

        const int height = Utils::scaleValue(underlay_ ? 20 : 14);
        const int pad = underlay_ ? Utils::scaleValue(8) : 0;
        textUnit_->setOffsets(pad, height / 2);
        textUnit_->evaluateDesiredSize();
        setFixedSize(2 * pad + textUnit_->desiredWidth(), height);
        update();
    }

    void MessageTimeWidget::paintEvent(QPaintEvent*)
    {
        if (!textUnit_)
            return;
        QPainter p(this);
        if (underlay_)
        {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 127));
            const qreal radius = height() / 2.0;
            p.drawRoundedRect(rect(), radius, radius);
        }
        textUnit_->draw(p, TextRendering::VerticalAnchor::ANCHOR_MIDDLE);
    }
} // namespace Ui
