#include "gui/cache/avatars/AvatarStorage.h"

namespace Logic
{
    void AvatarStorage::updateAvatar(const QString&, bool) {}

    AvatarStorage* GetAvatarStorage()
    {
        static AvatarStorage storage;
        return &storage;
    }
} // namespace Logic
