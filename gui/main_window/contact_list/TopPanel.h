#pragma once

#include <QWidget>

namespace Ui
{
    class SearchWidget;

    // The panel above the chat list: the search field, and the mode the list is in.
    class TopPanelWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void back();
        void needSwitchToRecents();
        void needSwitchToArchive();
        void searchCancelled();

    public:
        enum Mode
        {
            Recents = 1,
            Unknowns = 2,
            Search = 3,
            Archive = 4,
        };

        explicit TopPanelWidget(QWidget* _parent = nullptr);

        SearchWidget* getSearchWidget() const { return search_; }

        // Modes outside 1..4 are ignored; leaving the search tells the hub.
        void setState(int _state);
        int getState() const { return state_; }

    private:
        SearchWidget* search_;
        int state_ = Recents;
    };
} // namespace Ui
