// Message traffic of the core dispatcher: history windows and message events, sending and editing
// messages, drafts, scheduled messages and smart replies.
#include "gui/core_dispatcher.h"

#include <QLoggingCategory>

#include "core/coll_helper.h"
#include "gui/cache/stickers/stickers.h"
#include "gui/main_window/history_control/MessagePreview.h"
#include "gui/utils/features.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/message_markers.h"

namespace Ui
{
    namespace dispatcher_messages_detail
    {
        Q_LOGGING_CATEGORY(scheduledMessagesLog, "scheduled")

        std::optional<Utils::ContactKey>& pageKeyForTests()
        {
            static std::optional<Utils::ContactKey> key;
            return key;
        }

        // The history page that is open; empty until the history control can tell it.
        Utils::ContactKey currentPageKey()
        {
            const auto& key = pageKeyForTests();
            return key ? *key : Utils::ContactKey();
        }

        MessagesNetworkError networkErrorOf(const core::coll_helper& _c)
        {
            return _c.get_value_as_bool("is_network_error") ? MessagesNetworkError::Yes : MessagesNetworkError::No;
        }

        int64_t peerMarkOf(const core::coll_helper& _c, std::string_view _key)
        {
            return _c.is_value_exist(_key) ? _c.get_value_as_int64(_key) : -1;
        }

        void writeInt64Array(gui_coll_helper& _c, std::string_view _key, const std::vector<int64_t>& _values)
        {
            core::iarray* array = _c.get()->create_array();
            array->reserve(int32_t(_values.size()));
            for (const auto value : _values)
            {
                core::ivalue* v = _c.get()->create_value();
                v->set_as_int64(value);
                array->push_back(v);
                v->release();
            }
            _c.set_value_as_array(_key, array);
            array->release();
        }

        QVector<qint64> toQIds(const QVector<int64_t>& _ids)
        {
            QVector<qint64> ids;
            ids.reserve(_ids.size());
            for (const auto id : _ids)
                ids.push_back(qint64(id));
            return ids;
        }
    } // namespace dispatcher_messages_detail

    QString messagesBuddiesOptText(MessagesBuddiesOpt _option)
    {
        switch (_option)
        {
        case MessagesBuddiesOpt::Requested:
            return QStringLiteral("Requested option");
        case MessagesBuddiesOpt::Updated:
            return QStringLiteral("Updated option");
        case MessagesBuddiesOpt::RequestedByIds:
            return QStringLiteral("RequestedByIds option");
        case MessagesBuddiesOpt::FromServer:
            return QStringLiteral("FromServer option");
        case MessagesBuddiesOpt::DlgState:
            return QStringLiteral("DlgState option");
        case MessagesBuddiesOpt::Intro:
            return QStringLiteral("Intro option");
        case MessagesBuddiesOpt::Pending:
            return QStringLiteral("Pending option");
        case MessagesBuddiesOpt::Init:
            return QStringLiteral("Init option");
        case MessagesBuddiesOpt::MessageStatus:
            return QStringLiteral("MessageStatus option");
        case MessagesBuddiesOpt::Search:
            return QStringLiteral("Search option");
        case MessagesBuddiesOpt::Context:
            return QStringLiteral("Context option");
        }
        return QStringLiteral("invalid option");
    }

    void writeCommonMessageKeys(gui_coll_helper& _c, const QString& _contact, const Data::MentionMap& _mentions,
                                const Data::QuotesVec& _quotes, int64_t _scheduledTime)
    {
        _c.set_value_as_qstring("contact", _contact);
        if (_scheduledTime != 0)
        {
            _c.set_value_as_bool("is_scheduled", true);
            _c.set_value_as_int64("msg_time", _scheduledTime);
        }
        Data::serializeQuotes(_c.get(), _quotes, 1);

        // the message's own names win over those the quotes carry
        auto mentions = _mentions;
        for (const auto& quote : _quotes)
            for (const auto& [aimId, name] : quote.mentions)
                mentions.emplace(aimId, name);
        Data::serializeMentions(_c.get(), mentions);
    }

    void reportMessageStatistics(core_dispatcher& _dispatcher, const Data::MessageBuddy& _message)
    {
        if (!_message.quotes.isEmpty())
        {
            _dispatcher.sendStatsEvent(_message.hasText() ? 34002 : 34001, {});
            _dispatcher.sendStatsEvent(34003, {{"Quotes_MessagesCount", std::to_string(_message.quotes.size())}});
        }

        auto ownMentions = int64_t(_message.mentions.size());
        for (const auto& quote : _message.quotes)
            ownMentions -= int64_t(quote.mentions.size());
        if (ownMentions != 0)
            _dispatcher.sendStatsEvent(38002, {{"Mentions_Count", std::to_string(ownMentions)}});
    }

