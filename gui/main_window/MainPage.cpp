#include "gui/main_window/MainPage.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include "common.shared/config/config.h"
#include "common.shared/utils/testing.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/controls/ContextMenu.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LabelEx.h"
#include "gui/controls/Toast.h"
#include "gui/controls/WidgetsNavigator.h"
#include "gui/core_dispatcher.h"
#include "gui/folders/FolderManager.h"
#include "gui/gui_settings.h"
#include "gui/main_window/AppsPage.h"
#include "gui/main_window/ContactDialog.h"
#include "gui/main_window/GroupChatOperations.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/MessengerAppTabs.h"
#include "gui/main_window/contact_list/RecentsTab.h"
#include "gui/main_window/VideoManager.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/InfoStorage.h"
#include "gui/main_window/contact_list/Placeholders.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/contact_list/RecentsParams.h"
#include "gui/main_window/contact_list/SearchWidget.h"
#include "gui/main_window/contact_list/SelectContactsWidget.h"
#include "gui/main_window/contact_list/ServiceContacts.h"
#include "gui/main_window/contact_list/TopPanel.h"
#include "gui/main_window/history_control/EmptyConnectionInfoPage.h"
#include "gui/main_window/settings/GeneralSettingsWidget.h"
#include "gui/main_window/settings/MyProfilePage.h"
#include "gui/main_window/settings/SettingsHeader.h"
#include "gui/main_window/settings/SettingsTab.h"
#include "gui/main_window/sidebar/SidebarManager.h"
#include "gui/main_window/smiles_menu/Store.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/dialog_utils.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/features.h"
#include "gui/utils/unread_badges.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace main_page_detail
    {
        QPointer<MainPage>& single()
        {
            static QPointer<MainPage> page;
            return page;
        }

        // The smallest page that shows the column and the page container side by side.
        constexpr int twoFramesWidth = 660;
        constexpr int pageMinWidth = 380;
        constexpr int columnStartWidth = 328;
        constexpr int columnMin = 280;
        constexpr int columnMax = 400;
        constexpr int oneFrameColumnMin = 380;
        constexpr int sidebarMaxWidth = 581;
        constexpr int sidebarMinWidthThreads = 380;
        constexpr int sidebarMinWidth = 328;

        int sidebarMin()
        {
            return Utils::scaleValue(Utils::isThreadsEnabled() ? sidebarMinWidthThreads : sidebarMinWidth);
        }

        // The scale the splitter state is saved at; read once, as the scale takes effect at start.
        double splitterSaveScale()
        {
            static const double scale = Ui::getGuiSettings()->getDoubleValue("scale_coefficient", Utils::getBasicScaleCoefficient());
            return scale;
        }

        Ui::MainWindow* mainWindow()
        {
            return Utils::InterConnector::instance().getMainWindow();
        }

        void sendStats(int _event)
        {
            if (auto dispatcher = Ui::getDispatcher())
                dispatcher->sendStatsEvent(_event, {});
        }

        void openMessengerSettings(int _subPage)
        {
            auto page = MainPage::instance();
            if (auto apps = Utils::InterConnector::instance().getAppsPage())
                apps->selectSettingsTab();
            page->getSettingsPage()->getSettingsWidget()->showMessengerSettingsPage(_subPage);
            page->getMessengerTabs()->selectSettings(QStringLiteral("messenger"));
        }
    } // namespace main_page_detail

    using namespace main_page_detail;

    MainPage::MainPage(QWidget* _parent)
        : QWidget(_parent), tabs_(new MessengerTabs(this)), sidebar_(new SidebarManager(this)),
          frameManager_(new Logic::FrameManager(this)), pages_(new WidgetsNavigator(this)), contactDialog_(new ContactDialog(this)),
          callsPlaceholder_(new EmptyConnectionInfoPage(this)), recentsPage_(new RecentsPage(tabs_, this)),
          settingsPage_(new SettingsPage(this)), splitter_(new Splitter(Qt::Horizontal, this))
    {
        setObjectName(QStringLiteral("MainPage"));
        if (!single())
            single() = this;

        auto layout = Utils::emptyHLayout(this);
        connectFrameAndModels();
        connectHubCommands();

        pageColumn_ = Utils::emptyVLayout();
        pageColumn_->addWidget(settingsPage_->getHeader());
        pageColumn_->addWidget(pages_);
        pages_->addWidget(contactDialog_);
        pages_->addWidget(settingsPage_->getSettingsWidget());
        callsPlaceholder_->setPageKind(EmptyConnectionInfoPage::CallsHistory);
        pages_->addWidget(callsPlaceholder_);
        pages_->push(contactDialog_);

        splitter_->setChildrenCollapsible(false);
        connect(splitter_, &Splitter::moved, this, &MainPage::onSplitterMoved);
        splitter_->setOpaqueResize(true);
        splitter_->setHandleWidth(getSplitterHandleWidth());
        splitter_->setMouseTracking(true);
        tabs_->initTabs(recentsPage_);
        auto recentsTab = recentsPage_->getRecentsTab();
        tabs_->setRecentsTab(recentsTab);
        using ItemSelected = void (RecentsTab::*)(const QString&, qint64, qint64, const Ui::highlightsV&, bool);
        connect(recentsTab, static_cast<ItemSelected>(&RecentsTab::itemSelected), this,
                [this](const QString& _aimId) { onContactSelected(_aimId); });
        connect(recentsTab, static_cast<ItemSelected>(&RecentsTab::itemSelected), this, &MainPage::onItemSelected);
        column()->installEventFilter(this);
        if (isVisible())
            updateFrames(QSize(-1, -1), true);
        selectTab(TabType::Recents);
        pageColumn_->setContentsMargins(0, 0, 0, 0);
        pageContainer_ = new QWidget(this);
        pageContainer_->setLayout(pageColumn_);
        pageContainer_->setMinimumWidth(getPageMinWidth());
        splitter_->addWidget(column());
        splitter_->addWidget(pageContainer_);
        resetStretchFactors();

        layout->addWidget(splitter_);
        setFocus();

        connectSearch();
        connectPagesAndHub();
        connectSettingsAndCore();

        restoreSplitterState();
        updateUnreads();

        Testing::markForAutomation(splitter_, QStringLiteral("AS MainWindow splitView"));
        Testing::markForAutomation(pageContainer_, QStringLiteral("AS MainWindow pageContainer"));
        Testing::markForAutomation(pages_, QStringLiteral("AS Pages"));
        Testing::markForAutomation(contactDialog_, QStringLiteral("AS Dialog"));
        Testing::markForAutomation(callsPlaceholder_, QStringLiteral("AS CallsHistoryPage"));

#ifdef PALVEX_TESTS
        // end-to-end runs switch between the light and the dark theme to take screenshots in both
        auto switchScheme = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_T), this);
        connect(switchScheme, &QShortcut::activated, this,
                []
                {
                    Styling::getThemesContainer().switchColorScheme();
                    qInfo().noquote() << "colour scheme switched";
                });
