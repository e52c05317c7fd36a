#pragma once

#include <QObject>
#include <QString>

#include "gui/types/chat_heads.h"

namespace Heads
{
    // The chat heads of one group chat: for each message, the members whose read position is
    // there. Fed by the core's heads events while heads are shown.
    class HeadContainer : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void headChanged(Data::ChatHeads _chatHeads);
        void hide();

    public:
        HeadContainer(const QString& _contact, QObject* _parent);

        const QMap<int64_t, QVector<Data::ChatHead>>& getHeads() const { return heads_.heads; }

    private Q_SLOTS:
        void onChatHeads(const Data::ChatHeads& _incoming);
        void subscribe();
        void onHide();

    private:
        QString contact_;
        Data::ChatHeads heads_;
        QMetaObject::Connection connection_;
    };
} // namespace Heads
