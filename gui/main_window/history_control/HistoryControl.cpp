#include "gui/main_window/history_control/HistoryControl.h"

#include <QLoggingCategory>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common.shared/utils/testing.h"
#include "gui/app_config.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/controls/Toast.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/FeedPage.h"
#include "gui/main_window/GalleryPage.h"
#include "gui/main_window/MainPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/contact_list/ServiceContacts.h"
#include "gui/main_window/contact_list/UnknownsModel.h"
#include "gui/main_window/history_control/EmptyConnectionInfoPage.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/statistics/GuiMetrics.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/dialog_utils.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/features.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/unread_badges.h"

namespace history_control_detail
{
    Q_LOGGING_CATEGORY(lcHistoryControl, "history")

    // The features and mode a chat's own page and its scheduled view are built with.
    constexpr int kChatPageFeatures = 23;
    constexpr int kScheduledPageFeatures = 7;
    constexpr int kPageModeChat = 1;
} // namespace history_control_detail

namespace Ui
{
    using namespace history_control_detail;

    HistoryControl::HistoryControl(QWidget* _parent)
        : QWidget(_parent), IEscapeCancellable(this), cacheTimer_(new QTimer(this)), stack_(new QStackedWidget(this)),
          emptyPage_(new EmptyConnectionInfoPage(this))
    {
        monotonic_.start();
        clock_ = [this] { return monotonic_.elapsed(); };

        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        stack_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        emptyPage_->setPageKind(EmptyConnectionInfoPage::Chats);

        auto layout = Utils::emptyVLayout(this);
        layout->addWidget(stack_);
        Testing::markForAutomation(emptyPage_, QStringLiteral("AS HistoryPage emptyPage"));
        stack_->addWidget(emptyPage_);
        Testing::markForAutomation(stack_, QStringLiteral("AS HistoryPage stackPages"));

        const auto config = Ui::getAppConfig();
        const auto interval = config ? config->cacheHistoryPagesCheckIntervalSecs() : 0;
        cacheTimer_->setInterval(int(std::max<int64_t>(interval, 1) * 1000));
        connect(cacheTimer_, &QTimer::timeout, this, &HistoryControl::updatePages);
        cacheTimer_->start();

        auto& themes = Styling::getThemesContainer();
        connect(&themes, &Styling::ThemesContainer::globalWallpaperChanged, this, &HistoryControl::onGlobalWallpaperChanged);
        connect(&themes, &Styling::ThemesContainer::contactWallpaperChanged, this, &HistoryControl::onContactWallpaperChanged);
        connect(&themes, &Styling::ThemesContainer::wallpaperImageAvailable, this, &HistoryControl::onWallpaperAvailable);
        connect(&themes, &Styling::ThemesContainer::globalThemeChanged, this, &HistoryControl::onGlobalThemeChanged);

        auto contacts = Logic::GetContactListModel();
        connect(contacts, &Logic::ContactListModel::leave_dialog, this, &HistoryControl::leaveHistoryDialog);
        connect(contacts, &Logic::ContactListModel::contactRemoved, this, &HistoryControl::closeHistoryDialog);
        connect(contacts, &Logic::ContactListModel::selectedContactChanged, this, &HistoryControl::onContactSelected);

        auto& hub = Utils::InterConnector::instance();
        connect(&hub, &Utils::InterConnector::currentPageChanged, this, &HistoryControl::mainPageChanged);
        connect(&hub, &Utils::InterConnector::addPageToDialogHistory, this, &HistoryControl::addPageToDialogHistory);
        connect(&hub, &Utils::InterConnector::clearDialogHistory, this, &HistoryControl::clearDialogHistory);
        connect(&hub, &Utils::InterConnector::headerBack, this, &HistoryControl::onBackToChats);

        auto recents = Logic::GetRecentsModel();
        connect(recents, &Logic::RecentsModel::dlgStatesHandled, this, &HistoryControl::updateUnreads);
        connect(recents, &Logic::RecentsModel::updated, this, &HistoryControl::updateUnreads);
        auto unknowns = Logic::GetUnknownsModel();
        connect(unknowns, &Logic::UnknownsModel::dlgStateChanged, this, &HistoryControl::updateUnreads);
        connect(unknowns, &Logic::UnknownsModel::updatedMessages, this, &HistoryControl::updateUnreads);
        connect(contacts, &Logic::ContactListModel::contactChanged, this, &HistoryControl::updateUnreads);

        if (auto dispatcher = Ui::getDispatcher())
        {
            connect(dispatcher, &core_dispatcher::activeDialogHide, this, &HistoryControl::onActiveDialogHide);
            connect(dispatcher, &core_dispatcher::suggestNotifyUser, this, &HistoryControl::offerSms);
        }
        connect(&hub, &Utils::InterConnector::openDialogGallery, this, &HistoryControl::openGallery);
        connect(&hub, &Utils::InterConnector::openDialogScheduled, this, &HistoryControl::openScheduled);
    }

