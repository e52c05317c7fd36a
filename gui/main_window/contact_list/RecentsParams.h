#pragma once

#include <QDateTime>
#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>

#include "gui/styles/ThemeColorKey.h"
#include "gui/types/fstring.h"

class QColor;
class QPainter;
class QRect;

namespace Ui
{
    // Row geometry of the lists that show an avatar, a name and a second line. Lengths are
    // screen pixels unless a name says otherwise.
    class ListParams
    {
    public:
        virtual ~ListParams();

        virtual bool isContactList() const;
        virtual int itemHeight() const;
        virtual int itemHorPadding() const;
        virtual int avatarNameGap() const;
        virtual int itemRightPadding() const;
        virtual int secondaryMargin() const;
        virtual QMargins getContentMargins(bool _alert) const;
        virtual int avatarX() const;
        virtual int avatarY() const;
        virtual int avatarCenterY() const;
        virtual int avatarSize() const;
        virtual int alertItemHeight() const;
        virtual int alertAvatarSize() const;
        virtual int alertHorPadding() const;
        virtual int alertAvatarTextGap() const;
        virtual int alertRightPadding() const;
        virtual int alertTextX() const;
        virtual int nameX(int _extra = 0) const;
        // A point size, not scaled.
        virtual int nameFontSize() const;
        virtual QFont messageFont() const;
    };

    // Contact and member lists.
    class ContactListParams : public ListParams
    {
    public:
        bool isContactList() const override;
        int itemHeight() const override;
        int itemHorPadding() const override;
        int avatarNameGap() const override;
        int avatarX() const override;
        int avatarSize() const override;
        int nameX(int _extra = 0) const override;
    };

    // The chat list, whose rows follow the density the user chose.
    class RecentListParams : public ListParams
    {
    public:
        int itemHeight() const override;
        int itemRightPadding() const override;
        int avatarX() const override;
        int avatarSize() const override;
        int nameFontSize() const override;
        QFont messageFont() const override;
    };

    const ListParams& getListParams();
    const ContactListParams& getContactListParams();
    const RecentListParams& getRecentsParams();
    const ListParams& getListParamsFor(bool _contactList);

    struct UnreadsCounter
    {
        qint64 unreads = 0;
        qint64 unknownsUnreads = 0;
        bool attention = false;
    };
    // Unread totals of the chat list and the unknown contacts.
    UnreadsCounter getUnreadsCounter();

    // The time text of a chat's last message: the time today, "yesterday", else the date.
    QString formatLastMessageTime(const QDateTime& _time);
    QString formatLastMessageTime(const QDateTime& _time, const QDateTime& _now);
    QString getStatusText(const QString& _state);
    QString getStatusTextByCode(int _code);

    // "Draft" in bold, then the chat's draft in quotes on the next line, cut to 52 characters.
    Data::FString getDraftPreviewText(const QString& _aimId);
    Data::FString getDraftPreviewTextFor(const QString& _draft);

    // A list mode of 8 keeps rows at the fixed width; a width of -1 means the list's default.
    void paintItemBackground(QPainter& _p, bool _hovered, bool _selected, int _listMode, int _width, int _height, bool _alternatePalette);
    void fillItemRect(QPainter& _p, bool _hovered, bool _selected, const QRect& _rect, const QColor& _normal, const QColor& _selectedColor,
                      const QColor& _hoveredColor);
    // A third of the main window (0 without one), or 320 scaled pixels when fixed.
    int getRecentsItemWidth(bool _fixed = false);
    // The drop target over a chat row while files are dragged onto it.
    void drawQuickSendOverlay(QPainter& _p, const QRect& _rect);
    bool isSpecialItemType(int _itemType);

    // Unscaled.
    int archiveIconSize();
    int recentsItemSpacing();
    // Unscaled.
    QSize listIconSize(bool _small);
    int listSmallSpacing();
    QString federationIconPath();

    Styling::ThemeColorKey itemAccentColorKey(bool _selected);
    Styling::ThemeColorKey itemSecondaryColorKey(bool _selected);
    Styling::ThemeColorKey groupItemColorKey();
    // A special row takes the colour its list gives it (_specialKey).
    Styling::ThemeColorKey itemNameColorKey(bool _selected, bool _hovered, bool _special, bool _dark,
                                            const Styling::ThemeColorKey& _specialKey = {});
} // namespace Ui