    std::vector<Data::SmartreplySuggest> unserializeSmartreplySuggests(const core::coll_helper& _c)
    {
        std::vector<Data::SmartreplySuggest> suggests;
        if (!_c.is_value_exist("suggests"))
            return suggests;
        const auto array = _c.get_value_as_array("suggests");
        if (!array)
            return suggests;
        suggests.reserve(size_t(array->size()));
        for (int32_t i = 0, size = array->size(); i < size; ++i)
        {
            Data::SmartreplySuggest suggest;
            suggest.unserialize(collectionAt(array, i));
            suggests.push_back(std::move(suggest));
        }
        return suggests;
    }

    void core_dispatcher::setCurrentPageKeyForTests(std::optional<Utils::ContactKey> _key)
    {
        dispatcher_messages_detail::pageKeyForTests() = std::move(_key);
    }

    int64_t core_dispatcher::getMessages(const QString& _contact, const GetMessagesParams& _params)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("contact", _contact);
        c.set_value_as_int64("from", _params.from);
        c.set_value_as_int64("count_early", int64_t(_params.countEarly));
        c.set_value_as_int64("count_later", int64_t(_params.countLater));
        c.set_value_as_bool("need_prefetch", _params.needPrefetch);
        c.set_value_as_bool("is_first_request", _params.isFirstRequest);
        c.set_value_as_bool("after_search", _params.afterSearch);
        return postMessageToCore("archive/messages/get", c.get());
    }

    int64_t core_dispatcher::deleteMessages(const QString& _contact, const std::vector<DeleteMessageInfo>& _messages)
    {
        gui_coll_helper c(createCollection(), true);
        core::iarray* array = c.get()->create_array();
        array->reserve(int32_t(_messages.size()));
        for (const auto& message : _messages)
        {
            gui_coll_helper item(c.get()->create_collection(), true);
            item.set_value_as_int64("id", message.id);
            item.set_value_as_qstring("internal_id", message.internalId);
            item.set_value_as_bool("for_all", message.forAll);
            core::ivalue* v = c.get()->create_value();
            v->set_as_collection(item.get());
            array->push_back(v);
            v->release();
        }
        c.set_value_as_array("messages", array);
        array->release();
        c.set_value_as_qstring("contact", _contact);
        return postMessageToCore("archive/messages/delete", c.get());
    }

    int64_t core_dispatcher::archiveMessagesDeleteFrom(const QString& _contact, int64_t _fromId)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("contact", _contact);
        c.set_value_as_int64("from_id", _fromId);
        return postMessageToCore("archive/messages/delete_from", c.get());
    }

    int64_t core_dispatcher::archiveMessagesDeleteAll(const QString& _contact)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("contact", _contact);
        return postMessageToCore("archive/messages/delete_all", c.get());
    }

    int64_t core_dispatcher::sendMessage(const Data::MessageBuddy& _buddy, std::optional<int64_t> _draftDeleteTime)
    {
        gui_coll_helper c(createCollection(), true);
        _buddy.serialize(c.get());
        reportMessageStatistics(*this, _buddy);
        if (_draftDeleteTime)
            c.set_value_as_int64("draft_delete_time", *_draftDeleteTime);
        return postMessageToCore("send_message", c.get());
    }

    void core_dispatcher::sendMessageRequest(const SendMessageParams& _params)
    {
        if (_params.contact.isEmpty())
            return;
        // a poll alone does not make a message
        if (_params.text.isEmpty() && _params.quotes.isEmpty() && !_params.task)
            return;

        auto text = _params.text;
        if (Utils::isFormattingInInputEnabled())
            Utils::insertCodeMarkers(text, 3);

        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("message", text.string());
        Data::serializeFormat(text.formatting(), c.get(), "message_format");
        writeCommonMessageKeys(c, _params.contact, _params.mentions, _params.quotes, _params.scheduledTime);
        if (_params.poll)
            _params.poll->serialize(c.get());
        if (_params.task)
            _params.task->serialize(c.get());
        postMessageToCore("send_message", c.get());
    }

    void core_dispatcher::sendMessageToContact(const QString& _contact, const Data::FString& _text, const Data::QuotesVec& _quotes,
                                               const Data::MentionMap& _mentions, int64_t _scheduledTime)
    {
        if (_contact.isEmpty() || (_text.isEmpty() && _quotes.isEmpty()))
            return;

        SendMessageParams params;
        params.contact = _contact;
        params.text = _text;
        if (Utils::isFormattingInInputEnabled())
            Utils::insertCodeMarkers(params.text, 3);
        params.quotes = _quotes;
        params.mentions = _mentions;
        params.scheduledTime = _scheduledTime;
        sendMessageRequest(params);
    }

    void core_dispatcher::sendSmartreplyToContact(const QString& _contact, const Data::SmartreplySuggest& _smartreply,
                                                  const Data::QuotesVec& _quotes)
    {
        if (_contact.isEmpty())
            return;

        gui_coll_helper c(createCollection(), true);
        if (_smartreply.isStickerType())
        {
            if (const auto id = std::get_if<Utils::FileSharingId>(&_smartreply.getData()))
            {
                c.set_value_as_bool("fs_sticker", true);
                c.set_value_as_qstring("message", Ui::Stickers::getSendUrl(*id));
            }
        }
        else if (_smartreply.isTextType())
        {
            if (const auto text = std::get_if<QString>(&_smartreply.getData()))
                c.set_value_as_qstring("message", *text);
        }
        writeCommonMessageKeys(c, _contact, {}, _quotes, 0);

        gui_coll_helper suggest(c.get()->create_collection(), true);
        _smartreply.serialize(suggest.get());
        c.set_value_as_collection("smartreply", suggest.get());

        qInfo("gui/core_dispatcher %s: send smartreply to contact: %s", __func__, qUtf8Printable(_contact));
        postMessageToCore("send_message", c.get());
    }

    int64_t core_dispatcher::updateMessage(const Data::MessageBuddy& _buddy)
    {
        gui_coll_helper c(createCollection(), true);
        _buddy.serialize(c.get());
        reportMessageStatistics(*this, _buddy);
        return postMessageToCore("update_message", c.get());
    }

    int64_t core_dispatcher::draftSet(const Data::MessageBuddy& _draft, int64_t _timestamp, bool _sync)
    {
        gui_coll_helper c(createCollection(), true);
        _draft.serialize(c.get());
        c.set_value_as_bool("sync", _sync);
        c.set_value_as_int64("timestamp", _timestamp);
        return postMessageToCore("draft/set", c.get());
    }

    void core_dispatcher::scheduledMessagesFlush(const QString& _contact, const std::vector<int64_t>& _ids)
    {
        qCInfo(dispatcher_messages_detail::scheduledMessagesLog, "gui/core_dispatcher %s: request for contact=%s", __func__,
               qUtf8Printable(_contact));
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("contact", _contact);
        dispatcher_messages_detail::writeInt64Array(c, "msg_ids", _ids);
        postMessageToCore("scheduled_messages/flush", c.get());
    }

    void core_dispatcher::scheduledMessagesCancel(const QString& _contact, bool _cancelAll, const std::vector<int64_t>& _ids)
    {
        qCInfo(dispatcher_messages_detail::scheduledMessagesLog, "gui/core_dispatcher %s: request for contact=%s, cancelAll=%d", __func__,
               qUtf8Printable(_contact), _cancelAll ? 1 : 0);
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("contact", _contact);
        c.set_value_as_bool("cancel_all", _cancelAll);
        if (!_cancelAll)
            dispatcher_messages_detail::writeInt64Array(c, "msg_ids", _ids);
        postMessageToCore("scheduled_messages/cancel", c.get());
    }

    void core_dispatcher::onMessageBuddies(int64_t _seq, core::coll_helper& _c, MessagesBuddiesOpt _option)
    {
        using namespace dispatcher_messages_detail;
        if (_c.is_value_exist("error"))
        {
            Q_EMIT messageAccessError(_c.get_value_as_int("error"));
            return;
        }

        const auto myAimId = qstringOf(_c, "my_aimid");
        auto answer = Data::unserializeMessagesAnswer(_c, myAimId);

        // intro messages join only when the window continues them without a gap
        auto messages = answer.messages;
        if (!answer.introMessages.isEmpty() && !messages.isEmpty() && messages.front() && answer.introMessages.back() &&
            messages.front()->prev == answer.introMessages.back()->id)
        {
            messages = answer.introMessages + messages;
        }

        Q_EMIT messageBuddies(messages, answer.contact, _option, answer.havePending, qlonglong(_seq), qlonglong(answer.lastMsgInIndex));

        if (_c.is_value_exist("deleted"))
        {
            Data::MessageBuddies deleted;
            Data::unserializeMessages(_c.get_value_as_array("deleted"), answer.contact, myAimId, peerMarkOf(_c, "theirs_last_delivered"),
                                      peerMarkOf(_c, "theirs_last_read"), deleted);
            Q_EMIT messagesDeleted(answer.contact, deleted);
        }
        if (!answer.modifications.isEmpty())
            Q_EMIT messagesModified(answer.contact, answer.modifications);
    }

    void core_dispatcher::onMessageIds(int64_t _seq, core::coll_helper& _c, bool _fromServer)
    {
        const auto updates = Data::unserializeMessageUpdates(_c);
        if (!updates.ids.isEmpty())
        {
            const auto ids = dispatcher_messages_detail::toQIds(updates.ids);
            if (_fromServer)
                Q_EMIT messageIdsFromServer(ids, updates.contact, qlonglong(_seq));
            else
                Q_EMIT messageIdsUpdated(ids, updates.contact, qlonglong(_seq));
        }
        if (!updates.deleted.isEmpty())
            Q_EMIT messagesDeleted(updates.contact, updates.deleted);
        if (!updates.modified.isEmpty())
            Q_EMIT messagesModified(updates.contact, updates.modified);
    }

    void core_dispatcher::onScheduledMessagesData(int64_t, core::coll_helper& _c)
    {
        using namespace dispatcher_messages_detail;
        const auto contact = qstringOf(_c, "contact");
        const auto myAimId = qstringOf(_c, "my_aimid");
        qCInfo(scheduledMessagesLog, "gui/core_dispatcher %s: for contact=%s", __func__, qUtf8Printable(contact));

        Q_EMIT scheduledMessagesCount(contact, _c.get_value_as_int("queued_messages_count"));
        if (_c.get_value_as_bool("only_count"))
            return;

        const auto answer = Data::unserializeScheduledAnswer(_c, myAimId);
        const auto pageKey = currentPageKey();
        if (pageKey.aimId_ == contact && pageKey.isScheduled_)
            Q_EMIT scheduledMessagesBuddies(contact, answer.messages, answer.havePending);

        if (Utils::isScheduledMessagesSyncEnabled() && _c.get_value_as_bool("got_failed_messages") && pageKey.aimId_ != contact)
        {
            qCInfo(scheduledMessagesLog, "gui/core_dispatcher %s: want show failed notification", __func__);
            Q_EMIT scheduledMessagesSendFailed(contact);
        }
    }

    void core_dispatcher::onScheduledMessagesSentSuccessfully(int64_t, core::coll_helper& _c)
    {
        using namespace dispatcher_messages_detail;
        if (!Utils::isScheduledMessagesSyncEnabled())
            return;

        const auto contact = qstringOf(_c, "contact");
        qCInfo(scheduledMessagesLog, "gui/core_dispatcher %s: for contact=%s", __func__, qUtf8Printable(contact));
        if (currentPageKey().aimId_ == contact)
            return;

        const auto message =
            Data::unserializeMessage(core::coll_helper(_c.get_value_as_collection("message"), false), contact, contact, -1, -1);
        const auto preview = hist::formatPreview(*message);
        qCInfo(scheduledMessagesLog, "gui/core_dispatcher %s: want show success notification for message %lld", __func__,
               static_cast<long long>(message->id));
        Q_EMIT scheduledMessagesSentSuccessfully(contact, preview.text, static_cast<Ui::MediaType>(preview.kind));
    }

    void core_dispatcher::registerMessageHandlers()
    {
        using namespace dispatcher_messages_detail;
        const std::pair<const char*, MessagesBuddiesOpt> lists[] = {
            {"archive/messages/get/result", MessagesBuddiesOpt::Requested},
            {"archive/messages/pending", MessagesBuddiesOpt::Pending},
            {"messages/received/dlg_state", MessagesBuddiesOpt::DlgState},
            {"messages/received/init", MessagesBuddiesOpt::Init},
            {"messages/received/message_status", MessagesBuddiesOpt::MessageStatus},
            {"messages/received/search_mode", MessagesBuddiesOpt::Search},
            {"messages/received/context", MessagesBuddiesOpt::Context},
        };
        for (const auto& [name, option] : lists)
        {
            const auto opt = option;
            handlers_.emplace(name, [this, opt](int64_t _seq, core::coll_helper& _c) { onMessageBuddies(_seq, _c, opt); });
        }
        handlers_.emplace("archive/buddies/get/result",
                          [this](int64_t _seq, core::coll_helper& _c) {
                              onMessageBuddies(_seq, _c,
                                               _c.get_value_as_bool("updated") ? MessagesBuddiesOpt::Updated
                                                                               : MessagesBuddiesOpt::RequestedByIds);
                          });
        handlers_.emplace("messages/received/server", [this](int64_t _seq, core::coll_helper& _c) { onMessageIds(_seq, _c, true); });
        handlers_.emplace("messages/received/updated", [this](int64_t _seq, core::coll_helper& _c) { onMessageIds(_seq, _c, false); });
        handlers_.emplace("messages/received/patched/modified",
                          [this](int64_t, core::coll_helper& _c) { Q_EMIT messagesPatched(Data::unserializeMessageIds(_c)); });
        handlers_.emplace("messages/received/senders",
                          [this](int64_t, core::coll_helper& _c)
                          {
                              QVector<QString> senders;
                              if (_c.is_value_exist("senders"))
                                  senders = toContainerOfStrings(_c.get_value_as_array("senders"), true);
                              Q_EMIT messagesReceived(qstringOf(_c, "aimid"), senders);
                          });
        handlers_.emplace("messages/context/error",
                          [this](int64_t _seq, core::coll_helper& _c) {
                              Q_EMIT messageContextError(qstringOf(_c, "contact"), qlonglong(_seq), qlonglong(_c.get_value_as_int64("id")),
                                                         networkErrorOf(_c));
                          });
        handlers_.emplace("messages/load_after_search/error",
                          [this](int64_t _seq, core::coll_helper& _c)
                          {
                              Q_EMIT messageLoadAfterSearchError(qstringOf(_c, "contact"), qlonglong(_seq),
                                                                 qlonglong(_c.get_value_as_int64("from")),
                                                                 qlonglong(_c.get_value_as_int64("count_later")),
                                                                 qlonglong(_c.get_value_as_int64("count_early")), networkErrorOf(_c));
                          });
        handlers_.emplace("messages/del_up_to", [this](int64_t, core::coll_helper& _c)
                          { Q_EMIT messagesDeletedUpTo(qstringOf(_c, "contact"), _c.get_value_as_int64("id")); });
        handlers_.emplace("messages/clear",
                          [this](int64_t _seq, core::coll_helper& _c) { Q_EMIT messagesClear(qstringOf(_c, "contact"), qlonglong(_seq)); });
        handlers_.emplace("messages/empty",
                          [this](int64_t _seq, core::coll_helper& _c) { Q_EMIT messagesEmpty(qstringOf(_c, "contact"), qlonglong(_seq)); });
        handlers_.emplace("archive/mentions/get/result",
                          [this](int64_t, core::coll_helper& _c)
                          {
                              const auto contact = qstringOf(_c, "contact");
                              const auto answer = Data::unserializeMessagesAnswer(_c, qstringOf(_c, "my_aimid"));
                              for (const auto& message : answer.messages)
                                  Q_EMIT mentionMe(contact, message);
                          });
        handlers_.emplace("mentions/me/received",
                          [this](int64_t, core::coll_helper& _c)
                          {
                              const auto contact = qstringOf(_c, "contact");
                              const core::coll_helper message(_c.get_value_as_collection("message"), false);
                              Q_EMIT mentionMe(contact, Data::unserializeMessage(message, contact, qstringOf(_c, "my_aimid"), -1, -1));
                          });

        handlers_.emplace("scheduled_messages/data", [this](int64_t _seq, core::coll_helper& _c) { onScheduledMessagesData(_seq, _c); });
        handlers_.emplace("scheduled_messages/sent_successfully",
                          [this](int64_t _seq, core::coll_helper& _c) { onScheduledMessagesSentSuccessfully(_seq, _c); });
        handlers_.emplace("smartreply/suggests/instant",
                          [this](int64_t, core::coll_helper& _c) { Q_EMIT smartreplyInstantSuggests(unserializeSmartreplySuggests(_c)); });
        handlers_.emplace("smartreply/get/result",
                          [this](int64_t, core::coll_helper& _c)
                          {
                              if (!_c.is_value_exist("error"))
                                  Q_EMIT smartreplyRequestedResult(unserializeSmartreplySuggests(_c));
                          });
    }
} // namespace Ui
