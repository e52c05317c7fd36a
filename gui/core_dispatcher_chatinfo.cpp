// Chat information traffic of the core dispatcher, with what the contact list keeps beside its rows:
// drafts, scheduled-message counts, threads and media gallery counters.
#include "gui/core_dispatcher.h"

#include <algorithm>

#include <QLoggingCategory>

#include "core/coll_helper.h"
#include "gui/types/chat_info.h"
#include "gui/types/thread.h"
#include "gui/utils/gui_coll_helper.h"

namespace Ui
{
    namespace dispatcher_chatinfo_detail
    {
        Q_LOGGING_CATEGORY(scheduledLog, "scheduled")

        QString chatInfoText(const core::coll_helper& _c, std::string_view _key)
        {
            return QString::fromUtf8(_c.get_value_as_string(_key));
        }
    } // namespace dispatcher_chatinfo_detail

    int64_t core_dispatcher::draftGet(const QString& _contact)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("contact", _contact);
        return postMessageToCore("draft/get", c.get());
    }

    void core_dispatcher::scheduledMessagesGet(const QString& _contact, bool _onlyCount)
    {
        qCInfo(dispatcher_chatinfo_detail::scheduledLog, "gui/core_dispatcher %s: request for contact=%s, only_count=%d", __func__,
               qUtf8Printable(_contact), _onlyCount ? 1 : 0);
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("contact", _contact);
        c.set_value_as_bool("only_count", _onlyCount);
        postMessageToCore("scheduled_messages/get", c.get());
    }

    namespace dispatcher_chatinfo_detail
    {
        void writeThreadKeys(gui_coll_helper& _c, const QString& _chatId, int64_t _msgId, const QString& _threadId)
        {
            _c.set_value_as_qstring("chat_id", _chatId);
            _c.set_value_as_int64("msg_id", _msgId);
            _c.set_value_as_qstring("thread_id", _threadId);
        }
    } // namespace dispatcher_chatinfo_detail

    int64_t core_dispatcher::chatsThreadAdd(const QString& _chatId, int64_t _msgId, const QString& _threadId)
    {
        gui_coll_helper c(createCollection(), true);
        dispatcher_chatinfo_detail::writeThreadKeys(c, _chatId, _msgId, _threadId);
        return postMessageToCore("chats/thread/add", c.get(), this);
    }

    int64_t core_dispatcher::chatsThreadRemove(const QString& _chatId, int64_t _msgId, const QString& _threadId)
    {
        gui_coll_helper c(createCollection(), true);
        dispatcher_chatinfo_detail::writeThreadKeys(c, _chatId, _msgId, _threadId);
        return postMessageToCore("chats/thread/remove", c.get(), this);
    }

    int64_t core_dispatcher::requestGalleryState(const QString& _aimId)
    {
        if (_aimId.isEmpty())
            return -1;
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("aimid", _aimId);
        return postMessageToCore("request_gallery_state", c.get());
    }

    void core_dispatcher::registerChatInfoHandlers()
    {
        using namespace dispatcher_chatinfo_detail;
        handlers_.emplace("chats/info/get/result",
                          [this](int64_t _seq, core::coll_helper& _c)
                          {
                              auto info = std::make_shared<Data::ChatInfo>(Data::unserializeChatInfo(_c));
                              if (!info->aimId.isEmpty())
                                  Q_EMIT chatInfo(_seq, info, _c.get_value_as_int("members_limit"));
                          });
        handlers_.emplace("chats/info/get/failed",
                          [this](int64_t _seq, core::coll_helper& _c) {
                              Q_EMIT chatInfoFailed(_seq, static_cast<core::group_chat_info_errors>(_c.get_value_as_int("error")),
                                                    chatInfoText(_c, "aimid"));
                          });
        handlers_.emplace("draft",
                          [this](int64_t, core::coll_helper& _c)
                          {
                              const auto contact = chatInfoText(_c, "contact");
                              Data::Draft value;
                              Data::unserializeDraft(_c, contact, value);
                              Q_EMIT draft(contact, value);
                          });
        handlers_.emplace("threads/update",
                          [this](int64_t, core::coll_helper& _c)
                          {
                              // one update per message (and one for all calls); a later one replaces an earlier one
                              Data::ThreadUpdates updates;
                              std::vector<int64_t> keys;
                              const auto array = _c.get_value_as_array("updates");
                              for (int32_t i = 0, size = array ? array->size() : 0; i < size; ++i)
                              {
                                  const auto value = array->get_at(i);
                                  const core::coll_helper element(value ? value->get_as_collection() : nullptr, false);
                                  auto update = std::make_shared<Data::ThreadUpdate>();
                                  update->unserialize(element);
                                  const auto& topic = update->parentTopic;
                                  if (!topic)
                                      continue;
                                  int64_t key = -1;
                                  if (topic->type() == Data::ParentTopic::Type::message)
                                      key = static_cast<const Data::MessageParentTopic&>(*topic).msgId;
                                  else if (topic->type() != Data::ParentTopic::Type::call)
                                      continue;
                                  const auto found = std::find(keys.begin(), keys.end(), key);
                                  if (found != keys.end())
                                  {
                                      updates[int(found - keys.begin())] = std::move(update);
                                  }
                                  else
                                  {
                                      keys.push_back(key);
                                      updates.push_back(std::move(update));
                                  }
                              }
                              Q_EMIT threadUpdates(updates);
                          });
        handlers_.emplace("threads/unread_count", [this](int64_t, core::coll_helper& _c)
                          { Q_EMIT unreadThreadCount(_c.get_value_as_int("threads"), _c.get_value_as_int("mentions")); });
        handlers_.emplace("dialog/gallery/state", [this](int64_t, core::coll_helper& _c)
                          { Q_EMIT dialogGalleryState(chatInfoText(_c, "aimid"), Data::unserializeGalleryState(_c)); });
        handlers_.emplace("chat/heads", [this](int64_t, core::coll_helper& _c) { Q_EMIT chatHeads(Data::unserializeChatHeads(_c)); });
    }
} // namespace Ui
