#include "gui/main_window/contact_list/RecentsParams.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>

#include "gui/fonts.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/contact_list/RecentsViewMode.h"
#include "gui/main_window/contact_list/UnknownsModel.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/translator.h"
#include "gui/utils/utils.h"

namespace recents_params_detail
{
    constexpr int draftPreviewLength = 52;
    constexpr int fixedListModeForWidth = 8;

    // Top and bottom margin of a row's content, unscaled.
    int contentMargin()
    {
        if (Ui::isCompactRecentsView())
            return 14;
        if (Ui::isStandardRecentsView())
            return 9;
        return 4;
    }
} // namespace recents_params_detail

namespace Ui
{
    using Styling::StyleVariable;
    using Utils::scaleValue;

    ListParams::~ListParams() = default;

    bool ListParams::isContactList() const
    {
        return false;
    }

    int ListParams::itemHeight() const
    {
        return scaleValue(72);
    }

    int ListParams::itemHorPadding() const
    {
        return scaleValue(8);
    }

    int ListParams::avatarNameGap() const
    {
        return scaleValue(8);
    }

    int ListParams::itemRightPadding() const
    {
        return scaleValue(12);
    }

    int ListParams::secondaryMargin() const
    {
        return scaleValue(12);
    }

    QMargins ListParams::getContentMargins(bool _alert) const
    {
        if (_alert)
            return QMargins(alertTextX(), 0, alertRightPadding(), 0);
        const int t = recents_params_detail::contentMargin();
        return QMargins(nameX(0), t, itemRightPadding(), t);
    }

    int ListParams::avatarX() const
    {
        return itemHorPadding();
    }

    int ListParams::avatarY() const
    {
        return (itemHeight() - avatarSize()) / 2;
    }

    int ListParams::avatarCenterY() const
    {
        return avatarSize() / 2 + avatarY();
    }

    int ListParams::avatarSize() const
    {
        return scaleValue(52);
    }

    int ListParams::alertItemHeight() const
    {
        return scaleValue(100);
    }

    int ListParams::alertAvatarSize() const
    {
        return scaleValue(60);
    }

    int ListParams::alertHorPadding() const
    {
        return scaleValue(20);
    }

    int ListParams::alertAvatarTextGap() const
    {
        return scaleValue(16);
    }

    int ListParams::alertRightPadding() const
    {
        return scaleValue(20);
    }

    int ListParams::alertTextX() const
    {
        return 2 * alertHorPadding() + alertAvatarSize();
    }

    int ListParams::nameX(int) const
    {
        return avatarSize() + avatarX() + avatarNameGap();
    }

    int ListParams::nameFontSize() const
    {
        return 14;
    }

    QFont ListParams::messageFont() const
    {
        return Fonts::appFontScaled(12);
    }

    bool ContactListParams::isContactList() const
    {
        return true;
    }

    int ContactListParams::itemHeight() const
    {
        return scaleValue(48);
    }

    int ContactListParams::itemHorPadding() const
    {
        return scaleValue(12);
    }

    int ContactListParams::avatarNameGap() const
    {
        return scaleValue(12);
    }

    int ContactListParams::avatarX() const
    {
        return itemHorPadding();
    }

    int ContactListParams::avatarSize() const
    {
        return scaleValue(32);
    }

    int ContactListParams::nameX(int _extra) const
    {
        return avatarSize() + avatarX() + scaleValue(12) + _extra;
    }

    // The density is read at every call, so a new choice shows at the next paint.
    int RecentListParams::itemHeight() const
    {
        if (isCompactRecentsView())
            return scaleValue(48);
        return scaleValue(isStandardRecentsView() ? 60 : 72);
    }

    int RecentListParams::itemRightPadding() const
    {
        return scaleValue(isExtendedRecentsView() ? 10 : 12);
    }

    int RecentListParams::avatarX() const
    {
        return scaleValue(isExtendedRecentsView() ? 10 : 12);
    }

    int RecentListParams::avatarSize() const
    {
        if (isCompactRecentsView())
            return scaleValue(32);
        return scaleValue(isStandardRecentsView() ? 40 : 52);
    }

