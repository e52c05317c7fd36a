#include "common.shared/utils/chat_id.h"

#include "common.shared/utils/FedAimid.h"

namespace common::utils
{
    bool isChat(const QString& _aimid)
    {
        if (_aimid.endsWith(QLatin1String("@chat.hollis")))
            return true;
        if (_aimid == QLatin1String("~default_call_avatar_id~"))
            return true;
        // Only ids that carry the marker are parsed, so plain ids never log.
        return FedAimid::isFedAimid(_aimid) && FedAimid(_aimid).isChat();
    }

    QString defaultCallAvatarId()
    {
        return QStringLiteral("~default_call_avatar_id~");
    }
} // namespace common::utils
