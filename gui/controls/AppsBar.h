#pragma once

#include <QTimer>

#include "gui/controls/SimpleListWidget.h"
#include "gui/utils/svg_utils.h"

namespace Ui
{
    // A bar item with a name for its hover tooltip and three pixmaps.
    class BaseBarItem : public SimpleListItem
    {
        Q_OBJECT

    public:
        explicit BaseBarItem(QWidget* _parent = nullptr);

        virtual void setName(const QString& _name);
        const QString& getName() const { return name_; }
        void setNormalPixmap(const Utils::StyledPixmap& _pixmap);
        void setHoverPixmap(const Utils::StyledPixmap& _pixmap);
        void setActivePixmap(const Utils::StyledPixmap& _pixmap);

    protected:
        QPixmap currentPixmap();

        QString name_;
        Utils::StyledPixmap normal_;
        Utils::StyledPixmap hover_;
        Utils::StyledPixmap active_;
    };

    // A tab of the apps bar: the app's type, its icon and a badge text.
    class AppBarItem : public BaseBarItem
    {
        Q_OBJECT

    public:
        AppBarItem(const QString& _type, const QString& _icon, const QString& _iconActive, QWidget* _parent = nullptr);

        const QString& getType() const { return type_; }
        void setName(const QString& _name) override;
        virtual void setTitle(const QString& _title) { setName(_title); }
        void setTooltipEnabled(bool _enabled);
        bool isTooltipEnabled() const { return tooltipEnabled_; }
        void setBadgeText(const QString& _text);
        const QString& badgeText() const { return badgeText_; }
        // The chats tab's badge from the program's unread counters.
        void updateUnreadBadge();

        QSize sizeHint() const override;

    protected:
        void paintEvent(QPaintEvent* _e) override;
        void enterEvent(QEvent* _e) override;
        void leaveEvent(QEvent* _e) override;

        QString type_;

    private:
        QString badgeText_;
        bool tooltipEnabled_ = true;
        QTimer tooltipTimer_;
    };

    // The calendar app's tab; its type is always "calendar".
    class CalendarItem : public AppBarItem
    {
        Q_OBJECT

    public:
        CalendarItem(const QString& _type, const QString& _icon, const QString& _iconActive, QWidget* _parent = nullptr);
    };

    // A vertical group of app tabs.
    class AppsBar : public SimpleListWidget
    {
        Q_OBJECT

    public:
        explicit AppsBar(QWidget* _parent = nullptr);
    };
} // namespace Ui
