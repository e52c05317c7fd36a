#include "gui/main_window/AppsPage.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>

#include "common.shared/utils/testing.h"
#include "gui/app_config.h"
#include "gui/controls/SemitransparentWindowAnimated.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/AppsHistory.h"
#include "gui/main_window/MainPage.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/mini_apps/MiniAppWebViewPage.h"
#include "gui/main_window/mini_apps/QloPluginManager.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/features.h"
#include "gui/utils/register/MailClientRegister.h"
#include "gui/utils/unread_badges.h"

namespace Ui
{
    namespace apps_page_detail
    {
        const QString& messengerPageId()
        {
            static const QString id = QStringLiteral("MessengerPage");
            return id;
        }

        const QString& webPageId()
        {
            static const QString id = QStringLiteral("WebPage");
            return id;
        }

        constexpr int kSemiWindowDurationMs = 200;
        constexpr int kMessengerRetryMs = 1000;

        bool isTovrikPluginEnabled()
        {
            const auto config = getAppConfig();
            return config && config->isTovrikPluginEnabled();
        }

        QString chatsTitle()
        {
            return QCoreApplication::translate("tab", "Chats");
        }

        // The tabs outside group policy while the container has stored no order of its own.
        QStringList builtInOrder(const QString& _callsId)
        {
            return {Utils::MiniApps::getMessengerId(), _callsId, Utils::MiniApps::getAmailId(), Utils::MiniApps::getContactsId(),
                    Utils::MiniApps::getSettingsId()};
        }
    } // namespace apps_page_detail

    using namespace apps_page_detail;
    namespace MiniApps = Utils::MiniApps;

    AppsPage::AppsPage(QWidget* _parent)
        : QWidget(_parent), stack_(new QStackedWidget(this)), navigationBar_(new AppsNavigationBar(this)),
          semiWindow_(new SemitransparentWindowAnimated(this, kSemiWindowDurationMs)), history_(std::make_unique<SuperApp::History>()),
          messengerRetryTimer_(new QTimer(this)), pluginManager_(std::make_unique<QloPluginManager>())
    {
        setObjectName(QStringLiteral("AppsPage"));
        qRegisterMetaType<OpenTabType>("OpenTabType");
        qRegisterMetaType<Logic::KeepWebPage>("Logic::KeepWebPage");

        const bool groupPolicy = Utils::isGroupPolicyEnabled();
        if (!groupPolicy)
        {
            tabsOrder_ = builtInOrder(callsTabInfo().second);
            if (isTovrikPluginEnabled())
                tabsOrder_.insert(tabsOrder_.indexOf(MiniApps::getSettingsId()), MiniApps::getTovrikPluginId());
        }
        else
        {
            tabsOrder_ << MiniApps::getSettingsId();
        }

        auto layout = Utils::emptyHLayout(this);
        setupNavigationBar();
        layout->addWidget(navigationBar_);

        if (!navigationBar_->hasTab(MiniApps::getSharedMiniAppId()))
            addSharedMiniAppTab();
        addMessengerPage();

        // current while no app page is
        auto empty = new QWidget(stack_);
        pages_[QString()] = empty;
        stack_->addWidget(empty);
        stack_->setCurrentWidget(empty);
        if (!groupPolicy && messengerPage_)
            stack_->setCurrentWidget(messengerPage_);

        if (!groupPolicy)
        {
            addCallsTab();
            addContactsTab();
            if (!navigationBar_->hasTab(MiniApps::getAmailId()))
                onAppsUpdate(MiniApps::getAmailId());
        }

        navigationBar_->setVisible(true);
        addSettingsTab();

        auto& hub = Utils::InterConnector::instance();
        if (auto dispatcher = getDispatcher())
            connect(dispatcher, &core_dispatcher::im_created, this, &AppsPage::loggedIn);
        connect(&hub, &Utils::InterConnector::logout, this, [this] { navigationBar_->resetStatusButton(); });
        connect(&hub, &Utils::InterConnector::composeEmail, this, &AppsPage::onComposeEmail);
        connect(&hub, &Utils::InterConnector::searchTaskHashtag, this, &AppsPage::searchTaskHashtag);
        connect(&hub, &Utils::InterConnector::processCalendarEvent, this, &AppsPage::processCalendarEvent);
        connect(&hub, &Utils::InterConnector::headerBack, this,
                [this]
                {
                    if (navigationBar_->hasTab(MiniApps::getMessengerId()))
                        navigationBar_->selectTab(MiniApps::getMessengerId(), OpenTabType::back);
                });
        connect(&hub, &Utils::InterConnector::goToPrevAppFromDialogs, this, &AppsPage::goToPrevHistoryPage);
        connect(&hub, &Utils::InterConnector::openDialogFromMiniApp, this,
                [](const QString& _aimId, qlonglong _id) { Utils::InterConnector::instance().openDialog(_aimId, _id); });

        auto container = Logic::getMiniAppsContainer();
        connect(container, &Logic::MiniAppsContainer::appIconUpdated, navigationBar_, &AppsNavigationBar::updateTabIcons);
        connect(container, &Logic::MiniAppsContainer::updateApps, this, &AppsPage::onAppsUpdate, Qt::QueuedConnection);
        connect(container, &Logic::MiniAppsContainer::removeTab, this, &AppsPage::onRemoveTab);
        connect(container, &Logic::MiniAppsContainer::removeApp, this, &AppsPage::onRemoveApp);
        connect(container, &Logic::MiniAppsContainer::updateAppFields, this, &AppsPage::onUpdateAppFields);
        connect(container, &Logic::MiniAppsContainer::removeHiddenPage, this, &AppsPage::onRemoveHiddenPage, Qt::QueuedConnection);
        connect(container, &Logic::MiniAppsContainer::requestAppWithParam, this, &AppsPage::openApp);
        connect(&hub, &Utils::InterConnector::updateMiniAppCounter, this,
                [this](const QString& _id, int _counter) { setBadgeText(_id, Utils::getUnreadsBadgeText(_counter)); });
        connect(&hub, &Utils::InterConnector::requestApp, this, &AppsPage::openApp);

        loggedIn();
        layout->addWidget(stack_);
        Testing::markForAutomation(stack_, QStringLiteral("AS AppsPage AppsPages"));
        semiWindow_->setCloseWindowInfo({-1, 1});
        semiWindow_->hide();
        connect(history_.get(), &SuperApp::History::removedAppsFromGlobalHistory, this, &AppsPage::onRemoveAppsFromGlobalHistory);
        messengerRetryTimer_->setSingleShot(true);
        connect(messengerRetryTimer_, &QTimer::timeout, this, &AppsPage::showMessengerTab);
    }

