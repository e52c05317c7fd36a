#pragma once

#include <QString>

namespace platform
{
    // Environment variable that moves the runtime folder (tests).
    inline constexpr const char* runtime_dir_env = "PALVEX_RUNTIME_DIR";

    // The per-user runtime folder for locks and sockets: "$XDG_RUNTIME_DIR/palvex", else
    // "/tmp/palvex-<uid>". Created with mode 0700 on first use; it must be a real folder of
    // ours, else the result is empty (and a warning is logged).
    QString runtime_dir();

    // A path inside the runtime folder for _name; characters that do not belong in a file
    // name ("/", NUL, a leading ".", anything outside letters, digits and "{}_-.") are
    // percent-encoded. Empty when the runtime folder is not usable.
    QString runtime_path(const QString& _name);
} // namespace platform
