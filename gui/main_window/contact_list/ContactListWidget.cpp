#include "gui/main_window/contact_list/ContactListWidget.h"

#include <QListView>
#include <QVBoxLayout>

#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/SearchModel.h"
#include "gui/main_window/contact_list/SearchWidget.h"

namespace Ui
{
    ContactListWidget::ContactListWidget(QWidget* _parent, int _regime, Logic::ChatMembersModel*)
        : QWidget(_parent), view_(new QListView(this)), searchModel_(new Logic::SearchModel(this)), regime_(_regime)
    {
        auto layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        view_->setFrameShape(QFrame::NoFrame);
        layout->addWidget(view_);
    }

    void ContactListWidget::select(const QString& _aimId)
    {
        select(_aimId, -1, {}, Logic::UpdateChatSelection::No, false);
    }

    void ContactListWidget::select(const QString& _aimId, qint64 _messageId, const Ui::highlightsV& _highlights, Logic::UpdateChatSelection,
                                   bool _ignoreScroll)
    {
        selectedAimId_ = _aimId;
        Q_EMIT changeSelected(_aimId);
        if (!_aimId.isEmpty())
            Q_EMIT itemSelected(_aimId, _messageId, -1, _highlights, _ignoreScroll);
    }

    // The list has no rows to select or open a menu for yet.
    void ContactListWidget::selectionChanged(const QModelIndex&) {}
    void ContactListWidget::showContactsPopupMenu(const QString&, bool) {}
    void ContactListWidget::scrolled(int) {}

    void ContactListWidget::installDragFilter(QObject* _filter)
    {
        if (_filter)
            view_->installEventFilter(_filter);
    }

    void ContactListWidget::installEventFilterToView(QObject* _filter)
    {
        if (_filter)
            view_->viewport()->installEventFilter(_filter);
    }

    void ContactListWidget::connectSearchWidget(SearchWidget* _widget)
    {
        if (!_widget)
            return;
        connect(_widget, &SearchWidget::search, searchModel_, &Logic::SearchModel::setSearchPattern, Qt::UniqueConnection);
    }

    bool ContactListWidget::isSearchInDialog() const
    {
        return searchModel_->isSearchInDialog();
    }

    void ContactListWidget::setSearchInDialog(const QString& _contact, bool _isSearchInDialog)
    {
        searchModel_->setSearchInDialog(_isSearchInDialog ? _contact : QString());
    }

    void ContactListWidget::showSearchResults()
    {
        if (view_->model() != searchModel_)
            view_->setModel(searchModel_);
    }
} // namespace Ui
