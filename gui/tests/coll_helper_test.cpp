#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "core/collection.h"
#include "gui/utils/gui_coll_helper.h"

namespace
{
    Ui::gui_coll_helper newHelper()
    {
        return Ui::gui_coll_helper(new core::collection(), true);
    }
} // namespace

TEST(GuiCollHelper, textCrossesAsUtf8)
{
    auto c = newHelper();
    const QString cyrillic = QString::fromUtf8("привет");
    c.set_value_as_qstring("text", cyrillic);
    EXPECT_EQ(std::strlen(c.get_value_as_string("text")), 12u);
    EXPECT_EQ(QString::fromUtf8(c.get_value_as_string("text")), cyrillic);

    c.set_value_as_qstringview("view", QStringView(cyrillic).left(2));
    EXPECT_EQ(QString::fromUtf8(c.get_value_as_string("view")), cyrillic.left(2));

    // an empty text is a present, empty value
    c.set_value_as_qstring("empty", QString());
    EXPECT_TRUE(c.is_value_exist("empty"));
    EXPECT_STREQ(c.get_value_as_string("empty"), "");
}

TEST(GuiCollHelper, arraysOfStrings)
{
    auto c = newHelper();
    const std::set<QString> set = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")};
    auto fromSet = Ui::toArrayOfStrings(set, c);
    EXPECT_EQ(Ui::toContainerOfStrings(fromSet.get()), (QVector<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    auto empty = Ui::toArrayOfStrings(QStringList(), c);
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_EQ(empty->size(), 0);

    const QVector<QString> mixed = {QStringLiteral("a"), QString(), QStringLiteral(" b ")};
    auto array = Ui::toArrayOfStrings(mixed, c);
    EXPECT_EQ(Ui::toContainerOfStrings(array.get(), false), (QVector<QString>{QStringLiteral("a"), QStringLiteral(" b ")}));
    EXPECT_EQ(Ui::toContainerOfStrings(array.get(), true), (QVector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(Ui::toContainerOfStrings(nullptr).isEmpty());

    // stored under a name, the array keeps its elements after the holder is gone
    c.set_value_as_array("list", array.get());
    EXPECT_EQ(Ui::toContainerOfStrings(c.get_value_as_array("list")).size(), 2);
}

TEST(GuiCollHelper, ownership)
{
    auto collection = new core::collection();
    collection->add_ref();
    {
        Ui::gui_coll_helper borrowed(collection, false);
        Ui::gui_coll_helper owning(collection, true);
    }
    // the owning helper released one reference, the borrowing one none
    EXPECT_EQ(collection->release(), 0);
    Ui::gui_coll_helper none(nullptr, true);
    EXPECT_FALSE(none.is_value_exist("a"));
}
