#include "gui/types/message.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>

#include "core/coll_helper.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/ChatEventInfo.h"
#include "gui/main_window/history_control/FileSharingInfo.h"
#include "gui/main_window/history_control/StickerInfo.h"
#include "gui/main_window/history_control/VoipEventInfo.h"
#include "gui/utils/features.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/message_markers.h"

namespace Data
{
    namespace message_detail
    {
        Q_LOGGING_CATEGORY(messageRecordLog, "history")

        constexpr int32_t timeGapSeconds = 600;

        // Local time conversion asks the system for the zone each time; messages come in runs of
        // the same day, so the day's bounds are kept and reused.
        QDate localDateOf(int32_t _time)
        {
            thread_local int64_t dayStart = 1;
            thread_local int64_t dayEnd = 0;
            thread_local QDate day;
            if (_time >= dayStart && _time < dayEnd)
                return day;
            day = QDateTime::fromSecsSinceEpoch(_time).date();
            dayStart = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
            dayEnd = QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
            if (_time < dayStart || _time >= dayEnd)
            {
                dayStart = 1;
                dayEnd = 0;
            }
            return day;
        }

        const char* yesNo(bool _value)
        {
            return _value ? "yes" : "no";
        }

        // The collection stored as an array element; an empty helper for anything else.
        core::coll_helper elementCollection(const core::iarray* _array, int32_t _index)
        {
            const auto value = _array ? _array->get_at(_index) : nullptr;
            return core::coll_helper(value ? value->get_as_collection() : nullptr, false);
        }

        void pushCollection(core::icollection* _owner, core::iarray* _array, core::icollection* _element)
        {
            core::ivalue* value = _owner->create_value();
            value->set_as_collection(_element);
            _array->push_back(value);
            value->release();
        }

        // Longer decimal versions are newer; equal lengths compare byte by byte (signed).
        bool isNewerVersion(const std::string& _mine, const std::string& _other)
        {
            if (_mine.size() != _other.size())
                return _other.size() > _mine.size();
            for (size_t i = 0; i < _mine.size(); ++i)
            {
                const auto a = static_cast<signed char>(_mine[i]);
                const auto b = static_cast<signed char>(_other[i]);
                if (a != b)
                    return b > a;
            }
            return false;
        }
    } // namespace message_detail

    UrlSnippet unserializeSnippet(const core::coll_helper& _coll)
    {
        UrlSnippet snippet;
        if (_coll.is_value_exist("url"))
            snippet.url = Ui::qstringOf(_coll, "url");
        if (_coll.is_value_exist("content_type"))
            snippet.contentType = Ui::qstringOf(_coll, "content_type");
        if (_coll.is_value_exist("preview_url"))
            snippet.previewUrl = Ui::qstringOf(_coll, "preview_url");
        if (_coll.is_value_exist("title"))
            snippet.title = Ui::qstringOf(_coll, "title");
        if (_coll.is_value_exist("description"))
            snippet.description = Ui::qstringOf(_coll, "description");
        if (_coll.is_value_exist("preview_width"))
            snippet.previewSize.setWidth(_coll.get_value_as_int("preview_width"));
        if (_coll.is_value_exist("preview_height"))
            snippet.previewSize.setHeight(_coll.get_value_as_int("preview_height"));
        return snippet;
    }

    ButtonInfo unserializeButton(const core::coll_helper& _coll)
    {
        ButtonInfo button;
        button.text = Ui::qstringOf(_coll, "text");
        button.url = Ui::qstringOf(_coll, "url");
        button.callbackData = Ui::qstringOf(_coll, "callback_data");
        const std::string_view style = _coll.get_value_as_string("style");
        if (style == "attention")
            button.style = ButtonInfo::Style::ATTENTION;
        else if (style == "primary")
            button.style = ButtonInfo::Style::PRIMARY;
        return button;
    }

