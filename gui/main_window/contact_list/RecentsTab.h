#pragma once

#include <QAbstractItemView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScroller>
#include <QTransposeProxyModel>
#include <QWidget>

#include "gui/types/gallery.h"

class QLabel;
class QMimeData;
class QPropertyAnimation;
class QStackedLayout;
class QStackedWidget;
class QTimer;
class QTransposeProxyModel;

namespace Logic
{
    class ContactListItemDelegate;
    class ContactListWithHeaders;
    class CustomAbstractListModel;
    class UnknownItemDelegate;
} // namespace Logic

namespace Utils
{
    class PersonTooltip;
}

namespace Ui
{
    class ContactListWidget;
    class ContextMenu;
    class FolderFilterProxyModel;
    class FolderItemDelegate;
    class FoldersPlaceholder;
    class HorScrollableView;
    class ItemServiceButton;
    class RecentItemDelegate;
    class RecentsPlaceholder;
    class RecentsView;
    class SearchWidget;

    // The chat list tab of the messenger's left column: the chats filtered by folder, the
    // archive, the chats from strangers or the contact list in one list view, and the search
    // results in place of all of it while the user searches.
    class RecentsTab : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void itemSelected(const QString& _aimId, qint64 _messageId, qint64 _threadMessageId, const Ui::highlightsV& _highlights,
                          bool _ignoreScroll);
        void itemSelected(const QString& _aimId, qint64 _messageId, qint64 _threadMessageId, const Ui::highlightsV& _highlights);
        void groupClicked(int _groupId);
        void tabChanged(int _tab);
        void createGroupChatClicked();
        void createChannelClicked();
        void addContactClicked();
        void topItemUpPressed();

    public Q_SLOTS:
        void select(const QString& _aimId);
        void scrollToItem(const QString& _aimId, QAbstractItemView::ScrollHint _hint = QAbstractItemView::EnsureVisible);
        void changeSelected(const QString& _aimId);
        void setSearchInAllDialogs();
        void setSearchInDialog(const QString& _contact);
        bool getSearchInDialog() const;
        const QString& getSearchInDialogContact() const;
        void showSearch();

    private Q_SLOTS:
        void onFolderClicked(const QModelIndex& _current);
        void onFoldersChanged();
        void onConfigChanged();
        void onFolderEditRequested();
        void openPage(const QString& _aimId);
        void itemClicked(const QModelIndex& _index);
        void itemPressed(const QModelIndex& _index);
        void itemPressedImpl(const QModelIndex& _index, Qt::MouseButtons _buttons);
        void statsRecentItemPressed(const QModelIndex& _index);
        void statsCLItemPressed(const QModelIndex& _index);
        void updateCurrentFolderId();
        void openContextMenuFolders(const QPoint& _pos);
        void openContextMenuFoldersImpl(const QPoint& _pos);
        void processContextMenuAction(QAction* _action);
        void onDragPositionUpdate(const QPoint& _pos);
        void dropMimeData(const QPoint& _pos, const QMimeData* _mimeData);
        void guiSettingsChanged();
        void touchScrollStateChangedRecents(QScroller::State _state);
        void showNoRecentsYet();
        void hideNoRecentsYet();
        void messagesReceived(const QString& _aimId, const QVector<QString>& _ids);
        void showPopupMenu(QAction* _action);
        void autoScroll();
        void dialogClosed(const QString& _aimId);
        void myProfileBack();
        void recentsScrollActionTriggered(int _value);
        void searchEnterPressed();
        void searchUpPressed();
        void searchDownPressed();
        void highlightFirstItem();
        const Logic::CustomAbstractListModel* extractSourceModel(const QAbstractItemModel* _model) const;
        void updateFoldersViewVisibility();
        void updateRecentsView();
        void onFolderRemove(int _folderId);

    public:
        explicit RecentsTab(QWidget* _parent);
        ~RecentsTab() override;

        void setCurrentTab(int _index, bool _silent = false);
        int currentTab() const { return currentTab_; }
        bool isArchiveShown() const { return currentTab_ == 2; }

        void switchToRecents(const QString& _aimId = QString());
        void switchToArchive();
        void switchToContactList(bool _animated);
        void switchToSearch(bool _on);

        bool isRecentsShown() const;
        bool isUnknownsShown() const;
        bool isContactListShown() const;
        bool isSearchPageShown() const;

