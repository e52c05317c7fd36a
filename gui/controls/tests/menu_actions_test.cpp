#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStandardItemModel>

#include "gui/controls/ContextMenu.h"
#include "gui/controls/HorScrollableView.h"
#include "gui/controls/tests/controls_fixture.h"

using MenuActions = controls_testing::ControlsTest;

TEST_F(MenuActions, actionWithIconCarriesItsCommand)
{
    Ui::ContextMenu menu(nullptr);
    const QVariantMap command{{"command", "remove_folder"}, {"folderId", 5}};
    auto action = menu.addActionWithIcon(":/context_menu/deleteall", "Remove folder", command);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().first(), action);
    EXPECT_EQ(action->text(), "Remove folder");
    EXPECT_EQ(action->data().toMap(), command);
    EXPECT_FALSE(action->icon().isNull());
}

TEST_F(MenuActions, folderBarScrollsAColumnIntoView)
{
    QStandardItemModel model(1, 12);
    Ui::HorScrollableView view;
    view.setModel(&model);
    view.horizontalHeader()->setDefaultSectionSize(100);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.resize(250, 60);
    view.show();
    QCoreApplication::processEvents();
    auto bar = view.horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    view.scrollToColumn(11);
    const int atEnd = bar->value();
    EXPECT_GT(atEnd, 0);
    // columns that do not exist change nothing
    view.scrollToColumn(12);
    view.scrollToColumn(-1);
    EXPECT_EQ(bar->value(), atEnd);
    view.scrollToColumn(0);
    EXPECT_EQ(bar->value(), 0);
}
