#include "gui/main_window/history_control/HistoryControlPage.h"

#include <algorithm>

#include <QBoxLayout>
#include <QDateTime>
#include <QEasingCurve>
#include <QEvent>
#include <QTimer>
#include <QUuid>

#include "common.shared/utils/chat_id.h"
#include "common.shared/utils/testing.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/tooltip/Tooltip.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/DateInserter.h"
#include "gui/main_window/history_control/HeadContainer.h"
#include "gui/main_window/history_control/HistoryButton.h"
#include "gui/main_window/history_control/HistoryPageWidgets.h"
#include "gui/main_window/history_control/MessageReader.h"
#include "gui/main_window/history_control/MessagesScrollArea.h"
#include "gui/main_window/history_control/ServiceMessageItem.h"
#include "gui/main_window/input_widget/ComposerStandIns.h"
#include "gui/main_window/input_widget/InputWidget.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/utils.h"

namespace history_page_detail
{
    // what the chat area passes for an ordinary chat
    constexpr int chatFeatures = 23;
    constexpr int chatMode = 1;
    // the thread side panel's composer mode
    constexpr int threadMode = 3;
    // the overlay buttons wait off the page until first placed
    constexpr int hiddenOffset = 46;
    constexpr int buttonDownTick = 16;
    constexpr int placeholderDelay = 500;
    constexpr int typingInterval = 3000;
    constexpr int lookingInterval = 10000;
} // namespace history_page_detail

namespace Ui
{
    PageBase::PageBase(const QString& _aimId, QWidget* _parent) : PageBase(Utils::ContactKey(_aimId), PageKey::History, _parent) {}

    PageBase::PageBase(const Utils::ContactKey& _key, int _pageType, QWidget* _parent)
        : QWidget(_parent), IEscapeCancellable(this), key_(_key), pageType_(_pageType)
    {
        // the hub finds a chat's history page by its id: its scheduled view and gallery are not it
        if (!key_.isScheduled_ && pageType_ == PageKey::History)
            Utils::InterConnector::instance().addPage(this);
    }

    PageBase::~PageBase()
    {
        Utils::InterConnector::instance().removePage(this);
    }

    MessagesWidgetEventFilter::MessagesWidgetEventFilter(QWidget* _messagesArea, ServiceMessageItem* _dateItem, QWidget* _page)
        : QObject(_page), messagesArea_(_messagesArea), page_(_page), dateItem_(_dateItem)
    {
    }

    bool MessagesWidgetEventFilter::eventFilter(QObject* _object, QEvent* _event)
    {
        return QObject::eventFilter(_object, _event);
    }

    HistoryControlPage::HistoryControlPage(const QString& _aimId, QWidget* _parent)
        : HistoryControlPage(history_page_detail::chatFeatures, Utils::ContactKey(_aimId), QString(), -1, _parent, nullptr,
                             history_page_detail::chatMode)
    {
    }

