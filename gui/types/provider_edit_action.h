#pragma once

#include <QString>

namespace Data
{
    // What the identity provider's page is opened for: linking or unlinking a provider account.
    enum class ProviderEditAction
    {
        link = 0,
        unlink = 1,
    };

    // "link" for link, "unlink" for any other value.
    inline QString providerEditActionName(ProviderEditAction _action)
    {
        return _action == ProviderEditAction::link ? QStringLiteral("link") : QStringLiteral("unlink");
    }
} // namespace Data
