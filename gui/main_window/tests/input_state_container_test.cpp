#include <gtest/gtest.h>

#include "gui/main_window/containers/InputStateContainer.h"
#include "gui/main_window/input_widget/InputWidgetState.h"

namespace input_states_test_detail
{
    using Logic::InputStateContainer;
    using Key = InputStateContainer::Key;

    class InputStatesTest : public testing::Test
    {
    protected:
        // chat pages of other tests leave their composers' records behind
        void SetUp() override { states().clear(); }
        void TearDown() override { states().clear(); }
        static InputStateContainer& states() { return InputStateContainer::instance(); }
    };

    TEST_F(InputStatesTest, oneStatePerChatAndPageKind)
    {
        const auto chat = states().getOrCreate(Key(QStringLiteral("a@uin"), 0));
        ASSERT_TRUE(chat);
        EXPECT_EQ(states().getOrCreate(Key(QStringLiteral("a@uin"), 0)), chat);
        EXPECT_EQ(states().get(Key(QStringLiteral("a@uin"), 0)), chat);
        EXPECT_EQ(states().getRaw(Key(QStringLiteral("a@uin"), 0)), chat.get());

        const auto thread = states().getOrCreate(Key(QStringLiteral("a@uin"), 1));
        ASSERT_TRUE(thread);
        EXPECT_NE(thread, chat);
        EXPECT_EQ(states().size(), 2u);
    }

    TEST_F(InputStatesTest, absentKeysReadTheSharedDefault)
    {
        const auto fallback = states().get(Key(QStringLiteral("never@uin"), 0));
        ASSERT_TRUE(fallback);
        EXPECT_EQ(states().get(Key(QStringLiteral("other@uin"), 2)), fallback);
        EXPECT_EQ(states().get(Key(QString(), 0)), fallback);
        EXPECT_EQ(states().size(), 0u) << "reading stores nothing";

        // a holder keeps its state after clear, while the key falls back to the default
        const auto held = states().getOrCreate(Key(QStringLiteral("a@uin"), 0));
        states().clear();
        EXPECT_EQ(states().get(Key(QStringLiteral("a@uin"), 0)), fallback);
        EXPECT_EQ(held.use_count(), 1);
        const auto fresh = states().getOrCreate(Key(QStringLiteral("a@uin"), 0));
        EXPECT_NE(fresh, held);
    }

    TEST_F(InputStatesTest, detachedAndEmptyIdStatesAreNotStored)
    {
        const Key key(QStringLiteral("a@uin"), 0);
        const auto first = states().createDetached(key);
        const auto second = states().createDetached(key);
        ASSERT_TRUE(first && second);
        EXPECT_NE(first, second);
        EXPECT_EQ(states().size(), 0u);

        EXPECT_FALSE(states().getOrCreate(Key(QString(), 0)));
        EXPECT_FALSE(states().createDetached(Key(QString(), 0)));
        EXPECT_EQ(states().size(), 0u);
    }
} // namespace input_states_test_detail
