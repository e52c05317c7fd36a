#pragma once

#include <cstdint>
#include <vector>

#include <QMetaType>
#include <QString>

namespace core
{
    class coll_helper;
}

namespace Data
{
    // The reactions of one message, in the order the core sent them.
    struct Reactions
    {
        struct Reaction
        {
            QString reaction;
            int64_t count = 0;
        };

        int64_t msgId = 0;
        QString myReaction;
        std::vector<Reaction> reactions;

        void unserialize(const core::coll_helper& _coll);
        // No reaction with a count other than 0.
        bool isEmpty() const;
    };

    // One page of who reacted.
    struct ReactionsPage
    {
        struct ReactionItem
        {
            QString user;
            QString reaction;
            int64_t time = 0;
        };

        bool exhausted = false;
        QString newest;
        QString oldest;
        std::vector<ReactionItem> reactions;

        void unserialize(const core::coll_helper& _coll);
    };

    // Whether a message carries reactions at all.
    struct MessageReactionsData
    {
        bool exist = false;

        void unserialize(const core::coll_helper& _coll);
    };
} // namespace Data

Q_DECLARE_METATYPE(Data::Reactions)
Q_DECLARE_METATYPE(std::vector<Data::Reactions>)
Q_DECLARE_METATYPE(Data::ReactionsPage)
