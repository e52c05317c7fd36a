#pragma once

#include <QObject>

namespace Ui
{
    // Asks the user to rate a call once it ends; there are no calls yet, so it never asks.
    class CallQualityStatsMgr : public QObject
    {
        Q_OBJECT

    public:
        explicit CallQualityStatsMgr(QObject* _parent);

    public Q_SLOTS:
        void onVoipCallEndedStat() {}
        void reconnectToMyInfo() {}
    };
} // namespace Ui