    core::data::format unserializeFormat(const core::iarray* _array)
    {
        core::data::format result;
        if (!_array)
            return result;
        for (int32_t i = 0, size = _array->size(); i < size; ++i)
        {
            const auto value = _array->get_at(i);
            const auto collection = value ? value->get_as_collection() : nullptr;
            if (!collection)
                continue;
            const core::coll_helper item(collection, false);
            core::data::range_format range;
            // the type travels as a raw word; its low 32 bits are the kind
            range.type = static_cast<core::data::format_type>(item.get_value_as_uint32("type"));
            if (const auto offset = item.get_value_as_int("offset"); offset >= 0)
                range.range.offset = offset;
            if (const auto length = item.get_value_as_int("length"); length >= 0)
                range.range.length = length;
            if (item.is_value_exist("start_index"))
                range.range.start_index = item.get_value_as_int("start_index");
            if (item.is_value_exist("data"))
                range.data = std::string(item.get_value_as_string("data"));
            result.push_back(std::move(range));
        }
        result.sort();
        return result;
    }

    void serializeFormat(const core::data::format& _format, core::icollection* _coll, std::string_view _key)
    {
        if (!_coll)
            return;
        core::iarray* array = _coll->create_array();
        array->reserve(int32_t(_format.size()));
        for (const auto& range : _format)
        {
            core::coll_helper item(_coll->create_collection(), true);
            item.set_value_as_uint32("type", static_cast<uint32_t>(range.type));
            item.set_value_as_int("offset", range.range.offset);
            item.set_value_as_int("length", range.range.length);
            item.set_value_as_int("start_index", range.range.start_index);
            if (range.data && !range.data->empty())
                item.set_value_as_string("data", *range.data);
            message_detail::pushCollection(_coll, array, item.get());
        }
        core::coll_helper(_coll, false).set_value_as_array(_key, array);
        array->release();
    }

    void serializeMentions(core::icollection* _coll, const MentionMap& _mentions)
    {
        if (!_coll || _mentions.empty())
            return;
        core::iarray* array = _coll->create_array();
        array->reserve(int32_t(_mentions.size()));
        for (const auto& [aimId, friendly] : _mentions)
        {
            Ui::gui_coll_helper item(_coll->create_collection(), true);
            item.set_value_as_qstring("aimid", aimId);
            item.set_value_as_qstring("friendly", friendly);
            message_detail::pushCollection(_coll, array, item.get());
        }
        core::coll_helper(_coll, false).set_value_as_array("mentions", array);
        array->release();
    }

    bool MessageBuddy::isServiceMessage() const
    {
        return !isBase() && !isFileSharing() && !isSticker() && !isChatEvent() && !voipEvent;
    }

    bool MessageBuddy::isImage() const
    {
        return fileSharing && fileSharing->getContentType().type_ == 2;
    }

    bool MessageBuddy::isGif() const
    {
        return fileSharing && fileSharing->getContentType().type_ == 3;
    }

    bool MessageBuddy::isVideo() const
    {
        return fileSharing && fileSharing->getContentType().type_ == 4;
    }

    QString MessageBuddy::getSenderAimId() const
    {
        if (hasChatSender && !chatSender.isEmpty())
        {
            const auto suffix = chatSender.indexOf(QLatin1String("@uin.vux"));
            return suffix >= 0 ? chatSender.left(suffix) : chatSender;
        }
        return aimId;
    }

    QString MessageBuddy::getSummaryText() const
    {
        if (sticker)
            return QCoreApplication::translate("message", "Sticker");
        return text.string().trimmed();
    }

    bool MessageBuddy::isOutgoingPosition() const
    {
        return voipEvent ? !voipEvent->isIncoming() : outgoing;
    }

    bool MessageBuddy::isShownAsOutgoing() const
    {
        if (!scheduled && Logic::GetContactListModel()->isChannel(aimId))
            return false;
        return outgoing;
    }

    bool MessageBuddy::isTimeGapWith(const MessageBuddy& _other) const
    {
        return std::abs(int64_t(time) - int64_t(_other.time)) >= message_detail::timeGapSeconds;
    }

    bool MessageBuddy::needsSenderNameWith(const MessageBuddy& _other) const
    {
        return !(chatSender == _other.chatSender && !isTimeGapWith(_other));
    }

    bool MessageBuddy::needsAvatarWith(const MessageBuddy& _other, bool _isGroupChat) const
    {
        if (_isGroupChat)
        {
            if (isChatEvent() != _other.isChatEvent())
                return !isChatEvent();
            if (chatSender == _other.chatSender)
                return isTimeGapWith(_other);
            return true;
        }
        const bool otherIsMessage = _other.isBase() || _other.isFileSharing() || _other.isSticker() || _other.voipEvent;
        return !(isSameDirection(_other) && !_other.isChatEvent() && otherIsMessage);
    }

