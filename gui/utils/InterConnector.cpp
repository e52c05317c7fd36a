#include "gui/utils/InterConnector.h"

#include <QWebEngineProfile>

#include "core/coll_helper.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/AppsPage.h"
#include "gui/main_window/MainPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/main_window/mini_apps/MiniAppWebViewPage.h"
#include "gui/main_window/sidebar/SidebarManager.h"
#include "gui/types/session_info.h"
#include "gui/utils/WebUtils.h"
#include "gui/utils/features.h"

namespace Utils
{
    InterConnector& InterConnector::instance()
    {
        static InterConnector hub;
        return hub;
    }

    InterConnector::InterConnector()
    {
        connect(this, &InterConnector::quorixUpdated, this, &InterConnector::onConfigChanged);
        connect(this, &InterConnector::loginCompleted, this, &InterConnector::onConfigChanged, Qt::QueuedConnection);
        connect(
            this, &InterConnector::logout, this, [this] { loginCompleted_ = false; }, Qt::QueuedConnection);
        onConfigChanged();
    }

    InterConnector::~InterConnector() = default;

    void InterConnector::setMainWindow(Ui::MainWindow* _window)
    {
        mainWindow_ = _window;
    }

    Ui::MainWindow* InterConnector::getMainWindow(bool _checkExiting) const
    {
        return _checkExiting && exiting_ ? nullptr : mainWindow_.data();
    }

    void InterConnector::connectToDispatcher(Ui::core_dispatcher* _dispatcher)
    {
        connect(_dispatcher, &Ui::core_dispatcher::authParamsChanged, this, &InterConnector::onAuthParamsChanged, Qt::UniqueConnection);
        connect(_dispatcher, &Ui::core_dispatcher::externalUrlConfigUpdated, this, &InterConnector::onConfigChanged, Qt::UniqueConnection);
    }

    void InterConnector::onAuthParamsChanged(const Data::AuthParams& _params)
    {
        auto previous = std::move(authParams_);
        authParams_ = std::make_unique<Data::AuthParams>(_params);
        const bool changed = !previous || *previous != _params;
        qInfo().noquote()
            << QStringLiteral("[GUI]: %1").arg(changed ? QStringLiteral("auth params changed") : QStringLiteral("auth params not changed"));
        Q_EMIT authParamsChanged(changed);
    }

    bool InterConnector::hasAuthParams() const
    {
        return authParams_ && !authParams_->getAimsid().isEmpty();
    }

    QString InterConnector::getAimsid() const
    {
        return authParams_ ? authParams_->getAimsid() : QString();
    }

    QString InterConnector::getTasksAimsid() const
    {
        return authParams_ ? authParams_->getTasksAimsid() : QString();
    }

    void InterConnector::clearAuthParams()
    {
        authParams_.reset();
    }

    void InterConnector::onConfigChanged()
    {
        auto chats = Utils::getDisabledBotCommands();
        if (chats != botCommandsDisabledChats_)
        {
            botCommandsDisabledChats_ = std::move(chats);
            Q_EMIT botCommandsDisabledChatsUpdated();
        }
        if (loginCompleted_ && Styling::ThemesContainer::isMetaLoaded())
            Styling::getThemesContainer().updateAdditionalThemes();
    }

    bool InterConnector::isBotCommandsDisabled(const QString& _contact) const
    {
        return botCommandsDisabledChats_.contains(_contact);
    }

    QWebEngineProfile* InterConnector::getLocalWebProfile()
    {
        if (!localWebProfile_)
        {
            localWebProfile_ = new QWebEngineProfile(QStringLiteral("local"), mainWindow_.data());
            WebUtils::setProfilePaths(localWebProfile_);
        }
        return localWebProfile_.data();
    }

    void InterConnector::addPage(Ui::PageBase* _page)
    {
        if (_page)
            pages_[_page->aimId()] = _page;
    }

    void InterConnector::removePage(Ui::PageBase* _page)
    {
        if (!_page)
            return;
        // A newer page of the same contact may have taken the entry: only this page's entry goes.
        const auto it = pages_.find(_page->aimId());
        if (it != pages_.end() && (it->second == _page || it->second.isNull()))
            pages_.erase(it);
    }