    AppsPage::~AppsPage()
    {
        MainPage::reset();
        chatsTab_.clear();
        messengerPage_.clear();
        // the overlay lives on the window, which outlives the page
        delete semiWindow_.data();
    }

    void AppsPage::setupNavigationBar()
    {
        navigationBar_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        Testing::markForAutomation(navigationBar_, QStringLiteral("AS AppsPage AppsNavigationBar"));
        connect(navigationBar_, &AppsNavigationBar::appTabClicked, this, &AppsPage::onTabClicked);
        connect(navigationBar_, &AppsNavigationBar::reloadWebPage, this, &AppsPage::reloadWebAppPage);
    }

    void AppsPage::addMessengerPage()
    {
        messengerPage_ = MainPage::instance(this);
        Testing::markForAutomation(messengerPage_, QStringLiteral("AS MessengerPage"));
        addPage(messengerPageId(), messengerPage_);
        if (!Utils::isGroupPolicyEnabled())
        {
            setCurrentPage(messengerPageId());
            chatsTab_ = addNavigationTab(
                {MiniApps::getMessengerId(), chatsTitle(), QStringLiteral(":/tab/chats"), QStringLiteral(":/tab/chats_active")});
            Testing::markForAutomation(chatsTab_, QStringLiteral("AS AppTab AS MessengerPage"));
        }
    }

    void AppsPage::addSharedMiniAppTab()
    {
        addNavigationTab({MiniApps::getSharedMiniAppId(), QStringLiteral("SharedMiniApp"), QString(), QString()});
    }

