#include "gui/main_window/input_widget/InputWidget.h"

#include <algorithm>

#include <QApplication>
#include <QBoxLayout>
#include <QChildEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QTimer>

#include "common.shared/utils/chat_id.h"
#include "common.shared/utils/testing.h"
#include "gui/controls/ClickableWidget.h"
#include "gui/controls/CustomButton.h"
#include "gui/controls/TextEditEx.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/MainPage.h"
#include "gui/main_window/containers/InputStateContainer.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/IgnoreModel.h"
#include "gui/main_window/contact_list/InfoStorage.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/media/ptt/AudioDevices.h"
#include "gui/main_window/input_widget/CircleHover.h"
#include "gui/main_window/input_widget/ComposerStandIns.h"
#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/main_window/input_widget/HistoryUndoStack.h"
#include "gui/main_window/input_widget/SubmitButton.h"
#include "gui/main_window/input_widget/panels/InputPanelDisabled.h"
#include "gui/main_window/input_widget/panels/InputPanelReadonly.h"
#include "gui/main_window/input_widget/panels/PanelMain.h"
#include "gui/main_window/input_widget/panels/ViewStandIns.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemeWallpaper.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/dialog_utils.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace input_widget_detail
    {
        std::vector<InputWidget*>& liveInputWidgets()
        {
            static std::vector<InputWidget*> widgets;
            return widgets;
        }

        void registerInputWidget(InputWidget* _widget)
        {
            auto& widgets = liveInputWidgets();
            if (std::find(widgets.begin(), widgets.end(), _widget) == widgets.end())
                widgets.push_back(_widget);
        }

        void unregisterInputWidget(InputWidget* _widget)
        {
            auto& widgets = liveInputWidgets();
            widgets.erase(std::remove(widgets.begin(), widgets.end(), _widget), widgets.end());
        }

        // one "Microphone not found" message at a time, whichever composer asked
        bool microphoneMessageOpen = false;

        constexpr int scheduledMessagesLimit = 100;
        constexpr int editMaxLength = 10000;

        bool isBlockedAccount(const QString& _contact)
        {
            const auto dispatcher = getDispatcher();
            return dispatcher && dispatcher->getInfoStorage() && dispatcher->getInfoStorage()->isBlockedAccount(_contact);
        }
    } // namespace input_widget_detail

    using namespace input_widget_detail;

    TransitionAnimation::TransitionAnimation(QObject* _parent) : QVariantAnimation(_parent) {}

    std::uint8_t inputStateKind(InputWidgetMode _mode, bool _scheduled)
    {
        // the modes take 0 to 3
        return _scheduled ? std::uint8_t(4) : std::uint8_t(_mode);
    }

    InputWidget::InputWidget(const QString& _contact, bool _scheduled, QWidget* _parent, int _features, QWidget* _backdropSource,
                             InputWidgetMode _mode)
        : QWidget(_parent), IEscapeCancellable(this, {}, 100), contact_(_contact), scheduled_(_scheduled), backdropSource_(_backdropSource),
          features_(_features), mode_(_mode)
    {
        stack_ = new QStackedWidget(this);
        Testing::markForAutomation(stack_, QStringLiteral("AS ChatInput stackWidget"));
        installEventFilter(this);
        registerInputWidget(this);

        const Logic::InputStateContainer::Key key(contact_, inputStateKind(mode_, scheduled_));
        auto& container = Logic::InputStateContainer::instance();
        state_ = hasFeature(features_, InputFeature::PrivateState) ? container.createDetached(key) : container.getOrCreate(key);

        setStyleSheet(QStringLiteral("background-color: transparent"));
        auto outer = Utils::emptyHLayout(this);
        auto inner = new QWidget(this);
        inner->setMaximumWidth(MessageStyle::getHistoryWidgetMaxWidth());
        outer->addWidget(inner);
        auto column = Utils::emptyVLayout(inner);
        column->addWidget(stack_);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

        auto model = Logic::GetContactListModel();
        connect(model, &Logic::ContactListModel::yourRoleChanged, this, &InputWidget::chatRoleChanged);
        connect(model, &Logic::ContactListModel::contactChanged, this, &InputWidget::onContactChanged);
        connect(Logic::GetIgnoreModel(), &Logic::IgnoreModel::changed, this, &InputWidget::ignoreListChanged);
        if (Utils::isScheduledMessagesEnabled())
            connect(model, &Logic::ContactListModel::scheduledMessagesCountChanged, this, &InputWidget::onScheduledMessagesCountChanged);
        auto& hub = Utils::InterConnector::instance();
        connect(&hub, &Utils::InterConnector::stopPttRecord, this, &InputWidget::stopPttRecording);
        connect(&hub, &Utils::InterConnector::applicationLocked, this, &InputWidget::stopPttRecording);
        connect(&hub, &Utils::InterConnector::clearInputText, this, &InputWidget::clearInputText);
        connect(&hub, &Utils::InterConnector::reloadDraft, this,
                [this](const QString& _contact)
                {
                    if (_contact != contact_ || scheduled_)
                        return;
                    state().draftReceived_ = false;
                    if (const auto dispatcher = getDispatcher())
                        dispatcher->draftGet(contact_);
                });
        connect(&hub, &Utils::InterConnector::clearInputQuotes, this,
                [this](const QString& _contact)
                {
                    if (_contact == contact_)
                        clearQuotes();
                });
        connect(&hub, &Utils::InterConnector::historyReady, this,
                [this](const Utils::ContactKey& _key)
                {
                    if (_key != Utils::ContactKey(contact_, scheduled_))
                        return;
                    state().historyReady_ = true;
                    if (isBotChat())
                        setView(InputView::Default, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
                });
        connect(&hub, &Utils::InterConnector::historyCleared, this,
                [this](const Utils::ContactKey& _key)
                {
                    if (_key == Utils::ContactKey(contact_, scheduled_) && isBotChat())
                        setView(InputView::Readonly, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
                });
        connect(&hub, &Utils::InterConnector::historyInsertedMessages, this,
                [this](const Utils::ContactKey& _key)
                {
                    const auto view = state().view_;
                    if (view != InputView::Disabled && view != InputView::Readonly)
                        return;
                    if (_key == Utils::ContactKey(contact_, scheduled_) && isBotChat())
                        setView(InputView::Default, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
                });

        if (const auto dispatcher = getDispatcher())
        {
            connect(dispatcher, &core_dispatcher::recvPermitDeny, this, &InputWidget::onRecvPermitDeny);
            connect(dispatcher, &core_dispatcher::userInfo, this,
                    [this](qint64, const QString& _aimId, const Data::UserInfo& _info)
                    {
                        if (_info.isBot && _aimId == contact_ && page_ && page_->needsBotStart())
                            forceUpdateView();
                    });
        }

        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* _now)
                {
                    if (_now && (_now == this || isAncestorOf(_now)))
                        activateFromChild();
                });
        loadInputState();

        if (const auto dispatcher = getDispatcher(); dispatcher && dispatcher->getInfoStorage())
            connect(dispatcher->getInfoStorage(), &Logic::InfoStorage::contactDeletedStateChanged, this,
                    &InputWidget::onContactDeletedStateChanged);
        Testing::markForAutomation(this, QStringLiteral("AS ChatInput InputWidget"));

        if (mainPanel_)
        {
            if (auto attach = mainPanelFocusWidget(); attach && textEdit_)
                setTabOrder(attach, textEdit_);
            mainPanel_->updateTabOrder();
            if (auto attach = mainPanelFocusWidget(); attach && pttFocusWidget())
                setTabOrder(pttFocusWidget(), attach);
        }
    }

    InputWidget::InputWidget(QWidget* _parent, const QString& _contact)
        : InputWidget(_contact, false, _parent, int(InputFeature::None), nullptr, InputWidgetMode::Chat)
    {
    }

    InputWidget::~InputWidget()
    {
        // the children go after the saved policies; their destruction must not reach the hash
        for (auto it = savedFocus_.keyBegin(); it != savedFocus_.keyEnd(); ++it)
            QObject::disconnect(*it, &QObject::destroyed, this, nullptr);
        unregisterInputWidget(this);
    }

    InputWidgetState& InputWidget::state()
    {
        static InputWidgetState empty;
        return state_ ? *state_ : empty;
    }

    const InputWidgetState& InputWidget::state() const
    {
        static const InputWidgetState empty;
        return state_ ? *state_ : empty;
    }

    void InputWidget::setTextEdit(TextEditEx* _edit)
    {
        textEdit_ = _edit;
    }

    Data::FString InputWidget::getInputText() const
    {
        if (!textEdit_)
            return {};
        if (Utils::isFormattingInInputEnabled())
            return textEdit_->getText();
        return Data::FString(textEdit_->getPlainText());
    }

    bool InputWidget::isInputEmpty() const
    {
        if (state().view_ != InputView::Default || !textEdit_)
            return false;
        const QString plain = textEdit_->getPlainText();
        const auto history = qobject_cast<const HistoryTextEdit*>(textEdit_.data());
        const bool documentEmpty = history ? history->isDocumentEmpty() : plain.isEmpty();
        if (documentEmpty)
            return true;
        return !isQuotesVisible() && !plain.isEmpty() && plain.trimmed().isEmpty();
    }

    bool InputWidget::hasText() const
    {
        return textEdit_ && !textEdit_->getPlainText().isEmpty();
    }

    bool InputWidget::isInputFocused() const
    {
        return textEdit_ && textEdit_->hasFocus();
    }

    bool InputWidget::isQuotesVisible() const
    {
        return quotesWidget_ && quotesWidget_->isVisibleTo(this);
    }

    int InputWidget::quotesCount() const
    {
        return state().quotes_.size();
    }

    bool InputWidget::isEditing() const
    {
        return state().edit_ != nullptr;
    }

    bool InputWidget::canInput() const
    {
        return state().view_ != InputView::Disabled;
    }

    bool InputWidget::hasChatWallpaper() const
    {
        auto& themes = Styling::getThemesContainer();
        const auto own = themes.getContactWallpaper(contact_);
        const auto standard = themes.getCurrentThemeDefaultWallpaper();
        if (!own || !standard)
            return false;
        return !(own->getId() == standard->getId());
    }

    void InputWidget::setStyledMode(StyledInputElement* _element) const
    {
        if (_element)
            _element->setStyleMode(hasChatWallpaper() ? InputStyleMode::CustomBg : InputStyleMode::Default);
    }

    void InputWidget::updateStyle()
    {
        setStyledMode(quotesWidget_);
        setStyledMode(mainPanel_);
        setStyledMode(readonlyPanel_);
        setStyledMode(pttPanel_);
        setStyledMode(disabledPanel_);
        setStyledMode(submit_);
        setStyledMode(multiselectPanel_);
    }

    void InputWidget::activateFromChild()
    {
        setGraphicsEffect(nullptr);
        for (auto other : getInputWidgets())
        {
            if (other != this)
                other->setActive(false);
        }
        Q_EMIT editFocusIn();
        active_ = true;
    }

    void InputWidget::setActive(bool _active)
    {
        if (_active)
        {
            activateFromChild();
            return;
        }
        if (state().view_ != InputView::Disabled && !qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect()))
        {
            auto effect = new QGraphicsOpacityEffect(this);
            effect->setOpacity(0.5);
            setGraphicsEffect(effect);
            Q_EMIT editFocusOut(Qt::OtherFocusReason);
        }
        active_ = false;
    }

    void InputWidget::onChildButtonClicked()
    {
        activateFromChild();
    }

    void InputWidget::onChildButtonClickedWithButtons()
    {
        activateFromChild();
        setFocus();
    }

    void InputWidget::onChildWidgetClicked()
    {
        onChildButtonClickedWithButtons();
    }

    void InputWidget::focusInput()
    {
        if (state().view_ == InputView::Disabled)
            return;
        if (mode_ != InputWidgetMode::ThreadFeed && textEdit_)
        {
            active_ = true;
            inputEnabledMark_ = true;
            textEdit_->setEnabled(true);
            setChildrenFocusEnabled(this, true);
        }
        if (mainPanel_ && currentPanel() == mainPanel_)
        {
            mainPanel_->focusTextEdit();
            if (textEdit_)
                Q_EMIT textEdit_->clicked();
        }
        else
        {
            setFocus();
        }
    }

    void InputWidget::enableInput()
    {
        if (mode_ == InputWidgetMode::ThreadFeed || !textEdit_)
            return;
        active_ = true;
        inputEnabledMark_ = true;
        textEdit_->setEnabled(true);
        setChildrenFocusEnabled(this, true);
    }

    void InputWidget::setInputEnabled(bool _enabled)
    {
        if (textEdit_)
            textEdit_->setEnabled(_enabled);
    }

    void InputWidget::setChildrenFocusEnabled(QWidget* _widget, bool _enable)
    {
        if (!_widget)
            return;
        const auto children = _widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (auto child : children)
        {
            if (!_enable)
            {
                if (child->focusPolicy() != Qt::NoFocus)
                {
                    if (!savedFocus_.contains(child))
                        // a later widget at the same address must not inherit this entry
                        connect(child, &QObject::destroyed, this, [this, child] { savedFocus_.remove(child); });
                    savedFocus_.insert(child, child->focusPolicy());
                    child->setFocusPolicy(Qt::NoFocus);
                }
            }
            else if (const auto it = savedFocus_.constFind(child); it != savedFocus_.constEnd())
            {
                if (auto edit = qobject_cast<HistoryTextEdit*>(_widget))
                {
                    Q_EMIT edit->clicked();
                    edit->setFocusPolicy(Qt::TabFocus);
                }
                else
                {
                    child->setFocusPolicy(*it == Qt::NoFocus ? Qt::TabFocus : *it);
                }
            }
            setChildrenFocusEnabled(child, _enable);
        }
    }

    void InputWidget::focusCurrentPanel()
    {
        const auto view = state().view_;
        if (view == InputView::Disabled || !currentPanel())
            return;
        switch (view)
        {
        case InputView::Default:
        case InputView::Edit:
            if (auto attach = mainPanelFocusWidget())
                attach->setFocus(Qt::TabFocusReason);
            break;
        case InputView::Readonly:
            if (auto button = readonlyPanel_->findChild<QWidget*>(QStringLiteral("AS ChatInput mainButton")))
                button->setFocus(Qt::TabFocusReason);
            break;
        case InputView::Ptt:
            pttPanel_->setFocusOnDelete();
            break;
        default:
            break;
        }
    }

    QWidget* InputWidget::mainPanelFocusWidget() const
    {
        return mainPanel_ ? reinterpret_cast<QWidget*>(mainPanel_->getAttachButton()) : nullptr;
    }

    QWidget* InputWidget::pttFocusWidget() const
    {
        if (pttPanel_)
            return pttPanel_->submitButton();
        return reinterpret_cast<QWidget*>(submit_);
    }

    void InputWidget::updateTabOrder()
    {
        if (mainPanel_)
            mainPanel_->updateTabOrder();
    }

    void InputWidget::setAttachPopupParent(QWidget* _parent)
    {
        if (mainPanel_)
            mainPanel_->setAttachPopupParent(_parent);
    }

    void InputWidget::setHistoryControlPage(HistoryControlPage* _page)
    {
        page_ = _page;
        if (auto edit = qobject_cast<HistoryTextEdit*>(textEdit_.data()); edit && page_)
            edit->setOwnerPage(page_);
    }

    void InputWidget::setMentionCompleter(MentionCompleter* _completer)
    {
        if (mentionCompleter_)
            mentionCompleter_->disconnect(this);
        mentionCompleter_ = _completer;
    }

    void InputWidget::setThreadParentChat(const QString& _chatId)
    {
        threadParentChat_ = _chatId;
        chatRoleChanged(_chatId);
    }

    void InputWidget::createSubmitButton()
    {
        if (submit_)
            return;
        submit_ = new SubmitButton(this);
        submit_->setFixedSize(Utils::scaleSize(QSize(32, 32)));
        setStyledMode(submit_);
        submit_->setState(SubmitButton::State::Ptt, true);
        Testing::markForAutomation(submit_, QStringLiteral("AS ChatInput buttonSubmit"));
        auto circle = std::make_unique<CircleHover>();
        circle->setColor(Styling::getColor(Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY, 0.28)));
        submit_->setCircleHover(std::move(circle));
        submit_->setHoverMargins(QMargins(Utils::scaleValue(8), 0, 0, 0));
        connect(submit_, &ClickableWidget::clickedWithButton, this, &InputWidget::onSubmitClicked);
        connect(submit_, &SubmitButton::longPressed, this, &InputWidget::onSubmitLongPressed);
        connect(submit_, &SubmitButton::longTapped, this, &InputWidget::onSubmitLongTapped);
        connect(submit_, &SubmitButton::scheduledDialogSetTime, this, &InputWidget::onScheduledDialogSetTime);
    }

    void InputWidget::updateSubmitState(bool _animated)
    {
        if (!submit_)
            return;
        const auto view = state().view_;
        if (view == InputView::Disabled || view == InputView::Readonly)
            return;
        SubmitButton::State next = scheduled_ ? SubmitButton::State::Scheduled : SubmitButton::State::Send;
        if (view == InputView::Edit)
            next = SubmitButton::State::Edit;
        else if (view != InputView::Ptt && hasFeature(features_, InputFeature::Ptt) && isInputEmpty())
            next = SubmitButton::State::Ptt;
        submit_->setState(next, !_animated);
    }

    QWidget* InputWidget::panelOf(InputView _view) const
    {
        switch (_view)
        {
        case InputView::Default:
        case InputView::Edit:
            return mainPanel_;
        case InputView::Readonly:
            return readonlyPanel_;
        case InputView::Disabled:
            return disabledPanel_;
        case InputView::Ptt:
            return pttPanel_;
        case InputView::Multiselect:
            return multiselectPanel_;
        }
        return nullptr;
    }

    int InputWidget::panelHeight(InputView _view) const
    {
        const auto panel = panelOf(_view);
        return panel ? panel->height() : Utils::scaleValue(52);
    }

    QWidget* InputWidget::currentPanel() const
    {
        return panelOf(state().view_);
    }

    void InputWidget::setInputHeight(int _height)
    {
        stack_->setFixedHeight(_height);
        setFixedHeight(_height + (isQuotesVisible() ? quotesWidget_->height() : 0));
        updateGeometry();
        if (parentWidget() && parentWidget()->layout())
            parentWidget()->layout()->activate();
        placeSubmitButton();
        Q_EMIT heightChanged();
    }

    void InputWidget::updateInputHeight()
    {
        if (auto panel = currentPanel())
            setInputHeight(panel->height());
    }

    void InputWidget::placeSubmitButton()
    {
        if (!submit_)
            return;
        const int w = width();
        const int side = std::max(0, (w - MessageStyle::getHistoryWidgetMaxWidth()) / 2);
        const int row = Utils::scaleValue(52);
        submit_->move(w - side - Utils::scaleValue(12) - submit_->width(), height() - (row - submit_->height()) / 2 - submit_->height());
    }

    void InputWidget::resizeEvent(QResizeEvent* _event)
    {
        QWidget::resizeEvent(_event);
        if (snapshot_ && snapshot_->isVisible())
            snapshot_->move(0, height() - snapshot_->height());
        placeSubmitButton();
        if (parentWidget() && parentWidget()->layout())
            parentWidget()->layout()->activate();
    }

    bool InputWidget::eventFilter(QObject* _object, QEvent* _event)
    {
        if (_object == this)
        {
            switch (_event->type())
            {
            case QEvent::MouseButtonPress:
                // our own rectangle: the geometry is in the parent's coordinates
                if (rect().contains(static_cast<QMouseEvent*>(_event)->pos()))
                {
                    setActive(true);
                    setFocus();
                }
                break;
            case QEvent::KeyPress:
                if (static_cast<QKeyEvent*>(_event)->key() == Qt::Key_Escape && mainPanel_ && state().view_ == InputView::Edit)
                {
                    Q_EMIT mainPanel_->editCancelClicked();
                    return true;
                }
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(_object, _event);
    }

    void InputWidget::childEvent(QChildEvent* _event)
    {
        QWidget::childEvent(_event);
        if (_event->type() != QEvent::ChildAdded || !_event->child()->isWidgetType())
            return;
        QPointer<QWidget> child = static_cast<QWidget*>(_event->child());
        QTimer::singleShot(0, this,
                           [this, child]
                           {
                               if (!child)
                                   return;
                               connectChild(child);
                               for (auto descendant : child->findChildren<QWidget*>())
                                   connectChild(descendant);
                           });
    }

    void InputWidget::connectChild(QWidget* _widget)
    {
        if (auto clickable = qobject_cast<ClickableWidget*>(_widget))
            connect(clickable, &ClickableWidget::clicked, this, &InputWidget::onChildWidgetClicked, Qt::UniqueConnection);
        if (auto button = qobject_cast<CustomButton*>(_widget))
        {
            connect(button, &QAbstractButton::clicked, this, &InputWidget::onChildButtonClicked, Qt::UniqueConnection);
            connect(button, &CustomButton::clickedWithButtons, this, &InputWidget::onChildButtonClickedWithButtons, Qt::UniqueConnection);
        }
        installEventFilter(_widget);
    }

    bool InputWidget::isBotChat() const
    {
        return !contact_.isEmpty() && Logic::GetContactListModel()->isBot(contact_);
    }

    void InputWidget::setView(InputView _view, UpdateMode _mode, SetHistoryPolicy _policy)
    {
        if (mentionCompleter_)
            mentionCompleter_->hide();
        auto& st = state();
        const InputView stored = st.view_;
        if (_view == stored && _mode == UpdateMode::IfChanged)
            return;
        if (_policy == SetHistoryPolicy::AddToHistory && _view != stored)
        {
            auto& history = st.viewHistory_;
            history.erase(std::remove(history.begin(), history.end(), stored), history.end());
            history.push_back(stored);
        }
        const int fromHeight = panelHeight(stored);
        const bool animated = _view != stored && (_view == InputView::Ptt || stored == InputView::Ptt);
        if (animated)
        {
            ensureTransition();
            snapshot_->setGeometry(rect());
            QPixmap picture(size());
            picture.fill(Qt::transparent);
            render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
            transition_->effect_->setOpacity(1.0);
            snapshot_->setPixmap(picture);
            snapshot_->raise();
            snapshot_->show();
        }

        auto model = Logic::GetContactListModel();
        if (_view != InputView::Multiselect && isBotChat())
        {
            if (!page_)
                _view = InputView::Disabled;
            else if (page_->needsBotStart())
                _view = InputView::Readonly;
            else if (!st.historyReady_)
                _view = InputView::Disabled;
        }
        if (scheduled_ && model->getScheduledMessagesCount(contact_) >= scheduledMessagesLimit && _view != InputView::Edit &&
            _view != InputView::Multiselect)
            _view = InputView::Disabled;
        st.view_ = _view;

        const bool isThread = model->isThread(contact_);
        const QString role = model->getYourRole(threadParentChat_.isEmpty() ? contact_ : threadParentChat_);
        const bool hasContact = model->checkContactFlag(contact_);
        const bool roleKnown = role == u"member" || role == u"readonly";
        if (roleKnown && !hasContact)
            qInfo("%s", qPrintable(QStringLiteral("contact-list-debug role is known and %1 and hasContact() is false").arg(role)));

        if (!isThread && Logic::GetIgnoreModel()->contains(contact_))
        {
            st.clear(InputView::Readonly);
            showReadonlyPanel(ReadonlyPanelState::Unblock);
        }
        else if (_view != InputView::Multiselect && !isThread && common::utils::isChat(contact_) && !hasContact && !roleKnown)
        {
            st.clear(InputView::Readonly);
            showReadonlyPanel(ReadonlyPanelState::Join);
        }
        else if (_view == InputView::Readonly || _view == InputView::Disabled)
        {
            if (isBotChat())
            {
                st.clear(_view);
                if (_view == InputView::Disabled)
                    showDisabledPanel(DisabledReason::NoText);
                else
                    showReadonlyPanel(ReadonlyPanelState::Start);
            }
            else if (role == u"notamember")
            {
                showReadonlyPanel(ReadonlyPanelState::Leave);
            }
            else if (role == u"pending")
            {
                st.clear(InputView::Readonly);
                showReadonlyPanel(ReadonlyPanelState::CancelJoinRequest);
            }
            else if (model->isChannel(contact_))
            {
                showReadonlyPanel(model->isMuted(contact_) ? ReadonlyPanelState::EnableNotifications
                                                           : ReadonlyPanelState::DisableNotifications);
            }
            else if (isBlockedAccount(contact_))
            {
                st.clear(InputView::Disabled);
                showDisabledPanel(DisabledReason::Blocked);
            }
            else if (isThread)
            {
                st.clear(InputView::Disabled);
                showDisabledPanel(DisabledReason::NoText);
            }
            else if (scheduled_)
            {
                st.clear(InputView::Disabled);
                const bool full = model->getScheduledMessagesCount(contact_) >= scheduledMessagesLimit;
                showDisabledPanel(full ? DisabledReason::ScheduledLimit : DisabledReason::Banned);
            }
            else
            {
                st.clear(InputView::Disabled);
                showDisabledPanel(DisabledReason::Banned);
            }
        }
        else if (_view == InputView::Ptt)
        {
            showPttPanel(!animated);
            updateSubmitState(true);
        }
        else if (_view == InputView::Multiselect)
        {
            showMultiselectPanel();
        }
        else
        {
            showMainPanel(!animated);
            if (auto edit = qobject_cast<HistoryTextEdit*>(textEdit_.data()))
            {
                if (_view == InputView::Default)
                {
                    if (!st.edit_ && !isQuotesVisible())
                        mainPanel_->resetToDefault();
                    maxInputLength_ = 0;
                    edit->setMaxTextLength(-1);
                    // until drafts exist, the unsent text comes back from the state
                    applyStateText();
                }
                else if (st.edit_)
                {
                    mainPanel_->showEdit(st.edit_, st.editType_);
                    maxInputLength_ = editMaxLength;
                    // an edit must still fit in one message
                    edit->setMaxTextLength(editMaxLength);
                }
            }
            updateSubmitState(true);
            focusInput();
        }

        if (st.quotes_.isEmpty() || (st.view_ != InputView::Default && st.view_ != InputView::Ptt))
            hideQuotes();
        else
            showQuotes();

        if (animated)
        {
            ensureTransition();
            transition_->stop();
            transition_->fromHeight_ = fromHeight;
            transition_->toHeight_ = panelOf(st.view_) ? panelOf(st.view_)->height() : fromHeight;
            transition_->start();
        }
        if (st.view_ != InputView::Ptt)
            setPttState(std::nullopt);
        updateGeometry();
        if (parentWidget() && parentWidget()->layout())
            parentWidget()->layout()->activate();
        Q_EMIT viewChanged(st.view_);
    }

    void InputWidget::forceUpdateView()
    {
        setView(state().view_, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
    }

    void InputWidget::restorePreviousView()
    {
        auto& history = state().viewHistory_;
        if (history.empty())
        {
            setView(InputView::Default, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
            return;
        }
        const InputView last = history.back();
        setView(last, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
        auto& after = state().viewHistory_;
        if (!after.empty())
            after.pop_back();
    }

    void InputWidget::loadInputState()
    {
        updateStyle();
        if (!scheduled_)
        {
            state().draftReceived_ = false;
            if (const auto dispatcher = getDispatcher(); dispatcher && !contact_.isEmpty())
                dispatcher->draftGet(contact_);
        }
        auto history = qobject_cast<HistoryTextEdit*>(textEdit_.data());
        if (history)
        {
            history->setPlaceholderAnimationEnabled(false);
            history->getUndoStack()->clear();
        }
        auto model = Logic::GetContactListModel();
        auto& st = state();
        if (model->isReadonly(contact_))
        {
            st.clear(InputView::Default);
            setView(InputView::Readonly, UpdateMode::IfChanged, SetHistoryPolicy::AddToHistory);
        }
        else if (isBlockedAccount(contact_))
        {
            st.clear(InputView::Default);
            setView(InputView::Disabled, UpdateMode::IfChanged, SetHistoryPolicy::AddToHistory);
        }
        else if (st.view_ == InputView::Disabled || st.view_ == InputView::Readonly)
        {
            st.clear(InputView::Default);
            setView(InputView::Default, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
        }
        else
        {
            // multi-selection does not outlive the page that had it
            if (st.view_ == InputView::Multiselect)
                restorePreviousView();
            setView(state().view_, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
            // the main panel may have been built just now
            history = qobject_cast<HistoryTextEdit*>(textEdit_.data());
            if (history)
            {
                history->getUndoStack()->pushText(getInputText());
                history->getEmoticonReplacer().setEnabled(false);
            }
            if (!(MainPage::hasInstance() && MainPage::instance()->isSidebarWithThreadPage()))
                setView(InputView::Default, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
        }
        if (auto edit = qobject_cast<HistoryTextEdit*>(textEdit_.data()))
            edit->setPlaceholderAnimationEnabled(true);
        activateWindow();
    }

    void InputWidget::showMainPanel(bool _immediate)
    {
        createSubmitButton();
        if (!mainPanel_)
        {
            mainPanel_ = new InputPanelMain(this, submit_, features_, int(mode_));
            setStyledMode(mainPanel_);
            Testing::markForAutomation(mainPanel_, QStringLiteral("AS ChatInput panelMain"));
            stack_->addWidget(mainPanel_);
            connect(mainPanel_, &InputPanelMain::scheduledButtonClicked, this,
                    [this] { Q_EMIT Utils::InterConnector::instance().openDialogScheduled(contact_); });
            connect(mainPanel_, &InputPanelMain::panelHeightChanged, this,
                    [this]
                    {
                        if (mainPanel_ && currentPanel() == mainPanel_)
                            updateInputHeight();
                    });
            addChild(mainPanel_->escCancel());
            auto edit = mainPanel_->getTextEdit();
            textEdit_ = edit;
            connect(edit, &TextEditEx::clicked, this, &InputWidget::onChildButtonClicked);
            connect(edit, &TextEditEx::focusOut, this, &InputWidget::editFocusOut);
            // the chat's record follows the edit at once: a view switch puts the record's text back
            connect(edit, &QTextEdit::textChanged, this, [this] { state().text_ = getInputText(); });
            connect(edit, &QTextEdit::textChanged, this, &InputWidget::textChanged, Qt::QueuedConnection);
            connect(edit, &TextEditEx::enter, this, &InputWidget::statsMessageEnter);
            connect(edit, &TextEditEx::enter, this, &InputWidget::enterPressed);
        }
        mainPanel_->setTopCollapsed(!isQuotesVisible());
        if (stack_->currentWidget() != mainPanel_)
            mainPanel_->updatePanelHeight();
        setCurrentPanel(mainPanel_);
        if (_immediate)
            updateInputHeight();
        focusInput();
    }

    InputPanelMain* InputWidget::showMainPanel(int, int)
    {
        if (!mainPanel_)
            showMainPanel(true);
        return mainPanel_;
    }

    void InputWidget::showDisabledPanel(DisabledReason _reason)
    {
        if (!disabledPanel_)
        {
            disabledPanel_ = new InputPanelDisabled(this);
            setStyledMode(disabledPanel_);
            Testing::markForAutomation(disabledPanel_, QStringLiteral("AS ChatInput panelDisabled"));
            stack_->addWidget(disabledPanel_);
        }
        disabledPanel_->setState(_reason, scheduled_);
        setCurrentPanel(disabledPanel_);
        updateInputHeight();
    }

    void InputWidget::showReadonlyPanel(ReadonlyPanelState _state)
    {
        if (!readonlyPanel_)
        {
            readonlyPanel_ = new InputPanelReadonly(this, contact_);
            setStyledMode(readonlyPanel_);
            Testing::markForAutomation(readonlyPanel_, QStringLiteral("AS ChatInput panelReadonly"));
            stack_->addWidget(readonlyPanel_);
        }
        readonlyPanel_->setAction(_state);
        setCurrentPanel(readonlyPanel_);
        updateInputHeight();
    }

    void InputWidget::showPttPanel(bool _immediate)
    {
        createSubmitButton();
        if (!pttPanel_)
        {
            pttPanel_ = new InputPanelPtt(this, submit_);
            setStyledMode(pttPanel_);
            Testing::markForAutomation(pttPanel_, QStringLiteral("AS ChatInput panelPtt"));
            stack_->addWidget(pttPanel_);
            connect(pttPanel_, &InputPanelPtt::pttRemoved, this, &InputWidget::onPttRemoved);
        }
        pttPanel_->setUnderQuote(isQuotesVisible());
        if (_immediate)
            updateInputHeight();
        if (focusSubmitOnPtt_ && submit_)
            submit_->setFocus(Qt::TabFocusReason);
        focusSubmitOnPtt_ = false;
        setCurrentPanel(pttPanel_);
    }

    void InputWidget::showMultiselectPanel()
    {
        if (!multiselectPanel_)
        {
            multiselectPanel_ = new InputPanelMultiselect(this);
            setStyledMode(multiselectPanel_);
            Testing::markForAutomation(multiselectPanel_, QStringLiteral("AS ChatInput panelMultiselect"));
            stack_->addWidget(multiselectPanel_);
        }
        setCurrentPanel(multiselectPanel_);
        updateInputHeight();
    }

    void InputWidget::setCurrentPanel(QWidget* _panel)
    {
        if (mainPanel_)
            mainPanel_->closePopups();
        if (stack_->currentWidget() == _panel)
            return;
        if (auto focused = qobject_cast<QWidget*>(QApplication::focusObject());
            focused && stack_->currentWidget() && stack_->currentWidget()->isAncestorOf(focused))
            focused->clearFocus();
        stack_->setCurrentWidget(_panel);
        placeSubmitButton();
        if (submit_)
        {
            submit_->setGraphicsEffect(nullptr);
            submit_->setVisible(_panel == mainPanel_ || _panel == pttPanel_);
            submit_->raise();
        }
    }

    void InputWidget::ensureTransition()
    {
        if (!transition_)
        {
            transition_ = new TransitionAnimation(this);
            transition_->setStartValue(1.0);
            transition_->setEndValue(0.0);
            transition_->setDuration(100);
            transition_->setEasingCurve(QEasingCurve::InOutSine);
            connect(transition_, &QVariantAnimation::valueChanged, this,
                    [this](const QVariant& _value)
                    {
                        const double v = _value.toDouble();
                        if (transition_->effect_)
                            transition_->effect_->setOpacity(v);
                        if (transition_->fromHeight_ != transition_->toHeight_)
                            setInputHeight(int((transition_->fromHeight_ - transition_->toHeight_) * v + transition_->toHeight_));
                    });
        }
        if (!snapshot_)
        {
            snapshot_ = new QLabel(this);
            snapshot_->setAttribute(Qt::WA_TranslucentBackground);
            snapshot_->setAttribute(Qt::WA_TransparentForMouseEvents);
            snapshot_->hide();
            transition_->effect_ = new QGraphicsOpacityEffect(snapshot_);
            snapshot_->setGraphicsEffect(transition_->effect_);
            connect(transition_, &QVariantAnimation::finished, snapshot_, &QWidget::hide);
        }
    }

    void InputWidget::setPttState(std::optional<int> _recordingMode)
    {
        recordingModeSet_ = _recordingMode.has_value();
        recordingMode_ = _recordingMode.value_or(0);
        if (submit_)
            submit_->enableCircleHover(recordingModeSet_ && recordingMode_ < 2);
        if (pttPanel_)
        {
            pttPanel_->setHoverSuppressed(recordingModeSet_ && recordingMode_ == 1);
            pttPanel_->enableCircleHover(recordingModeSet_ && recordingMode_ < 2);
        }
    }

    std::optional<int> InputWidget::recordingMode() const
    {
        if (!recordingModeSet_)
            return std::nullopt;
        return recordingMode_;
    }

    void InputWidget::closePttPanel()
    {
        if (pttPanel_)
            pttPanel_->remove();
        restorePreviousView();
        if (pttPanel_)
            removeChild(pttPanel_);
    }

    void InputWidget::beginPttRecording(int _recordingMode)
    {
        // no consent store for the microphone exists here, so the permission is always given
        if (ptt::hasMicrophone())
        {
            setView(InputView::Ptt, UpdateMode::IfChanged, SetHistoryPolicy::AddToHistory);
            for (auto other : getInputWidgets())
            {
                if (other != this)
                    other->stopPttRecording();
            }
            if (!pttPanel_)
                return;
            pttPanel_->record();
            addChild(std::make_shared<EscapeCancelItem>(
                pttPanel_,
                [this]
                {
                    // the mouse still holds the recording
                    if (recordingModeSet_ && recordingMode_ == 0)
                        return;
                    closePttPanel();
                },
                100));
            setPttState(_recordingMode);
            updateSubmitState(true);
            setFocus();
            Q_EMIT startPttRecording();
            return;
        }
        if (microphoneMessageOpen)
            return;
        microphoneMessageOpen = true;
        Utils::showInfoDialog(QCoreApplication::translate("input_widget", "OK"),
                              QCoreApplication::translate(
                                  "input_widget", "Could not detect a microphone. Please ensure that the device is available and enabled."),
                              QCoreApplication::translate("input_widget", "Microphone not found"), window());
        microphoneMessageOpen = false;
    }

    void InputWidget::stopPttRecording()
    {
        if (pttPanel_)
        {
            pttPanel_->stop();
            pttPanel_->enableCircleHover(false);
        }
        if (submit_)
            submit_->enableCircleHover(false);
    }

    void InputWidget::showQuotes()
    {
        if (!quotesWidget_)
        {
            quotesWidget_ = new QuotesWidget(this);
            setStyledMode(quotesWidget_);
        }
        quotesWidget_->show();
    }

    void InputWidget::hideQuotes()
    {
        if (quotesWidget_)
            quotesWidget_->hide();
    }

    void InputWidget::textChanged()
    {
        if (!textEdit_)
            return;
        state().text_ = getInputText();
        updateSubmitState(true);
        if (!textEdit_->getPlainText().isEmpty())
            Q_EMIT inputTyped();
    }

    const std::vector<InputWidget*>& getInputWidgets()
    {
        return liveInputWidgets();
    }

    InputWidget* findInputWidgetInMode()
    {
        for (auto widget : liveInputWidgets())
        {
            if (widget->mode() == InputWidgetMode::ThreadSidebar)
                return widget;
        }
        return nullptr;
    }

    InputWidget* findVisibleChatInputWidget()
    {
        for (auto widget : liveInputWidgets())
        {
            if (widget->mode() == InputWidgetMode::Chat && widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    void updateInputWidgetsTabOrder()
    {
        // no search widget chains the composers yet
    }
} // namespace Ui
