#include "gui/utils/application/meta_types.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QMetaType>
#include <QScroller>
#include <QString>
#include <QSystemTrayIcon>

#include "gui/types/user_info.h"
#include <QVector>

#include "gui/core_dispatcher.h"
#include "gui/types/chat_info.h"
#include "gui/types/dlg_state.h"
#include "gui/types/fstring.h"
#include "gui/types/message.h"
#include "gui/types/message_key.h"
#include "gui/types/messages_answer.h"
#include "gui/types/smartreply_suggest.h"
#include "gui/types/poll.h"
#include "gui/types/reactions.h"
#include "gui/types/task.h"
#include "gui/types/thread.h"
#include "gui/types/session_info.h"
#include "gui/types/typing.h"
#include "gui/utils/InterConnector.h"
#include "libspellcheck/src/CorrectionActions.h"

Q_DECLARE_METATYPE(std::chrono::seconds)
Q_DECLARE_METATYPE(std::chrono::milliseconds)
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::vector<Data::SessionInfo>)

namespace Utils
{
    void registerCustomMetaTypes()
    {
        // in the order of the program's table; the records of later parts register as they arrive
        qRegisterMetaType<QScroller::State>("QScroller::State");
        qRegisterMetaType<QSystemTrayIcon::ActivationReason>("QSystemTrayIcon::ActivationReason");
        qRegisterMetaType<Logic::TypingFires>("Logic::TypingFires");
        qRegisterMetaType<qint64>("int64_t");
        qRegisterMetaType<qint32>("int32_t");
        qRegisterMetaType<quint64>("uint64_t");
        qRegisterMetaType<quint32>("uint32_t");
        qRegisterMetaType<std::map<QString, int32_t>>("std::map<QString, int32_t>");
        qRegisterMetaType<std::chrono::seconds>("std::chrono::seconds");
        qRegisterMetaType<std::chrono::milliseconds>("std::chrono::milliseconds");
        qRegisterMetaType<std::function<void()>>("std::function<void()>");
        qRegisterMetaType<QVector<double>>("QVector<double>");
        qRegisterMetaType<std::optional<QString>>("std::optional<QString>");
        qRegisterMetaType<std::vector<Data::SessionInfo>>("std::vector<Data::SessionInfo>");
        qRegisterMetaType<SpellChecking::CorrectionActions>("SpellChecking::CorrectionActions");
        // the dispatcher's own records
        qRegisterMetaType<Data::AuthParams>("Data::AuthParams");
        qRegisterMetaType<Data::FString>("Data::FString");
        qRegisterMetaType<Data::LastSeen>("Data::LastSeen");
        qRegisterMetaType<Data::UserInfo>("Data::UserInfo");
        qRegisterMetaType<Data::PhoneInfo>("Data::PhoneInfo");
        qRegisterMetaType<Logic::MentionsSuggests>("Logic::MentionsSuggests");
        qRegisterMetaType<Data::ProviderInfo>("Data::ProviderInfo");
        qRegisterMetaType<QVector<Data::ProviderInfo>>("QVector<Data::ProviderInfo>");
        qRegisterMetaType<Ui::ConnectionState>("Ui::ConnectionState");
        // the records the event hub's signals carry
        qRegisterMetaType<Utils::FileSharingId>("Utils::FileSharingId");
        qRegisterMetaType<Utils::ContactKey>("Utils::ContactKey");
        qRegisterMetaType<Data::DlgState>("Data::DlgState");
        qRegisterMetaType<Ui::MediaContentType>("Ui::MediaContentType");
        qRegisterMetaType<Ui::highlightsV>("Ui::highlightsV");
        qRegisterMetaType<Utils::CloseWindowInfo>("Utils::CloseWindowInfo");
        qRegisterMetaType<Utils::MiniApps::OpenParameters>("Utils::MiniApps::OpenParameters");
        qRegisterMetaType<Utils::MiniApps::MailtoParameters>("Utils::MiniApps::MailtoParameters");
        qRegisterMetaType<Utils::MiniApps::CalendarEventParameters>("Utils::MiniApps::CalendarEventParameters");
        qRegisterMetaType<QVector<HistoryControl::ChatEventInfoSptr>>("QVector<HistoryControl::ChatEventInfoSptr>");
        // message records and history traffic
        qRegisterMetaType<Logic::MessageKey>("Logic::MessageKey");
        qRegisterMetaType<QVector<Logic::MessageKey>>("QVector<Logic::MessageKey>");
        qRegisterMetaType<Data::MessageBuddySptr>("Data::MessageBuddySptr");
        qRegisterMetaType<Data::MessageBuddies>("Data::MessageBuddies");
        qRegisterMetaType<Data::Quote>("Data::Quote");
        qRegisterMetaType<Data::QuotesVec>("Data::QuotesVec");
        qRegisterMetaType<Data::MessagesAnswer>("Data::MessagesAnswer");
        qRegisterMetaType<Data::MessageUpdates>("Data::MessageUpdates");
        qRegisterMetaType<Data::MessageIds>("Data::MessageIds");
        qRegisterMetaType<Data::SmartreplySuggest>("Data::SmartreplySuggest");
        qRegisterMetaType<std::vector<Data::SmartreplySuggest>>("std::vector<Data::SmartreplySuggest>");
        qRegisterMetaType<Ui::MessagesBuddiesOpt>("Ui::MessagesBuddiesOpt");
        qRegisterMetaType<Ui::MessagesNetworkError>("Ui::MessagesNetworkError");
        qRegisterMetaType<QVector<qint64>>("QVector<qint64>");
        qRegisterMetaType<Ui::MediaType>("Ui::MediaType");
        // people traffic
        qRegisterMetaType<std::shared_ptr<Data::ContactList>>("std::shared_ptr<Data::ContactList>");
        qRegisterMetaType<std::shared_ptr<Data::Buddy>>("std::shared_ptr<Data::Buddy>");
        qRegisterMetaType<Data::Friendly>("Data::Friendly");
        qRegisterMetaType<Data::IdInfo>("Data::IdInfo");
        qRegisterMetaType<Data::LastSeens>("std::map<QString,Data::LastSeen>");
        qRegisterMetaType<Statuses::Status>("Statuses::Status");

        // the chat-list records
        qRegisterMetaType<Data::Draft>("Data::Draft");
        qRegisterMetaType<QVector<Data::DlgState>>("QVector<Data::DlgState>");
        qRegisterMetaType<Ui::ClosePage>("Ui::ClosePage");
        qRegisterMetaType<Data::MessageParentTopic>("Data::MessageParentTopic");
        qRegisterMetaType<Data::ThreadUpdates>("Data::ThreadUpdates");
        qRegisterMetaType<Data::ThreadInfo>("Data::ThreadInfo");
        qRegisterMetaType<Data::PollData>("Data::PollData");
        qRegisterMetaType<Data::Reactions>("Data::Reactions");
        qRegisterMetaType<std::vector<Data::Reactions>>("std::vector<Data::Reactions>");
        qRegisterMetaType<Data::ReactionsPage>("Data::ReactionsPage");
        qRegisterMetaType<std::shared_ptr<Data::ChatInfo>>("std::shared_ptr<Data::ChatInfo>");
        qRegisterMetaType<std::shared_ptr<Data::ChatMembersPage>>("std::shared_ptr<Data::ChatMembersPage>");
        qRegisterMetaType<std::shared_ptr<Data::ChatContacts>>("std::shared_ptr<Data::ChatContacts>");
        qRegisterMetaType<QVector<Data::ChatInfo>>("QVector<Data::ChatInfo>");
        qRegisterMetaType<QVector<Data::ChatMemberInfo>>("QVector<Data::ChatMemberInfo>");
        qRegisterMetaType<Data::ChatMemberInfo*>("Data::ChatMemberInfo*");

        qRegisterMetaType<Data::LinkMetadata>("Data::LinkMetadata");
        qRegisterMetaType<Data::ChatHeads>("Data::ChatHeads");
    }
} // namespace Utils