    AppBarItem* AppsPage::addNavigationTab(const AppMetadata& _app)
    {
        auto item = navigationBar_->addTab(tabsOrder_, _app);
        tabs_[_app.id_] = item;
        return item;
    }

    std::pair<bool, QString> AppsPage::callsTabInfo()
    {
        const auto voip = Logic::getMiniAppsContainer()->app(MiniApps::getVoipId());
        const bool isVoip = voip.isValid() && voip.isEnabled();
        return {isVoip, isVoip ? MiniApps::getVoipId() : MiniApps::getCallsId()};
    }

    void AppsPage::addCallsTab()
    {
        const auto [isVoip, id] = callsTabInfo();
        if (navigationBar_->hasTab(id))
            return;
        if (isVoip)
            navigationBar_->removeTab(MiniApps::getCallsId());
        auto item = navigationBar_->addTab(tabsOrder_, {id, QCoreApplication::translate("tab", "Calls"), QStringLiteral(":/tab/calls"),
                                                        QStringLiteral(":/tab/calls_active")});
        Testing::markForAutomation(item, QStringLiteral("AS Tab AS CallsTab"));
        if (isVoip)
            onAppsUpdate(id);
    }

    void AppsPage::addContactsTab()
    {
        if (!Utils::isContactsTabNeeded())
            return;
        const auto title = QCoreApplication::translate("tab", "Orgstructure%1").arg(QChar(0x1D5D));
        auto item = navigationBar_->addTab(
            tabsOrder_, {MiniApps::getContactsId(), title, QStringLiteral(":/tab/contacts"), QStringLiteral(":/tab/contacts_active")});
        Testing::markForAutomation(item, QStringLiteral("AS Tab AS ContactsTab"));
    }

    void AppsPage::addSettingsTab()
    {
        auto item = navigationBar_->addBottomTab({MiniApps::getSettingsId(), QCoreApplication::translate("tab", "Settings"),
                                                  QStringLiteral(":/tab/settings"), QStringLiteral(":/tab/settings_active")});
        Testing::markForAutomation(item, QStringLiteral("AS Tab AS SettingsTab"));
    }

    void AppsPage::addPage(const QString& _id, QWidget* _widget)
    {
        // a page that is gone no longer holds its id
        if (const auto it = pages_.find(_id); it != pages_.end() && it->second)
        {
            qWarning("page [%s] already added", qUtf8Printable(_id));
            return;
        }
        pages_[_id] = _widget;
        stack_->addWidget(_widget);
        qInfo("page [%s] added", qUtf8Printable(_id));
        Q_EMIT pageAdded(_id);
    }

    void AppsPage::setCurrentPage(const QString& _id)
    {
        const auto it = pages_.find(_id);
        if (it == pages_.end() || !it->second)
        {
            qCritical("unknown page [%s]", qUtf8Printable(_id));
            return;
        }
        qInfo("set current page [%s]", qUtf8Printable(_id));
        stack_->setCurrentWidget(it->second);
    }

    QString AppsPage::currentPageId() const
    {
        const auto current = stack_->currentWidget();
        for (const auto& [id, page] : pages_)
        {
            if (page && page == current)
                return id;
        }
        return {};
    }

    void AppsPage::removePageEntry(const QString& _id)
    {
        const auto it = pages_.find(_id);
        if (it == pages_.end())
            return;
        if (it->second)
            stack_->removeWidget(it->second);
        pages_.erase(it);
        if (stack_->currentWidget() == nullptr || !stack_->currentWidget()->isVisibleTo(stack_))
        {
            if (const auto empty = pages_.find(QString()); empty != pages_.end() && empty->second)
                stack_->setCurrentWidget(empty->second);
        }
    }

    AppBarItem* AppsPage::addTab(QWidget* _page, const AppMetadata& _app, const QString& _title, bool _select)
    {
        Q_UNUSED(_page)
        Q_UNUSED(_title)
        if (!navigationBar_)
            return nullptr;
        // web apps come with the mini apps; until then a tab without its page only joins the bar
        if (navigationBar_->hasTab(_app.id_))
            return nullptr;
        auto item = addNavigationTab(_app);
        Q_UNUSED(_select)
        return item;
    }

