#include <gtest/gtest.h>

#include "common.shared/utils/FedAimid.h"
#include "common.shared/utils/chat_id.h"
#include "tests/support/log_capture.h"

namespace
{
    const QString invalid_line = QStringLiteral("Aimid contains fid, but has invalid format (<entity_type>/<tenant_id>/<entity_id>): ");

    struct fed_case
    {
        const char* text;
        bool valid;
        const char* aimid;
        int entity_type;
        const char* tenant;
        const char* entity;
    };
} // namespace

TEST(FedAimid, ParsesFederatedForms)
{
    const fed_case cases[] = {
        {"alice#fid:2/t1/c9", true, "alice", 2, "t1", "c9"},
        {"alicefid:2/t1/c9", true, "alice", 2, "t1", "c9"},
        {"x#fid:abc/t1/c9", true, "x", 0, "t1", "c9"},
        {"x#fid:2//c9", true, "x", 2, "", "c9"},
        {"x#fid:2/t1/c9:extra", true, "x", 2, "t1", "c9"},
        // The id is cut at the marker, so ids that merely contain "fid" keep it.
        {"fido#fid:2/t/e", true, "fido", 2, "t", "e"},
        {"fidel@example.org#fid:1/t/e", true, "fidel@example.org", 1, "t", "e"},
        {"only one hash##fid:1/t/e", true, "only one hash#", 1, "t", "e"},
    };
    for (const auto& c : cases)
    {
        testing_support::log_capture log;
        const FedAimid id{QString::fromUtf8(c.text)};
        EXPECT_EQ(id.isValid(), c.valid) << c.text;
        EXPECT_EQ(id.aimid(), QString::fromUtf8(c.aimid)) << c.text;
        EXPECT_EQ(id.entityType(), c.entity_type) << c.text;
        EXPECT_EQ(id.tenantId(), QString::fromUtf8(c.tenant)) << c.text;
        EXPECT_EQ(id.entityId(), QString::fromUtf8(c.entity)) << c.text;
        EXPECT_EQ(id.isChat(), c.entity_type == 2) << c.text;
        EXPECT_FALSE(log.contains(invalid_line)) << c.text;
    }
}

TEST(FedAimid, PlainIdsStayEmptyAndQuiet)
{
    for (const char* text : {"alice@example.org", "fidel@example.org", "12345", "", "x#FID:2/t/e", "fid"})
    {
        testing_support::log_capture log;
        const FedAimid id{QString::fromUtf8(text)};
        EXPECT_FALSE(id.isValid()) << text;
        EXPECT_TRUE(id.aimid().isEmpty()) << text;
        EXPECT_EQ(id.entityType(), -1) << text;
        EXPECT_TRUE(log.lines().isEmpty()) << text;
    }
}

TEST(FedAimid, BadFederatedPartLogsCritical)
{
    for (const char* text : {"x#fid:2/t1", "x#fid:2/t1/c9/z", "x#fid:"})
    {
        testing_support::log_capture log;
        const FedAimid id{QString::fromUtf8(text)};
        EXPECT_FALSE(id.isValid()) << text;
        EXPECT_EQ(id.aimid(), QStringLiteral("x")) << text;
        EXPECT_EQ(id.entityType(), -1) << text;
        EXPECT_TRUE(id.tenantId().isEmpty()) << text;
        EXPECT_TRUE(log.contains(invalid_line + QString::fromUtf8(text))) << text;
    }
}

TEST(ChatIds, GroupChatTest)
{
    EXPECT_TRUE(common::utils::isChat(QStringLiteral("12345@chat.hollis")));
    EXPECT_TRUE(common::utils::isChat(QStringLiteral("~default_call_avatar_id~")));
    EXPECT_TRUE(common::utils::isChat(QStringLiteral("team#fid:2/t/c")));
    EXPECT_FALSE(common::utils::isChat(QStringLiteral("alice#fid:1/t/c")));
    EXPECT_FALSE(common::utils::isChat(QStringLiteral("alice@example.org")));
    EXPECT_FALSE(common::utils::isChat(QStringLiteral("12345@CHAT.HOLLIS")));
    EXPECT_FALSE(common::utils::isChat(QStringLiteral("@chat.hollis.org")));
}