    HistoryControl::~HistoryControl() = default;

    QWidget* HistoryControl::currentPage() const
    {
        return stack_->currentWidget();
    }

    PageBase* HistoryControl::currentPageBase() const
    {
        return qobject_cast<PageBase*>(stack_->currentWidget());
    }

    HistoryControlPage* HistoryControl::visibleHistoryPage() const
    {
        if (current_.aimId_.isEmpty() || current_.isScheduled_)
            return nullptr;
        return qobject_cast<HistoryControlPage*>(stack_->currentWidget());
    }

    void HistoryControl::contactSelected(const QString& _aimId, qint64 _messageId, const Ui::highlightsV& _highlights, bool _ignoreScroll)
    {
        // no chat to open: the chat area closes the one it shows
        if (_aimId.isEmpty())
        {
            if (auto prev = currentPageBase())
            {
                switchToEmpty();
                prev->pageLeave();
            }
            return;
        }

        const bool isFeed = _aimId == Logic::ServiceContacts::threadsId();
        const PageKey key(_aimId, false, isFeed ? PageKey::Feed : PageKey::History);
        const bool samePage = key == current_;

        auto recents = Logic::GetRecentsModel();
        const auto dlgState = recents->getDlgState(_aimId);
        const qint64 lastReadId = dlgState.unreadCount > 0 && dlgState.yoursLastRead < dlgState.lastMsgId ? dlgState.yoursLastRead : -1;

        auto prevPage = currentPageBase();
        auto visible = visibleHistoryPage();

        auto page = pages_.value(key);
        const bool isNew = page == nullptr;

        const auto scrollMode = hist::evaluateScrollMode(_messageId, lastReadId, isNew, _ignoreScroll);
        const qint64 messageId = _messageId == -1 ? lastReadId : _messageId;

        qCInfo(lcHistoryControl, "open contact %s on message %lld, scrol type: %d, lastRead: %lld", qPrintable(_aimId),
               static_cast<long long>(messageId), int(scrollMode), static_cast<long long>(lastReadId));

        if (visible && (messageId == -1 || scrollMode == hist::scroll_mode_type::unread) && samePage)
        {
            visible->scrollToBottom();
            Q_EMIT Utils::InterConnector::instance().setFocusOnInput(current_.aimId_);
            if (auto dispatcher = Ui::getDispatcher())
                dispatcher->sendStatsEvent(57000, {{"Type", "Recents_Double_Click"}});
            return;
        }

        if (visible)
        {
            if (messageId == -1 && scrollMode != hist::scroll_mode_type::unread && !samePage)
                visible->notifyVisibleItemsRead();
            visible->resetShiftingParams();
        }

        if (!samePage && prevPage)
            prevPage->pageLeave();

        if (isNew)
        {
            page = createPage(_aimId);
            pages_.insert(page->getPageKey(), page);
            stack_->addWidget(page);
            if (auto history = qobject_cast<HistoryControlPage*>(page))
                Logic::GetContactListModel()->onHistoryPageCreated(history);
        }

        Q_EMIT Utils::InterConnector::instance().historyControlReady(_aimId, messageId, dlgState, -1, isNew);

        if (_highlights.empty())
            page->resetMessageHighlights();
        else
            page->setHighlights(_highlights);

        if (scrollMode != hist::scroll_mode_type::none || isNew)
            page->initFor(messageId, scrollMode, isNew ? PageBase::FirstInit::Yes : PageBase::FirstInit::No);

        if (isNew)
            statistic::getGuiMetrics().eventChatOpen(_aimId);

        if (page->getPageKey().type_ == PageKey::Feed)
            page->feedSelected();

        const bool showPrevChatButton = (!dialogHistory_.empty() && dialogHistory_.back() != _aimId) || returnToPrevApp_;
        suspendOthers(page);
        page->setPrevChatButtonVisible(showPrevChatButton || frameCountMode_ == 0);
        page->setHeaderVisible(frameCountMode_ == 0);
        page->setUnreadBadgeText(unreadBadgeText_);

        stampLeaveTime();

        current_ = page->getPageKey();
        lastOpened_ = current_;
        lastOpenedMessage_ = messageId;

        stack_->setCurrentWidget(page);
        page->pageOpen();
        page->notifyVisibleItemsRead();
        page->open();
        Q_EMIT setTopWidget(current_, page->getTopWidget());

        if (!samePage)
        {
            Q_EMIT needUpdateWallpaper(current_.contactKey());
            if (dlgState.attention)
                recents->setAttention(_aimId, false);
        }

        if (prevPage)
            removeChild(prevPage);
        page->escCancel()->setCallback([] { Utils::InterConnector::instance().closeDialog(); });
        addChild(page->escCancel());
    }