    void AppsPage::setBadgeText(const QString& _appId, const QString& _text)
    {
        const auto it = tabs_.find(_appId);
        if (it == tabs_.end() || !it->second)
        {
            qWarning("unknown app \"%s\"", qUtf8Printable(_appId));
            return;
        }
        it->second->setBadgeText(_text);
    }

    MainPage* AppsPage::messengerPage() const
    {
        return messengerPage_.data();
    }

    bool AppsPage::isMessengerPageCurrent() const
    {
        return messengerPage_ && MainPage::hasInstance() && stack_->currentWidget() == MainPage::instance();
    }

    bool AppsPage::isChatDialogCurrent() const
    {
        return isMessengerPageCurrent() && messengerPage_->isDialogCurrent();
    }

    bool AppsPage::isTasksAppCurrent() const
    {
        const auto web = webViewPage();
        return web && stack_->currentWidget() == web && web->appId() == MiniApps::getTasksId();
    }

    bool AppsPage::isWebAppShown() const
    {
        const auto web = webViewPage();
        return web && stack_->currentWidget() == web;
    }

    MiniAppWebViewPage* AppsPage::webViewPage() const
    {
        const auto it = pages_.find(webPageId());
        return it == pages_.end() ? nullptr : qobject_cast<MiniAppWebViewPage*>(it->second.data());
    }

    int AppsPage::tabIndexForApp(const QString& _id)
    {
        if (_id == MiniApps::getCallsId() || _id == MiniApps::getVoipId())
            return int(TabType::Calls);
        if (_id == MiniApps::getContactsId())
            return int(TabType::Contacts);
        if (_id == MiniApps::getSettingsId())
            return int(TabType::Settings);
        return int(TabType::Recents);
    }

    void AppsPage::onAppsUpdate(const QString& _selectedId)
    {
        const bool groupPolicy = Utils::isGroupPolicyEnabled();
        auto container = Logic::getMiniAppsContainer();
        auto ids = container->appIds();
        if (groupPolicy && ids.isEmpty())
            setCurrentPage(QString());
        if (!groupPolicy)
        {
            if (ids.isEmpty())
                ids = builtInOrder(callsTabInfo().second);
            ids.prepend(MiniApps::getMessengerId());
            if (isTovrikPluginEnabled())
            {
                const auto settings = ids.indexOf(MiniApps::getSettingsId());
                if (settings >= 0)
                    ids.insert(settings, MiniApps::getTovrikPluginId());
                else
                    ids.push_back(MiniApps::getTovrikPluginId());
            }
        }
        QStringList order;
        for (const auto& id : std::as_const(ids))
        {
            if (order.isEmpty() || order.back() != id)
                order.push_back(id);
        }
        if (order != tabsOrder_)
            tabsOrder_ = order;

        for (const auto& id : std::as_const(tabsOrder_))
        {
            if (id.isEmpty())
                continue;
            const auto app = container->app(id);
            bool candidate = false;
            if (groupPolicy)
                candidate = app.type() == 1 || app.type() == 2;
            else
                candidate = id != MiniApps::getMessengerId() && id != MiniApps::getCallsId() && id != MiniApps::getContactsId() &&
                            id != MiniApps::getSettingsId();
            if (candidate && app.isValid() && app.isEnabled())
            {
                const auto title = !groupPolicy && id == MiniApps::getMailId() ? QCoreApplication::translate("tab", "Mail") : app.name();
                if (auto item = addTab(nullptr, {id, app.name(), app.icon(false), app.icon(true)}, title, id == _selectedId))
                    Testing::markForAutomation(item, QStringLiteral("AS AppTab %1").arg(app.accessibleName()));
                navigationBar_->updateTabFields(id);
            }
            else if (id == MiniApps::getCallsId())
            {
                updateCallsTab();
            }
            else if (id == MiniApps::getMessengerId() && !groupPolicy)
            {
                updateMessengerTab();
            }
            if (id == _selectedId)
                selectTab(id, OpenTabType::quiet);
        }
        updateMessengerTab();
        updateCallsTab();
        Utils::MailClientRegister::instance()->registrate();
    }

    void AppsPage::updateCallsTab()
    {
        const auto [isVoip, id] = callsTabInfo();
        if (tabsOrder_.contains(id) || isVoip)
        {
            addCallsTab();
            navigationBar_->updateTabIcons(id);
        }
        else
        {
            navigationBar_->removeTab(id);
        }
    }

