#pragma once

#include <QString>

// A contact or chat id, possibly federated: "<aimid>[#]fid:<entity_type>/<tenant_id>/<entity_id>".
class FedAimid
{
public:
    explicit FedAimid(const QString& _text);

    // The text carries the federated marker "fid:" (exact case).
    static bool isFedAimid(const QString& _text);

    bool isValid() const { return !fid_.isEmpty(); }
    const QString& aimid() const { return aimid_; }
    const QString& tenantId() const { return tenantId_; }
    const QString& entityId() const { return entityId_; }
    int entityType() const { return entityType_; }
    bool isChat() const { return entityType_ == chatEntityType; }

    static constexpr int chatEntityType = 2;

private:
    bool parse(const QString& _text);

    QString aimid_;
    QString fid_;
    QString tenantId_;
    QString entityId_;
    int entityType_ = -1;
};
