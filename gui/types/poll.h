#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QMetaType>
#include <QString>

namespace core
{
    class icollection;
}

namespace Data
{
    struct PollData
    {
        enum Type : int32_t
        {
            none = 0,
            public_poll = 1,
            anon_poll = 2,
        };

        struct Answer
        {
            QString text;
            QString answerId;
            int64_t votes = 0;
        };
        using AnswerPtr = std::shared_ptr<Answer>;

        Type type = anon_poll;
        int64_t votes = 0;
        QString id;
        QString myAnswerId;
        bool closed = false;
        bool canStop = false;
        std::vector<AnswerPtr> answers;
        std::map<QString, AnswerPtr> answersById;

        // Keys that are missing keep their values; answers are appended, so read into a fresh record.
        void unserialize(core::icollection* _coll);
        // Only the id and the answer texts, under "poll" of the target.
        void serialize(core::icollection* _target) const;
    };
} // namespace Data

Q_DECLARE_METATYPE(Data::PollData)