    void AppsPage::updateMessengerTab()
    {
        const auto messenger = MiniApps::getMessengerId();
        if (!tabsOrder_.contains(messenger))
        {
            navigationBar_->removeTab(messenger);
        }
        else if (navigationBar_->hasTab(messenger))
        {
            if (chatsTab_)
                chatsTab_->setTitle(chatsTitle());
            navigationBar_->updateTabIcons(messenger);
        }
        else
        {
            auto icon = QStringLiteral(":/tab/chats");
            auto active = QStringLiteral(":/tab/chats_active");
            if (Utils::isGroupPolicyEnabled())
            {
                const auto app = Logic::getMiniAppsContainer()->app(messenger);
                icon = app.icon(false);
                active = app.icon(true);
            }
            chatsTab_ = addNavigationTab({messenger, chatsTitle(), icon, active});
            Testing::markForAutomation(chatsTab_, QStringLiteral("AS AppTab AS MessengerPage"));
            navigationBar_->updateTabIcons(messenger);
        }
    }

    void AppsPage::onTabClicked(const QString& _pageType, const QString& _oldTab, OpenTabType _openType)
    {
        const bool same = _pageType == _oldTab;
        if (!same)
        {
            if (auto plugin = pluginManager_->plugin(MiniApps::getTovrikPluginId()))
            {
                if (_oldTab == MiniApps::getTovrikPluginId())
                    plugin->onDeactivated();
                if (_pageType == MiniApps::getTovrikPluginId())
                    plugin->onActivated();
            }
        }
        const auto app = Logic::getMiniAppsContainer()->app(_pageType);
        if (app.isValid() && app.isExternal())
        {
            if (MiniApps::isAmailApp(_pageType))
            {
                mailApp_.openMail();
                return;
            }
        }
        // the bar reports a change both before and after its selection moves; the messenger page
        // hears of one click once, so that its statistics count it once
        const bool settled =
            same || navigationBar_->currentTab() == _pageType || MiniApps::isAmailApp(_pageType) || MiniApps::isMelkApp(_pageType);
        if (MiniApps::isMessengerApp(_pageType) && messengerPage_ && settled)
            messengerPage_->onTabClicked(TabType(tabIndexForApp(_pageType)), same);
        if (same)
            return;
        if (_openType == OpenTabType::fromOtherApp)
            history_->add(_oldTab, _pageType);
        else if (_openType == OpenTabType::plain)
            history_->clear();
        if (!_oldTab.isEmpty())
        {
            if (auto selection = Utils::getSelectionManager())
                Q_EMIT selection->clearSelection();
        }
        onTabChanged(_pageType, _openType);
    }

    void AppsPage::onTabChanged(const QString& _pageType, OpenTabType _openType)
    {
        if (MiniApps::isWebApp(_pageType))
        {
            setCurrentPage(webPageId());
        }
        else if (_pageType == MiniApps::getTovrikPluginId())
        {
            setCurrentPage(_pageType);
        }
        else
        {
            if (_pageType == MiniApps::getSettingsId())
                Q_EMIT Utils::InterConnector::instance().changeContactUsWidgetCheckState();
            setCurrentPage(messengerPageId());
            if (messengerPage_)
                messengerPage_->selectTab(TabType(tabIndexForApp(_pageType)), true);
        }
        Q_EMIT Utils::InterConnector::instance().currentPageChanged();
        if (_openType == OpenTabType::fromOtherApp)
            setGoBackVisible(history_->last(), true);
    }

    void AppsPage::selectTab(const QString& _appType, OpenTabType _openType)
    {
        if (navigationBar_->isVisible() || !navigationBar_->isHidden())
            navigationBar_->selectTab(_appType, _openType);
        else if (MiniApps::isMessengerApp(_appType) && messengerPage_)
            messengerPage_->selectTab(TabType(tabIndexForApp(_appType)), true);
    }

    void AppsPage::goToPrevHistoryPage()
    {
        const auto prev = history_->back();
        if (!prev.isEmpty())
            selectTab(prev, OpenTabType::back);
    }