    bool MessageBuddy::needUpdate(const MessageBuddy& _other) const
    {
        if (message_detail::isNewerVersion(updatePatchVersion, _other.updatePatchVersion))
            return true;
        if (prev != _other.prev)
            return true;
        if (sharedContact && _other.sharedContact && sharedContact->sn.isEmpty() && !_other.sharedContact->sn.isEmpty())
            return true;
        if (poll && _other.poll && poll->id.isEmpty() && !_other.poll->id.isEmpty())
            return true;
        return task && _other.task && task->id.isEmpty() && !_other.task->id.isEmpty();
    }

    void MessageBuddy::applyModification(const MessageBuddy& _modification)
    {
        fileSharing.reset();
        sticker.reset();
        chatEvent.reset();
        voipEvent.reset();
        if (_modification.isBase())
        {
            text = _modification.text;
            type = MessageContentType::base;
        }
        else if (_modification.isChatEvent())
        {
            chatEvent = _modification.chatEvent;
            text = FString(chatEvent ? chatEvent->formatEventText() : QString());
            type = MessageContentType::chatEvent;
        }
    }

    Logic::MessageKey MessageBuddy::toKey() const
    {
        return Logic::MessageKey(scheduled, id, prev, internalId, pendingId, time, static_cast<int32_t>(type), outgoing, 1, date);
    }

    void MessageBuddy::serialize(core::icollection* _coll) const
    {
        if (!_coll)
            return;
        Ui::gui_coll_helper c(_coll, false);
        c.set_value_as_bool("is_scheduled", scheduled);
        if (id > 0)
            c.set_value_as_int64("id", id);
        if (scheduled || id > 0)
            c.set_value_as_int64("msg_time", int64_t(time));
        c.set_value_as_qstring("contact", aimId);

        auto message = text;
        if (Utils::isFormattingInInputEnabled())
            Utils::insertCodeMarkers(message, 3);
        c.set_value_as_qstring("message", message.string());
        if (message.hasFormatting())
            serializeFormat(message.formatting(), _coll, "message_format");

        c.set_value_as_qstring("description", description.string());
        c.set_value_as_qstring("url", url);
        c.set_value_as_qstring("chat_sender", chatSender);
        if (description.hasFormatting())
            serializeFormat(description.formatting(), _coll, "description_format");

        if (!internalId.isEmpty())
            c.set_value_as_qstring("internal_id", internalId);
        if (!updatePatchVersion.empty())
        {
            c.set_value_as_string("update_patch_version", updatePatchVersion);
            c.set_value_as_int("offline_version", offlineVersion);
        }

        serializeQuotes(_coll, quotes, 1);
        serializeMentions(_coll, mentions);

        if (poll)
            poll->serialize(_coll);
        if (task)
            task->serialize(_coll);
        if (geo)
            serializeGeo(*geo, _coll);
        if (sharedContact)
            serializeSharedContact(*sharedContact, _coll);
    }

