#include <gtest/gtest.h>

#include "gui/types/message_key.h"

using Logic::MessageKey;

namespace message_key_test_detail
{
    MessageKey accepted(int64_t _id, int32_t _time, int32_t _controlType = 1)
    {
        return MessageKey(false, _id, -1, QString(), -1, _time, 2, false, _controlType, QDate());
    }

    MessageKey pending(const QString& _internalId, int64_t _pendingId, int32_t _time, int32_t _controlType = 1)
    {
        return MessageKey(false, -1, -1, _internalId, _pendingId, _time, 2, true, _controlType, QDate());
    }

    MessageKey scheduled(int64_t _id, int32_t _time)
    {
        return MessageKey(true, _id, -1, QString(), -1, _time, 2, true, 1, QDate());
    }

    TEST(MessageKeyOrder, keyPairs)
    {
        const auto pending3 = pending(QStringLiteral("abc-3"), 3, 100);
        const auto dateOfPending = pending(QStringLiteral("abc-3"), 3, 100, 0);
        const struct
        {
            const char* name;
            MessageKey a;
            MessageKey b;
            bool aLess;
            bool bLess;
        } cases[] = {
            {"two default keys", MessageKey(), MessageKey(), false, false},
            {"ids 5 and 7", accepted(5, 900), accepted(7, 100), true, false},
            {"pending after accepted of the same control type", pending3, accepted(9, 100), false, true},
            {"pending before a later item of another control type", pending3, accepted(9, 101, 2), true, false},
            {"pending after an earlier item of another control type", pending3, accepted(9, 99, 2), false, true},
            {"date item before its message", dateOfPending, pending3, true, false},
            {"scheduled by time whatever the ids", scheduled(1, 50), scheduled(99, 40), false, true},
            {"two pendings by pending id", pending(QStringLiteral("x-2"), 2, 500), pending(QStringLiteral("x-7"), 7, 100), true, false},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.a < c.b, c.aLess) << c.name;
            EXPECT_EQ(c.b < c.a, c.bLess) << c.name;
        }
    }

    TEST(MessageKeyOrder, pendingKeyAndConstructors)
    {
        MessageKey key(99, QStringLiteral("abc-12"));
        key.prev = 98;
        const auto p = key.toPendingKey();
        EXPECT_EQ(p.getId(), -1);
        EXPECT_EQ(p.getPrev(), -1);
        EXPECT_EQ(p.pendingId, 12);
        EXPECT_EQ(p.getInternalId(), QStringLiteral("abc-12"));

        // the pending id is the number after the last dash, 0 when it is none, absent without an id
        EXPECT_EQ(MessageKey(-1, QStringLiteral("a-b-42")).pendingId, 42);
        EXPECT_EQ(MessageKey(-1, QStringLiteral("17")).pendingId, 17);
        EXPECT_EQ(MessageKey(-1, QStringLiteral("xyz")).pendingId, 0);
        EXPECT_EQ(MessageKey(-1, QString()).pendingId, -1);

        const MessageKey date(7, 0);
        EXPECT_TRUE(date.isDateItem());
        EXPECT_EQ(date.getId(), 7);
    }

    TEST(MessageKeyOrder, equality)
    {
        const struct
        {
            const char* name;
            MessageKey a;
            MessageKey b;
            bool equal;
        } cases[] = {
            {"pending and server copy of one message", pending(QStringLiteral("abc-3"), 3, 100),
             MessageKey(false, 40, 39, QStringLiteral("abc-3"), -1, 101, 2, true, 1, QDate()), true},
            {"same internal id, other control type", pending(QStringLiteral("abc-3"), 3, 100), pending(QStringLiteral("abc-3"), 3, 100, 0),
             false},
            {"id -1 with different internal ids", pending(QStringLiteral("abc-3"), 3, 100), pending(QStringLiteral("abc-4"), 3, 100),
             false},
            {"id -1 never matches by itself", MessageKey(), MessageKey(), false},
            {"same server id", accepted(5, 1), accepted(5, 2), true},
            {"other server ids", accepted(5, 1), accepted(6, 1), false},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.a == c.b, c.equal) << c.name;
            EXPECT_EQ(c.b == c.a, c.equal) << c.name;
        }
    }
} // namespace message_key_test_detail
