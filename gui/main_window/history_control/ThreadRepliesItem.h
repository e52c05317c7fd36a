#pragma once

#include <QWidget>

#include "gui/types/message_key.h"

namespace Ui
{
    // The plate under a thread's first message; for now an empty row that keeps its key.
    class ThreadRepliesItem : public QWidget
    {
        Q_OBJECT

    public:
        ThreadRepliesItem(const QString& _chatId, QWidget* _parent);

        const QString& chatId() const { return chatId_; }
        void setMessageKey(const Logic::MessageKey& _key) { key_ = _key; }
        const Logic::MessageKey& messageKey() const { return key_; }
        QSize sizeHint() const override { return QSize(0, 0); }

    private:
        QString chatId_;
        Logic::MessageKey key_;
    };
} // namespace Ui
