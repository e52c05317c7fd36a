#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "gui/types/message.h"
#include "gui/types/message_key.h"

class QWidget;

namespace Ui
{
    class HistoryControlPageItem;
}

namespace hist
{
    // Makes the date separators of one chat's history.
    class DateInserter : public QObject
    {
        Q_OBJECT

    public:
        DateInserter(const QString& _contact, QObject* _parent);

        bool isChat() const;

        // The separator's key: the message's key as a date item, so that it sorts right above it.
        static Logic::MessageKey makeDateKey(const Logic::MessageKey& _key);
        Data::MessageBuddy makeDateRecord(const Logic::MessageKey& _key) const;
        // The separator row for the key's day; the caller owns it.
        std::unique_ptr<Ui::HistoryControlPageItem> makeDateItem(const Logic::MessageKey& _key, int _width, QWidget* _parent) const;
        static bool isDateChanged(const Logic::MessageKey& _a, const Logic::MessageKey& _b);

        // Of the keys, oldest first, those of the messages that need a separator above them: the
        // oldest one and each one whose day differs from the message above it. Other items are
        // skipped.
        static Logic::MessageKeys keysNeedingDate(const Logic::MessageKeys& _oldestFirst);

    private:
        QString contact_;
    };
} // namespace hist
