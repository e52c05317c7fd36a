#pragma once

#include <QWidget>

namespace Ui
{
    // The page after a first sign-in that asks for the account's name; so far it only carries
    // the account it was built for and the signals the sign-in page follows.
    class IntroduceYourself : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void profileUpdated();
        void avatarSet();

    public:
        explicit IntroduceYourself(QWidget* _parent);

        void init(const QString& _aimId, const QString& _displayName);
        const QString& aimId() const { return aimId_; }

    private:
        QString aimId_;
    };
} // namespace Ui
