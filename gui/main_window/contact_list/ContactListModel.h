#pragma once

#include <functional>
#include <optional>
#include <unordered_map>

#include <QObject>
#include <QString>

namespace Ui
{
    class HistoryControlPage;
}

namespace Logic
{
    // The contact list as the shell needs it so far: what a contact is, and which chat is current.
    class ContactListModel : public QObject
    {
        Q_OBJECT

    public:
        struct Kind
        {
            bool isChat = false;
            bool isChannel = false;
            bool isThread = false;
            // the user's role is "readonly", "notamember" or "pending"
            bool isReadonly = false;
            bool isMuted = false;
            bool isBot = false;
            // the chat's unread counter is switched on (counts under the split mute counter)
            bool isCounterEnabled = false;
        };

        void setKind(const QString& _aimId, Kind _kind) { kinds_[_aimId] = _kind; }
        bool isChat(const QString& _aimId) const { return kind(_aimId).isChat; }
        bool isChannel(const QString& _aimId) const { return kind(_aimId).isChannel; }
        bool isThread(const QString& _aimId) const { return kind(_aimId).isThread; }
        bool isReadonly(const QString& _aimId) const { return kind(_aimId).isReadonly; }
        bool isMuted(const QString& _aimId) const { return kind(_aimId).isMuted; }
        bool isBot(const QString& _aimId) const { return kind(_aimId).isBot; }
        bool isCounterEnabled(const QString& _aimId) const { return kind(_aimId).isCounterEnabled; }
        virtual bool contains(const QString& _aimId) const { return kinds_.find(_aimId) != kinds_.end(); }
        // The chat that holds a thread; no value when the thread is not known.
        void setThreadParentChat(const QString& _threadId, const QString& _parentChat) { threadParents_[_threadId] = _parentChat; }
        std::optional<QString> getThreadParentChat(const QString& _threadId) const
        {
            const auto it = threadParents_.find(_threadId);
            return it == threadParents_.end() ? std::nullopt : std::optional<QString>(it->second);
        }

        // Makes the chat current (empty: none).
        void setCurrent(const QString& _aimId, qint64 _id, bool _select, std::function<void(Ui::HistoryControlPage*)> _onPage = {},
                        int _flags = 0);
        const QString& selectedContact() const { return current_; }

    Q_SIGNALS:
        void selectedContactChanged(const QString& _aimId, qint64 _id);

    private:
        Kind kind(const QString& _aimId) const
        {
            const auto it = kinds_.find(_aimId);
            return it == kinds_.end() ? Kind{} : it->second;
        }

        std::unordered_map<QString, Kind> kinds_;
        std::unordered_map<QString, QString> threadParents_;
        QString current_;
    };

    ContactListModel* GetContactListModel();

    class RecentsModel;
    class UnknownsModel;
    RecentsModel* GetRecentsModel();
    UnknownsModel* GetUnknownsModel();
    // Releases the model; the next use makes an empty one.
    void ResetContactListModel();
} // namespace Logic
