#pragma once

#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

namespace core
{
    class coll_helper;
}

namespace Ui
{
    class GeneralDialog;

    struct MyInfoData
    {
        QString aimId;
        QString tenantId;
        QString nick;
        QString friendly;
        QString state;
        QString userType;
        QString phoneNumber;
        uint32_t globalFlags = 0;
        QString largeIconId;
        bool hasMail = false;
        bool trusted = false;
        std::vector<int32_t> userAgreement;
    };

    // The attach-phone reminder.
    struct AttachPhoneInfo
    {
        bool show = false;
        bool closable = false;
        int32_t intervalSeconds = -1;
        QString text;
        QString title;
        QString aimId;

        bool operator==(const AttachPhoneInfo& _o) const
        {
            return show == _o.show && closable == _o.closable && intervalSeconds == _o.intervalSeconds && text == _o.text &&
                   title == _o.title && aimId == _o.aimId;
        }
        bool operator!=(const AttachPhoneInfo& _o) const { return !(*this == _o); }

        // Runs the modal popup; true when the phone was attached or the user signed out.
        bool showPopup() const;
    };

    // The signed-in account's own record.
    class my_info : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void received();
        void needGDPR();

    public:
        my_info();
        ~my_info() override;

        QString aimId() const { return data_.aimId; }
        QString tenantId() const { return data_.tenantId; }
        QString nick() const { return data_.nick; }
        QString friendly() const { return data_.friendly; }
        QString state() const { return data_.state; }
        QString userType() const { return data_.userType; }
        QString phoneNumber() const { return data_.phoneNumber; }
        uint32_t globalFlags() const { return data_.globalFlags; }
        QString largeIconId() const { return data_.largeIconId; }
        bool hasMail() const { return data_.hasMail; }
        bool isTrusted() const { return data_.trusted; }
        bool isEmailLogin() const { return data_.aimId.contains(QLatin1Char('@')); }
        const std::vector<int32_t>& userAgreement() const { return data_.userAgreement; }
        const AttachPhoneInfo& attachPhoneInfo() const { return attachPhone_; }

        void setAimId(const QString& _aimId) { data_.aimId = _aimId; }
        void setTenantId(const QString& _tenantId) { data_.tenantId = _tenantId; }

        void unserialize(const core::coll_helper& _collection);
        // Refreshes the own avatar when its icon id changed.
        void checkAvatarUpdate();

        void startAttachPhoneTimer();
        void stopAttachPhoneTimer();
        bool isAttachPhoneTimerActive() const { return attachPhoneTimer_.isActive(); }
        int attachPhoneTimerInterval() const { return attachPhoneTimer_.interval(); }

        // The attach-phone dialog that is open now, if any.
        static GeneralDialog* attachPhoneDialog();
        static void setAttachPhoneDialog(GeneralDialog* _dialog);

    private:
        void onAttachPhoneTimer();

        MyInfoData data_;
        MyInfoData prevData_;
        AttachPhoneInfo attachPhone_;
        QTimer attachPhoneTimer_;
        bool popupShowing_ = false;
        bool popupPending_ = false;
    };

    my_info* getMyInfo();
    // Drops the record; the next getMyInfo makes a fresh one.
    void resetMyInfo();
} // namespace Ui