    HistoryControlPage::HistoryControlPage(int _features, const Utils::ContactKey& _contact, const QString& _threadContext,
                                           qint64 _threadMessageId, QWidget* _parent, QWidget* _host, int _mode)
        : PageBase(_contact, PageKey::History, _parent), themeChecker_(_contact.aimId_), threadContext_(_threadContext),
          threadMessageId_(_threadMessageId), features_(_features), mode_(_mode)
    {
        const QString& aimId = _contact.aimId_;
        const bool scheduled = _contact.isScheduled_;
        wallpaperHash_ = qHash(wallpaperId_);

        typingWidget_ = new TypingWidget(this, aimId, scheduled);
        dateItem_ = new ServiceMessageItem(this, true);
        mentionCompleter_ = new MentionCompleter(this);
        pinnedWidget_ = new PinnedMessageWidget(this, aimId);
        typingTimer_ = new QTimer(this);
        lookingTimer_ = new QTimer(this);
        typingId_ = QUuid::createUuid().toString(QUuid::WithoutBraces);

        heads_ = new Heads::HeadContainer(aimId, this);
        reader_ = new hist::MessageReader(aimId, this);
        history_ = new hist::History(_contact, this);

        callPlate_ = new ActiveCallPlate(aimId, this);
        placeholderContainer_ = new QWidget(this);
        placeholder_ = new ChatPlaceholder(placeholderContainer_, aimId, scheduled);

        auto layout = Utils::emptyVLayout(this);
        layout->addWidget(pinnedWidget_);
        layout->addWidget(callPlate_);
        messagesArea_ = new MessagesScrollArea(this, typingWidget_, new hist::DateInserter(aimId, this), _contact);
        Testing::markForAutomation(messagesArea_, QStringLiteral("AS HistoryPage messagesArea"));
        messagesArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        messagesArea_->setFocusPolicy(Qt::ClickFocus);
        messagesArea_->installEventFilter(this);
        layout->addWidget(messagesArea_);
        layout->addWidget(placeholderContainer_);

        buttonDown_ = new HistoryButton(this, QStringLiteral(":/history/to_bottom"));
        Testing::markForAutomation(buttonDown_, QStringLiteral("AS HistoryPage buttonDown"));
        buttonDown_->move(-history_page_detail::hiddenOffset, -history_page_detail::hiddenOffset);
        buttonDown_->hide();
        connect(buttonDown_, &HistoryButton::clicked, messagesArea_, &MessagesScrollArea::buttonDownClicked);
        connect(buttonDown_, &HistoryButton::clicked, this, &HistoryControlPage::scrollToBottomByButton);
        connect(buttonDown_, &HistoryButton::sendWheelEvent, messagesArea_, &MessagesScrollArea::onWheelEvent);
        buttonDownTimer_ = new QTimer(this);
        buttonDownTimer_->setInterval(history_page_detail::buttonDownTick);
        connect(buttonDownTimer_, &QTimer::timeout, this, &HistoryControlPage::onButtonDownMove);

        if (!scheduled)
        {
            buttonMentions_ = new HistoryButton(this, QStringLiteral(":/mention_icon_without_bg"));
            buttonMentions_->move(-history_page_detail::hiddenOffset, -history_page_detail::hiddenOffset);
            buttonMentions_->hide();
            connect(buttonMentions_, &HistoryButton::sendWheelEvent, messagesArea_, &MessagesScrollArea::onWheelEvent);
        }

        if (scheduled)
            header_ = new ScheduledHeaderPanel(aimId, this);
        else if (Logic::GetContactListModel()->isThread(aimId))
            header_ = new ThreadHeaderPanel(aimId, this, threadContext_, threadMessageId_);
        else
            header_ = new DialogHeaderPanel(aimId, this);
        if (!qobject_cast<ThreadHeaderPanel*>(header_))
            connect(header_, &ChatNameHeader::switchToPrevDialog, this, &PageBase::switchToPrevDialog);
        topWidget_ = new TopWidget(this);
        topWidget_->insertWidget(TopWidget::Main, header_);
        topWidget_->insertWidget(TopWidget::Selection, new SelectionPanel(aimId, this));
        topWidget_->setCurrentIndex(TopWidget::Main);
        topWidget_->hide();

        placeholderContainer_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        placeholderContainer_->installEventFilter(this);
        // shown when the placeholder decision says the chat is empty
        placeholderContainer_->hide();
        placeholderTimer_ = new QTimer(this);
        placeholderTimer_->setSingleShot(true);
        placeholderTimer_->setInterval(history_page_detail::placeholderDelay);
        connect(placeholderTimer_, &QTimer::timeout, this, &HistoryControlPage::updateChatPlaceholder);
        connect(placeholder_, &ChatPlaceholder::resized, this, &HistoryControlPage::positionPlaceholder);

        input_ = new InputWidget(aimId, scheduled, this, _features, _host, InputWidgetMode(_mode));
        if (Logic::GetContactListModel()->isThread(aimId))
        {
            if (const auto parentChat = Logic::GetContactListModel()->getThreadParentChat(aimId))
            {
                input_->setThreadParentChat(*parentChat);
                // the composer needs the parent chat's roles and members for mentions
                if (auto dispatcher = getDispatcher())
                    dispatcher->getChatInfo(*parentChat, Logic::GetContactListModel()->getChatStamp(*parentChat), 0);
            }
        }
        input_->setHistoryControlPage(this);
        input_->setMentionCompleter(mentionCompleter_);
        layout->addWidget(input_);

        connectSignals();
        connectMessageFlow();

        Testing::markForAutomation(pinnedWidget_, QStringLiteral("AS HistoryPage pinnedWidget"));
        pinnedWidget_->hide();
        dateItem_->raise();
        dateItem_->setAttribute(Qt::WA_TransparentForMouseEvents);
        eventFilter_ = new MessagesWidgetEventFilter(messagesArea_, dateItem_, this);
        installEventFilter(eventFilter_);
        typingWidget_->setParent(messagesArea_);
        typingWidget_->hide();
        callPlate_->hide();

        typingTimer_->setInterval(history_page_detail::typingInterval);
        lookingTimer_->setInterval(history_page_detail::lookingInterval);

        mentionCompleter_->setFixedWidth(std::min(Tooltip::getDefaultMaxWidth(), input_->width()));
        mentionCompleter_->hide();

        if (common::utils::isChat(aimId) && !Logic::GetContactListModel()->isThread(aimId))
        {
            if (auto dispatcher = getDispatcher())
                dispatcher->subscribeCallRoomInfo(aimId);
        }

        addChild(input_->escCancel());
        setAcceptDrops(true);
    }

