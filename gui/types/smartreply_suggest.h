#pragma once

#include <cstdint>
#include <variant>

#include <QMetaType>
#include <QString>

#include "gui/types/filesharing_id.h"

namespace core
{
    class coll_helper;
    class icollection;
} // namespace core

namespace Data
{
    // A suggested quick reply to a message: a sticker (types 1 and 2) or a text (type 3).
    class SmartreplySuggest
    {
    public:
        using Data = std::variant<QString, Utils::FileSharingId>;

        bool isStickerType() const { return type_ == 1 || type_ == 2; }
        bool isTextType() const { return type_ == 3; }

        int getType() const { return type_; }
        int64_t getMsgId() const { return msgId_; }
        const QString& getContact() const { return contact_; }
        const Data& getData() const { return data_; }

        void unserialize(const core::coll_helper& _coll);
        void serialize(core::icollection* _coll) const;

        int type_ = 0;
        int64_t msgId_ = -1;
        QString contact_;
        Data data_;
    };
} // namespace Data

Q_DECLARE_METATYPE(Data::SmartreplySuggest)
