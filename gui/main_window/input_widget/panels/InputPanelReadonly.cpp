#include "gui/main_window/input_widget/panels/InputPanelReadonly.h"

#include <QCoreApplication>
#include <QHBoxLayout>

#include "common.shared/utils/chat_id.h"
#include "common.shared/utils/testing.h"
#include "gui/controls/CustomButton.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/ForwardText.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/MuteChat.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/types/chat_info.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/join_request.h"
#include "gui/utils/media_utils.h"
#include "gui/utils/profile_domain.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"

namespace input_panel_readonly_detail
{
    using Ui::ReadonlyPanelState;

    bool isKnownState(ReadonlyPanelState _state)
    {
        return int(_state) >= int(ReadonlyPanelState::Join) && int(_state) <= int(ReadonlyPanelState::Start);
    }

    struct Look
    {
        Styling::StyleVariable textColor;
        const char* icon;
        int iconSize;
        QString text;
    };

    Look lookOf(ReadonlyPanelState _state, bool _readonlyByDefault)
    {
        using Styling::StyleVariable;
        switch (_state)
        {
        case ReadonlyPanelState::Join:
            return {StyleVariable::BASE_GLOBALWHITE, ":/input/add", 0,
                    _readonlyByDefault ? QCoreApplication::translate("input_widget", "Subscribe")
                                       : QCoreApplication::translate("input_widget", "Join")};
        case ReadonlyPanelState::EnableNotifications:
            return {StyleVariable::TEXT_PRIMARY, ":/input/unmute", 0, QCoreApplication::translate("input_widget", "Enable notifications")};
        case ReadonlyPanelState::DisableNotifications:
            return {StyleVariable::TEXT_PRIMARY, ":/input/mute", 0, QCoreApplication::translate("input_widget", "Disable notifications")};
        case ReadonlyPanelState::Leave:
            return {StyleVariable::SECONDARY_ATTENTION, ":/input/delete", 0, QCoreApplication::translate("remove_chat", "Leave")};
        case ReadonlyPanelState::CancelJoinRequest:
            return {StyleVariable::SECONDARY_ATTENTION, ":/controls/close_icon", 24,
                    QCoreApplication::translate("input_widget", "Cancel request")};
        case ReadonlyPanelState::Unblock:
            return {StyleVariable::SECONDARY_ATTENTION, ":/input/unlock", 0, QCoreApplication::translate("input_widget", "Unblock")};
        case ReadonlyPanelState::Start:
        default:
            return {StyleVariable::TEXT_SOLID_PERMANENT, nullptr, 0, QCoreApplication::translate("input_widget", "Start")};
        }
    }
} // namespace input_panel_readonly_detail

namespace Ui
{
    InputPanelReadonly::InputPanelReadonly(QWidget* _parent, const QString& _chatId) : QWidget(_parent), chatId_(_chatId)
    {
        auto model = Logic::GetContactListModel();
        stamp_ = model->getChatStamp(chatId_);
        readonlyByDefault_ = model->isChannel(chatId_);

        mainButton_ = new RoundButton(this);

        shareHost_ = new QWidget(this);
        shareHost_->setFixedWidth(Utils::scaleValue(52));
        auto hostLayout = Utils::emptyHLayout(shareHost_);
        const QSize shareSize(32, 32);
        shareButton_ = new CustomButton(shareHost_, QStringLiteral(":/input/share"), shareSize);
        shareButton_->setFixedSize(Utils::scaleSize(shareSize));
        shareButton_->setCustomToolTip(QCoreApplication::translate("tooltips", "Share"));
        updateButtonColors(shareButton_, InputStyleMode::Default);
        shareButton_->setFocusPolicy(Qt::TabFocus);
        shareButton_->setFocusColor(Utils::getPrimaryFocusColorKey());
        hostLayout->addWidget(shareButton_);

        setFixedHeight(Utils::scaleValue(52));
        auto layout = Utils::emptyHLayout(this);
        layout->addSpacing(Utils::scaleValue(52));
        layout->addWidget(mainButton_);
        layout->addWidget(shareHost_);

        setTabOrder(mainButton_, shareButton_);
        Testing::markForAutomation(mainButton_, QStringLiteral("AS ChatInput mainButton"));
        Testing::markForAutomation(shareButton_, QStringLiteral("AS ChatInput shareButton"));
        Testing::markForAutomation(shareHost_, QStringLiteral("AS ChatInput shareHost"));

        connect(mainButton_, &RoundButton::clicked, this, &InputPanelReadonly::onMainButton);
        connect(shareButton_, &CustomButton::clicked, this, &InputPanelReadonly::onShareButton);
        if (auto dispatcher = getDispatcher())
            connect(dispatcher, &core_dispatcher::chatInfo, this, &InputPanelReadonly::onChatInfo);
    }

