#include "gui/cache/FriendlyContainer.h"

#include <QLoggingCategory>
#include <QPointer>

#include "common.shared/utils/chat_id.h"
#include "gui/core_dispatcher.h"

namespace friendly_detail
{
    Q_LOGGING_CATEGORY(friendlyContainerLog, "friendlyContainer")

    QPointer<Logic::FriendlyContainer>& holder()
    {
        static QPointer<Logic::FriendlyContainer> container;
        return container;
    }

    QString displayNick(const QString& _nick)
    {
        if (_nick.isEmpty() || _nick.startsWith(QLatin1Char('@')))
            return _nick;
        return QLatin1Char('@') + _nick;
    }

    Data::Friendly madeUp(const QString& _aimId)
    {
        return Data::Friendly{_aimId, _aimId, false, true};
    }
} // namespace friendly_detail

namespace Logic
{
    FriendlyContainer::FriendlyContainer()
    {
        setObjectName(QStringLiteral("FriendlyContainer"));
        qCDebug(friendly_detail::friendlyContainerLog) << "friendlyContainer ctor";
        if (auto dispatcher = Ui::getDispatcher())
            connect(dispatcher, &Ui::core_dispatcher::friendlyUpdate, this, &FriendlyContainer::onFriendlyChangedFromCore);
    }

    FriendlyContainer::~FriendlyContainer()
    {
        qCDebug(friendly_detail::friendlyContainerLog) << "friendlyContainer dtor";
    }

    const Data::Friendly* FriendlyContainer::stored(const QString& _aimId) const
    {
        const auto it = names_.find(_aimId);
        return it == names_.end() || it->second.name.isEmpty() ? nullptr : &it->second;
    }

    Data::Friendly FriendlyContainer::getFriendlyData(const QString& _aimId) const
    {
        if (const auto record = stored(_aimId))
            return *record;
        return friendly_detail::madeUp(_aimId);
    }

    QString FriendlyContainer::getFriendly(const QString& _aimId) const
    {
        return getFriendlyData(_aimId).name;
    }

    QString FriendlyContainer::getFriendlyOrEmail(const QString& _aimId) const
    {
        if (_aimId.contains(QLatin1Char('@')) && !common::utils::isChat(_aimId))
            return _aimId;
        return getFriendlyData(_aimId).nick;
    }

    bool FriendlyContainer::getOfficial(const QString& _aimId) const
    {
        return getFriendlyData(_aimId).official;
    }

    void FriendlyContainer::setOfficial(const QString& _aimId, bool _official)
    {
        if (_aimId.isEmpty())
            return;
        auto it = names_.find(_aimId);
        if (it == names_.end() || it->second.name.isEmpty())
            it = names_.insert_or_assign(_aimId, friendly_detail::madeUp(_aimId)).first;
        it->second.official = _official;
    }

    void FriendlyContainer::updateFriendly(const QString& _aimId, const QString& _friendly, const QString& _nick)
    {
        auto it = names_.find(_aimId);
        if (it == names_.end())
        {
            names_.emplace(_aimId, Data::Friendly{_friendly, _nick, false, false});
        }
        else
        {
            it->second.name = _friendly;
            it->second.nick = _nick;
        }
        Q_EMIT friendlyChanged(_aimId, _friendly);
    }

    int64_t FriendlyContainer::requestIdInfo(const QString& _aimId) const
    {
        if (getFriendly(_aimId) != _aimId)
            return 0;
        auto dispatcher = Ui::getDispatcher();
        return dispatcher ? dispatcher->getIdInfo(_aimId) : 0;
    }

    void FriendlyContainer::requestFriendly(const QString& _aimId)
    {
        const QString name = getFriendly(_aimId);
        if (name == _aimId)
        {
            if (auto dispatcher = Ui::getDispatcher())
                dispatcher->getUserInfo(_aimId);
            return;
        }
        Q_EMIT friendlyChanged(_aimId, name);
    }

    void FriendlyContainer::onFriendlyChangedFromCore(const QString& _aimId, const Data::Friendly& _friendly)
    {
        auto it = names_.find(_aimId);
        if (it == names_.end())
            it = names_.emplace(_aimId, Data::Friendly{QString(), QString(), false, true}).first;

        const Data::Friendly& old = it->second;
        qCDebug(friendly_detail::friendlyContainerLog)
            << "onFriendlyChangedFromCore update friendly: aimid" << _aimId << "old friendly" << old.name
            << friendly_detail::displayNick(old.nick) << int(old.official) << "new friendly" << _friendly.name
            << friendly_detail::displayNick(_friendly.nick) << int(_friendly.official);

        it->second = _friendly;
        Q_EMIT friendlyChanged(_aimId, _friendly.name);
        Q_EMIT friendlyChanged2(_aimId, _friendly);
    }

    FriendlyContainer* GetFriendlyContainer()
    {
        auto& container = friendly_detail::holder();
        if (!container)
        {
            auto created = new FriendlyContainer();
            // a creation re-entered from the constructor may have installed one already
            if (container)
                container->deleteLater();
            container = created;
        }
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
