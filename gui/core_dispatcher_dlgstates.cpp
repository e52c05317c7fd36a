// Chat-list traffic of the core dispatcher: dialog states, unread counters, typing, hidden chats,
// archive pins and bot callback answers.
#include "gui/core_dispatcher.h"

#include <algorithm>

#include <QTimer>

#include "core/coll_helper.h"
#include "gui/main_window/contact_list/Placeholders.h"
#include "gui/statistics/GuiMetrics.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/gui_coll_helper.h"

namespace Ui
{
    namespace dispatcher_dlgstates_detail
    {
        QString dlgTrafficText(const core::coll_helper& _c, std::string_view _key)
        {
            return QString::fromUtf8(_c.get_value_as_string(_key));
        }
    } // namespace dispatcher_dlgstates_detail

    int64_t core_dispatcher::dlgStateSetLastRead(const QString& _contact, int64_t _messageId, int _readAllMode)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("contact", _contact);
        c.set_value_as_int64("message", _messageId);
        c.set_value_as_bool("read_all", _readAllMode == 1);
        return postMessageToCore("dlg_state/set_last_read", c.get());
    }

    int64_t core_dispatcher::unreadsGet(const QString& _contact)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("contact", _contact);
        return postMessageToCore("unreads/get", c.get());
    }

    int64_t core_dispatcher::getBotCallbackAnswer(const QString& _chatId, const QString& _callbackData, int64_t _msgId)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("chat_id", _chatId);
        c.set_value_as_qstring("callback_data", _callbackData);
        c.set_value_as_int64("msg_id", _msgId);
        return postMessageToCore("get_bot_callback_answer", c.get());
    }

    void core_dispatcher::registerDlgStateHandlers()
    {
        using namespace dispatcher_dlgstates_detail;
        handlers_.emplace("dlg_states", [this](int64_t _seq, core::coll_helper& _c) { onDlgStates(_seq, _c); });
        handlers_.emplace("unreads",
                          [this](int64_t, core::coll_helper& _c)
                          {
                              Q_EMIT unreads(dlgTrafficText(_c, "contact"), _c.get_value_as_int("unreads"),
                                             _c.get_value_as_int("unreads_mentions"), _c.get_value_as_int("attention") != 0);
                          });
        handlers_.emplace("typing", [this](int64_t, core::coll_helper& _c) { onTyping(_c, true); });
        handlers_.emplace("typing/stop", [this](int64_t, core::coll_helper& _c) { onTyping(_c, false); });
        handlers_.emplace("active_dialogs_are_empty",
                          [](int64_t, core::coll_helper&) { Q_EMIT Utils::InterConnector::instance().showRecentsPlaceholder(); });
        handlers_.emplace("active_dialogs_sent",
                          [](int64_t, core::coll_helper& _c)
                          {
                              if (_c.get_value_as_int("dialogs_count") == 0)
                                  Logic::updatePlaceholders({Logic::PlaceholderKind::Recents});
                          });
        handlers_.emplace("active_dialogs_hide",
                          [this](int64_t, core::coll_helper& _c)
                          {
                              const bool close = !_c.is_value_exist("close_page") || _c.get_value_as_bool("close_page");
                              Q_EMIT activeDialogHide(dlgTrafficText(_c, "contact"), close ? ClosePage::Yes : ClosePage::No);
                          });
        handlers_.emplace("archive/pin_contact/result",
                          [this](int64_t, core::coll_helper& _c)
                          {
                              if (const auto error = _c.get_value_as_int("error"); error != 0)
                                  Q_EMIT archivePinContactError(error, _c.get_value_as_int("limit"));
                              else
                                  Q_EMIT archivePinContact(_c.get_value_as_int("contentVersion"), dlgTrafficText(_c, "chat"),
                                                           _c.get_value_as_bool("pin"));
                          });
        const Handler botAnswer = [this](int64_t _seq, core::coll_helper& _c) { onBotCallbackAnswer(_seq, _c); };
        handlers_.emplace("get_bot_callback_answer/result", botAnswer);
        handlers_.emplace("async_responce", botAnswer);
        handlers_.emplace("cachedobjects/loaded", [](int64_t, core::coll_helper&) { statistic::getGuiMetrics().eventCacheLoaded(); });
    }

    void core_dispatcher::onDlgStates(int64_t, core::coll_helper& _c)
    {
        const QString myAimId = QString::fromUtf8(_c.get_value_as_string("my_aimid"));
        const auto array = _c.get_value_as_array("dlg_states");
        if (!array)
            return;
        QVector<Data::DlgState> states;
        states.reserve(array->size());
        for (int32_t i = 0, size = array->size(); i < size; ++i)
        {
            const auto value = array->get_at(i);
            const core::coll_helper element(value ? value->get_as_collection() : nullptr, false);
            auto state = Data::unserializeDlgState(element, myAimId);
            // a draft with text arrives with the chat's own state
            if (state.draftText.isEmpty())
                Q_EMIT draft(state.aimId, state.draft);
            states.push_back(std::move(state));
        }
        Q_EMIT dlgStates(states);
    }

    void core_dispatcher::onTyping(core::coll_helper& _c, bool _isTyping)
    {
        using namespace dispatcher_dlgstates_detail;
        Logic::TypingFires typing{dlgTrafficText(_c, "aimId"), dlgTrafficText(_c, "chatterAimId"), dlgTrafficText(_c, "chatterName")};
        const int64_t now = clock_();
        auto& list = Logic::getTypingList();
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&typing](const Logic::TypingFires& _t) { return Logic::isSameTypingIndicator(_t, typing); });
        if (_isTyping)
        {
            if (found == list.end())
            {
                typing.time = now;
                list.push_back(typing);
            }
            else
            {
                found->time = now;
            }
            startTypingTimer();
        }
        else if (found != list.end())
        {
            list.erase(found);
        }
        Q_EMIT typingStatus(typing, _isTyping);
    }

    void core_dispatcher::onBotCallbackAnswer(int64_t _seq, core::coll_helper& _c)
    {
        using namespace dispatcher_dlgstates_detail;
        QString text;
        QString url;
        bool showAlert = false;
        if (_c.is_value_exist("payload"))
        {
            const core::coll_helper payload(_c.get_value_as_collection("payload"), false);
            if (payload.is_value_exist("text"))
                text = dlgTrafficText(payload, "text");
            if (payload.is_value_exist("url"))
                url = dlgTrafficText(payload, "url");
            if (payload.is_value_exist("show_alert"))
                showAlert = payload.get_value_as_bool("show_alert");
        }
        Q_EMIT botCallbackAnswer(_seq, dlgTrafficText(_c, "req_id"), text, url, showAlert);
    }
} // namespace Ui
