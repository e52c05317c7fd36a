#pragma once

#include <unordered_set>

#include <QObject>
#include <QString>

namespace Logic
{
    // The threads whose updates the GUI follows; the core hears of each id once.
    class ThreadSubContainer : public QObject
    {
        Q_OBJECT

    public:
        // Nothing for an empty id or while threads are off.
        void subscribe(const QString& _threadId);
        void unsubscribe(const QString& _threadId);
        bool isSubscribed(const QString& _threadId) const { return ids_.count(_threadId) > 0; }
        void clear() { ids_.clear(); }

    private:
        std::unordered_set<QString> ids_;
    };

    ThreadSubContainer* GetThreadSubContainer();
} // namespace Logic
