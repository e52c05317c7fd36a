#include "gui/main_window/history_control/HeadContainer.h"

#include <algorithm>

#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/utils/InterConnector.h"

namespace Heads
{
    HeadContainer::HeadContainer(const QString& _contact, QObject* _parent) : QObject(_parent), contact_(_contact)
    {
        auto& hub = Utils::InterConnector::instance();
        connect(&hub, &Utils::InterConnector::hideHeads, this, &HeadContainer::onHide);
        connect(&hub, &Utils::InterConnector::showHeads, this, &HeadContainer::subscribe);
        if (Ui::getGuiSettings()->getBoolValue("show_groupchat_heads", true))
            subscribe();
    }

    void HeadContainer::subscribe()
    {
        connect(Ui::getDispatcher(), &Ui::core_dispatcher::chatHeads, this, &HeadContainer::onChatHeads, Qt::UniqueConnection);
    }

    void HeadContainer::onHide()
    {
        disconnect(Ui::getDispatcher(), &Ui::core_dispatcher::chatHeads, this, &HeadContainer::onChatHeads);
        heads_ = Data::ChatHeads();
        Q_EMIT hide();
    }

    void HeadContainer::onChatHeads(const Data::ChatHeads& _incoming)
    {
        if (_incoming.chatId != contact_)
            return;

        if (_incoming.resetState)
        {
            heads_.resetState = true;
            heads_.chatId = _incoming.chatId;
            heads_.heads = _incoming.heads;
        }
        else
        {
            for (auto in = _incoming.heads.cbegin(); in != _incoming.heads.cend(); ++in)
            {
                // a member is only shown at the newest message they reached
                for (const auto& member : in.value())
                {
                    for (auto& list : heads_.heads)
                    {
                        list.erase(std::remove_if(list.begin(), list.end(),
                                                  [&member](const Data::ChatHead& _h) { return _h.aimId == member.aimId; }),
                                   list.end());
                    }
                }
                auto& entry = heads_.heads[in.key()];
                for (const auto& member : in.value())
                    entry.prepend(member);
            }
        }
        Q_EMIT headChanged(_incoming);
    }
} // namespace Heads