    void InputPanelReadonly::setAction(ReadonlyPanelState _state)
    {
        using namespace input_panel_readonly_detail;
        using Styling::StyleVariable;
        state_ = _state;

        const bool noShare =
            _state == ReadonlyPanelState::Leave || _state == ReadonlyPanelState::Unblock || _state == ReadonlyPanelState::Start;
        // the host keeps its column, so the main button stays centred
        shareButton_->setVisible(!noShare && !stamp_.isEmpty());

        if (_state == ReadonlyPanelState::Join || _state == ReadonlyPanelState::Start)
            mainButton_->setColors(StyleVariable::PRIMARY, StyleVariable::PRIMARY_HOVER, StyleVariable::PRIMARY_ACTIVE);
        else
            mainButton_->setColors(StyleVariable::CHAT_PRIMARY, StyleVariable::CHAT_PRIMARY_HOVER, StyleVariable::CHAT_PRIMARY_ACTIVE);

        if (!isKnownState(_state))
            return;

        const Look look = lookOf(_state, readonlyByDefault_);
        mainButton_->setUpdatesEnabled(false);
        // the icon takes the text colour when it is set, so the colour goes first
        mainButton_->setTextColor(look.textColor);
        if (look.icon)
            mainButton_->setIcon(QString::fromLatin1(look.icon), look.iconSize);
        else
            mainButton_->setIcon(Utils::StyledPixmap());
        mainButton_->setText(look.text, 16);
        // the button draws its text itself; screen readers read it from here
        mainButton_->setAccessibleName(look.text);
        mainButton_->setUpdatesEnabled(true);
    }

    void InputPanelReadonly::updateStyleImpl(InputStyleMode _mode)
    {
        updateButtonColors(shareButton_, _mode);
    }

    void InputPanelReadonly::onMainButton()
    {
        auto model = Logic::GetContactListModel();
        switch (state_)
        {
        case ReadonlyPanelState::Join:
            if (!stamp_.isEmpty())
                model->joinLiveChat(stamp_, true);
            break;
        case ReadonlyPanelState::EnableNotifications:
            muteChat(chatId_, false, QString(), true);
            sendStat(65004); // "ChatScr_Unmute_Action"
            break;
        case ReadonlyPanelState::DisableNotifications:
            muteChat(chatId_, true, QString(), true);
            sendStat(65003); // "ChatScr_Mute_Action"
            break;
        case ReadonlyPanelState::Leave:
            model->removeContactFromCL(chatId_);
            sendStat(65001); // "ChatScr_Leave_Action"
            break;
        case ReadonlyPanelState::CancelJoinRequest:
            Utils::cancelJoinRequest(chatId_);
            break;
        case ReadonlyPanelState::Unblock:
            if (model->unblockContact(chatId_))
                sendStat(65002); // "ChatScr_UnblockUser_Action"
            break;
        case ReadonlyPanelState::Start:
            Q_EMIT Utils::InterConnector::instance().startBot();
            break;
        default:
            break;
        }
    }

    void InputPanelReadonly::onShareButton()
    {
        if (stamp_.isEmpty())
            return;
        const QString link = QStringLiteral("https://") + Utils::getProfileDomain() + QLatin1Char('/') + stamp_;
        const int count = forwardText(link, QString(), QString());
        if (count == 0)
            return;
        // "SharingScr_choiceContact_Action"
        if (auto dispatcher = getDispatcher())
            dispatcher->sendStatsEvent(64001, {{"count", std::to_string(count)}});
    }

    void InputPanelReadonly::onChatInfo(qlonglong, const std::shared_ptr<Data::ChatInfo>& _info, int)
    {
        if (!_info || _info->aimId != chatId_)
            return;
        stamp_ = _info->stamp;
        readonlyByDefault_ = _info->defaultRole == QLatin1String("readonly");
        setAction(state_);
    }

    void InputPanelReadonly::sendStat(int _event) const
    {
        QString chatType;
        if (!common::utils::isChat(chatId_))
            chatType = QStringLiteral("chat");
        else
            chatType = readonlyByDefault_ ? QStringLiteral("channel") : QStringLiteral("group");
        if (auto dispatcher = getDispatcher())
            dispatcher->sendStatsEvent(_event, {{"chat_type", chatType.toStdString()}});
    }
} // namespace Ui
