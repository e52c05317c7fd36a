#pragma once

#include <QObject>
#include <QString>

namespace Ui
{
    // The signed-in account's own record.
    class my_info : public QObject
    {
        Q_OBJECT

    public:
        const QString& aimId() const { return aimId_; }
        void setAimId(const QString& _aimId) { aimId_ = _aimId; }
        const QString& tenantId() const { return tenantId_; }
        void setTenantId(const QString& _tenantId) { tenantId_ = _tenantId; }

    private:
        QString aimId_;
        QString tenantId_;
    };

    my_info* getMyInfo();
} // namespace Ui
