#include <gtest/gtest.h>

#include "gui/cache/FriendlyContainer.h"
#include "gui/main_window/contact_list/ContactDisplayName.h"
#include "gui/my_info.h"

// named, so that the unity build cannot mix these helpers and tests with another test file's
namespace contact_display_name_detail
{
    TEST(ContactDisplayName, ownChatIsFavoritesOnlyWhenAsked)
    {
        const QString me = QStringLiteral("me@example.org");
        const QString ann = QStringLiteral("ann@example.org");
        Ui::getMyInfo()->setAimId(me);
        Logic::GetFriendlyContainer()->updateFriendly(me, QStringLiteral("Mia Example"));
        Logic::GetFriendlyContainer()->updateFriendly(ann, QStringLiteral("Ann Example"));

        EXPECT_EQ(Logic::getContactDisplayName(Logic::ShowFavorites, me), QStringLiteral("Favorites"));
        EXPECT_EQ(Logic::getContactDisplayName(0, me), QStringLiteral("Mia Example"));
        EXPECT_EQ(Logic::getContactDisplayName(Logic::ShowFavorites, ann), QStringLiteral("Ann Example"));

        bool isDefault = false;
        const auto own = Logic::getContactAvatar(Logic::ShowFavorites, me, QStringLiteral("Mia Example"), 32, isDefault);
        EXPECT_TRUE(isDefault);
        EXPECT_FALSE(own.isNull());
        const auto other = Logic::getContactAvatar(Logic::ShowFavorites, ann, QStringLiteral("Ann Example"), 32, isDefault);
        EXPECT_FALSE(other.isNull());
        EXPECT_NE(own.toImage(), other.toImage());

        Ui::resetMyInfo();
        Logic::ResetFriendlyContainer();
    }
} // namespace contact_display_name_detail