    MessageBuddySptr unserializeMessage(const core::coll_helper& _coll, const QString& _aimId, const QString& _myAimId,
                                        int64_t _lastDelivered, int64_t _lastRead)
    {
        auto message = std::make_shared<MessageBuddy>();
        // missing ids read as 0, not as the record's -1
        message->id = _coll.get_value_as_int64("id");
        message->internalId = Ui::qstringOf(_coll, "internal_id");
        message->prev = _coll.get_value_as_int64("prev_id");
        message->aimId = _aimId;
        message->outgoing = _coll.get_value_as_bool("outgoing");
        message->deleted = _coll.get_value_as_bool("deleted");
        message->restoredPatch = _coll.get_value_as_bool("restored_patch");

        if (_coll.is_value_exist("update_patch_version"))
            message->updatePatchVersion = _coll.get_value_as_string("update_patch_version");
        message->offlineVersion = _coll.get_value_as_int("offline_version");
        message->edited = !message->updatePatchVersion.empty() || message->offlineVersion > 0;

        if (message->outgoing && message->id != -1)
            message->unreadByPeer = message->id > _lastRead;
        if (message->id == -1 && !message->internalId.isEmpty())
            message->pendingId = Logic::pendingIdOf(message->internalId);

        message->time = _coll.get_value_as_int("time");
        if (_coll.is_value_exist("scheduled_meta"))
        {
            const core::coll_helper meta(_coll.get_value_as_collection("scheduled_meta"), false);
            message->scheduled = true;
            message->id = meta.get_value_as_int64("id");
            // only the low 32 bits of the scheduled time are kept
            message->time = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(meta.get_value_as_int64("time"))));
            message->edited = meta.get_value_as_bool("is_edited");
            message->failed = meta.get_value_as_bool("is_failed");
        }

        if (_coll.is_value_exist("text"))
            message->text = FString(Ui::qstringOf(_coll, "text"));
        message->date = message_detail::localDateOf(message->time);
        if (_coll.is_value_exist("description"))
            message->description = FString(Ui::qstringOf(_coll, "description"));
        if (_coll.is_value_exist("url"))
            message->url = Ui::qstringOf(_coll, "url");
        if (_coll.is_value_exist("deeplink"))
            message->deeplink = Ui::qstringOf(_coll, "deeplink");

        qCDebug(message_detail::messageRecordLog)
            << QStringLiteral("unserialized message id=<%1> last_delivered=<%2> outgoing=<%3> notification_key=<%4> "
                              "delivered_to_client=<%5> delivered_to_server=<%6>")
                   .arg(message->id)
                   .arg(_lastDelivered)
                   .arg(QLatin1String(message_detail::yesNo(message->outgoing)), message->internalId,
                        QLatin1String(message_detail::yesNo(message->deliveredToClient)),
                        QLatin1String(message_detail::yesNo(message->id != -1)));

        if (_coll.is_value_exist("chat"))
        {
            const core::coll_helper chat(_coll.get_value_as_collection("chat"), false);
            if (chat.get() && !chat.empty())
            {
                message->hasChatSender = true;
                message->chatSender = Ui::qstringOf(chat, "sender");
                message->chatFriendly = Ui::qstringOf(chat, "friendly");
                if (message->chatFriendly.isEmpty() && message->chatSender != _myAimId)
                    message->chatFriendly = message->chatSender;
            }
        }

        if (_coll.get_value_as_bool("unsupported"))
        {
            auto notice =
                QCoreApplication::translate("message", "The message is not supported on your version. Update the app to see the message");
            if (const auto updateUrl = Utils::getUpdateAppUrl(); !updateUrl.isEmpty())
                notice += QLatin1Char(' ') + updateUrl;
            message->text = FString(notice);
            message->url.clear();
            message->description = FString();
            message->unsupported = true;
            return message;
        }

        if (_coll.is_value_exist("file_sharing"))
        {
            message->type = MessageContentType::fileSharing;
            message->fileSharing =
                std::make_shared<::HistoryControl::FileSharingInfo>(core::coll_helper(_coll.get_value_as_collection("file_sharing"), false));
        }
        if (_coll.is_value_exist("sticker"))
        {
            message->type = MessageContentType::sticker;
            message->sticker = ::HistoryControl::makeStickerInfo(core::coll_helper(_coll.get_value_as_collection("sticker"), false));
        }
        if (_coll.is_value_exist("voip"))
        {
            message->type = MessageContentType::voipEvent;
            message->voipEvent =
                ::HistoryControl::VoipEventInfo::make(core::coll_helper(_coll.get_value_as_collection("voip"), false), message->time);
        }
        if (_coll.is_value_exist("chat_event"))
        {
            message->type = MessageContentType::chatEvent;
            message->chatEvent = ::HistoryControl::ChatEventInfo::make(core::coll_helper(_coll.get_value_as_collection("chat_event"), false),
                                                                     message->outgoing, _myAimId, _aimId);
        }

        if (const auto quotes = _coll.is_value_exist("quotes") ? _coll.get_value_as_array("quotes") : nullptr)
        {
            const auto quoter = message->hasChatSender ? message->chatSender : _aimId;
            message->quotes.reserve(quotes->size());
            for (int32_t i = 0, size = quotes->size(); i < size; ++i)
            {
                Quote quote;
                quote.unserialize(message_detail::elementCollection(quotes, i).get());
                quote.quoterId = quoter;
                message->quotes.push_back(std::move(quote));
            }
        }

        if (const auto mentions = _coll.is_value_exist("mentions") ? _coll.get_value_as_array("mentions") : nullptr)
        {
            for (int32_t i = 0, size = mentions->size(); i < size; ++i)
            {
                const auto sn = Ui::qstringOf(message_detail::elementCollection(mentions, i), "sn");
                if (!sn.isEmpty() && message->mentions.count(sn) == 0)
                    message->mentions.emplace(sn, Logic::GetFriendlyContainer()->getFriendly(sn));
            }
        }

        if (_coll.is_value_exist("format") && !message->getSummaryText().isEmpty())
        {
            if (const auto format = unserializeFormat(_coll.get_value_as_array("format")); !format.empty())
                message->text.setFormatting(format);
        }
        if (_coll.is_value_exist("description_format") && !message->description.isEmpty())
        {
            // cut to the description as the text's ranges are cut to the text
            if (const auto format = unserializeFormat(_coll.get_value_as_array("description_format")); !format.empty())
                message->description.setFormatting(format);
        }

        if (const auto snippets = _coll.is_value_exist("snippets") ? _coll.get_value_as_array("snippets") : nullptr)
        {
            message->snippets.reserve(size_t(snippets->size()));
            for (int32_t i = 0, size = snippets->size(); i < size; ++i)
                message->snippets.push_back(unserializeSnippet(message_detail::elementCollection(snippets, i)));
        }

        if (_coll.is_value_exist("shared_contact"))
            message->sharedContact = unserializeSharedContact(core::coll_helper(_coll.get_value_as_collection("shared_contact"), false));
        if (_coll.is_value_exist("geo"))
            message->geo = unserializeGeo(core::coll_helper(_coll.get_value_as_collection("geo"), false));
        if (_coll.is_value_exist("poll"))
        {
            PollData poll;
            poll.unserialize(_coll.get_value_as_collection("poll"));
            message->poll = std::move(poll);
        }
        if (_coll.is_value_exist("task"))
        {
            TaskData task;
            task.unserialize(core::coll_helper(_coll.get_value_as_collection("task"), false));
            message->task = std::move(task);
        }
        if (_coll.is_value_exist("reactions"))
        {
            MessageReactionsData reactions;
            reactions.unserialize(core::coll_helper(_coll.get_value_as_collection("reactions"), false));
            message->reactions = reactions;
        }

        if (const auto rows = _coll.is_value_exist("buttons") ? _coll.get_value_as_array("buttons") : nullptr)
        {
            message->buttons.reserve(size_t(rows->size()));
            for (int32_t r = 0, rowCount = rows->size(); r < rowCount; ++r)
            {
                const auto rowValue = rows->get_at(r);
                const auto row = rowValue ? rowValue->get_as_array() : nullptr;
                std::vector<ButtonInfo> buttons;
                if (row)
                {
                    buttons.reserve(size_t(row->size()));
                    for (int32_t i = 0, size = row->size(); i < size; ++i)
                        buttons.push_back(unserializeButton(message_detail::elementCollection(row, i)));
                }
                message->buttons.push_back(std::move(buttons));
            }
        }

        if (_coll.is_value_exist("hide_edit"))
            message->hideEdit = _coll.get_value_as_bool("hide_edit");
        if (_coll.is_value_exist("thread_id"))
            message->threadId = Ui::qstringOf(_coll, "thread_id");
        return message;
    }

    void unserializeMessages(const core::iarray* _array, const QString& _aimId, const QString& _myAimId, int64_t _lastDelivered,
                             int64_t _lastRead, MessageBuddies& _messages)
    {
        const int32_t size = _array ? _array->size() : 0;
        qCDebug(message_detail::messageRecordLog) << "unserializing messages collection"
                                                  << "size=<" << size << ">"
                                                  << "last_delivered=<" << _lastDelivered << ">";
        _messages.reserve(_messages.size() + size);
        for (int32_t i = 0; i < size; ++i)
            _messages.push_back(
                unserializeMessage(message_detail::elementCollection(_array, i), _aimId, _myAimId, _lastDelivered, _lastRead));
    }
} // namespace Data
