#pragma once

#include <QWidget>

namespace Ui
{
    class GeneralSettingsWidget;
    class MessengerTabs;
    class RecentsTab;
    class SearchWidget;
    class SettingsHeader;
    class TopPanelWidget;

    RecentsTab* makeRecentsTab(QWidget* _parent);

    // The chats tab of the messenger page: the top panel with the search widget over the chat list.
    class RecentsPage : public QWidget
    {
        Q_OBJECT

    public:
        RecentsPage(MessengerTabs* _tabs, QWidget* _parent);

        TopPanelWidget* getTopPanel() const { return topPanel_; }
        SearchWidget* getSearchWidget() const;
        RecentsTab* getRecentsTab() const { return recentsTab_; }

        // The top panel's mode: 1 chat list, 2 chats from strangers, 3 search, 4 archive.
        void setTopPanelState(int _state);
        int topPanelState() const;

        // The list shows search results and the panel is in search.
        void enterSearch();
        void clearSearchInput();
        void showSpacer(bool _show);
        bool isSpacerShown() const;

        void setUnreadsBadge(qint64 _unreads) { unreads_ = _unreads; }
        qint64 unreadsBadge() const { return unreads_; }

        // What the chat list shows.
        bool isChatListShown() const;
        bool isArchiveShown() const;
        bool isUnknownsShown() const;
        bool isSearchResultsShown() const;
        // Whether going back brings a saved search text back; no search is saved yet.
        bool restoreSavedSearch() { return false; }

    private:
        MessengerTabs* tabs_;
        TopPanelWidget* topPanel_;
        QWidget* spacer_;
        RecentsTab* recentsTab_;
        qint64 unreads_ = 0;
    };

    // The settings tab's content side: its header over the page of the selected setting.
    class SettingsPage : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void backClicked();

    public:
        explicit SettingsPage(QWidget* _parent);

        SettingsHeader* getHeader() const { return header_; }
        GeneralSettingsWidget* getSettingsWidget() const { return settings_; }

        // True when the shown settings page went back inside itself.
        bool handleBack();
        // The header as the content frame shows it while one frame fits.
        void updateHeaderForContentFrame(bool _settingsTabShown);

    private:
        SettingsHeader* header_;
        GeneralSettingsWidget* settings_;
    };
} // namespace Ui