    void InterConnector::clearPages()
    {
        pages_.clear();
    }

    QWidget* InterConnector::getPage(const QString& _contact) const
    {
        if (_contact.isEmpty())
            return nullptr;
        const auto it = pages_.find(_contact);
        return it == pages_.end() ? nullptr : it->second.data();
    }

    QStringList InterConnector::pageContacts() const
    {
        QStringList contacts;
        for (const auto& [contact, page] : pages_)
        {
            if (page)
                contacts.push_back(contact);
        }
        contacts.sort();
        return contacts;
    }

    Ui::HistoryControlPage* InterConnector::getHistoryPage(const QString& _contact) const
    {
        return qobject_cast<Ui::HistoryControlPage*>(getPage(_contact));
    }

    QVector<QPointer<Ui::HistoryControlPage>> InterConnector::getActiveHistoryPages() const
    {
        QVector<QPointer<Ui::HistoryControlPage>> result;
        for (const auto& [contact, page] : pages_)
        {
            auto history = qobject_cast<Ui::HistoryControlPage*>(page.data());
            if (history && history->isPageOpen())
                result.push_back(history);
        }
        return result;
    }

    bool InterConnector::isHistoryPageActive(const QString& _contact) const
    {
        if (_contact.isEmpty())
            return false;
        const auto pages = getActiveHistoryPages();
        return std::any_of(pages.begin(), pages.end(), [&_contact](const auto& _page) { return _page && _page->aimId() == _contact; });
    }

    bool InterConnector::isRecordingPtt(const QString& _contact) const
    {
        const auto pages = getActiveHistoryPages();
        return std::any_of(pages.begin(), pages.end(),
                           [&_contact](const auto& _page) { return _page && _page->aimId() == _contact && _page->isRecordingPtt(); });
    }

    bool InterConnector::isRecordingPtt() const
    {
        const auto pages = getActiveHistoryPages();
        return std::any_of(pages.begin(), pages.end(), [](const auto& _page) { return _page && _page->isRecordingPtt(); });
    }

    Ui::AppsPage* InterConnector::getAppsPage() const
    {
        return mainWindow_ ? mainWindow_->getAppsPage() : nullptr;
    }

    Ui::MainPage* InterConnector::getMessengerPage() const
    {
        return mainWindow_ ? mainWindow_->getMessengerPage() : nullptr;
    }

    void InterConnector::openGallery(const Utils::GalleryData& _data)
    {
        if (mainWindow_)
            mainWindow_->openGallery(_data);
    }

    void InterConnector::showMembersOperationResult(int _error, const QString& _contact, const QMap<QString, int>& _results)
    {
        if (auto page = getMessengerPage())
            page->showMembersOperationResult(_error, _contact, _results);
    }

    void InterConnector::openDialog(const QString& _contact, qint64 _messageId, bool _select, PageCallback _onPage, int _flags)
    {
        if (mainWindow_ && !mainWindow_->isMessengerPageCurrent())
            mainWindow_->showMessengerPage();

        auto model = Logic::GetContactListModel();
        if (_contact.isEmpty())
        {
            model->setCurrent(QString(), -1, true);
            return;
        }

        if (auto dispatcher = Ui::getDispatcher())
        {
            core::coll_helper c(dispatcher->createCollection(), true);
            c.set_value_as_string("contact", _contact.toStdString());
            c.set_value_as_int64("from", _messageId);
            c.set_value_as_int64("count_early", 30);
            c.set_value_as_int64("count_later", 30);
            c.set_value_as_bool("need_prefetch", false);
            c.set_value_as_bool("is_first_request", true);
            c.set_value_as_bool("after_search", false);
            dispatcher->postMessageToCore("archive/messages/get", c.get());
        }

        const auto pages = getActiveHistoryPages();
        for (const auto& page : pages)
        {
            if (page && page->aimId() == _contact)
            {
                page->scrollTo(_messageId);
                if (_onPage)
                    _onPage(page.data());
                Q_EMIT setFocusOnInput(_contact);
                return;
            }
        }
        if (model->isThread(_contact))
            return;
        model->setCurrent(_contact, _messageId, _select, std::move(_onPage), _flags);
    }

