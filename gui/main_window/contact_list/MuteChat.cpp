#include "gui/main_window/contact_list/MuteChat.h"

#include "gui/core_dispatcher.h"
#include "gui/utils/gui_coll_helper.h"

namespace mute_chat_detail
{
    Ui::MuteChatObserver& observer()
    {
        static Ui::MuteChatObserver o;
        return o;
    }
} // namespace mute_chat_detail

namespace Ui
{
    void muteChat(const QString& _chatId, bool _mute, const QString&, bool)
    {
        if (_chatId.isEmpty())
            return;
        if (const auto& o = mute_chat_detail::observer())
            o(_chatId, _mute);
        auto dispatcher = getDispatcher();
        if (!dispatcher)
            return;
        gui_coll_helper collection(dispatcher->createCollection(), true);
        collection.set_value_as_qstring("contact", _chatId);
        collection.set_value_as_bool("mute", _mute);
        dispatcher->postMessageToCore("dialogs/mute", collection.get());
    }

    void setMuteChatObserver(MuteChatObserver _observer)
    {
        mute_chat_detail::observer() = std::move(_observer);
    }
} // namespace Ui
