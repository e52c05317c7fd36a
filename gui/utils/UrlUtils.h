#pragma once

#include <QString>

namespace Utils
{
    enum class OpenUrlConfirm
    {
        No = 0, // open without asking
    };

    // A link the user or the program opens: our own commands run here, anything else goes to
    // the system; a link the system refuses ends in a toast.
    void openUrl(const QString& _url, OpenUrlConfirm _confirm);
} // namespace Utils
