#include "gui/main_window/contact_list/RecentsTab.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QLoggingCategory>
#include <QTimer>
#include <QTransposeProxyModel>
#include <QVBoxLayout>

#include "common.shared/utils/testing.h"
#include "gui/archive/ArchiveManager.h"
#include "gui/controls/ContextMenu.h"
#include "gui/controls/HorScrollableView.h"
#include "gui/core_dispatcher.h"
#include "gui/folders/FolderFilterProxyModel.h"
#include "gui/folders/FolderListModel.h"
#include "gui/folders/FolderManager.h"
#include "gui/gui_settings.h"
#include "gui/main_window/MainPage.h"
#include "gui/main_window/contact_list/ContactListItemDelegate.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/ContactListWidget.h"
#include "gui/main_window/contact_list/ContactListWithHeaders.h"
#include "gui/main_window/contact_list/FolderItemDelegate.h"
#include "gui/main_window/contact_list/ItemServiceButton.h"
#include "gui/main_window/contact_list/Placeholders.h"
#include "gui/main_window/contact_list/RecentItemDelegate.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/contact_list/RecentsView.h"
#include "gui/main_window/contact_list/SearchModel.h"
#include "gui/main_window/contact_list/SearchWidget.h"
#include "gui/main_window/contact_list/UnknownItemDelegate.h"
#include "gui/main_window/contact_list/UnknownsModel.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/GraphicsEffects.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/PersonTooltip.h"
#include "gui/utils/dialog_utils.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace recents_tab_detail
    {
        Q_LOGGING_CATEGORY(recentsTabLog, "recents")

        enum Tab
        {
            ChatsTab = 0,
            ContactListTab = 1,
            ArchiveTab = 2,
        };

        enum FolderRole
        {
            FolderIdRole = Qt::UserRole + 1,
            FolderTypeRole = Qt::UserRole + 2,
            FolderChatsRole = Qt::UserRole + 4,
        };

        constexpr int allChatsFolderType = 2;
        constexpr int allChatsFolderId = 0;
        constexpr int chatsRegime = 0;
        constexpr int strangersRegime = 7;

        QVBoxLayout* makeEmptyVLayout(QWidget* _parent = nullptr)
        {
            auto layout = new QVBoxLayout(_parent);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            return layout;
        }

        QWidget* makeFolderSpacer(QWidget* _parent)
        {
            auto spacer = new QWidget(_parent);
            spacer->setFixedWidth(Utils::scaleValue(4));
            spacer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            return spacer;
        }

        FolderManager* folderManager()
        {
            const auto dispatcher = getDispatcher();
            return dispatcher ? dispatcher->getFolderManager() : nullptr;
        }

        FolderListModel* folderModel()
        {
            const auto manager = folderManager();
            return manager ? manager->getFolderModel() : nullptr;
        }

        void sendStats(int32_t _event)
        {
            if (const auto dispatcher = getDispatcher())
                dispatcher->sendStatsEvent(_event, {});
        }
    } // namespace recents_tab_detail

    RecentsTab::RecentsTab(QWidget* _parent)
        : QWidget(_parent), foldersPlaceholder_(new FoldersPlaceholder()), foldersMenu_(new ContextMenu(this)),
          recentsDelegate_(new RecentItemDelegate(this)), unknownsDelegate_(new Logic::UnknownItemDelegate(this)),
          contactsDelegate_(new Logic::ContactListItemDelegate(this, recents_tab_detail::chatsRegime))
    {
        searchList_ = new ContactListWidget(this, recents_tab_detail::chatsRegime);
        contactListWithHeaders_ = new Logic::ContactListWithHeaders(this, Logic::GetContactListModel(), true);
        personTooltip_ = new Utils::PersonTooltip(this);

        auto mainLayout = recents_tab_detail::makeEmptyVLayout(this);
        mainLayout->setSizeConstraint(QLayout::SetNoConstraint);
        mainStack_ = new QStackedWidget(this);
        recentsPage_ = new QWidget();
        recentsLayout_ = new QStackedLayout(recentsPage_);
        recentsPlaceholder_ = new RecentsPlaceholder(recentsPage_);
        recentsLayout_->insertWidget(0, recentsPlaceholder_);

        view_ = new RecentsView();
        auto container = new QWidget();
        auto containerLayout = recents_tab_detail::makeEmptyVLayout(container);
        connect(view_->verticalScrollBar(), &QScrollBar::actionTriggered, this, &RecentsTab::recentsScrollActionTriggered);

        favoritesButton_ = new ItemServiceButton(ItemServiceButton::Favorites, container);
        threadsButton_ = new ItemServiceButton(ItemServiceButton::Threads, container);
        threadsButton_->hide();
        for (auto button : {favoritesButton_, threadsButton_})
        {
            connect(Logic::GetRecentsModel(), &Logic::RecentsModel::dlgStateChanged, button, &ItemServiceButton::updateState);
            containerLayout->addWidget(button);
        }

        auto folders = recents_tab_detail::folderModel();
        foldersModel_ = new QTransposeProxyModel(folders ? static_cast<QObject*>(folders) : this);
        foldersModel_->setSourceModel(folders);
        if (folders)
        {
            connect(folders, &QAbstractItemModel::modelReset, this, &RecentsTab::onFoldersChanged);
            connect(folders, &QAbstractItemModel::rowsInserted, this, &RecentsTab::onFoldersChanged);
            connect(folders, &QAbstractItemModel::rowsRemoved, this, &RecentsTab::onFoldersChanged);
            connect(folders, &QAbstractItemModel::dataChanged, this, &RecentsTab::onFoldersChanged);
        }

        foldersView_ = new HorScrollableView(container);
        auto foldersDelegate = new FolderItemDelegate(foldersView_);
        foldersView_->setModel(foldersModel_);
        foldersView_->setItemDelegate(foldersDelegate);
        foldersView_->setMouseTracking(true);
        foldersView_->setSelectionMode(QAbstractItemView::SingleSelection);
        foldersView_->setSelectionBehavior(QAbstractItemView::SelectItems);
        foldersView_->horizontalHeader()->hide();
        foldersView_->verticalHeader()->hide();
        foldersView_->horizontalHeader()->setMinimumSectionSize(0);
        foldersView_->horizontalHeader()->setMaximumSectionSize(Utils::scaleValue(150));
        foldersView_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        foldersView_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        foldersView_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        foldersView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        foldersView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        foldersView_->setFixedHeight(Utils::scaleValue(44));
        foldersView_->setIconSize(QSize());
        foldersView_->setGridStyle(Qt::NoPen);
        foldersView_->setShowGrid(false);
        foldersView_->setAutoScroll(false);
        foldersView_->setContextMenuPolicy(Qt::CustomContextMenu);
        foldersView_->hide();
        foldersView_->viewport()->setCursor(Qt::PointingHandCursor);
        const int edgeWidth = getGuiSettings()->getIntValue("settings_recents_view", 0) == 0 ? 10 : 12;
        foldersView_->viewport()->setGraphicsEffect(new Utils::GradientEdgesEffect(foldersView_->viewport(), Utils::scaleValue(edgeWidth)));

        connect(foldersModel_, &QAbstractItemModel::dataChanged, foldersDelegate,
                [foldersDelegate](const QModelIndex& _tl, const QModelIndex& _br, const QVector<int>& _roles)
                { foldersDelegate->invalidateRange(_tl, _br, _roles); });
        connect(foldersModel_, &QAbstractItemModel::modelReset, foldersDelegate, &FolderItemDelegate::invalidate);
        if (const auto dispatcher = getDispatcher())
            connect(dispatcher, &core_dispatcher::dlgStates, foldersView_, &QAbstractItemView::doItemsLayout);
        auto& hub = Utils::InterConnector::instance();
        connect(&hub, &Utils::InterConnector::foldersViewChanged, this, &RecentsTab::updateFoldersViewVisibility);
        connect(foldersView_, &QAbstractItemView::clicked, this, &RecentsTab::onFolderClicked);
        if (const auto manager = recents_tab_detail::folderManager())
            connect(manager, &FolderManager::folderAboutToBeRemoved, this, &RecentsTab::onFolderRemove);
        connect(foldersView_, &QWidget::customContextMenuRequested, this, &RecentsTab::openContextMenuFolders);
        connect(foldersMenu_, &QMenu::triggered, this, &RecentsTab::processContextMenuAction);

        auto folderRow = new QHBoxLayout();
        folderRow->setContentsMargins(0, 0, 0, 0);
        folderRow->setSpacing(0);
        folderRow->addWidget(recents_tab_detail::makeFolderSpacer(container));
        folderRow->addWidget(foldersView_);
        folderRow->addWidget(recents_tab_detail::makeFolderSpacer(container));
        containerLayout->addLayout(folderRow);

        listStack_ = new QStackedWidget();
        listStack_->insertWidget(0, foldersPlaceholder_);
        listStack_->insertWidget(1, view_);
        connect(foldersPlaceholder_, &FoldersPlaceholder::foldersPageRequested, this, &RecentsTab::onFolderEditRequested);
        containerLayout->addWidget(listStack_);
        recentsLayout_->insertWidget(1, container);
        mainStack_->addWidget(recentsPage_);
        mainStack_->addWidget(searchList_);
        mainLayout->addWidget(mainStack_);
        mainStack_->setCurrentIndex(0);

        view_->setGestureHandler(new ListViewGestureHandler(view_));
        connect(&hub, &Utils::InterConnector::showRecentsPlaceholder, this, &RecentsTab::showNoRecentsYet);
        connect(&hub, &Utils::InterConnector::hideRecentsPlaceholder, this, &RecentsTab::hideNoRecentsYet);
        connect(&hub, &Utils::InterConnector::myProfileBack, this, &RecentsTab::myProfileBack);
        connect(&hub, &Utils::InterConnector::disableSearchInDialog, this,
                [this]()
                {
                    const auto search = searchList_->getSearchModel();
                    switchToSearch(search && !search->getSearchPattern().isEmpty());
                });

        connect(view_, &QAbstractItemView::clicked, this, &RecentsTab::itemClicked);
        connect(view_, &QAbstractItemView::pressed, this, &RecentsTab::itemPressed);

        connect(searchList_->getView(), &QAbstractItemView::clicked, this, &RecentsTab::statsCLItemPressed);
        connect(searchList_, &ContactListWidget::itemClicked, recentsDelegate_, &RecentItemDelegate::onItemClicked);
        connect(this, &RecentsTab::groupClicked, Logic::GetContactListModel(), &Logic::ContactListModel::groupClicked);
        auto unknowns = Logic::GetUnknownsModel();

        view_->setItemDelegate(recentsDelegate_);
        folderFilter_ = new FolderFilterProxyModel(this);
        folderFilter_->setSourceModel(Logic::GetRecentsModel());
        folderFilter_->setFilterRole(recents_tab_detail::FolderIdRole);
        view_->setModel(folderFilter_);
        view_->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

        auto recents = Logic::GetRecentsModel();
        connect(unknowns, &Logic::UnknownsModel::updatedSize, this,
                [this]()
                {
                    if (view_ && !isUnknownsShown() && !isContactListShown())
                        Logic::GetRecentsModel()->refresh();
                });
        connect(unknowns, &Logic::UnknownsModel::updatedMessages, this,
                [this]()
                {
                    if (view_ && !isUnknownsShown() && !isContactListShown())
                        Logic::GetRecentsModel()->refreshUnknownMessages();
                });
        connect(recents, &Logic::RecentsModel::updated, this,
                [this]()
                {
                    if (isUnknownsShown())
                    {
                        Logic::GetUnknownsModel()->refresh();
                    }
                    else if (!isContactListShown())
                    {
                        foldersView_->doItemsLayout();
                        updateFoldersViewVisibility();
                    }
                });
        connect(recents, &Logic::RecentsModel::selectContact, searchList_, qOverload<const QString&>(&ContactListWidget::select));
        connect(unknowns, &Logic::UnknownsModel::selectContact, searchList_, qOverload<const QString&>(&ContactListWidget::select));
        connect(unknowns, &Logic::UnknownsModel::dlgStateChanged, unknownsDelegate_, &Logic::UnknownItemDelegate::dlgStateChanged);
        connect(recents, &Logic::RecentsModel::dlgStateChanged, recentsDelegate_, &RecentItemDelegate::dlgStateChanged);
        connect(unknowns, &Logic::UnknownsModel::refreshAll, unknownsDelegate_, &Logic::UnknownItemDelegate::refreshAll);
        connect(recents, &Logic::RecentsModel::refreshAll, recentsDelegate_, &RecentItemDelegate::refreshAll);

        if (searchList_->regime() == recents_tab_detail::chatsRegime)
        {
            connect(getGuiSettings(), &qt_gui_settings::received, this, &RecentsTab::guiSettingsChanged);
            currentTab_ = recents_tab_detail::ChatsTab;
            mainStack_->setCurrentIndex(0);
        }

        autoScrollTimer_ = new QTimer(this);
        autoScrollTimer_->setInterval(50);
        connect(autoScrollTimer_, &QTimer::timeout, this, &RecentsTab::autoScroll);
        connect(&hub, &Utils::InterConnector::unknownsGoSeeThem, this, &RecentsTab::showUnknowns);
        connect(searchList_, qOverload<const QString&, qint64, qint64, const Ui::highlightsV&, bool>(&ContactListWidget::itemSelected),
                this, qOverload<const QString&, qint64, qint64, const Ui::highlightsV&, bool>(&RecentsTab::itemSelected));
        connect(searchList_, &ContactListWidget::changeSelected, this, &RecentsTab::changeSelected);
        // a chat chosen anywhere opens through the search list, which reports it as this tab's selection
        connect(Logic::GetContactListModel(), &Logic::ContactListModel::select, this,
                [this](const QString& _aimId, qint64 _messageId, Logic::UpdateChatSelection _mode, bool _ignoreScroll)
                {
                    if (_messageId > 0)
                        qCInfo(recents_tab_detail::recentsTabLog)
                            << QStringLiteral("message-transition jump to <%1> %2").arg(_aimId).arg(_messageId);
                    searchList_->select(_aimId, _messageId, {}, _mode, _ignoreScroll);
                });
        connect(searchList_, &ContactListWidget::itemClicked, this,
                [this](const QString& _aimId)
                {
                    if (_aimId == QLatin1String("~archive~"))
                        switchToArchive();
                });

        connect(&hub, &Utils::InterConnector::quorixUpdated, this, &RecentsTab::onConfigChanged);
        if (const auto dispatcher = getDispatcher())
            connect(dispatcher, &core_dispatcher::externalUrlConfigUpdated, this, &RecentsTab::onConfigChanged);

        Testing::markForAutomation(recentsPlaceholder_, QStringLiteral("AS RecentsTab placeholder"));
        Testing::markForAutomation(view_, QStringLiteral("AS RecentsTab recentsView"));
        Testing::markForAutomation(foldersPlaceholder_, QStringLiteral("AS RecentsTab foldersPlaceholder"));
        Testing::markForAutomation(container, QStringLiteral("AS RecentsTab recentsContainer"));
        Testing::markForAutomation(recentsPage_, QStringLiteral("AS RecentsTab recentsPage"));
        Testing::markForAutomation(searchList_, QStringLiteral("AS RecentsTab"));
        Testing::markForAutomation(mainStack_, QStringLiteral("AS RecentsTab stackedWidget"));

        // a tab made after the chats arrived has missed the model's hide signal
        recentsLayout_->setCurrentIndex(Logic::GetRecentsModel()->rowCount() > 0 ? 1 : 0);

        updateThreadsButtonVisibility();
        onFoldersChanged();
    }

    RecentsTab::~RecentsTab()
    {
        delete foldersMenu_;
    }

    void RecentsTab::setCurrentTab(int _index, bool _silent)
    {
        if (_index == currentTab_)
            return;
        bool changed = false;
        if (_index == recents_tab_detail::ContactListTab)
        {
            Q_EMIT Utils::InterConnector::instance().unknownsGoBack();
            if (currentTab_ == recents_tab_detail::ContactListTab)
            {
                if (isUnknownsShown())
                    Logic::GetUnknownsModel()->markAsRead(QString());
                changed = true;
            }
        }
        if (!changed)
        {
            prevTab_ = currentTab_;
            currentTab_ = _index;
            mainStack_->setCurrentIndex(_index);
        }
        if (!_silent)
            Q_EMIT tabChanged(currentTab_);
    }

    void RecentsTab::switchToRecents(const QString& _aimId)
    {
        if (currentTab_ != recents_tab_detail::ChatsTab)
        {
            prevTab_ = currentTab_;
            currentTab_ = recents_tab_detail::ChatsTab;
            mainStack_->setCurrentIndex(0);
            Q_EMIT tabChanged(recents_tab_detail::ChatsTab);
        }
        favoritesButton_->setVisible(currentTab_ == recents_tab_detail::ChatsTab);

        if (!isRecentsShown())
        {
            if (isUnknownsShown())
                Logic::GetUnknownsModel()->markAllAsRead();
            setListModel(folderFilter_, recentsDelegate_);
            Logic::GetRecentsModel()->refresh();
            view_->viewport()->update();
            searchList_->setRegime(recents_tab_detail::chatsRegime);
        }

        if (!_aimId.isEmpty())
        {
            const auto index = viewIndexOfChat(_aimId);
            if (auto selection = view_->selectionModel())
            {
                const QSignalBlocker blocker(selection);
                selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            }
            setKeyboardHighlight(true);
            if (index.isValid())
                view_->update(index);
        }
        else
        {
            view_->scrollToTop();
        }

        updateThreadsButtonVisibility();
        onFoldersChanged();
        Logic::updatePlaceholders({Logic::PlaceholderKind::ContactList, Logic::PlaceholderKind::Recents});
    }

    void RecentsTab::switchToArchive()
    {
        if (currentTab_ != recents_tab_detail::ArchiveTab)
        {
            prevTab_ = currentTab_;
            currentTab_ = recents_tab_detail::ArchiveTab;
            mainStack_->setCurrentIndex(recents_tab_detail::ArchiveTab);
            Q_EMIT tabChanged(recents_tab_detail::ArchiveTab);
        }
        foldersView_->hide();
        foldersView_->setCurrentIndex(allChatsFolderIndex());
        favoritesButton_->hide();

        if (!isRecentsShown())
        {
            if (isUnknownsShown())
                Logic::GetUnknownsModel()->markAllAsRead();
            setListModel(folderFilter_, recentsDelegate_);
            Logic::GetRecentsModel()->refresh();
            view_->scrollToTop();
            view_->viewport()->update();
            searchList_->setRegime(recents_tab_detail::chatsRegime);
        }

        Q_EMIT Utils::InterConnector::instance().switchToArchive();
        applyArchiveFilter();
        Logic::updatePlaceholders({Logic::PlaceholderKind::ContactList});
        // the archive keeps no list of chats yet, so no selected chat is archived
        updateThreadsButtonVisibility();
    }

    void RecentsTab::applyArchiveFilter()
    {
        // no chat is archived until the archive keeps its list
        if (isRecentsShown())
        {
            folderFilter_->setChats({});
            folderFilter_->setFilterEnabled(true);
        }
        Logic::GetRecentsModel()->resetNoFilter(false);
        Q_EMIT Logic::GetRecentsModel()->refreshAll();
    }

    void RecentsTab::switchToContactList(bool _animated)
    {
        if (isContactListShown())
            return;
        favoritesButton_->hide();
        foldersView_->hide();

        if (_animated)
        {
            if (!transitionLabel_)
            {
                transitionLabel_ = new QLabel(this);
                transitionLabel_->hide();
                transitionLabel_->setAttribute(Qt::WA_TranslucentBackground);
                transitionLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
                auto effect = new QGraphicsOpacityEffect(transitionLabel_);
                effect->setOpacity(1.0);
                transitionLabel_->setGraphicsEffect(effect);
                transitionAnimation_ = new QPropertyAnimation(effect, QByteArrayLiteral("opacity"), this);
                transitionAnimation_->setStartValue(1.0);
                transitionAnimation_->setEndValue(0.0);
                transitionAnimation_->setDuration(100);
                transitionAnimation_->setEasingCurve(QEasingCurve::InCirc);
                connect(transitionAnimation_, &QPropertyAnimation::finished, transitionLabel_, &QWidget::hide);
            }
            QPixmap snapshot(size());
            snapshot.fill(Styling::getColor(Styling::StyleVariable::BASE_GLOBALWHITE));
            {
                QPainter p(&snapshot);
                render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
            }
            transitionLabel_->setGeometry(0, 0, width(), height());
            transitionLabel_->setPixmap(snapshot);
            transitionLabel_->raise();
            transitionLabel_->show();
        }

        listStack_->setCurrentIndex(1);
        setListModel(contactListWithHeaders_, contactsDelegate_);
        view_->scrollToTop();
        view_->viewport()->update();
        searchList_->setRegime(recents_tab_detail::chatsRegime);

        if (_animated)
            transitionAnimation_->start();

        updateThreadsButtonVisibility();
        Q_EMIT Utils::InterConnector::instance().hideRecentsPlaceholder();
    }

    void RecentsTab::showUnknowns()
    {
        if (isUnknownsShown())
            return;
        setListModel(Logic::GetUnknownsModel(), unknownsDelegate_);
        view_->scrollToTop();
        view_->viewport()->update();
        searchList_->setRegime(recents_tab_detail::strangersRegime);
    }

    void RecentsTab::switchToSearch(bool _on)
    {
        if (_on == isSearchPageShown())
            return;
        if (_on)
        {
            recents_tab_detail::sendStats(11005);
            if (searchList_->isSearchInDialog())
                recents_tab_detail::sendStats(11023);
            mainStack_->setCurrentIndex(1);
            if (const auto search = searchList_->getSearchModel())
                search->clearResults();
        }
        else
        {
            mainStack_->setCurrentIndex(0);
        }
    }

    void RecentsTab::setListModel(QAbstractItemModel* _model, QAbstractItemDelegate* _delegate)
    {
        view_->setModel(_model);
        view_->setItemDelegate(_delegate);
    }

    bool RecentsTab::isRecentsShown() const
    {
        return view_ && view_->model() == folderFilter_;
    }

    bool RecentsTab::isUnknownsShown() const
    {
        return view_ && view_->model() == Logic::GetUnknownsModel();
    }

    bool RecentsTab::isContactListShown() const
    {
        return view_ && view_->model() == contactListWithHeaders_;
    }

    bool RecentsTab::isSearchPageShown() const
    {
        return mainStack_->currentIndex() == 1;
    }

    bool RecentsTab::isChatInCurrentFolder(const QString& _aimId) const
    {
        if (!isRecentsShown())
            return true;
        return folderFilter_->containsChat(_aimId);
    }

    bool RecentsTab::hasUnreadsInCurrentFolder() const
    {
        const auto recents = Logic::GetRecentsModel();
        if (recents->noFilter())
            return true;
        if (!isRecentsShown())
            return false;
        QSet<QString> chats;
        for (int row = 0; row < folderFilter_->rowCount(); ++row)
            chats.insert(folderFilter_->index(row, 0).data(recents_tab_detail::FolderIdRole).toString());
        return recents->hasUnreads(chats);
    }

    FolderFilterProxyModel* RecentsTab::getFolderFilterModel() const
    {
        return isRecentsShown() ? folderFilter_ : nullptr;
    }

    void RecentsTab::setFolderFilter(const QStringList& _chats, bool _showAll)
    {
        if (!isRecentsShown())
            return;
        folderFilter_->setChats(_chats);
        folderFilter_->setFilterEnabled(!_showAll);
    }

    QWidget* RecentsTab::getRecentsView() const
    {
        return view_;
    }

    QString RecentsTab::getSelectedSearchContact() const
    {
        return searchList_->getSelectedAimid();
    }

    void RecentsTab::setItemWidth(int _width)
    {
        recentsDelegate_->setFixedWidth(_width);
        unknownsDelegate_->setFixedWidth(_width);
        contactsDelegate_->setFixedWidth(_width);
        searchList_->setItemWidth(_width);
    }

    void RecentsTab::setSearchInThread(bool _inThread)
    {
        searchList_->setSearchInThread(_inThread);
    }

    void RecentsTab::updateThreadsButtonVisibility()
    {
        threadsButton_->setVisible(Utils::isThreadsEnabled() && currentTab_ == recents_tab_detail::ChatsTab && !isContactListShown());
    }

    void RecentsTab::restoreCurrentPage()
    {
        mainStack_->setCurrentIndex(currentTab_);
    }

    bool RecentsTab::isFoldersViewEnabled()
    {
        return checkFoldersView();
    }

    void RecentsTab::select(const QString& _aimId)
    {
        searchList_->select(_aimId);
    }

    void RecentsTab::setSearchInAllDialogs()
    {
        searchList_->setSearchInDialog(QString(), true);
    }

    void RecentsTab::setSearchInDialog(const QString& _contact)
    {
        searchList_->setSearchInDialog(_contact, true);
    }

    bool RecentsTab::getSearchInDialog() const
    {
        return searchList_ && searchList_->isSearchInDialog();
    }

    const QString& RecentsTab::getSearchInDialogContact() const
    {
        if (searchList_ && searchList_->getSearchModel())
            return searchList_->getSearchModel()->getDialogAimId();
        return searchContact_;
    }

    void RecentsTab::showSearch()
    {
        searchList_->showSearchResults();
    }

    void RecentsTab::openPage(const QString& _aimId)
    {
        Q_EMIT Utils::InterConnector::instance().clearDialogHistory();
        searchList_->select(_aimId);
    }

    void RecentsTab::dialogClosed(const QString& _aimId)
    {
        const auto search = searchList_->getSearchModel();
        if (search && searchList_->getView()->model() == search && search->getDialogAimId() == _aimId)
            Q_EMIT searchList_->searchEnd();
    }

    void RecentsTab::messagesReceived(const QString& _aimId, const QVector<QString>&)
    {
        if (!Logic::GetContactListModel()->contains(_aimId))
            return;
        if (isUnknownsShown() || isContactListShown())
        {
            const auto index = Logic::GetUnknownsModel()->contactIndex(_aimId);
            if (index.isValid() && isUnknownsShown())
                view_->update(index);
            return;
        }
        const auto index = viewIndexOfChat(_aimId);
        if (index.isValid())
            view_->update(index);
    }

    void RecentsTab::myProfileBack()
    {
        setCurrentTab(prevTab_, false);
    }

    void RecentsTab::guiSettingsChanged()
    {
        currentTab_ = recents_tab_detail::ChatsTab;
        mainStack_->setCurrentIndex(0);
    }

    void RecentsTab::showNoRecentsYet()
    {
        recentsLayout_->setCurrentIndex(0);
    }

    void RecentsTab::hideNoRecentsYet()
    {
        recentsLayout_->setCurrentIndex(1);
    }

    void RecentsTab::recentsScrollActionTriggered(int)
    {
        view_->verticalScrollBar()->setSingleStep(Utils::scaleValue(68));
    }

    const Logic::CustomAbstractListModel* RecentsTab::extractSourceModel(const QAbstractItemModel* _model) const
    {
        if (isUnknownsShown() || isContactListShown())
            return qobject_cast<const Logic::CustomAbstractListModel*>(_model);
        if (const auto proxy = qobject_cast<const FolderFilterProxyModel*>(_model))
            return qobject_cast<const Logic::CustomAbstractListModel*>(proxy->sourceModel());
        return nullptr;
    }

    // Source rows of the chat list model reach the view through the folder filter, so that a
    // filtered list selects and repaints the chat's own row.
    QModelIndex RecentsTab::viewIndexOfChat(const QString& _aimId) const
    {
        const auto source = Logic::GetRecentsModel()->contactIndex(_aimId);
        if (!source.isValid() || !isRecentsShown())
            return {};
        return folderFilter_->mapFromSource(source);
    }

    QString RecentsTab::getContactIdFromIndex(const QModelIndex& _index) const
    {
        if (!_index.isValid())
            return {};
        const auto model = _index.model();
        if (model == folderFilter_)
        {
            const auto source = folderFilter_->mapToSource(_index);
            return source.data(Qt::DisplayRole).value<Data::DlgState>().aimId;
        }
        if (model == Logic::GetRecentsModel())
            return _index.data(Qt::DisplayRole).value<Data::DlgState>().aimId;
        return {};
    }

    void RecentsTab::setKeyboardHighlight(bool _on)
    {
        if (auto delegate = qobject_cast<Logic::AbstractItemDelegateWithRegim*>(view_->itemDelegate()))
            delegate->setKeyboardNavigation(_on);
    }

    bool RecentsTab::isKeyboardFocused() const
    {
        const auto delegate = qobject_cast<Logic::AbstractItemDelegateWithRegim*>(view_->itemDelegate());
        return delegate && delegate->isKeyboardNavigation();
    }

    // --- folders

    QModelIndex RecentsTab::allChatsFolderIndex() const
    {
        const auto folders = recents_tab_detail::folderModel();
        if (!folders || !foldersModel_)
            return {};
        const int column = folders->rowOf(recents_tab_detail::allChatsFolderId);
        if (column < 0)
            return {};
        return foldersModel_->index(0, column);
    }

    void RecentsTab::onFoldersChanged()
    {
        if (MainPage::hasInstance() && isArchiveShown())
            return;
        if (!foldersView_->currentIndex().isValid())
        {
            if (const auto folders = recents_tab_detail::folderModel())
            {
                const int column = std::max(folders->rowOf(currentFolderId_), 0);
                if (foldersModel_ && column < foldersModel_->columnCount())
                    foldersView_->setCurrentIndex(foldersModel_->index(0, column));
            }
        }
        updateFoldersViewVisibility();
    }

    void RecentsTab::updateFoldersViewVisibility()
    {
        const auto folders = recents_tab_detail::folderModel();
        const bool show = Utils::isFoldersEnabled() && checkFoldersView() && folders && foldersModel_ && folders->rowCount() > 1 &&
                          currentTab_ == recents_tab_detail::ChatsTab && isRecentsShown();
        if (show)
        {
            foldersView_->show();
            const auto current = foldersView_->currentIndex();
            selectFolder(current.isValid() ? current : foldersModel_->index(0, 0), false);
        }
        else
        {
            foldersView_->hide();
            if (!isArchiveShown())
                updateRecentsView();
        }
    }

    void RecentsTab::onFolderClicked(const QModelIndex& _current)
    {
        selectFolder(_current, true);
    }

    void RecentsTab::selectFolder(const QModelIndex& _index, bool _scrollToTop)
    {
        const int type = _index.data(recents_tab_detail::FolderTypeRole).toInt();
        updateCurrentFolderId();
        const auto chats = _index.data(recents_tab_detail::FolderChatsRole).toStringList();
        const bool all = type == recents_tab_detail::allChatsFolderType;
        if (isRecentsShown())
        {
            folderFilter_->setChats(chats);
            folderFilter_->setFilterEnabled(!all);
        }
        auto recents = Logic::GetRecentsModel();
        recents->resetNoFilter(all);
        Q_EMIT recents->refreshAll();

        const int column = _index.column();
        QTimer::singleShot(100, this, [this, column]() { foldersView_->scrollToColumn(column); });

        const bool anyListed = std::any_of(chats.begin(), chats.end(), [recents](const QString& _c) { return recents->contains(_c); });
        listStack_->setCurrentIndex(all || anyListed ? 1 : 0);
        if (_scrollToTop)
            view_->scrollToTop();
    }

    void RecentsTab::updateRecentsView()
    {
        if (isArchiveShown())
        {
            applyArchiveFilter();
            return;
        }
        const auto current = foldersView_->currentIndex();
        const auto all = allChatsFolderIndex();
        if (!Utils::isFoldersEnabled() || !checkFoldersView() || !current.isValid() || current == all)
        {
            folderFilter_->setChats({});
            folderFilter_->setFilterEnabled(false);
            Logic::GetRecentsModel()->resetNoFilter(true);
            listStack_->setCurrentIndex(1);
            Q_EMIT Logic::GetRecentsModel()->refreshAll();
        }
    }

    void RecentsTab::updateCurrentFolderId()
    {
        const auto current = foldersView_->currentIndex();
        currentFolderId_ = current.isValid() ? current.data(recents_tab_detail::FolderIdRole).toInt() : -1;
    }

    void RecentsTab::onFolderRemove(int _folderId)
    {
        const auto current = foldersView_->currentIndex();
        if (!current.isValid() || current.data(recents_tab_detail::FolderIdRole).toInt() != _folderId)
            return;
        const auto all = allChatsFolderIndex();
        foldersView_->setCurrentIndex(all);
        selectFolder(all, true);
    }

    void RecentsTab::onFolderEditRequested()
    {
        if (currentFolderId_ != -1)
            openFolderSettings(currentFolderId_);
    }

    void RecentsTab::openFolderSettings(int _folderId)
    {
        // the folder settings page comes later; until then the request is only logged
        qInfo("folder settings requested for folder %d", _folderId);
    }

    void RecentsTab::openContextMenuFolders(const QPoint& _pos)
    {
        if (Utils::isFoldersEnabled())
            openContextMenuFoldersImpl(_pos);
    }

    void RecentsTab::openContextMenuFoldersImpl(const QPoint& _pos)
    {
        const auto index = foldersView_->indexAt(_pos);
        if (!index.isValid() || isUnknownsShown() || isContactListShown())
            return;
        if (index.data(recents_tab_detail::FolderTypeRole).toInt() == recents_tab_detail::allChatsFolderType)
            return;
        foldersMenu_->clear();
        const int id = index.data(recents_tab_detail::FolderIdRole).toInt();
        if (id != -1)
        {
            foldersMenu_->addActionWithIcon(
                QStringLiteral(":/folders_edit_icon"), QCoreApplication::translate("settings", "Edit folder"),
                QVariantMap{{QStringLiteral("command"), QStringLiteral("edit_folder")}, {QStringLiteral("folderId"), id}});
            foldersMenu_->addActionWithIcon(QStringLiteral(":/context_menu/deleteall"),
                                            QCoreApplication::translate("context_menu", "Remove folder"),
                                            QVariantMap{{QStringLiteral("command"), QStringLiteral("remove_folder")},
                                                        {QStringLiteral("folderId"), id},
                                                        {QStringLiteral("title"), index.data(Qt::DisplayRole).toString()}});
        }
        foldersMenu_->popup(QCursor::pos());
    }

    void RecentsTab::processContextMenuAction(QAction* _action)
    {
        if (!_action)
            return;
        const auto params = _action->data().toMap();
        const auto command = params.value(QStringLiteral("command")).toString();
        const int folderId = params.value(QStringLiteral("folderId")).toInt();
        if (command == QLatin1String("edit_folder"))
        {
            openFolderSettings(folderId);
        }
        else if (command == QLatin1String("remove_folder"))
        {
            const auto title = params.value(QStringLiteral("title")).toString();
            QMetaObject::invokeMethod(
                this, [this, folderId, title]() { confirmFolderRemoval(folderId, title); }, Qt::QueuedConnection);
        }
    }

    void RecentsTab::confirmFolderRemoval(int _folderId, const QString& _title)
    {
        const bool confirmed = Utils::getConfirmation(QCoreApplication::translate("popup_window", "Cancel"),
                                                      QCoreApplication::translate("popup_window", "Remove"),
                                                      QCoreApplication::translate("popup_window", "This will not affect the chats in it"),
                                                      QCoreApplication::translate("popup_window", "Remove folder '%1'?").arg(_title));
        if (!confirmed)
            return;
        if (const auto manager = recents_tab_detail::folderManager())
            manager->removeFolder(_folderId);
    }

    void RecentsTab::onConfigChanged()
    {
        updateThreadsButtonVisibility();
        onFoldersChanged();
    }

    // --- interaction

    void RecentsTab::itemClicked(const QModelIndex& _index)
    {
        if (!isRecentsShown())
            return;
        const auto aimId = getContactIdFromIndex(_index);
        if (!aimId.isEmpty())
            Logic::GetContactListModel()->setCurrent(aimId, -1, true);
    }

    // The row interactions beyond a left click on a chat come later.
    void RecentsTab::itemPressed(const QModelIndex&) {}
    void RecentsTab::itemPressedImpl(const QModelIndex&, Qt::MouseButtons) {}
    void RecentsTab::statsRecentItemPressed(const QModelIndex&) {}
    void RecentsTab::statsCLItemPressed(const QModelIndex&) {}
    void RecentsTab::onDragPositionUpdate(const QPoint&) {}
    void RecentsTab::dropMimeData(const QPoint&, const QMimeData*) {}
    void RecentsTab::touchScrollStateChangedRecents(QScroller::State) {}
    void RecentsTab::showPopupMenu(QAction*) {}
    void RecentsTab::autoScroll() {}
    void RecentsTab::searchEnterPressed() {}
    void RecentsTab::searchUpPressed() {}
    void RecentsTab::searchDownPressed() {}
    void RecentsTab::highlightFirstItem() {}
    void RecentsTab::scrollToItem(const QString&, QAbstractItemView::ScrollHint) {}
    void RecentsTab::changeSelected(const QString&) {}
    void RecentsTab::connectSearchWidget(SearchWidget*) {}
    void RecentsTab::dropKeyboardFocus() {}
    void RecentsTab::selectChat(const QString&) {}
    void RecentsTab::hideTooltips() {}

    void RecentsTab::leaveEvent(QEvent* _event)
    {
        QWidget::leaveEvent(_event);
    }

    void RecentsTab::resizeEvent(QResizeEvent* _event)
    {
        if (transitionAnimation_)
            transitionAnimation_->stop();
        if (transitionLabel_)
            transitionLabel_->hide();
        QWidget::resizeEvent(_event);
    }
} // namespace Ui