        int getCurrentFolderId() const { return currentFolderId_; }
        bool isChatInCurrentFolder(const QString& _aimId) const;
        bool hasUnreadsInCurrentFolder() const;
        FolderFilterProxyModel* getFolderFilterModel() const;
        void setFolderFilter(const QStringList& _chats, bool _showAll);

        QWidget* getRecentsView() const;
        ContactListWidget* getContactListWidget() const { return searchList_; }
        QString getSelectedSearchContact() const;
        void connectSearchWidget(SearchWidget* _searchWidget);
        void setItemWidth(int _width);
        void setSearchInThread(bool _inThread);

        void dropKeyboardFocus();
        void setNextSelectWithOffset() { selectWithOffset_ = true; }
        void selectChat(const QString& _aimId);
        void hideTooltips();
        bool isKeyboardFocused() const;

        void updateThreadsButtonVisibility();
        void restoreCurrentPage();
        static bool isFoldersViewEnabled();

        // The parts the tab is made of, for the messenger page's tests and screenshots.
        HorScrollableView* getFoldersView() const { return foldersView_; }
        ItemServiceButton* getFavoritesButton() const { return favoritesButton_; }
        ItemServiceButton* getThreadsButton() const { return threadsButton_; }
        QStackedWidget* getMainStack() const { return mainStack_; }
        QStackedWidget* getListStack() const { return listStack_; }
        QStackedLayout* getRecentsLayout() const { return recentsLayout_; }
        ContextMenu* getFoldersMenu() const { return foldersMenu_; }
        QPropertyAnimation* getTransitionAnimation() const { return transitionAnimation_; }

    protected:
        void leaveEvent(QEvent* _event) override;
        void resizeEvent(QResizeEvent* _event) override;

    private:
        void setListModel(QAbstractItemModel* _model, QAbstractItemDelegate* _delegate);
        void showChatsModel(bool _scrollToTop);
        void showUnknowns();
        void applyArchiveFilter();
        void selectFolder(const QModelIndex& _index, bool _scrollToTop);
        QModelIndex allChatsFolderIndex() const;
        void openFolderSettings(int _folderId);
        void confirmFolderRemoval(int _folderId, const QString& _title);
        void setKeyboardHighlight(bool _on);
        QModelIndex viewIndexOfChat(const QString& _aimId) const;
        QString getContactIdFromIndex(const QModelIndex& _index) const;

        FoldersPlaceholder* foldersPlaceholder_;
        RecentsPlaceholder* recentsPlaceholder_ = nullptr;
        QPointer<ContextMenu> chatMenu_;
        ContextMenu* foldersMenu_;
        RecentItemDelegate* recentsDelegate_;
        Logic::UnknownItemDelegate* unknownsDelegate_;
        Logic::ContactListItemDelegate* contactsDelegate_;
        QStackedLayout* recentsLayout_ = nullptr;
        QStackedWidget* listStack_ = nullptr;
        QWidget* recentsPage_ = nullptr;
        ItemServiceButton* favoritesButton_ = nullptr;
        ItemServiceButton* threadsButton_ = nullptr;
        FolderFilterProxyModel* folderFilter_ = nullptr;
        // a child of the folder list, gone with it
        QPointer<QTransposeProxyModel> foldersModel_;
        HorScrollableView* foldersView_ = nullptr;
        int currentFolderId_ = -1;
        RecentsView* view_ = nullptr;
        ContactListWidget* searchList_ = nullptr;
        Logic::ContactListWithHeaders* contactListWithHeaders_ = nullptr;
        QStackedWidget* mainStack_ = nullptr;
        QTimer* autoScrollTimer_ = nullptr;
        QWidget* autoScrollView_ = nullptr;
        int autoScrollDirection_ = 1;
        QPoint lastDragPos_;
        QLabel* transitionLabel_ = nullptr;
        QPropertyAnimation* transitionAnimation_ = nullptr;
        QTimer* tooltipTimer_ = nullptr;
        QPersistentModelIndex hoveredIndex_;
        int currentTab_ = 0;
        int prevTab_ = 0;
        bool selectWithOffset_ = false;
        Utils::PersonTooltip* personTooltip_ = nullptr;
        QString searchContact_;
    };
} // namespace Ui
