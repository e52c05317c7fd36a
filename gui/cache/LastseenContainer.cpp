#include "gui/cache/LastseenContainer.h"

#include <QPointer>

namespace lastseen_detail
{
    QPointer<Logic::LastseenContainer>& holder()
    {
        static QPointer<Logic::LastseenContainer> container;
        return container;
    }
} // namespace lastseen_detail

namespace Logic
{
    Data::LastSeen LastseenContainer::getLastSeen(const QString& _aimId) const
    {
        const auto it = states_.find(_aimId);
        return it == states_.end() ? Data::LastSeen() : it->second;
    }

    void LastseenContainer::setLastSeen(const QString& _aimId, const Data::LastSeen& _lastseen)
    {
        if (_aimId.isEmpty())
            return;
        auto& state = states_[_aimId];
        if (state == _lastseen)
            return;
        state = _lastseen;
        Q_EMIT lastseenChanged(_aimId);
    }

    bool LastseenContainer::isOnline(const QString& _aimId) const
    {
        const auto it = states_.find(_aimId);
        return it != states_.end() && it->second.time() == 0 && it->second.state() == Data::LastSeen::State::active;
    }

    void LastseenContainer::setContactBot(const QString& _aimId)
    {
        setLastSeen(_aimId, Data::LastSeen::bot());
    }

    LastseenContainer* getLastSeenContainer()
    {
        auto& container = lastseen_detail::holder();
        if (!container)
            container = new LastseenContainer();
        return container.data();
    }

    void ResetLastSeenContainer()
    {
        auto& container = lastseen_detail::holder();
        if (container)
            container->deleteLater();
        container.clear();
    }
} // namespace Logic