    PageBase* HistoryControl::createPage(const QString& _aimId)
    {
        PageBase* page = nullptr;
        if (_aimId == Logic::ServiceContacts::threadsId())
        {
            page = new FeedPage(_aimId, this);
        }
        else
        {
            auto history = makeHistoryControlPage(Utils::ContactKey(_aimId), kChatPageFeatures, kPageModeChat, this);
            connect(this, &HistoryControl::needUpdateWallpaper, history, &HistoryControlPage::onWallpaperChanged);
            Testing::markForAutomation(history, QStringLiteral("AS HistoryPage ") + _aimId);
            page = history;
        }
        connect(page, &PageBase::switchToPrevDialog, this, &HistoryControl::switchToPrevDialogPage);
        return page;
    }

    void HistoryControl::suspendOthers(const PageBase* _page)
    {
        for (auto page : std::as_const(pages_))
        {
            if (page != _page)
                page->suspendVisibleItems();
        }
    }

    void HistoryControl::stampLeaveTime()
    {
        if (!current_.aimId_.isEmpty())
            leaveTimes_[current_.aimId_] = clock_();
    }

    void HistoryControl::updatePages()
    {
        const auto config = Ui::getAppConfig();
        const qint64 limitMs = std::max<qint64>(config ? config->cacheHistoryPagesSecs() : 0, 1) * 1000;
        const qint64 now = clock_();
        // closing a page may run other slots: decide on a copy
        const auto stamps = leaveTimes_;
        for (auto it = stamps.cbegin(); it != stamps.cend(); ++it)
        {
            if (now - it.value() >= limitMs && it.key() != current_.aimId_)
            {
                leaveTimes_.remove(it.key());
                close(PageKey(it.key(), false, PageKey::History));
            }
        }
    }

    void HistoryControl::close(const PageKey& _key)
    {
        auto page = pages_.value(_key);
        if (!page)
            return;
        const bool isHistoryKey = _key.type_ == PageKey::History && !_key.isScheduled_;
        const bool isCurrent = _key.aimId_ == current_.aimId_;
        if (isHistoryKey)
        {
            close(PageKey(_key.aimId_, false, PageKey::Gallery));
            close(PageKey(_key.aimId_, true, PageKey::History));
            if (isCurrent)
                switchToEmpty();
        }
        Q_EMIT removeTopWidget(_key, isHistoryKey, isCurrent);
        stack_->removeWidget(page);
        page->pageLeave();
        page->deleteLater();
        pages_.remove(_key);
    }

    void HistoryControl::leave(const PageKey& _key)
    {
        auto page = pages_.value(_key);
        if (!page)
            return;
        const bool isHistoryKey = _key.type_ == PageKey::History && !_key.isScheduled_;
        if (isHistoryKey)
        {
            leave(PageKey(_key.aimId_, false, PageKey::Gallery));
            leave(PageKey(_key.aimId_, true, PageKey::History));
        }
        if (_key == current_)
        {
            page->pageLeave();
            if (isHistoryKey)
                switchToEmpty();
        }
    }

    void HistoryControl::closeHistoryDialog(const QString& aimId)
    {
        close(PageKey(aimId, false, PageKey::History));
    }

    void HistoryControl::leaveHistoryDialog(const QString& aimId)
    {
        leave(PageKey(aimId, false, PageKey::History));
    }

    void HistoryControl::onActiveDialogHide(const QString& _aimId, Ui::ClosePage _closePage)
    {
        if (_closePage == ClosePage::Yes)
            close(PageKey(_aimId, false, PageKey::History));
    }

    void HistoryControl::switchToEmpty()
    {
        if (auto page = stack_->currentWidget(); page && page != emptyPage_)
            removeChild(page);
        stampLeaveTime();
        current_ = PageKey();
        lastOpened_ = PageKey();
        lastOpenedMessage_ = -1;

        if (auto window = Utils::InterConnector::instance().getMainWindow())
            window->setFocus();
        stack_->setCurrentWidget(emptyPage_);
        emptyPage_->updateGeometry();

        if (auto main = Utils::InterConnector::instance().getMessengerPage())
            main->onDialogSwitchedToEmpty();
    }

