#include "gui/main_window/contact_list/ContactItem.h"

namespace Logic
{
    ContactItem::ContactItem(std::shared_ptr<Data::Contact> _contact) : Contact_(std::move(_contact)) {}

    bool ContactItem::operator==(const ContactItem& _other) const
    {
        return getAimId() == _other.getAimId();
    }

    QString ContactItem::getAimId() const
    {
        return Contact_ ? Contact_->aimId : QString();
    }

    int ContactItem::getOutgoingMsgCount() const
    {
        return Contact_ ? Contact_->outgoingMsgCount : 0;
    }

    void ContactItem::setOutgoingMsgCount(int _count)
    {
        if (Contact_)
            Contact_->outgoingMsgCount = _count;
    }

    bool ContactItem::isChecked() const
    {
        return Contact_ && Contact_->modelFlag1;
    }

    void ContactItem::setChecked(bool _checked)
    {
        if (Contact_)
            Contact_->modelFlag1 = _checked;
    }

    bool ContactItem::isBot() const
    {
        return Contact_ && Contact_->isBot;
    }
    bool ContactItem::hasFederatedUsers() const
    {
        return Contact_ && Contact_->modelFlag4;
    }
    bool ContactItem::isChat() const
    {
        return Contact_ && Contact_->isChat;
    }
    bool ContactItem::isChannel() const
    {
        return Contact_ && Contact_->isChannel;
    }
    bool ContactItem::isMuted() const
    {
        return Contact_ && Contact_->isMuted;
    }
    bool ContactItem::isLiveChat() const
    {
        return Contact_ && Contact_->isLiveChat;
    }
    bool ContactItem::isOfficial() const
    {
        return Contact_ && Contact_->isOfficial;
    }
    bool ContactItem::isPublic() const
    {
        return Contact_ && Contact_->isPublic;
    }
    bool ContactItem::isDeleted() const
    {
        return Contact_ && Contact_->isDeleted;
    }
    bool ContactItem::isCounterEnabled() const
    {
        return Contact_ && Contact_->counterEnabled;
    }
    bool ContactItem::isGroup() const
    {
        return Contact_ && Contact_->getType() == 1;
    }

    bool ContactItem::isPhone() const
    {
        return Contact_ && (Contact_->userType == QLatin1String("sms") || Contact_->userType == QLatin1String("phone"));
    }

    bool ContactItem::isOnline() const
    {
        if (!Contact_)
            return false;
        const auto& seen = Contact_->lastseen;
        return seen.time() && *seen.time() == 0 && seen.state() == Data::LastSeen::State::active;
    }

    bool ContactItem::isReadonly() const
    {
        if (ChatRole_.isEmpty() && isChannel())
            return true;
        return ChatRole_ == QLatin1String("readonly") || ChatRole_ == QLatin1String("notamember") || ChatRole_ == QLatin1String("pending");
    }

    bool ContactItem::isRecentlySeen(const QDateTime& _now) const
    {
        if (!Contact_)
            return false;
        const auto& seen = Contact_->lastseen;
        if (!seen.time() || *seen.time() < 0 || seen.state() != Data::LastSeen::State::active)
            return false;
        return seen.getTime().date().daysTo(_now.date()) <= 7;
    }

    bool ContactItem::isRecentlySeen() const
    {
        return isRecentlySeen(QDateTime::currentDateTime());
    }

    bool ContactItem::isActive(const QDateTime& _now) const
    {
        if (isGroup())
            return false;
        return isOnline() || isChat() || isLiveChat() || isRecentlySeen(_now);
    }
} // namespace Logic
