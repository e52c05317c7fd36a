#pragma once

#include <functional>

#include <QObject>

namespace Ui
{
    class RecentsTab;
    class SettingsTab;
    class StackedWidget;

    // The messenger tabs, which are also the indexes of the tab stack.
    enum class TabType
    {
        Calls = 0,
        Contacts = 1,
        Recents = 2,
        Settings = 3,
    };

    // The left column of the messenger page: the tab stack of calls, contacts, chats and
    // settings. Only the chats page has content; the chat list tab plugs in through the hooks.
    class MessengerTabs : public QObject
    {
        Q_OBJECT

    public:
        explicit MessengerTabs(QWidget* _page);

        // Builds the tab stack around the chats page; run once after construction.
        void initTabs(QWidget* _recentsPage);

        // What the chat list tab does for these commands.
        void setSwitchToRecents(std::function<void()> _hook) { switchToRecents_ = std::move(_hook); }
        void setRecentsItemWidth(std::function<void(int)> _hook) { recentsItemWidth_ = std::move(_hook); }
        // Points both hooks at the chat list tab, for as long as it lives.
        void setRecentsTab(RecentsTab* _tab);

        void setCurrentIndex(int _index);
        int currentIndex() const;
        bool isContactsTabCurrent() const { return currentIndex() == int(TabType::Contacts); }
        bool isRecentsTabCurrent() const { return currentIndex() == int(TabType::Recents); }
        bool isSettingsTabCurrent() const { return currentIndex() == int(TabType::Settings); }

        // Back to the chat list.
        void showRecents();

        void selectSettings(const QString& _id);
        void updateSettingsSelection();
        void setCompactLayout(bool _compact);

        // The width of the column and of the lists' rows.
        void setClWidth(int _width);
        void setClWidthRange(int _min, int _max);
        void resizeClColumn(int _width);
        void setClColumnWidth(int _width);
        void rememberClWidth();
        void restoreClWidth();
        int rememberedClWidth() const { return rememberedWidth_; }

        QWidget* getColumnWidget() const { return column_; }
        StackedWidget* getTabStack() const { return tabs_; }
        QWidget* getRecentsPage() const { return recentsPage_; }
        SettingsTab* getSettingsTab() const { return settingsTab_; }

    private:
        QWidget* page_;
        QWidget* column_;
        QWidget* spare_;
        StackedWidget* tabs_ = nullptr;
        QWidget* recentsPage_ = nullptr;
        SettingsTab* settingsTab_ = nullptr;
        std::function<void()> switchToRecents_;
        std::function<void(int)> recentsItemWidth_;
        int rememberedWidth_ = 0;
    };
} // namespace Ui
