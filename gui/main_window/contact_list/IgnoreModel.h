#pragma once

#include <QObject>
#include <QSet>
#include <QString>

namespace Logic
{
    // The contacts the user ignores.
    class IgnoreModel : public QObject
    {
        Q_OBJECT

    public:
        virtual bool contains(const QString& _aimId) const { return ignored_.contains(_aimId); }
        void setIgnored(const QString& _aimId, bool _ignored);

    Q_SIGNALS:
        void changed();

    private:
        QSet<QString> ignored_;
    };

    IgnoreModel* GetIgnoreModel();
} // namespace Logic