    HistoryControlPage::~HistoryControlPage()
    {
        Utils::InterConnector::instance().removePage(this);
    }

    void HistoryControlPage::connectSignals()
    {
        connect(this, &HistoryControlPage::quote, input_, &InputWidget::quote);
        connect(this, &HistoryControlPage::createTask, input_, &InputWidget::createTask);
        connect(input_, &InputWidget::sendMessage, this, &HistoryControlPage::scrollToBottom);
        connect(input_, &InputWidget::quotesCountChanged, messagesArea_,
                [this](int _count) { messagesArea_->setSmartrepliesSemitransparent(_count > 0); });
        connect(input_, &InputWidget::editFocusOut, mentionCompleter_, &QWidget::hide);

        auto& hub = Utils::InterConnector::instance();
        connect(&hub, &Utils::InterConnector::searchClosed, this,
                [this]
                {
                    if (open_)
                        resetMessageHighlights();
                });
        if (mode_ != history_page_detail::threadMode)
            connect(&hub, &Utils::InterConnector::startBot, this, &HistoryControlPage::onStartBot);
        connect(&hub, &Utils::InterConnector::messageSent, this,
                [this](const QString& _contact)
                {
                    if (_contact == aimId())
                        scrollToBottom();
                });
        connect(&hub, &Utils::InterConnector::hideMentionCompleter, mentionCompleter_, &QWidget::hide);
        connect(&hub, &Utils::InterConnector::setFocusOnInput, this,
                [this](const QString& _contact)
                {
                    if (!open_ || GeneralDialog::isActive())
                        return;
                    const bool mine = _contact.isEmpty() ? Logic::GetContactListModel()->selectedContact() == aimId() : _contact == aimId();
                    if (mine)
                        input_->focusInput();
                });

        connect(history_, &hist::History::updateLastSeen, this, &HistoryControlPage::changeDlgState);
        if (auto dispatcher = getDispatcher())
        {
            connect(dispatcher, &core_dispatcher::dlgStates, this,
                    [this](const QVector<Data::DlgState>& _states)
                    {
                        for (const auto& state : _states)
                        {
                            if (state.aimId == aimId())
                                changeDlgState(state);
                        }
                    });
        }

        connect(messagesArea_, &MessagesScrollArea::updateHistoryPosition, this, &HistoryControlPage::onUpdateHistoryPosition);
        connect(messagesArea_, &MessagesScrollArea::scrollMovedToBottom, this, &HistoryControlPage::scrollMovedToBottom);
        connect(messagesArea_, &MessagesScrollArea::itemRead, this,
                [this](qlonglong _id, bool _visible)
                {
                    if (open_)
                        reader_->onMessageItemRead(_id, _visible);
                });
        connect(this, &HistoryControlPage::needRemove, this, &HistoryControlPage::removeWidget);
    }

    void HistoryControlPage::pageLeave()
    {
        record(QStringLiteral("pageLeave"));
        leaveWorker();
    }

    void HistoryControlPage::pageHidden()
    {
        record(QStringLiteral("pageHidden"));
        leaveWorker();
    }

    void HistoryControlPage::leaveWorker()
    {
        open_ = false;
        reader_->setEnabled(false);
    }

