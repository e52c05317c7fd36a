#pragma once

#include <tuple>

#include <QMetaType>
#include <QString>

#include "gui/types/contact_key.h"

namespace Ui
{
    // Which page of the chat area: a chat's history, its scheduled messages, its media gallery or
    // the threads feed. Ordered by chat, then scheduled flag, then type.
    struct PageKey
    {
        enum Type
        {
            History = 0,
            Feed = 1,
            Gallery = 2,
        };

        PageKey() = default;
        PageKey(const QString& _aimId, bool _scheduled, int _type) : aimId_(_aimId), isScheduled_(_scheduled), type_(_type) {}

        Utils::ContactKey contactKey() const { return Utils::ContactKey(aimId_, isScheduled_); }
        bool isEmpty() const { return aimId_.isEmpty(); }

        bool operator==(const PageKey& _other) const
        {
            return aimId_ == _other.aimId_ && isScheduled_ == _other.isScheduled_ && type_ == _other.type_;
        }
        bool operator!=(const PageKey& _other) const { return !(*this == _other); }
        bool operator<(const PageKey& _other) const
        {
            return std::tie(aimId_, isScheduled_, type_) < std::tie(_other.aimId_, _other.isScheduled_, _other.type_);
        }

        QString aimId_;
        bool isScheduled_ = false;
        int type_ = History;
    };
} // namespace Ui

Q_DECLARE_METATYPE(Ui::PageKey)
