#include "gui/cache/StatusContainer.h"

#include <QPointer>

namespace status_container_detail
{
    QPointer<Logic::StatusContainer>& holder()
    {
        static QPointer<Logic::StatusContainer> container;
        return container;
    }
} // namespace status_container_detail

namespace Logic
{
    Statuses::Status StatusContainer::getStatus(const QString& _aimId) const
    {
        const auto it = statuses_.find(_aimId);
        return it == statuses_.end() ? Statuses::Status() : it->second;
    }

    void StatusContainer::setStatus(const QString& _aimId, const Statuses::Status& _status)
    {
        if (_aimId.isEmpty())
            return;
        auto& status = statuses_[_aimId];
        if (status == _status)
            return;
        status = _status;
        Q_EMIT statusChanged(_aimId);
    }

    StatusContainer* GetStatusContainer()
    {
        auto& container = status_container_detail::holder();
        if (!container)
            container = new StatusContainer();
        return container.data();
    }

    void ResetStatusContainer()
    {
        auto& container = status_container_detail::holder();
        if (container)
            container->deleteLater();
        container.clear();
    }
} // namespace Logic
