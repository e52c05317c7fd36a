#pragma once

#include <QString>

// The user's own chat serves as "Favorites", a place to keep messages, notes and files.
namespace Favorites
{
    // The signed-in user's id.
    QString aimId();
    bool isFavorites(const QString& _aimId);
    // The display name of the own chat.
    QString name();
} // namespace Favorites
