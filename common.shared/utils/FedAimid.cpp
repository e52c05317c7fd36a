#include "common.shared/utils/FedAimid.h"

#include <QDebug>
#include <QStringList>

namespace
{
    const QString& marker()
    {
        static const QString m = QStringLiteral("fid:");
        return m;
    }
} // namespace

FedAimid::FedAimid(const QString& _text)
{
    if (!isFedAimid(_text))
        return;

    if (parse(_text))
        fid_ = QStringLiteral("fid");
    else
        qCritical().noquote()
            << QStringLiteral("Aimid contains fid, but has invalid format (<entity_type>/<tenant_id>/<entity_id>): %1").arg(_text);
}

bool FedAimid::isFedAimid(const QString& _text)
{
    return _text.contains(marker());
}

bool FedAimid::parse(const QString& _text)
{
    // Cut at the marker itself: an id such as "fidel@..." keeps its leading "fid".
    const int at = _text.indexOf(marker());
    if (at < 0)
        return false;

    aimid_ = _text.left(at);
    if (aimid_.endsWith(QLatin1Char('#')))
        aimid_.chop(1);

    const QStringList pieces = _text.mid(at).split(QLatin1Char(':'), Qt::KeepEmptyParts);
    const QString federated = pieces.size() >= 2 ? pieces.at(1) : QString();

    const QStringList fields = federated.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (fields.size() != 3)
        return false;

    entityType_ = fields.at(0).toInt(); // 0 when not a number
    tenantId_ = fields.at(1);
    entityId_ = fields.at(2);
    return true;
}