    int RecentListParams::nameFontSize() const
    {
        return isExtendedRecentsView() ? 15 : 14;
    }

    QFont RecentListParams::messageFont() const
    {
        return Fonts::appFontScaled(13);
    }

    const ListParams& getListParams()
    {
        static const ListParams params;
        return params;
    }

    const ContactListParams& getContactListParams()
    {
        static const ContactListParams params;
        return params;
    }

    const RecentListParams& getRecentsParams()
    {
        static const RecentListParams params;
        return params;
    }

    const ListParams& getListParamsFor(bool _contactList)
    {
        if (_contactList)
            return getContactListParams();
        return getRecentsParams();
    }

    UnreadsCounter getUnreadsCounter()
    {
        UnreadsCounter counter;
        if (const auto recents = Logic::GetRecentsModel())
        {
            counter.unreads = recents->totalUnreads();
            counter.attention = recents->hasAttentionDialogs();
        }
        if (const auto unknowns = Logic::GetUnknownsModel())
            counter.unknownsUnreads = unknowns->totalUnreads();
        return counter;
    }

    QString formatLastMessageTime(const QDateTime& _time)
    {
        return formatLastMessageTime(_time, QDateTime::currentDateTime());
    }

    QString formatLastMessageTime(const QDateTime& _time, const QDateTime& _now)
    {
        if (!_time.isValid())
            return QString();
        const auto days = _time.daysTo(_now);
        if (days == 0)
            return QLocale::system().toString(_time.time(), QLocale::ShortFormat);
        if (days == 1)
            return QCoreApplication::translate("contact_list", "yesterday");
        const auto date = _time.date();
        return Utils::getTranslator()->formatDate(date, date.year() == _now.date().year());
    }

    QString getStatusText(const QString& _state)
    {
        if (_state == QLatin1String("online"))
            return QCoreApplication::translate("state", "Online");
        if (_state == QLatin1String("offline"))
            return QCoreApplication::translate("state", "Offline");
        if (_state == QLatin1String("away"))
            return QCoreApplication::translate("state", "Away");
        if (_state == QLatin1String("dnd"))
            return QCoreApplication::translate("state", "Do not disturb");
        if (_state == QLatin1String("invisible"))
            return QCoreApplication::translate("state", "Invisible");
        return _state;
    }

    QString getStatusTextByCode(int _code)
    {
        switch (_code)
        {
        case 1:
            return QCoreApplication::translate("state", "Online");
        case 2:
            return QCoreApplication::translate("state", "Do not disturb");
        case 3:
            return QCoreApplication::translate("state", "Invisible");
        case 4:
            return QCoreApplication::translate("state", "Away");
        case 5:
            return QCoreApplication::translate("state", "Offline");
        default:
            return QString();
        }
    }

    Data::FString getDraftPreviewText(const QString& _aimId)
    {
        const auto recents = Logic::GetRecentsModel();
        return recents ? getDraftPreviewTextFor(recents->getDlgState(_aimId).draftText) : Data::FString();
    }

    Data::FString getDraftPreviewTextFor(const QString& _draft)
    {
        Data::FString result;
        const auto word = QCoreApplication::translate("contact_list", "Draft");
        if (!word.isEmpty())
            result += Data::FString(word, core::data::format_type::bold);
        QString draft = _draft;
        Utils::elideText(draft, recents_params_detail::draftPreviewLength);
        for (const auto& part : {QStringLiteral("\n\""), draft, QStringLiteral("\"")})
        {
            if (!part.isEmpty())
                result += part;
        }
        return result;
    }

    void paintItemBackground(QPainter& _p, bool _hovered, bool _selected, int _listMode, int _width, int _height, bool _alternatePalette)
    {
        const int width = _width == -1 ? getRecentsItemWidth(_listMode == recents_params_detail::fixedListModeForWidth) : _width;
        StyleVariable role = _alternatePalette ? StyleVariable::APP_PRIMARY_DARK : StyleVariable::BASE_GLOBALWHITE;
        if (_selected)
            role = StyleVariable::PRIMARY_SELECTED;
        else if (_hovered)
            role = _alternatePalette ? StyleVariable::BACKGROUND_CONTEXT_MENU_HOVER_THEMED : StyleVariable::BASE_BRIGHT_INVERSE;
        _p.fillRect(QRect(0, 0, width, _height), Styling::getColor(role));
    }

