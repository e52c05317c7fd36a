#pragma once

namespace Utils
{
    // Moves the earlier edition's data folder into place once; false when the current folder
    // already existed or the move failed.
    bool migrateFromTamrinToPalvex();
} // namespace Utils