    void InterConnector::closeDialog()
    {
        openDialog(QString(), -1, true);
    }

    QObject* InterConnector::getMiniAppWebViewPage() const
    {
        const auto apps = getAppsPage();
        return apps ? apps->getWebPage() : nullptr;
    }

    void InterConnector::showThread(const QString& _threadId, qint64 _messageId, const Ui::highlightsV& _highlights)
    {
        if (mainWindow_ && mainWindow_->isMessengerPageCurrent())
        {
            const auto parentChat = Logic::GetContactListModel()->getThreadParentChat(_threadId).value_or(QString());
            if (!parentChat.isEmpty())
            {
                if (auto page = getHistoryPage(parentChat))
                    page->resetMessageHighlights();
            }
            Q_EMIT openThread(_threadId, _messageId, parentChat);
        }
        else if (auto tasks = currentTasksPage())
        {
            tasks->openThread(_threadId);
        }
        Q_EMIT scrollThreadToMsg(_threadId, _messageId, _highlights);
    }

    void InterConnector::sendProviderEditCallback(const QString& _code, const QString& _state, const QString& _action, const QString& _type)
    {
        if (auto dispatcher = Ui::getDispatcher())
            dispatcher->glentaAuthProviderEditCallback(_code, _state, _action, _type);
    }

    Ui::MainPage* InterConnector::currentMessengerPage() const
    {
        return mainWindow_ && mainWindow_->isMessengerPageCurrent() ? mainWindow_->getMessengerPage() : nullptr;
    }

    Ui::MiniAppWebViewPage* InterConnector::currentTasksPage() const
    {
        const auto apps = getAppsPage();
        return apps && apps->isTasksPageCurrent() ? apps->getWebPage() : nullptr;
    }

    QWidget* InterConnector::getContactDialog() const
    {
        const auto page = getMessengerPage();
        return page ? page->getContactDialog() : nullptr;
    }

    bool InterConnector::isSidebarVisible() const
    {
        const auto page = getMessengerPage();
        return page && page->isSidebarVisible();
    }

    void InterConnector::showSidebar(const QString& _aimId)
    {
        if (auto page = currentMessengerPage())
            page->getSidebarManager()->showSidebar(_aimId);
        else if (auto tasks = currentTasksPage())
            tasks->showProfile(_aimId);
    }

    void InterConnector::showSidebarWithParams(const QString& _aimId, const Ui::SidebarParams& _params)
    {
        if (auto page = currentMessengerPage())
            page->getSidebarManager()->showSidebarPage(_aimId, _params);
        else if (auto tasks = currentTasksPage())
            tasks->showProfile(_aimId);
    }

    void InterConnector::refreshSidebar(const QString& _aimId)
    {
        if (auto page = currentMessengerPage())
            page->getSidebarManager()->refreshSidebar(_aimId);
    }

    void InterConnector::openThreadInSidebar(const QString& _threadId)
    {
        if (auto page = currentMessengerPage())
            page->showThreadInSidebar(_threadId);
        else if (auto tasks = currentTasksPage())
            tasks->openThread(_threadId);
    }

    void InterConnector::showSurvey(const QString& _surveyId, const QUrlQuery& _query)
    {
        if (auto page = currentMessengerPage())
            page->showSurvey(_surveyId, _query);
    }

    QString InterConnector::getSidebarPageId() const
    {
        const auto page = getMessengerPage();
        return page ? page->getSidebarPageId() : QString();
    }

    QString InterConnector::getSidebarSelectedText() const
    {
        const auto page = getMessengerPage();
        return page ? page->getSidebarSelectedText() : QString();
    }

    void InterConnector::setSidebarVisible(bool _visible)
    {
        Q_EMIT sidebarVisibilityChanged(_visible);
    }
} // namespace Utils
