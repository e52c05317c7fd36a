#pragma once

#include <QObject>

namespace Utils
{
    // Offers the program as the system mail client while the account has the mail mini app.
    // This desktop has no registration of mail clients, so nothing is written anywhere.
    class MailClientRegister : public QObject
    {
        Q_OBJECT

    public:
        static MailClientRegister* instance();

        void registrate();
        void unregistrate();
        void setRegistered(bool _registered) { registered_ = _registered; }
        bool isRegistered() const { return registered_; }
        bool isDefaultMailClient() const { return false; }
        // After every completed sign-in; nothing to tell the system here.
        void loginCompleted() {}
        void accountChanged() {}

    private:
        MailClientRegister() = default;
        bool registered_ = false;
    };
} // namespace Utils
