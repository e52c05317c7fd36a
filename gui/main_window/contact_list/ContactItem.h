#pragma once

#include <memory>

#include <QDateTime>
#include <QString>

#include "gui/types/contact.h"

namespace Logic
{
    // One entry of the contact list: the shared record plus what the list keeps per entry.
    // The record's unnamed flags serve as: modelFlag1 the check mark, modelFlag2 "not in the
    // user's list", modelFlag3 "temporary", modelFlag4 "has members of other organisations".
    class ContactItem
    {
    public:
        explicit ContactItem(std::shared_ptr<Data::Contact> _contact);

        bool operator==(const ContactItem& _other) const;

        Data::Contact* Get() const { return Contact_.get(); }
        const std::shared_ptr<Data::Contact>& getShared() const { return Contact_; }
        QString getAimId() const;

        const QString& getRole() const { return ChatRole_; }
        void setRole(const QString& _role) { ChatRole_ = _role; }
        const QString& getDefaultRole() const { return DefaultRole_; }
        void setDefaultRole(const QString& _role) { DefaultRole_ = _role; }
        const QString& getStamp() const { return Stamp_; }
        void setStamp(const QString& _stamp) { Stamp_ = _stamp; }
        bool isVisible() const { return Visible_; }
        void setVisible(bool _visible) { Visible_ = _visible; }

        int getOutgoingMsgCount() const;
        void setOutgoingMsgCount(int _count);
        bool isChecked() const;
        void setChecked(bool _checked);

        bool isBot() const;
        bool hasFederatedUsers() const;
        bool isChat() const;
        bool isChannel() const;
        bool isMuted() const;
        bool isLiveChat() const;
        bool isOfficial() const;
        bool isPublic() const;
        bool isDeleted() const;
        bool isCounterEnabled() const;
        bool isGroup() const;
        bool isPhone() const;
        bool isOnline() const;
        bool isReadonly() const;
        bool isRecentlySeen(const QDateTime& _now) const;
        bool isRecentlySeen() const;
        bool isActive(const QDateTime& _now) const;

    private:
        std::shared_ptr<Data::Contact> Contact_;
        bool Visible_ = true;
        QString ChatRole_ = QStringLiteral("member");
        QString DefaultRole_ = QStringLiteral("notamember");
        QString Stamp_;
    };
} // namespace Logic