    void AppsPage::setGoBackVisible(const QString& _id, bool _visible)
    {
        // the back controls come with the web pages and the chat page's header
        Q_UNUSED(_id)
        Q_UNUSED(_visible)
    }

    void AppsPage::onRemoveAppsFromGlobalHistory(const QStringList& _appsId)
    {
        for (const auto& id : _appsId)
            setGoBackVisible(id, false);
    }

    void AppsPage::onRemoveTab(const QString& _id)
    {
        const auto current = currentAppId();
        navigationBar_->removeTab(_id);
        if (current == _id)
            navigationBar_->clearAppsBarSelection();
    }

    void AppsPage::onRemoveApp(const QString& _id, Logic::KeepWebPage _keepAppPage)
    {
        if (_keepAppPage == Logic::KeepWebPage::yes)
            onRemoveTab(_id);
        else
            removeAppCompletely(_id);
    }

    void AppsPage::removeAppCompletely(const QString& _id)
    {
        if (_id == MiniApps::getSettingsId())
            return;
        if (_id == MiniApps::getMessengerId() || _id == MiniApps::getCallsId() || _id == MiniApps::getVoipId())
        {
            navigationBar_->removeTab(_id);
        }
        else if (_id == MiniApps::getTovrikPluginId())
        {
            pluginManager_->sendCommand(QStringLiteral("logout"), {});
            navigationBar_->removeTab(_id);
            pluginManager_->removePlugin(_id);
        }
        else if (const auto it = tabs_.find(_id); it != tabs_.end() && it->second)
        {
            it->second->deleteLater();
        }
        tabs_.erase(_id);
        if (navigationBar_->hasTab(_id))
            navigationBar_->removeTab(_id);
    }

    void AppsPage::onRemoveHiddenPage(const QString& id)
    {
        const auto it = tabs_.find(id);
        if (it == tabs_.end())
            return;
        auto item = it->second;
        tabs_.erase(it);
        if (item)
            item->deleteLater();
    }

    void AppsPage::onUpdateAppFields(const QString& _id)
    {
        navigationBar_->updateTabIcons(_id);
        navigationBar_->updateTabFields(_id);
    }

    void AppsPage::reloadWebAppPage(const QString& _pageType)
    {
        // no web app has a page to load yet
        Q_UNUSED(_pageType)
    }

    void AppsPage::resetApps()
    {
        messengerPage_.clear();
        chatsTab_.clear();
        const auto order = tabsOrder_;
        for (const auto& id : order)
            removeAppCompletely(id);
        removePageEntry(messengerPageId());
        MainPage::reset();
    }

    QString AppsPage::currentAppId() const
    {
        auto id = navigationBar_->currentTab();
        // the shared mini app's page is gone with its app
        if (id == MiniApps::getSharedMiniAppId())
            id.clear();
        if (id.isEmpty() && currentPageId() == webPageId())
        {
            if (auto web = webViewPage())
                id = web->appId();
        }
        if (id.isEmpty() && !Utils::isGroupPolicyEnabled())
            id = MiniApps::getMessengerId();
        return id;
    }

    void AppsPage::ensureMessengerPage()
    {
        if (MainPage::hasInstance())
            return;
        messengerPage_ = MainPage::instance(this);
        Testing::markForAutomation(messengerPage_, QStringLiteral("AS MessengerPage"));
        addPage(messengerPageId(), messengerPage_);
        setCurrentPage(Utils::isGroupPolicyEnabled() ? QString() : messengerPageId());
        selectTab(MiniApps::getMessengerId(), OpenTabType::quiet);
    }

    void AppsPage::showMessengerTab()
    {
        if (Utils::isGroupPolicyEnabled())
        {
            const auto app = Logic::getMiniAppsContainer()->app(MiniApps::getMessengerId());
            if (!app.isValid() || !app.isEnabled())
            {
                if (!messengerRetryTimer_->isActive())
                    messengerRetryTimer_->start(kMessengerRetryMs);
                return;
            }
        }
        selectTab(MiniApps::getMessengerId(), OpenTabType::fromOtherApp);
    }

    void AppsPage::showSettingsTab()
    {
        selectTab(MiniApps::getSettingsId(), OpenTabType::plain);
    }

