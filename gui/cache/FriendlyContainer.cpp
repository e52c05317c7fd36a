#include "gui/cache/FriendlyContainer.h"

#include <QPointer>

namespace friendly_detail
{
    QPointer<Logic::FriendlyContainer>& holder()
    {
        static QPointer<Logic::FriendlyContainer> container;
        return container;
    }
} // namespace friendly_detail

namespace Logic
{
    QString FriendlyContainer::getFriendly(const QString& _aimId) const
    {
        const auto it = names_.find(_aimId);
        return it == names_.end() || it->second.isEmpty() ? _aimId : it->second;
    }

    void FriendlyContainer::updateFriendly(const QString& _aimId, const QString& _friendly)
    {
        if (_aimId.isEmpty())
            return;
        auto& name = names_[_aimId];
        if (name == _friendly)
            return;
        name = _friendly;
        Q_EMIT friendlyChanged(_aimId, _friendly);
    }

    FriendlyContainer* GetFriendlyContainer()
    {
        auto& container = friendly_detail::holder();
        if (!container)
            container = new FriendlyContainer();
        return container.data();
    }

    void ResetFriendlyContainer()
    {
        auto& container = friendly_detail::holder();
        if (container)
            container->deleteLater();
        container.clear();
    }
} // namespace Logic