    void HistoryControl::addPageToDialogHistory(const QString& _aimId)
    {
        if (_aimId.isEmpty())
            return;
        if (dialogHistory_.empty() || dialogHistory_.back() != _aimId)
        {
            dialogHistory_.push_back(_aimId);
            Q_EMIT Utils::InterConnector::instance().pageAddedToDialogHistory();
        }
        while (dialogHistory_.size() >= 2)
            dialogHistory_.pop_front();
    }

    void HistoryControl::clearDialogHistory()
    {
        dialogHistory_.clear();
    }

    void HistoryControl::switchToPrevDialogPage(bool)
    {
        QString aimId;
        if (!dialogHistory_.empty())
        {
            aimId = dialogHistory_.back();
            dialogHistory_.pop_back();
        }

        auto& hub = Utils::InterConnector::instance();
        if (!aimId.isEmpty())
        {
            const qint64 messageId = aimId == lastOpened_.aimId_ ? lastOpenedMessage_ : -1;
            hub.openDialog(aimId, messageId, true, {}, 1);
        }
        else if (returnToPrevApp_)
        {
            Q_EMIT hub.goToPrevAppFromDialogs();
        }
        else
        {
            hub.openDialog(QString(), -1, true, {}, 0);
        }

        if (dialogHistory_.empty())
            Q_EMIT hub.noPagesInDialogHistory();
    }

    void HistoryControl::showSidePage(PageBase* _page, std::optional<Ui::MediaContentType> _type)
    {
        if (auto visible = visibleHistoryPage())
        {
            addPageToDialogHistory(visible->aimId());
            visible->pageLeave();
        }
        stack_->setCurrentWidget(_page);
        if (auto gallery = qobject_cast<GalleryPage*>(_page); gallery && _type)
            gallery->setContentType(*_type);
        _page->pageOpen();

        removeChild(_page);
        _page->escCancel()->setCallback([this] { switchToPrevDialogPage(false); });
        addChild(_page->escCancel());

        current_ = _page->getPageKey();
        suspendOthers(_page);

        Q_EMIT setTopWidget(current_, _page->getTopWidget());
        auto& hub = Utils::InterConnector::instance();
        hub.setSidebarVisible(false);
        if (auto window = hub.getMainWindow())
            window->setFocus();
    }

    void HistoryControl::openGallery(const QString& _aimId, Ui::MediaContentType _type)
    {
        auto page = pages_.value(PageKey(_aimId, false, PageKey::Gallery));
        if (!page)
        {
            page = new GalleryPage(_aimId);
            connect(page, &PageBase::switchToPrevDialog, this, &HistoryControl::switchToPrevDialogPage);
            pages_.insert(page->getPageKey(), page);
            stack_->addWidget(page);
            Testing::markForAutomation(page, QStringLiteral("AS GalleryPage ") + _aimId);
        }
        showSidePage(page, _type);
    }

    void HistoryControl::openScheduled(const QString& _aimId)
    {
        auto page = pages_.value(PageKey(_aimId, true, PageKey::History));
        if (!page)
        {
            auto history = makeHistoryControlPage(Utils::ContactKey(_aimId, true), kScheduledPageFeatures, kPageModeChat, this);
            connect(this, &HistoryControl::needUpdateWallpaper, history, &HistoryControlPage::onWallpaperChanged);
            connect(history, &PageBase::switchToPrevDialog, this, &HistoryControl::switchToPrevDialogPage);
            page = history;
            pages_.insert(page->getPageKey(), page);
            stack_->addWidget(page);
            Testing::markForAutomation(page, QStringLiteral("AS ScheduledPage ") + _aimId);
        }
        showSidePage(page, std::nullopt);

        Q_EMIT needUpdateWallpaper(Utils::ContactKey(_aimId, true));
        if (auto dispatcher = Ui::getDispatcher())
            dispatcher->scheduledMessagesGet(_aimId, false);
    }

    void HistoryControl::updateWallpaperOf(PageBase* _page)
    {
        Q_EMIT needUpdateWallpaper(_page->getContactKey());
        _page->updateWidgetsTheme();
    }

    void HistoryControl::onGlobalWallpaperChanged()
    {
        if (auto page = currentPageBase())
            updateWallpaperOf(page);
        else
            Q_EMIT needUpdateWallpaper(Utils::ContactKey());
    }

    void HistoryControl::onGlobalThemeChanged()
    {
        if (auto page = currentPageBase())
            updateWallpaperOf(page);
    }

    void HistoryControl::onContactWallpaperChanged(const QString& _aimId)
    {
        if (auto page = currentPageBase(); page && page->aimId() == _aimId)
            updateWallpaperOf(page);
    }