    void fillItemRect(QPainter& _p, bool _hovered, bool _selected, const QRect& _rect, const QColor& _normal, const QColor& _selectedColor,
                      const QColor& _hoveredColor)
    {
        _p.fillRect(_rect, _selected ? _selectedColor : (_hovered ? _hoveredColor : _normal));
    }

    int getRecentsItemWidth(bool _fixed)
    {
        if (_fixed)
            return scaleValue(320);
        const auto window = Utils::InterConnector::instance().getMainWindow();
        if (!window || window->rect().isEmpty())
            return 0;
        return window->width() / 3;
    }

    void drawQuickSendOverlay(QPainter& _p, const QRect& _rect)
    {
        _p.save();
        _p.setOpacity(0.98);
        _p.fillRect(_rect, Styling::getColor(StyleVariable::BASE_GLOBALWHITE));
        _p.setOpacity(1.0);

        _p.setRenderHint(QPainter::Antialiasing);
        const int h = scaleValue(4);
        const int v = scaleValue(1);
        const int radius = scaleValue(8);
        QPen pen(Styling::getColor(StyleVariable::PRIMARY), scaleValue(1), Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
        _p.setPen(pen);
        _p.setBrush(Styling::getColor(StyleVariable::GHOST_ACCENT));
        _p.drawRoundedRect(_rect.adjusted(h, v, -h, -v), radius, radius);

        _p.setFont(Fonts::appFontScaled(15));
        _p.drawText(_rect, Qt::AlignCenter, QCoreApplication::translate("files_widget", "Quick send"));
        _p.restore();
    }

    bool isSpecialItemType(int _itemType)
    {
        switch (_itemType)
        {
        case 1:
        case 10:
        case 11:
        case 17:
        case 22:
        case 26:
            return true;
        default:
            return false;
        }
    }

    int archiveIconSize()
    {
        if (isCompactRecentsView())
            return 20;
        return isStandardRecentsView() ? 24 : 32;
    }

    int recentsItemSpacing()
    {
        return scaleValue(isCompactRecentsView() ? 12 : 8);
    }

    QSize listIconSize(bool _small)
    {
        return _small ? QSize(16, 16) : QSize(20, 20);
    }

    int listSmallSpacing()
    {
        return scaleValue(4);
    }

    QString federationIconPath()
    {
        return QStringLiteral(":/federation_icon_small");
    }

    Styling::ThemeColorKey itemAccentColorKey(bool _selected)
    {
        return Styling::ThemeColorKey(_selected ? StyleVariable::BASE_GLOBALWHITE : StyleVariable::PRIMARY);
    }

    Styling::ThemeColorKey itemSecondaryColorKey(bool _selected)
    {
        return Styling::ThemeColorKey(_selected ? StyleVariable::TEXT_SOLID_PERMANENT : StyleVariable::BASE_SECONDARY);
    }

    Styling::ThemeColorKey groupItemColorKey()
    {
        return Styling::ThemeColorKey(StyleVariable::TEXT_PRIMARY);
    }

    Styling::ThemeColorKey itemNameColorKey(bool _selected, bool _hovered, bool _special, bool _dark,
                                            const Styling::ThemeColorKey& _specialKey)
    {
        if (_selected)
            return Styling::ThemeColorKey(_dark ? StyleVariable::TEXT_SOLID_DARK : StyleVariable::TEXT_SOLID_PERMANENT);
        if (_hovered)
            return Styling::ThemeColorKey(StyleVariable::TEXT_PRIMARY);
        if (_special)
            return _specialKey;
        return Styling::ThemeColorKey(_dark ? StyleVariable::TEXT_SOLID_DARK : StyleVariable::TEXT_SOLID);
    }
} // namespace Ui
