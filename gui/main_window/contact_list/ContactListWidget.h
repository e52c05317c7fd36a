#pragma once

#include <QModelIndex>
#include <QWidget>

#include "gui/types/gallery.h"

class QListView;

namespace Logic
{
    class ChatMembersModel;
    class SearchModel;
    enum class UpdateChatSelection;
} // namespace Logic

namespace Ui
{
    class SearchWidget;

    // A contact or search list of a given regime (0 contact list, 7 strangers, 13 contacts,
    // 18 calls, 21 disallowed inviters). Its rows come later; the list is empty and only keeps
    // what its users set on it.
    class ContactListWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void itemSelected(const QString& _aimid, qint64 _msgid, qint64 _threadMsgid, const Ui::highlightsV& _highlights,
                          bool _ignoreScroll);
        void itemClicked(const QString& _aimid);
        void changeSelected(const QString& _aimid);
        void searchEnd();
        void forceSearchClear(bool _force);

    public Q_SLOTS:
        void select(const QString& _aimId);
        void select(const QString& _aimId, qint64 _messageId, const Ui::highlightsV& _highlights, Logic::UpdateChatSelection _mode,
                    bool _ignoreScroll);
        void selectionChanged(const QModelIndex& _index);
        void showContactsPopupMenu(const QString& _aimId, bool _isChat);
        void scrolled(int _value);

    public:
        ContactListWidget(QWidget* _parent, int _regime, Logic::ChatMembersModel* _membersModel = nullptr);

        int regime() const { return regime_; }
        void setRegime(int _regime) { regime_ = _regime; }

        QListView* getView() const { return view_; }
        Logic::SearchModel* getSearchModel() const { return searchModel_; }
        const QString& getSelectedAimid() const { return selectedAimId_; }

        void setDragIndex(const QModelIndex& _index) { dragIndex_ = _index; }
        const QModelIndex& dragIndex() const { return dragIndex_; }
        void installDragFilter(QObject* _filter);
        void installEventFilterToView(QObject* _filter);
        void connectSearchWidget(SearchWidget* _widget);

        bool isSearchInDialog() const;
        void setSearchInDialog(const QString& _contact, bool _isSearchInDialog = true);
        void setSearchInThread(bool _inThread) { searchInThread_ = _inThread; }
        bool isSearchInThread() const { return searchInThread_; }
        // Puts the search model on the view.
        void showSearchResults();

        void setItemWidth(int _width) { itemWidth_ = _width; }
        int itemWidth() const { return itemWidth_; }

    private:
        QListView* view_;
        Logic::SearchModel* searchModel_;
        int regime_;
        int itemWidth_ = -1;
        bool searchInThread_ = false;
        QString selectedAimId_;
        QModelIndex dragIndex_;
    };
} // namespace Ui
