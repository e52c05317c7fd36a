#pragma once

#include <functional>

#include <QString>

namespace Utils
{
    enum class OpenUrlConfirm
    {
        No = 0,  // open without asking
        Yes = 1, // ask before an external link opens, unless the user turned the question off
    };

    // A link the user or the program opens: our own commands run here, anything else goes to
    // the system; a link the system refuses ends in a toast.
    void openUrl(const QString& _url, OpenUrlConfirm _confirm);

    // Tests see every call with its target and confirm flag. Mention references are only seen:
    // nothing opens them yet.
    using OpenUrlObserver = std::function<void(const QString& _url, OpenUrlConfirm _confirm)>;
    void setOpenUrlObserver(OpenUrlObserver _observer);
} // namespace Utils
