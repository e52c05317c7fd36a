#pragma once

#include <memory>

#include <QWidget>

#include "gui/main_window/input_widget/InputWidgetUtils.h"

namespace Data
{
    struct ChatInfo;
}

namespace Ui
{
    class CustomButton;
    class RoundButton;

    // The one action the read-only panel offers; 0 before the first one is set.
    enum class ReadonlyPanelState
    {
        Join = 1,
        EnableNotifications = 2,
        DisableNotifications = 3,
        Leave = 4,
        CancelJoinRequest = 5,
        Unblock = 6,
        Start = 7,
    };

    // The composer's page for a chat the user cannot write in but can act on: one wide button with
    // the action, and beside it a button that shares the chat's public link.
    class InputPanelReadonly : public QWidget, public StyledInputElement
    {
        Q_OBJECT

    public:
        InputPanelReadonly(QWidget* _parent, const QString& _chatId);

        void setAction(ReadonlyPanelState _state);
        ReadonlyPanelState action() const { return state_; }

    protected:
        void updateStyleImpl(InputStyleMode _mode) override;

    private Q_SLOTS:
        void onMainButton();
        void onShareButton();
        void onChatInfo(qlonglong _seq, const std::shared_ptr<Data::ChatInfo>& _info, int _requestMembersLimit);

    private:
        // with the kind of chat as "chat_type"
        void sendStat(int _event) const;

        QString chatId_;
        QString stamp_;
        bool readonlyByDefault_ = false;
        RoundButton* mainButton_;
        CustomButton* shareButton_;
        QWidget* shareHost_;
        ReadonlyPanelState state_ = ReadonlyPanelState(0);
    };
} // namespace Ui
