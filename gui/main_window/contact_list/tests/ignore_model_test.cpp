#include <gtest/gtest.h>

#include <QSignalSpy>

#include "gui/main_window/contact_list/IgnoreModel.h"

namespace ignore_model_test_detail
{
    // The composer re-checks its chat on every `changed`, so a call that changes nothing stays quiet.
    TEST(IgnoreMembersModel, changedOnlyWhenTheIdsChange)
    {
        Logic::IgnoreMembersModel* model = Logic::GetIgnoreModel();
        model->setList({});
        QSignalSpy changed(model, &Logic::IgnoreMembersModel::changed);

        model->setIgnored(QStringLiteral("bob"), true);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(model->contains(QStringLiteral("bob")));
        model->setIgnored(QStringLiteral("bob"), true);
        EXPECT_EQ(changed.count(), 1);
        model->setIgnored(QStringLiteral("carol"), false);
        EXPECT_EQ(changed.count(), 1);
        model->setIgnored(QStringLiteral("bob"), false);
        EXPECT_EQ(changed.count(), 2);
        EXPECT_FALSE(model->contains(QStringLiteral("bob")));

        model->setList({QStringLiteral("dave")});
        EXPECT_EQ(changed.count(), 3);
        EXPECT_TRUE(model->contains(QStringLiteral("dave")));
        model->setList({});
    }
} // namespace ignore_model_test_detail