    void HistoryControlPage::setPinnedMessage(Data::MessageBuddySptr _message)
    {
        if (!_message)
        {
            if (!pinnedWidget_->isBannerVisible())
                pinnedWidget_->hide();
            pinnedWidget_->clear();
            return;
        }
        if (pinnedWidget_->setMessage(std::move(_message)))
            pinnedWidget_->show();
    }

    void HistoryControlPage::setUnreadBadgeText(const QString& _text)
    {
        badgeText_ = _text;
        header_->setUnreadBadgeText(_text);
    }

    void HistoryControlPage::setPrevChatButtonVisible(bool _visible)
    {
        prevChatButtonVisible_ = _visible;
        header_->setPrevChatButtonVisible(_visible);
    }

    void HistoryControlPage::setHeaderVisible(bool _visible)
    {
        headerVisible_ = _visible;
        header_->setVisible(_visible);
    }

    QWidget* HistoryControlPage::getTopWidget() const
    {
        return topWidget_;
    }

    void HistoryControlPage::setState(State _state, const char* _where)
    {
        qDebug().noquote() << QStringLiteral("switching state from=<%1> to=<%2> where=<%3>")
                                  .arg(static_cast<int>(state_))
                                  .arg(static_cast<int>(_state))
                                  .arg(QString::fromLatin1(_where));
        state_ = _state;
    }

    void HistoryControlPage::scrollToBottom()
    {
        record(QStringLiteral("scrollToBottom"));
        history_->initForLast();
        messagesArea_->scrollToBottom();
        if (auto dispatcher = getDispatcher())
            dispatcher->sendStatsEvent(57000, {{"Type", "Scroll_Button_Click"}});
    }

    void HistoryControlPage::scrollToBottomByButton()
    {
        record(QStringLiteral("scrollToBottomByButton"));
        if (auto dispatcher = getDispatcher())
            dispatcher->sendStatsEvent(36003, {});
        buttonDown_->setCounter(0);
        scrollToBottom();
    }

    void HistoryControlPage::scrollMovedToBottom()
    {
        buttonDown_->setCounter(0);
    }

    void HistoryControlPage::downPressed()
    {
        buttonDown_->setCounter(0);
        scrollToBottom();
    }

    void HistoryControlPage::autoScroll(bool _enabled)
    {
        if (_enabled)
            buttonDown_->setCounter(0);
    }

    bool HistoryControlPage::isButtonDownSliding() const
    {
        return buttonDownTimer_->isActive();
    }

    void HistoryControlPage::onUpdateHistoryPosition(int32_t _position, int32_t _offset)
    {
        bool changed = false;
        if (_offset - _position > Utils::scaleValue(20))
        {
            if (slideState_ != -1)
            {
                slideState_ = -1;
                buttonDown_->show();
                changed = true;
            }
        }
        else if (slideState_ != 1)
        {
            slideState_ = 1;
            changed = true;
        }
        if (changed)
        {
            lastSlideTick_ = clock_ ? clock_() : QDateTime::currentMSecsSinceEpoch();
            buttonDownTimer_->start();
        }
    }

    void HistoryControlPage::onButtonDownMove()
    {
        if (slideState_ == 0)
            return;
        const qint64 now = clock_ ? clock_() : QDateTime::currentMSecsSinceEpoch();
        const qint64 dt = now - lastSlideTick_;
        lastSlideTick_ = now;
        // a full slide takes 240 ms
        slideProgress_ = std::clamp(slideProgress_ + dt * 0.0625 * slideState_ / 15, 0.0, 1.0);
        const double eased = QEasingCurve(QEasingCurve::InSine).valueForProgress(slideProgress_);
        const QPoint path = buttonDownHidePosition_ - buttonDownCurrentPosition_;
        buttonDown_->move(buttonDownCurrentPosition_ + QPoint(qRound(path.x() * eased), qRound(path.y() * eased)));
        if (slideProgress_ > 0.0 && slideProgress_ < 1.0)
            return;
        if (slideState_ == 1)
            buttonDown_->hide();
        positionButtons();
        buttonDownTimer_->stop();
    }

    void HistoryControlPage::updateWidgetsTheme()
    {
        record(QStringLiteral("updateWidgetsTheme"));
        if (!themeChecker_.checkAndUpdateHash())
            return;
        for (auto child : findChildren<QWidget*>())
            child->update();
    }

