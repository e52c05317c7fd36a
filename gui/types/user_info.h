#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

#include "gui/types/lastseen.h"

#include <string>
#include <vector>

namespace core
{
    class coll_helper;
}

namespace Data
{
    // Another user as the core describes them.
    struct UserInfo
    {
        QString firstName;
        QString middleName;
        QString lastName;
        QString friendly;
        QString nick;
        QString about;
        QString phone;
        QString phoneNormalized;
        LastSeen lastseen;
        int32_t commonChats = 0;
        bool isMuted = false;
        bool counterEnabled = true;
        bool isOfficial = false;
        bool isEmpty = true;
        bool isBot = false;
    };
    // A fresh record for an answer with a non-zero "error".
    UserInfo unserializeUserInfo(const core::coll_helper& _coll);

    // What the service knows of a phone number being typed.
    struct PhoneInfo
    {
        std::string operatorName;
        std::string phone;
        std::string isoCountry;
        std::vector<QString> printableParts;
        std::string status;
        std::string trunkCode;
        std::string modifiedPhoneNumber;
        std::vector<int32_t> remainingLengths;
        std::vector<QString> prefixState;
        std::string modifiedPrefix;
        bool isPhoneValid = false;

        // Keys that are missing leave their fields as they are.
        void unserialize(const core::coll_helper& _coll);
    };
} // namespace Data

namespace Logic
{
    // One suggested mention; an id with "@" is shown as its own nick.
    struct MentionSuggest
    {
        MentionSuggest() = default;
        MentionSuggest(const QString& _aimId, const QString& _friendly, const QString& _extraText, const QString& _nick);
        bool isServiceItem() const { return aimId.startsWith(QLatin1Char('~')); }

        QString aimId;
        QString friendlyName;
        QString nick;
        QString extraText;
    };
    using MentionsSuggests = QVector<MentionSuggest>;
    MentionSuggest unserializeMentionSuggest(const core::coll_helper& _coll);
} // namespace Logic

Q_DECLARE_METATYPE(Data::UserInfo)
Q_DECLARE_METATYPE(Data::PhoneInfo)
Q_DECLARE_METATYPE(Logic::MentionsSuggests)
