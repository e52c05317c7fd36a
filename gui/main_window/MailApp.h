#pragma once

#include <QObject>
#include <QString>

namespace Logic
{
    // The "amail" tab's web mail: the mailbox address the core reports. Opening the mailbox
    // comes with the web mail's sign-in.
    class MailApp : public QObject
    {
        Q_OBJECT

    public Q_SLOTS:
        void mailStatus(const QString& _email, uint _unreads);

    public:
        MailApp() = default;

        // The address used for requests: the reported one, else the own account id.
        QString mailbox() const;
        void openMail();

    private:
        QString email_;
        uint unreads_ = 0;
    };
} // namespace Logic