    void AppsPage::selectSettingsTab()
    {
        if (navigationBar_->bottomBar()->count() > 0)
            navigationBar_->selectTab(navigationBar_->bottomBar(), 0, OpenTabType::plain);
    }

    void AppsPage::closeCustomMiniApp()
    {
        selectTab(MiniApps::getMessengerId(), OpenTabType::back);
    }

    void AppsPage::openApp(const QString& _appId, const Utils::MiniApps::OpenParameters& _parameters)
    {
        Q_UNUSED(_parameters)
        if (navigationBar_->hasTab(_appId))
        {
            selectTab(_appId, OpenTabType::fromOtherApp);
            return;
        }
        qWarning("app \"%s\" is not available", qUtf8Printable(_appId));
    }

    void AppsPage::onComposeEmail(const Utils::MiniApps::MailtoParameters&)
    {
        qWarning("compose email: no mail app is available");
    }

    void AppsPage::searchTaskHashtag(const QString&)
    {
        qWarning("search task hashtag: no tasks app is available");
    }

    void AppsPage::processCalendarEvent(const Utils::MiniApps::CalendarEventParameters&)
    {
        qWarning("calendar event: no calendar app is available");
    }

    void AppsPage::loggedIn()
    {
        if (auto recents = Logic::GetRecentsModel())
        {
            connect(recents, &Logic::RecentsModel::dlgStatesHandled, this, &AppsPage::chatUnreadChanged, Qt::UniqueConnection);
            connect(recents, &Logic::RecentsModel::updated, this, &AppsPage::chatUnreadChanged, Qt::UniqueConnection);
        }
        if (auto contacts = Logic::GetContactListModel())
        {
            connect(contacts, &Logic::ContactListModel::contactChanged, this, &AppsPage::chatUnreadChanged, Qt::UniqueConnection);
            connect(contacts, &Logic::ContactListModel::contactRemoved, this, &AppsPage::chatUnreadChanged, Qt::UniqueConnection);
        }
    }

    void AppsPage::chatUnreadChanged()
    {
        if (!navigationBar_->hasTab(MiniApps::getMessengerId()))
            return;
        if (messengerPage_)
            messengerPage_->updateUnreads();
        if (chatsTab_)
            chatsTab_->updateUnreadBadge();
    }

    void AppsPage::showSemiWindow()
    {
        if (!semiWindow_)
            return;
        semiWindow_->setFixedSize(size());
        semiWindow_->raise();
        semiWindow_->showAnimated();
    }

    void AppsPage::hideSemiWindow()
    {
        if (semiWindow_)
            semiWindow_->hideImmediately();
    }

    void AppsPage::resizeEvent(QResizeEvent* _e)
    {
        if (semiWindow_)
            semiWindow_->setFixedSize(size());
        QWidget::resizeEvent(_e);
    }

    void AppsPage::setMessengerPage(MainPage* _page)
    {
        const bool wasCurrent = isMessengerPageCurrent() || currentPageId().isEmpty();
        if (messengerPage_ && messengerPage_ != _page)
        {
            removePageEntry(messengerPageId());
            if (MainPage::hasInstance() && MainPage::instance() == messengerPage_)
                MainPage::reset();
            else
                messengerPage_->deleteLater();
        }
        messengerPage_ = _page;
        if (!_page)
            return;
        Testing::markForAutomation(_page, QStringLiteral("AS MessengerPage"));
        addPage(messengerPageId(), _page);
        if (wasCurrent)
            setCurrentPage(messengerPageId());
    }

    void AppsPage::setWebPage(MiniAppWebViewPage* _page)
    {
        if (auto old = webViewPage(); old && old != _page)
        {
            removePageEntry(webPageId());
            old->deleteLater();
        }
        if (_page && webViewPage() != _page)
            addPage(webPageId(), _page);
    }

    void AppsPage::showWebPage()
    {
        if (webViewPage())
            setCurrentPage(webPageId());
    }

    void AppsPage::showMessengerPage()
    {
        showMessengerTab();
        if (!isMessengerPageCurrent() && messengerPage_)
            setCurrentPage(messengerPageId());
    }
} // namespace Ui