#endif
    }

    // the sidebar manager goes before the frame manager; the widgets go with the page
    MainPage::~MainPage()
    {
        delete sidebar_;
        sidebar_ = nullptr;
        delete frameManager_;
        frameManager_ = nullptr;
    }

    MainPage* MainPage::instance(QWidget* _parent)
    {
        auto& page = single();
        if (!page)
            page = new MainPage(_parent);
        return page;
    }

    bool MainPage::hasInstance()
    {
        return !single().isNull();
    }

    void MainPage::reset()
    {
        auto& page = single();
        if (page)
            page->deleteLater();
        page = nullptr;
    }

    VideoManager* MainPage::getVideoManager()
    {
        return Ui::getVideoManager();
    }

    void MainPage::connectFrameAndModels()
    {
        connect(frameManager_, &Logic::FrameManager::switchToContentFrame, this, &MainPage::switchToContentFrame);
        connect(frameManager_, &Logic::FrameManager::switchToTabFrame, this, &MainPage::switchToTabFrame);
        connect(Logic::GetContactListModel(), &Logic::ContactListModel::needSwitchToRecents, this, &MainPage::openRecents);
    }

    void MainPage::connectHubCommands()
    {
        auto& hub = Utils::InterConnector::instance();
        connect(&hub, &Utils::InterConnector::compactModeChanged, this, &MainPage::showContactListColumn);
        connect(&hub, &Utils::InterConnector::contacts, this, &MainPage::openContacts);
        connect(&hub, &Utils::InterConnector::createGroupChat, this, [this] { createGroupChat(); });
        connect(&hub, &Utils::InterConnector::createChannel, this, &MainPage::createChannel);
        connect(&hub, &Utils::InterConnector::unknownsGoSeeThem, this,
                [this]
                {
                    unknownsShown_ = true;
                    recentsPage_->setTopPanelState(TopPanelWidget::Unknowns);
                    Q_EMIT Utils::InterConnector::instance().hideSearchDropdown();
                });
        connect(&hub, &Utils::InterConnector::unknownsGoBack, this,
                [this]
                {
                    unknownsShown_ = false;
                    openRecents();
                });
        connect(&hub, &Utils::InterConnector::addByNick, this, &MainPage::onAddByNick);
        connect(&hub, &Utils::InterConnector::switchToArchive, this, [this] { recentsPage_->setTopPanelState(TopPanelWidget::Archive); });
    }

    void MainPage::connectSearch()
    {
        auto& hub = Utils::InterConnector::instance();
        connect(&hub, &Utils::InterConnector::startSearchInDialog, this,
                [this](const QString& _aimId, const QString& _pattern) { startSearchInDialog(_aimId, _pattern); });
        connect(&hub, &Utils::InterConnector::setSearchFocus, this, &MainPage::setSearchFocus);
        connect(&hub, &Utils::InterConnector::searchEnd, this, &MainPage::onSearchEnd);
        auto search = getSearchWidget();
        connect(search, &SearchWidget::activeChanged, this,
                [this](bool _active)
                {
                    if (_active)
                        recentsPage_->enterSearch();
                });
    }

    void MainPage::connectPagesAndHub()
    {
        auto& hub = Utils::InterConnector::instance();
        connect(&hub, &Utils::InterConnector::messageSent, this, &MainPage::onMessageSent);
        connect(&hub, &Utils::InterConnector::myProfileBack, this, &MainPage::settingsHeaderBack);
        connect(&hub, &Utils::InterConnector::dialogClosed, this,
                [this](const QString& _aimId, bool _isCurrent)
                {
                    Q_UNUSED(_aimId)
                    if (_isCurrent && frameManager_->isOneFrameNotTab())
                        switchToTabFrame();
                });
        connect(&hub, &Utils::InterConnector::fastDropSearch, this, &MainPage::onFastDropSearch);
        connect(&hub, &Utils::InterConnector::openThread, this, &MainPage::onThreadOpened);
        connect(&hub, &Utils::InterConnector::profileSettingsShow, this, &MainPage::onProfileSettingsShow);
        connect(&hub, &Utils::InterConnector::generalSettingsShow, this, &MainPage::onGeneralSettingsShow);
        connect(&hub, &Utils::InterConnector::profileSettingsBack, pages_, &WidgetsNavigator::pop);
        connect(&hub, &Utils::InterConnector::attachPhoneBack, pages_, &WidgetsNavigator::pop);
        connect(&hub, &Utils::InterConnector::attachUinBack, pages_, &WidgetsNavigator::pop);
        connect(&hub, &Utils::InterConnector::popPagesToRoot, pages_, &WidgetsNavigator::poproot);
        connect(&hub, &Utils::InterConnector::showStickersStore, this, &MainPage::onShowStickersStore);
        connect(&hub, &Utils::InterConnector::closeAnySemitransparentWindow, this,
                [this](const Utils::CloseWindowInfo& _info)
                {
                    if (_info.reason_ != 1 && sidebar_->isVisible())
                        sidebar_->hideSidebar();
                });
        connect(&hub, &Utils::InterConnector::applicationLocked, this,
                [this]
                {
                    if (sidebar_->isVisible())
                        sidebar_->hideSidebar();
                });
    }

    void MainPage::connectSettingsAndCore()
    {
        connect(settingsPage_, &SettingsPage::backClicked, this, &MainPage::settingsHeaderBack);
        connect(Logic::GetContactListModel(), &Logic::ContactListModel::selectedContactChanged, this,
                [this](const QString& _new, const QString&) { onSelectedContactChanged(_new); });
        if (auto dispatcher = Ui::getDispatcher())
            connect(dispatcher, &core_dispatcher::chatJoinResultBlocked, this, &MainPage::onChatJoinBlocked);
        connect(pages_, &QStackedWidget::currentChanged, this, &MainPage::onPageChanged);
        connect(tabs_->getTabStack(), &QStackedWidget::currentChanged, this, &MainPage::tabBarCurrentChanged);
        connect(&Utils::InterConnector::instance(), &Utils::InterConnector::sidebarVisibilityChanged, this, &MainPage::updateFocus);
        connect(frameManager_, &Logic::FrameManager::frameCountModeChanged, contactDialog_,
                [this](FrameCountMode _mode) { contactDialog_->setFrameCountMode(int(_mode)); });
    }

    void MainPage::restoreSplitterState()
    {
        auto settings = Ui::getGuiSettings();
        const double scale = settings->getDoubleValue("scale_coefficient", Utils::getBasicScaleCoefficient());
        const double savedScale = settings->getDoubleValue("splitter_state_scale", 0.0);
        QByteArray state;
        settings->getRawValue("splitter_state", state);
        // a state saved at another scale holds widths that no longer fit
        if (!state.isEmpty() && scale == savedScale)
            splitter_->restoreState(state);
        else
            tabs_->resizeClColumn(Utils::scaleValue(columnStartWidth));
        tabs_->rememberClWidth();
    }

    void MainPage::armSplitterSave()
    {
        if (splitterSaveArmed_)
            return;
        auto window = mainWindow();
        if (!window)
            return;
        splitterSaveArmed_ = true;
        connect(window, &MainWindow::windowClose, this, &MainPage::saveSplitterState);
    }

    void MainPage::saveSplitterState()
    {
        auto settings = Ui::getGuiSettings();
        const double scale = splitterSaveScale();
        const QByteArray state = splitter_->saveState();
        settings->setRawValue(QStringLiteral("splitter_state"), state.constData(), state.size(), true);
        if (settings->getDoubleValue("splitter_state_scale", 0.0) != scale)
            settings->setDoubleValue(QStringLiteral("splitter_state_scale"), scale);
    }

    void MainPage::onSplitterMoved(int _desiredPos, int, int)
    {
        if (sidebar_->isVisible())
        {
            const int room = width() - _desiredPos;
            const int rest = getSplitterHandleWidth() + getPageMinWidth() + Utils::scaleValue(columnMin);
            if (room > Utils::scaleValue(sidebarMaxWidth) || rest + room > width())
                return;
            const int sidebarWidth = std::clamp(room, sidebarMin(), Utils::scaleValue(sidebarMaxWidth));
            sidebar_->setSidebarWidth(sidebarWidth);
            const int needed = sidebarWidth + pageContainer_->width() + tabs_->rememberedClWidth() + getSplitterHandleWidth();
            if (width() >= needed)
                tabs_->restoreClWidth();
            else
                tabs_->resizeClColumn(std::clamp(width() - getSplitterHandleWidth() - sidebarWidth - pageContainer_->width(),
                                                 Utils::scaleValue(columnMin), Utils::scaleValue(columnMax)));
        }
        armSplitterSave();
    }

    void MainPage::resetStretchFactors()
    {
        for (int i = 0; i < splitter_->count(); ++i)
            splitter_->setStretchFactor(i, i == 0 ? 0 : 1);
    }

    void MainPage::updateFrames(const QSize& _oldSize, bool _needUpdateFocus)
    {
        const int w = width();
        if (w != _oldSize.width())
        {
            sidebar_->onMainPageWidthChanged(w);
            resetStretchFactors();
            if (w < getTwoFramesMinWidth())
            {
                setFrameCountMode(FrameCountMode::One);
                tabs_->setClWidthRange(Utils::scaleValue(oneFrameColumnMin), getTwoFramesMinWidth() - 1);
                switch (frameManager_->getOneFrameMode())
                {
                case OneFrameMode::Tab:
                    switchToTabFrame();
                    break;
                case OneFrameMode::Content:
                    switchToContentFrame();
                    break;
                case OneFrameMode::Sidebar:
                    switchToSidebarFrame();
                    break;
                }
            }
            else
            {
                tabs_->setClWidthRange(Utils::scaleValue(columnMin), Utils::scaleValue(columnMax));
                const bool roomy = !(w < getTwoFramesMinWidth() + sidebarMin() && !column()->isHidden());
                const bool sidebarWanted = sidebar_->isVisible() || sidebar_->rememberedVisibility();
                setFrameCountMode(sidebarWanted && isSidebarInSplitter() && roomy ? FrameCountMode::Three : FrameCountMode::Two);
                Q_EMIT Utils::InterConnector::instance().currentPageChanged();
                if (pages_->currentWidget() == contactDialog_ && currentTab() == TabType::Settings)
                    tabs_->updateSettingsSelection();
                pageContainer_->show();
                column()->show();
            }
        }
        sidebar_->updateSidebarGeometry();
        if (_needUpdateFocus)
            sidebar_->updateFocusWidget();
        splitter_->refresh();
    }

    void MainPage::updateLayoutIfVisible(bool _needUpdateFocus)
    {
        if (isVisible())
            updateFrames(QSize(-1, -1), _needUpdateFocus);
    }

    void MainPage::resizeEvent(QResizeEvent* _event)
    {
        QWidget::resizeEvent(_event);
        updateFrames(_event->oldSize(), true);
    }

    bool MainPage::eventFilter(QObject* _object, QEvent* _event)
    {
        // the column's width drives the lists' row width; the splitter alone sizes the column
        if (pageContainer_ && _object == column() && _event->type() == QEvent::Resize)
        {
            const auto size = static_cast<QResizeEvent*>(_event)->size();
            recentsPage_->resize(size.width(), recentsPage_->height());
            tabs_->setClWidth(size.width());
            resetStretchFactors();
            return true;
        }
        return QWidget::eventFilter(_object, _event);
    }

    void MainPage::setFrameCountMode(FrameCountMode _mode)
    {
        if (_mode == frameManager_->getFrameCountMode())
            return;
        frameManager_->setFrameCountMode(_mode);
        contactDialog_->setFrameCountMode(int(_mode));
        if (store_)
            store_->setFrameCountMode(int(_mode));
        if (_mode == FrameCountMode::One && pages_->currentWidget() == callsPlaceholder_)
            switchToTabFrame();
    }

    FrameCountMode MainPage::getFrameCountMode() const
    {
        return frameManager_->getFrameCountMode();
    }

    MainPageFrameState MainPage::getFrameState() const
    {
        MainPageFrameState state;
        state.contactListVisible = column()->isVisible();
        state.pageContainerWidth = pageContainer_->width();
        state.sidebarInSplitter = isSidebarInSplitter();
        state.oneFrameMode = isOneFrame();
        state.oneFrameModeValue = int(frameManager_->getOneFrameMode());
        state.frameCountMode = int(frameManager_->getFrameCountMode());
        state.dialogCurrent = pages_->currentWidget() == contactDialog_;
        return state;
    }

    void MainPage::switchToTabFrame()
    {
        if (isOneFrame() && currentTab() == TabType::Settings && settingsPage_->getSettingsWidget()->isWebAppPageCurrent())
        {
            switchToContentFrame();
            return;
        }
        frameManager_->setOneFrameMode(OneFrameMode::Tab);
        column()->show();
        pageContainer_->hide();
        Q_EMIT Utils::InterConnector::instance().stopPttRecord();
        if (sidebar_->isVisible())
            sidebar_->hideSidebar();
        sidebar_->deleteOverlay();
        Q_EMIT Utils::InterConnector::instance().currentPageChanged();
    }

    void MainPage::switchToContentFrame()
    {
        frameManager_->setOneFrameMode(OneFrameMode::Content);
        settingsPage_->updateHeaderForContentFrame(currentTab() == TabType::Settings);
        pageContainer_->show();
        column()->hide();
        if (sidebar_->isVisible())
            sidebar_->hideSidebar();
        sidebar_->deleteOverlay();
        Q_EMIT Utils::InterConnector::instance().currentPageChanged();
    }

    void MainPage::switchToSidebarFrame()
    {
        frameManager_->setOneFrameMode(OneFrameMode::Sidebar);
        pageContainer_->hide();
        Q_EMIT Utils::InterConnector::instance().stopPttRecord();
        column()->hide();
        sidebar_->insertSidebar();
        updateFocus();
        Q_EMIT Utils::InterConnector::instance().currentPageChanged();
    }

    void MainPage::prepareSidebarFrame()
    {
        if (isOneFrame())
        {
            column()->hide();
            pageContainer_->hide();
        }
        Q_EMIT Utils::InterConnector::instance().stopPttRecord();
        frameManager_->setOneFrameMode(OneFrameMode::Sidebar);
        Q_EMIT Utils::InterConnector::instance().currentPageChanged();
    }

    void MainPage::restorePrevOneFrameMode()
    {
        frameManager_->setCurrentToPrevOneFrameMode();
        if (isOneFrame())
        {
            if (frameManager_->getOneFrameMode() == OneFrameMode::Content)
                switchToContentFrame();
            else
                switchToTabFrame();
        }
        setSidebarEscCancelAction(Action::Remove);
        Q_EMIT Utils::InterConnector::instance().currentPageChanged();
    }

    void MainPage::onSidebarHidden()
    {
        splitter_->refresh();
        setSidebarEscCancelAction(Action::Remove);
        Q_EMIT Utils::InterConnector::instance().setFocusOnInput(QString());
        Q_EMIT Utils::InterConnector::instance().currentPageChanged();
    }

    void MainPage::showContactListColumn()
    {
        if (splitter_->indexOf(column()) < 0)
            splitter_->replaceWidget(0, column());
        tabs_->setCompactLayout(false);
        recentsPage_->showSpacer(true);
        resetStretchFactors();
    }

    QWidget* MainPage::getContactDialog() const
    {
        return contactDialog_;
    }

    bool MainPage::isSidebarVisible() const
    {
        return sidebar_->isVisible();
    }

    bool MainPage::isSidebarWithThreadPage() const
    {
        return sidebar_->isVisible() && sidebar_->currentPageId().startsWith(QStringLiteral("thread/"));
    }

    bool MainPage::isSidebarContentVisible() const
    {
        return sidebar_->isSidebarContentVisible();
    }

    bool MainPage::isSidebarInFocus(bool _checkSearchFocus) const
    {
        return sidebar_->isSidebarInFocus(_checkSearchFocus);
    }

    QString MainPage::getSidebarPageId(bool _threadIdOnly) const
    {
        return sidebar_->currentPageId(_threadIdOnly);
    }

    QString MainPage::getSidebarAimId() const
    {
        return sidebar_->isVisible() ? sidebar_->currentPageId() : QString();
    }

    QString MainPage::getSidebarSelectedText() const
    {
        return sidebar_->selectedText();
    }

    int MainPage::getSidebarWidth() const
    {
        // no sidebar widget exists yet, so it takes no width from the page
        return 0;
    }

    SearchWidget* MainPage::getSearchWidget() const
    {
        return recentsPage_->getSearchWidget();
    }

    bool MainPage::hasSearchFocus() const
    {
        auto search = getSearchWidget();
        return search->hasFocus() || search->hasInputFocus();
    }

    bool MainPage::isSearchActive() const
    {
        return getSearchWidget()->isActive();
    }

    bool MainPage::isArchiveShown() const
    {
        return recentsPage_->isArchiveShown();
    }

    bool MainPage::isDialogCurrent() const
    {
        return pages_->currentWidget() == contactDialog_ && (!isOneFrame() || frameManager_->getOneFrameMode() == OneFrameMode::Content);
    }

    bool MainPage::isRecentsTabActive() const
    {
        return !GeneralDialog::isActive() && currentTab() == TabType::Recents;
    }

    bool MainPage::isRecentsRegimeSet() const
    {
        // the chat list's delegate has no regime of its own yet, so no regime is ever set
        return false;
    }

    int MainPage::getContactListColumnWidth() const
    {
        return column()->width();
    }

    int MainPage::getClWidth() const
    {
        return recentsPage_->getRecentsTab()->width();
    }

    void MainPage::setClWidth(int _width)
    {
        recentsPage_->resize(_width, recentsPage_->height());
        tabs_->setClWidth(_width);
    }

    TabType MainPage::currentTab() const
    {
        const int index = tabs_->currentIndex();
        return index < 0 ? TabType::Recents : TabType(index);
    }

    int MainPage::getTwoFramesMinWidth()
    {
        return Utils::scaleValue(twoFramesWidth);
    }

    int MainPage::getThreeFramesMinWidth()
    {
        return getTwoFramesMinWidth() + sidebarMin();
    }

    int MainPage::getPageMinWidth()
    {
        return Utils::scaleValue(pageMinWidth);
    }

    int MainPage::getSplitterHandleWidth()
    {
        return Utils::scaleValue(1);
    }

    void MainPage::showSettings(const QString& _id)
    {
        if (auto apps = Utils::InterConnector::instance().getAppsPage())
            apps->selectSettingsTab();
        tabs_->selectSettings(_id);
        if (isOneFrame())
            switchToContentFrame();
    }

    void MainPage::openFolderSettings(int _folderId)
    {
        if (auto apps = Utils::InterConnector::instance().getAppsPage())
            apps->selectSettingsTab();
        settingsPage_->getSettingsWidget()->openFolderSettings(_folderId);
        tabs_->selectSettings(QStringLiteral("messenger"));
    }

    bool MainPage::addPluginSettings(const QString& _id, const QString& _caption, QWidget* _widget, const QString& _icon)
    {
        auto settingsTab = tabs_->getSettingsTab();
        if (!settingsTab || !settingsTab->insertRow(_id, _caption, _icon))
            return false;
        return settingsPage_->getSettingsWidget()->addSettingsWidget(_id, _widget);
    }

    bool MainPage::removePluginSettings(const QString& _id)
    {
        auto settingsTab = tabs_->getSettingsTab();
        const bool row = settingsTab && settingsTab->removeRow(_id);
        const bool widget = settingsPage_->getSettingsWidget()->removeSettingsWidget(_id);
        return row && widget;
    }

    void MainPage::updateUnreads()
    {
        const auto counters = Ui::getUnreadsCounter();
        recentsPage_->setUnreadsBadge(counters.unreads);
        if (store_)
            store_->setBadgeText(Utils::getUnreadsBadgeText(int(counters.unreads + counters.unknownsUnreads)));
        if (auto window = mainWindow())
            window->updateWindowTitle();
    }

    void MainPage::repaintRecentsTab()
    {
        recentsPage_->getRecentsTab()->update();
    }

    void MainPage::notifyApplicationWindowActive(bool _active)
    {
        contactDialog_->notifyApplicationWindowActive(_active);
        if (!_active)
            Q_EMIT Utils::InterConnector::instance().stopPttRecord();
    }

    void MainPage::notifyUIActive(bool _active)
    {
        contactDialog_->notifyUIActive(_active);
    }

    void MainPage::onDialogSwitchedToEmpty()
    {
        if (sidebar_->isVisible())
            sidebar_->hideSidebar();
        contactDialog_->hideTopWidget();
    }

    void MainPage::selectRecentsTab(bool _needUpdateFocus)
    {
        updateLayoutIfVisible(_needUpdateFocus);
        tabs_->setCurrentIndex(int(TabType::Recents));
    }

    void MainPage::createChannel()
    {
        searchReset();
        Ui::createChannel(1);
    }

    void MainPage::createGroupChat(int _kind)
    {
        searchReset();
        Ui::createGroupChat({}, QString(), _kind);
    }

    void MainPage::openSurvey(const QString& _id, const QUrlQuery& _query)
    {
        SidebarParams params{true, int(getFrameCountMode()), -1, QString(), _query.toString()};
        sidebar_->showSidebarPage(QStringLiteral("survey/") + _id, params, 0, true);
    }

    void MainPage::showThreadInSidebar(const QString& _threadId)
    {
        sidebar_->showSidebarPage(QStringLiteral("thread/") + _threadId);
    }

    void MainPage::showMembersOperationResult(int _error, const QString& _contact, const QMap<QString, int>& _results)
    {
        Q_EMIT membersOperationResult(_error, _contact, _results);
    }

    void MainPage::leaveSearchInput()
    {
        if (unknownsShown_)
            recentsPage_->setTopPanelState(TopPanelWidget::Unknowns);
        auto search = getSearchWidget();
        search->clearInput();
        search->resetPlaceholder();
        search->setNonActive();
        Q_EMIT Utils::InterConnector::instance().disableSearchInDialog();
    }

    void MainPage::clearSearch(bool _keepFrame)
    {
        leaveSearchInput();
        if (_keepFrame)
            return;
        frameManager_->resetPrevOneFrameMode();
        if (isOneFrame())
            switchToTabFrame();
    }

    void MainPage::searchReset()
    {
        clearSearch(false);
        Q_EMIT Utils::InterConnector::instance().hideSearchDropdown();
        recentsPage_->setTopPanelState(TopPanelWidget::Recents);
        tabs_->showRecents();
    }

    bool MainPage::fastDropSearchResults() const
    {
        return Ui::getGuiSettings()->getBoolValue("fast_drop_search_results", false);
    }

    void MainPage::startSearchInDialog(const QString& _aimid, const QString& _pattern)
    {
        Q_UNUSED(_aimid)
        frameManager_->resetToTabFrame();
        updateLayoutIfVisible(false);
        tabs_->setCurrentIndex(int(TabType::Recents));
        recentsPage_->enterSearch();
        recentsPage_->clearSearchInput();
        if (currentTab() == TabType::Recents && (recentsPage_->isChatListShown() || recentsPage_->isArchiveShown()))
            getSearchWidget()->setFocusToInput();
        if (!_pattern.isEmpty())
            getSearchWidget()->setText(_pattern);
    }

    void MainPage::setSearchFocus()
    {
        if (currentTab() == TabType::Recents && (recentsPage_->isChatListShown() || recentsPage_->isArchiveShown()))
            getSearchWidget()->setFocus();
    }

    void MainPage::setSearchTabFocus()
    {
        if (currentTab() == TabType::Recents && (recentsPage_->isChatListShown() || recentsPage_->isArchiveShown()))
            getSearchWidget()->setTabFocus();
    }

    void MainPage::openRecents()
    {
        searchReset();
    }

    void MainPage::openArchive()
    {
        clearSearch(false);
        Q_EMIT Utils::InterConnector::instance().hideSearchDropdown();
        Q_EMIT Utils::InterConnector::instance().switchToArchive();
    }

    void MainPage::onFastDropSearch()
    {
        if (!fastDropSearchResults() || recentsPage_->topPanelState() != TopPanelWidget::Search)
            return;
        leaveSearchInput();
        Q_EMIT Utils::InterConnector::instance().hideSearchDropdown();
        recentsPage_->setTopPanelState(TopPanelWidget::Recents);
        tabs_->showRecents();
    }

    void MainPage::onMessageSent()
    {
        if (pages_->currentWidget() == contactDialog_ && recentsPage_->isUnknownsShown())
            return;
        if (fastDropSearchResults())
            searchReset();
    }

    void MainPage::onSearchEnd()
    {
        if (recentsPage_->isArchiveShown())
        {
            openArchive();
            return;
        }
        if (pages_->currentWidget() == contactDialog_ && recentsPage_->isUnknownsShown())
            return;
        searchReset();
    }

    void MainPage::recentsTopPanelBack()
    {
        unknownsShown_ = false;
        if (recentsPage_->restoreSavedSearch())
        {
            tabs_->showRecents();
            return;
        }
        if (recentsPage_->isArchiveShown())
        {
            recentsPage_->setTopPanelState(TopPanelWidget::Recents);
            tabs_->showRecents();
            return;
        }
        searchReset();
    }

    void MainPage::openCalls()
    {
        if (sidebar_->isVisible())
            sidebar_->hideSidebar();
        if (!isOneFrame())
            tabs_->updateSettingsSelection();
        contactDialog_->notifyUIActive(true);
    }

    void MainPage::openContacts()
    {
        searchReset();
        SelectContactsWidget picker(SelectContactsWidget::Contacts, QCoreApplication::translate("popup_window", "Contacts"), mainWindow());
        Logic::updatePlaceholders({Logic::PlaceholderKind::ContactList, Logic::PlaceholderKind::Recents});
        picker.show();
    }

    void MainPage::onArchiveVisibilityChanged(bool _isVisible)
    {
        if (!_isVisible && recentsPage_->isArchiveShown())
            searchReset();
    }

    void MainPage::tabBarCurrentChanged(int _index)
    {
        const auto tab = TabType(_index);
        if (fastDropSearchResults() && recentsPage_->topPanelState() == TopPanelWidget::Search)
        {
            auto search = getSearchWidget();
            search->setResetFlag(true);
            search->clearInput();
            search->setResetFlag(false);
        }
        if (tab != TabType::Settings)
            settingsPage_->getHeader()->hide();

        if (tab == TabType::Calls || tab == TabType::Settings)
        {
            sidebar_->suppressSidebar(true);
        }
        else
        {
            sidebar_->suppressSidebar(false);
            if (tab == TabType::Contacts || tab == TabType::Recents)
            {
                pages_->poproot();
                if (sidebar_->rememberedVisibility())
                {
                    if (isOneFrame())
                        switchToSidebarFrame();
                }
                else if (tab == TabType::Recents && isOneFrame())
                {
                    if (contactDialog_->lastSelection().aimId.isEmpty())
                        switchToTabFrame();
                    else
                        switchToContentFrame();
                }
            }
        }

        if (tab == TabType::Calls)
        {
            pages_->push(callsPlaceholder_);
        }
        else if (tab == TabType::Settings)
        {
            if (isOneFrame())
                switchToTabFrame();
            else
                tabs_->updateSettingsSelection();
        }

        contactDialog_->notifyUIActive(tab != TabType::Settings);
        if (tab == TabType::Settings)
            Q_EMIT Utils::InterConnector::instance().stopPttRecord();

        if (tab == TabType::Settings)
        {
            updateLayoutIfVisible(true);
            tabs_->setCurrentIndex(int(TabType::Settings));
        }
        else if (tab != TabType::Calls && tab != TabType::Recents && getSearchWidget()->isEmpty())
        {
            openRecents();
        }
    }

    void MainPage::onTabClicked(TabType _tabType, bool _isSameTabClicked)
    {
        if (_tabType == TabType::Recents && _isSameTabClicked)
        {
            unknownsShown_ = false;
            if (recentsPage_->isArchiveShown())
                openArchive();
            else
                searchReset();
            sendStats(7007);
            if (auto window = mainWindow())
                window->activateNextUnread();
        }
        else if (_tabType == TabType::Recents)
        {
            sendStats(62000);
        }
        else if (_tabType == TabType::Settings)
        {
            sendStats(63000);
        }
    }

    void MainPage::selectTab(TabType _tab, bool _needUpdateFocus)
    {
        updateLayoutIfVisible(_needUpdateFocus);
        tabs_->setCurrentIndex(int(_tab));
    }

    void MainPage::closeThreadInfo(const QString& _threadId)
    {
        SidebarParams params{true, int(getFrameCountMode()), -1, threadOrigin_, QString()};
        sidebar_->showSidebarPage(QStringLiteral("thread/") + _threadId, params, 0, false);
    }

    void MainPage::settingsHeaderBack()
    {
        if (settingsPage_->handleBack())
            return;
        if (isOneFrame())
        {
            switchToTabFrame();
            settingsPage_->getHeader()->setText(QString());
            return;
        }
        settingsPage_->getHeader()->hide();
        pages_->poproot();
        searchReset();
        updateLayoutIfVisible(true);
        tabs_->setCurrentIndex(int(TabType::Recents));
        Q_EMIT Utils::InterConnector::instance().headerBack();
    }

    void MainPage::onContactSelected(const QString& _contact)
    {
        frameManager_->setOneFrameMode(OneFrameMode::Content);
        if (isOneFrame())
        {
            pageContainer_->show();
            column()->hide();
        }
        pages_->poproot();
        settingsPage_->getHeader()->hide();
        if (currentTab() != TabType::Recents && currentTab() != TabType::Contacts)
        {
            updateLayoutIfVisible(true);
            tabs_->setCurrentIndex(int(TabType::Recents));
        }

        auto& hub = Utils::InterConnector::instance();
        const bool sidebarFollows = !_contact.isEmpty() && !Logic::ServiceContacts::isServiceContact(_contact) &&
                                    getFrameCountMode() == FrameCountMode::Three && isSidebarVisible() && isSidebarInSplitter();
        if (sidebarFollows)
        {
            Q_EMIT hub.closeAnySemitransparentWindow({-1, 1});
            sidebar_->updateSidebarContact(_contact);
        }
        else
        {
            // the threads feed keeps an open thread beside it
            Q_EMIT hub.closeAnySemitransparentWindow({-1, _contact == Logic::ServiceContacts::threadsId() ? 1 : 0});
        }
        if (!recentsPage_->isSearchResultsShown())
            Q_EMIT hub.hideSearchDropdown();
    }

    void MainPage::onItemSelected(const QString& _aimId, qlonglong _messageId, qlonglong, const highlightsV& _highlights,
                                  bool _ignoreScroll)
    {
        contactDialog_->onContactSelected(_aimId, _messageId, _highlights, _ignoreScroll);
    }

    void MainPage::setSidebarEscCancelAction(Action)
    {
        // the escape chain gets the sidebar once a sidebar widget exists
    }

    void MainPage::updateFocus()
    {
        const bool allowed = !(isSidebarVisible() && !isSidebarInSplitter());
        getSearchWidget()->setFocusPolicy(allowed ? Qt::TabFocus : Qt::NoFocus);
    }

    void MainPage::onSelectedContactChanged(const QString& _new)
    {
        if (!_new.isEmpty())
            return;
        if (frameManager_->isOneFrameNotTab())
            switchToTabFrame();
        else
            frameManager_->setOneFrameMode(OneFrameMode::Tab);
    }

    void MainPage::onPageChanged()
    {
        auto& hub = Utils::InterConnector::instance();
        if (pages_->currentWidget() != contactDialog_)
            Q_EMIT hub.hideSearchDropdown();
        if (currentTab() != TabType::Settings)
            Q_EMIT hub.leaveFoldersSettings();
        Q_EMIT hub.currentPageChanged();
    }

    void MainPage::onGeneralSettingsShow(const QString& _settingId)
    {
        if (isOneFrame() && currentTab() == TabType::Settings)
            switchToContentFrame();
        auto settings = settingsPage_->getSettingsWidget();
        settings->setSettings(_settingId);
        pages_->push(settings);
    }

    void MainPage::onProfileSettingsShow(const QString& _uin)
    {
        if (!isVisible())
            return;
        if (!_uin.isEmpty())
        {
            sidebar_->showSidebar(_uin);
            return;
        }
        if (!profilePage_)
        {
            profilePage_ = new MyProfilePage(this);
            Testing::markForAutomation(profilePage_, QStringLiteral("AS ProfilePage"));
            pages_->addWidget(profilePage_);
        }
        profilePage_->initFor(QString(), SidebarParams{true, 0, -1, QString(), QString()});
        pages_->push(profilePage_);
        if (isOneFrame() && currentTab() == TabType::Settings)
            switchToContentFrame();
    }

    void MainPage::onShowStickersStore()
    {
        if (!store_)
        {
            store_ = new Stickers::Store(this);
            connect(store_, &Stickers::Store::back, this,
                    [this]
                    {
                        settingsPage_->getHeader()->hide();
                        pages_->poproot();
                    });
            Testing::markForAutomation(store_, QStringLiteral("AS StickersPage"));
            pages_->addWidget(store_);
        }
        const auto counters = Ui::getUnreadsCounter();
        store_->setBadgeText(Utils::getUnreadsBadgeText(int(counters.unreads + counters.unknownsUnreads)));
        store_->setFrameCountMode(int(getFrameCountMode()));
        pages_->push(store_);
        store_->reload();
        settingsPage_->getHeader()->hide();
    }

    void MainPage::onThreadOpened(const QString& _aimid, qint64 _msgId, const QString& _fromPage)
    {
        if (_aimid.isEmpty())
            return;
        const auto threadsFeed = Logic::ServiceContacts::threadsId();
        auto dispatcher = Ui::getDispatcher();
        auto storage = dispatcher ? dispatcher->getInfoStorage() : nullptr;
        if (_fromPage != threadsFeed && storage && storage->isNotMember(_fromPage))
        {
            const auto text = storage->isChannel(_fromPage)
                                  ? QCoreApplication::translate("popup_window", "Only channel subscribers can view replies")
                                  : QCoreApplication::translate("popup_window", "Only chat members can view replies");
            Utils::showToastOverMainWindowNamed(text, 1, QString());
            return;
        }
        threadOrigin_ = _fromPage;
        const auto origin = _fromPage == threadsFeed ? contactDialog_->threadOriginChat(_fromPage, _aimid) : _fromPage;
        SidebarParams params{true, int(getFrameCountMode()), _msgId, origin, QString()};
        sidebar_->showSidebarPage(QStringLiteral("thread/") + _aimid, params, 0, true);
        Q_EMIT Utils::InterConnector::instance().setFocusOnInput(_aimid);
    }

    void MainPage::onAddByNick()
    {
        if (frameManager_->isOneFrameNotTab())
            switchToTabFrame();
        if (currentTab() == TabType::Settings)
        {
            updateLayoutIfVisible(true);
            tabs_->setCurrentIndex(int(TabType::Recents));
        }
        // the contacts and calls tabs have no search input of their own yet
        auto search = getSearchWidget();
        search->setFocusToInput();
        const bool nicknames = config::get().is_on(config::features::has_nicknames);
        search->setTempPlaceholder(nicknames ? QCoreApplication::translate("add_widget", "Enter nickname")
                                             : QCoreApplication::translate("add_widget", "Enter email"));
    }

    void MainPage::onChatJoinBlocked(const QString& _stamp)
    {
        auto dispatcher = Ui::getDispatcher();
        const auto chatId = dispatcher && dispatcher->getInfoStorage() ? dispatcher->getInfoStorage()->getChatIdByStamp(_stamp) : QString();
        const auto name = Logic::GetFriendlyContainer()->getFriendly(chatId);
        Utils::showInfoDialog(QCoreApplication::translate("popup_window", "OK"),
                              QCoreApplication::translate("popup_window", "You were blocked by admins"),
                              QCoreApplication::translate("popup_window", "%1 is now unavailable").arg(name), mainWindow());
    }

    ContextMenu* MainPage::createMessengerAppMenu(QWidget* _parent)
    {
        auto menu = new ContextMenu(_parent);
        Testing::markForAutomation(menu, QStringLiteral("AS MessengerApp menu"));
        auto markRead = menu->addActionWithIcon(QStringLiteral(":/controls/delivered"),
                                                QCoreApplication::translate("tooltips", "Mark all as read"), {});
        markRead->setShortcut({});
        connect(markRead, &QAction::triggered, [] { Logic::GetRecentsModel()->markAllAsRead(); });
        if (!Utils::isFoldersEnabled())
            return menu;

        menu->addSeparator();
        auto dispatcher = Ui::getDispatcher();
        auto folders = dispatcher && dispatcher->getFolderManager() ? dispatcher->getFolderManager()->getFolderModel() : nullptr;
        const int64_t rows = folders ? folders->rowCount() : 0;
        if (Ui::checkFoldersView() && rows <= Utils::getCustomFoldersLimit())
        {
            auto create = menu->addActionWithIcon(QStringLiteral(":/folders_plus_icon"),
                                                  QCoreApplication::translate("settings", "Create folder"), {});
            create->setShortcut({});
            connect(create, &QAction::triggered, [] { openMessengerSettings(2); });
        }
        if (rows > 1)
        {
            auto edit =
                menu->addActionWithIcon(QStringLiteral(":/folders_edit_icon"), QCoreApplication::translate("settings", "Edit folders"), {});
            edit->setShortcut({});
            connect(edit, &QAction::triggered, [] { openMessengerSettings(1); });
        }
        return menu;
    }
} // namespace Ui
