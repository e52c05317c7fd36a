#include "gui/utils/register/MailClientRegister.h"

#include "gui/main_window/mini_apps/MiniAppsContainer.h"

namespace Utils
{
    MailClientRegister* MailClientRegister::instance()
    {
        static auto reg = new MailClientRegister();
        return reg;
    }

    void MailClientRegister::registrate()
    {
        // without the mail app the program must not stay offered as a mail client
        if (!Logic::getMiniAppsContainer()->hasApp(Utils::MiniApps::getMailId()))
        {
            registered_ = false;
            return;
        }
        registered_ = true;
    }

    void MailClientRegister::unregistrate()
    {
        registered_ = false;
    }
} // namespace Utils
