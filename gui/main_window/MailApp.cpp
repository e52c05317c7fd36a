#include "gui/main_window/MailApp.h"

#include <QDebug>

#include "gui/my_info.h"

namespace Logic
{
    void MailApp::mailStatus(const QString& _email, uint _unreads)
    {
        email_ = _email;
        unreads_ = _unreads;
    }

    QString MailApp::mailbox() const
    {
        if (!email_.isEmpty())
            return email_;
        auto info = Ui::getMyInfo();
        return info ? info->aimId() : QString();
    }

    void MailApp::openMail()
    {
        qInfo() << "mail app: the web mail cannot be opened yet";
    }
} // namespace Logic
