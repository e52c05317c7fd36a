#include "gui/controls/PhoneCodePicker.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>

#include "gui/cache/emoji/Emoji.h"
#include "gui/main_window/contact_list/CountryListModel.h"
#include "gui/main_window/contact_list/SelectContactsWidget.h"
#include "gui/utils/country_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    PhoneCodePicker::PhoneCodePicker(QWidget* _parent) : QWidget(_parent)
    {
        const QString name = Utils::getCountryNameByIso(QLocale::system().name().right(2).toLower());
        code_ = Logic::getCountryModel()->getCountryByName(name).second;
        updateFlag(name);
        setCursor(Qt::PointingHandCursor);
    }

    void PhoneCodePicker::setCode(const QString& _code)
    {
        if (_code.isEmpty() || _code == code_)
            return;
        code_ = _code;
        const QString name = Logic::getCountryModel()->getCountryByCode(_code).first;
        known_ = !name.isEmpty();
        updateFlag(name);
    }

    bool PhoneCodePicker::isKnownCode(const QString& _code) const
    {
        if (_code.isEmpty())
            return known_;
        return !Logic::getCountryModel()->getCountryByCode(_code).first.isEmpty();
    }

    void PhoneCodePicker::showCountryPicker()
    {
        SelectContactsWidget dialog(SelectContactsWidget::CountryList, QCoreApplication::translate("popup_window", "Choose country"),
                                    QCoreApplication::translate("popup_window", "Cancel"), parentWidget());
        if (!dialog.show())
            return;
        const auto [name, code] = Logic::getCountryModel()->selectedCountry();
        Q_EMIT countrySelected(code);
        updateFlag(name);
    }

    void PhoneCodePicker::updateFlag(const QString& _countryName)
    {
        auto emoji = Emoji::getEmojiByName(Utils::getFlagEmojiName(_countryName));
        if (emoji.isNull())
            emoji = Emoji::EmojiCode(0x1F4DE);
        flag_ = Emoji::GetEmojiImage(emoji, Emoji::getEmojiSize());
        update();
    }

    void PhoneCodePicker::mouseReleaseEvent(QMouseEvent* _event)
    {
        showCountryPicker();
        QWidget::mouseReleaseEvent(_event);
    }

    void PhoneCodePicker::paintEvent(QPaintEvent* _event)
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            const int side = Utils::scaleValue(32);
            const int x = (width() - side) / 2;
            const int y = x - Utils::scaleValue(1);
            painter.drawImage(QRect(x, y, side, side), flag_);
        }
        QWidget::paintEvent(_event);
    }
} // namespace Ui