    void HistoryControlPage::resizeEvent(QResizeEvent* _event)
    {
        PageBase::resizeEvent(_event);
        header_->resize(topWidget_->size());
        updateOverlaysGeometry();
        positionPlaceholder();
    }

    bool HistoryControlPage::eventFilter(QObject* _object, QEvent* _event)
    {
        if (_event->type() == QEvent::Resize)
        {
            if (_object == messagesArea_)
                updateOverlaysGeometry();
            else if (_object == placeholderContainer_)
                positionPlaceholder();
        }
        return PageBase::eventFilter(_object, _event);
    }

    void HistoryControlPage::updateOverlaysGeometry()
    {
        const QRect area = messagesArea_->geometry();
        dateItem_->setFixedWidth(width());
        dateItem_->move(area.topLeft());
        positionButtons();
    }

    void HistoryControlPage::positionButtons()
    {
        const QRect area = messagesArea_->geometry();
        const int size = Utils::scaleValue(HistoryButton::buttonSize);
        const int margin = Utils::scaleValue(6);
        const int x = area.width() - Utils::scaleValue(8) - size;
        buttonDownCurrentPosition_ = QPoint(x, area.bottom() - margin - size + 1);
        // slid down below the area's bottom edge, a third of the button still in reach of the eye
        buttonDownHidePosition_ = QPoint(x, int(area.bottom() + size * 0.35 - margin));
        if (buttonDown_->isVisible())
            buttonDown_->move(buttonDownCurrentPosition_);

        if (buttonMentions_ && buttonMentions_->isVisible())
        {
            const int h = margin + (buttonDown_->isVisible() ? size : 0);
            buttonMentions_->move(x, area.bottom() - h - size + 1);
        }
    }

    void HistoryControlPage::positionPlaceholder()
    {
        placeholder_->resize(placeholder_->sizeHint());
        placeholder_->move((placeholderContainer_->width() - placeholder_->width()) / 2,
                           (placeholderContainer_->height() - placeholder_->height()) / 2);
    }

    void HistoryControlPage::resetMessageHighlights()
    {
        record(QStringLiteral("resetMessageHighlights"));
        highlights_.clear();
    }

    void HistoryControlPage::setHighlights(const highlightsV& _highlights)
    {
        record(QStringLiteral("setHighlights"));
        highlights_ = _highlights;
    }

    void HistoryControlPage::initFor(qint64 _id, hist::scroll_mode_type _mode, FirstInit _firstInit)
    {
        record(QStringLiteral("initFor %1 %2 %3").arg(_id).arg(int(_mode)).arg(_firstInit == FirstInit::Yes ? 1 : 0));
        if (_id > 0 && _mode == hist::scroll_mode_type::toMessage)
            qInfo().noquote() << QStringLiteral("message-transition init for <%1> %2").arg(aimId()).arg(_id);
        transitionTimer_.start();
        history_->initFor(_id, _mode);
        if (_firstInit == FirstInit::Yes)
            reader_->requestMentions();
    }

    void HistoryControlPage::open()
    {
        record(QStringLiteral("open"));
        open_ = true;
        reader_->setEnabled(true);
        messagesArea_->updateItemsVisibility();
        answerAutomationTop();
    }

    void HistoryControlPage::pageOpen()
    {
        record(QStringLiteral("pageOpen"));
        open_ = true;
        reader_->setEnabled(true);
        messagesArea_->updateItemsVisibility();
        answerAutomationTop();
    }

    void HistoryControlPage::onWallpaperChanged(const Utils::ContactKey& _key)
    {
        if (_key == getContactKey())
            record(QStringLiteral("onWallpaperChanged"));
    }

    QDebug operator<<(QDebug _debug, HistoryControlPage::State _state)
    {
        switch (_state)
        {
        case HistoryControlPage::State::IDLE:
            return _debug << "IDLE";
        case HistoryControlPage::State::FETCHING:
            return _debug << "FETCHING";
        case HistoryControlPage::State::INSERTING:
            return _debug << "INSERTING";
        }
        return _debug << static_cast<int>(_state);
    }

    HistoryControlPage* makeHistoryControlPage(const Utils::ContactKey& _key, int _features, int _mode, QWidget* _parent, QWidget* _host)
    {
        return new HistoryControlPage(_features, _key, QString(), -1, _parent, _host, _mode);
    }
} // namespace Ui
