#pragma once

#include <QWidget>

namespace Ui
{
    struct SidebarParams;

    // The user's own profile in the messenger's page stack; its content comes with the profiles.
    class MyProfilePage : public QWidget
    {
        Q_OBJECT

    public:
        explicit MyProfilePage(QWidget* _parent = nullptr);

        virtual void initFor(const QString& _aimId, const SidebarParams& _params);
        const QString& aimId() const { return aimId_; }

    private:
        QString aimId_;
    };
} // namespace Ui
