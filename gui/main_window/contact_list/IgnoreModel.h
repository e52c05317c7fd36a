#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

namespace Logic
{
    // The contacts the user ignores.
    class IgnoreModel : public QObject
    {
        Q_OBJECT

    public:
        virtual bool contains(const QString& _aimId) const { return ignored_.contains(_aimId); }
        void setIgnored(const QString& _aimId, bool _ignored);
        // Replaces the whole list, in the core's order.
        void setList(const QVector<QString>& _aimIds);
        const QVector<QString>& list() const { return list_; }

    Q_SIGNALS:
        void changed();

    private:
        QSet<QString> ignored_;
        QVector<QString> list_;
    };

    // the name the composer knows the ignore list by
    using IgnoreMembersModel = IgnoreModel;

    IgnoreModel* GetIgnoreModel();
    // The core's ignore list replaces the model's content.
    void updateIgnoredModel(const QVector<QString>& _ignored);
} // namespace Logic