    void HistoryControl::onWallpaperAvailable(const Styling::WallpaperId&)
    {
        if (auto page = currentPageBase())
        {
            if (Styling::getThemesContainer().getContactWallpaperId(page->aimId()).isValid())
                Q_EMIT needUpdateWallpaper(Utils::ContactKey(page->aimId()));
        }
        else
        {
            Q_EMIT needUpdateWallpaper(Utils::ContactKey());
        }
    }

    void HistoryControl::updateUnreads()
    {
        unreadBadgeText_ = Utils::getUnreadsBadgeText(Logic::GetUnknownsModel()->totalUnreads() + Logic::GetRecentsModel()->totalUnreads());
        for (auto page : std::as_const(pages_))
            page->setUnreadBadgeText(unreadBadgeText_);
    }

    void HistoryControl::setFrameCountMode(int _mode)
    {
        if (_mode == frameCountMode_)
            return;
        frameCountMode_ = _mode;
        if (auto page = currentPageBase())
        {
            const bool back = !dialogHistory_.empty() && dialogHistory_.back() != page->aimId();
            page->setPrevChatButtonVisible(back || frameCountMode_ == 0 || returnToPrevApp_);
            page->setHeaderVisible(frameCountMode_ == 0);
        }
    }

    void HistoryControl::setReturnToPrevApp(bool _value)
    {
        returnToPrevApp_ = _value;
        if (auto page = visibleHistoryPage())
            page->setPrevChatButtonVisible(returnToPrevApp_ || !dialogHistory_.empty());
    }

    void HistoryControl::notifyApplicationWindowActive(bool _active)
    {
        if (_active)
        {
            if (auto page = visibleHistoryPage())
                page->updateItemsVisibility();
            return;
        }
        for (auto page : std::as_const(pages_))
            page->suspendVisibleItems();
    }

    void HistoryControl::setUIActive(bool _active)
    {
        if (auto page = visibleHistoryPage())
            page->setUIActive(_active);
    }

    void HistoryControl::cancelSelection()
    {
        for (auto page : std::as_const(pages_))
            page->clearSelecting();
    }

    QString HistoryControl::threadParentFromFeed(const QString& _feedId, const QString& _threadId) const
    {
        if (auto feed = qobject_cast<FeedPage*>(pages_.value(PageKey(_feedId, false, PageKey::Feed))))
            return feed->getThreadParent(_threadId);
        return QString();
    }

    void HistoryControl::mainPageChanged()
    {
        auto page = visibleHistoryPage();
        if (!page)
            return;
        auto window = Utils::InterConnector::instance().getMainWindow();
        if (window && window->isMessengerPageCurrent())
            page->pageOpen();
        else
            page->pageHidden();
    }

    void HistoryControl::onContactSelected(const QString& aimId, const QString&)
    {
        auto left = currentPageBase();
        if (!aimId.isEmpty() || !left)
            return;
        const auto leftKey = left->getPageKey();
        switchToEmpty();
        if (leftKey.type_ == PageKey::History && !leftKey.isScheduled_)
            left->pageLeave();
        else if (auto history = pages_.value(PageKey(leftKey.aimId_, false, PageKey::History)))
            history->pageLeave();
    }

    void HistoryControl::onBackToChats()
    {
        if (auto page = visibleHistoryPage())
            page->notifyVisibleItemsRead();
    }

    void HistoryControl::offerSms(const QString& _contact, const QString& _smsNotifyContext)
    {
        if (_contact.isEmpty() || _contact != current_.aimId_ || !Utils::isInviteBySmsEnabled())
            return;
        const auto text = QT_TRANSLATE_NOOP(
            "popup_window",
            "%1 hasn't been online for a long time and won't read the message likely. Send free sms to suggest to come back to VUX?");
        const bool yes = Utils::getConfirmation(
            QCoreApplication::translate("popup_window", "No"), QCoreApplication::translate("popup_window", "Yes"),
            QCoreApplication::translate("popup_window", text).arg(Logic::GetFriendlyContainer()->getFriendly(_contact)), QString());
        auto dispatcher = Ui::getDispatcher();
        if (!dispatcher)
            return;
        dispatcher->sendStatsEvent(65018, {{"type", yes ? "yes" : "no"}});
        if (!yes)
            return;
        gui_coll_helper c(dispatcher->createCollection(), true);
        c.set_value_as_qstring("smsNotifyContext", _smsNotifyContext);
        dispatcher->postMessageToCore("send_notify_sms", c.get());
        Utils::showToastOverMainWindowNamed(QCoreApplication::translate("chat_page", "Message sent"), 1, QString());
    }
} // namespace Ui
