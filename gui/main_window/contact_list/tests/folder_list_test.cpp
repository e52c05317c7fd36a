#include <gtest/gtest.h>

#include <QSignalSpy>

#include "gui/folders/FolderListModel.h"
#include "gui/folders/FolderManager.h"

// named, so that the unity build cannot mix these helpers and tests with another test file's
namespace folder_list_detail
{
    // All chats, then two custom folders; id 9 has no record and is skipped.
    void script(Ui::FolderListModel& _model)
    {
        QHash<int, Ui::FolderInfo> folders;
        folders.insert(0, {0, Ui::FolderListModel::All, "All", {}, {}});
        folders.insert(5, {5, Ui::FolderListModel::Custom, "Work", {"a", "b"}, {"b"}});
        folders.insert(7, {7, Ui::FolderListModel::Custom, "Family", {"c"}, {}});
        _model.setFolders({0, 5, 9, 7}, folders);
    }

    TEST(FolderList, rolesAndLookups)
    {
        Ui::FolderListModel model;
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        script(model);
        EXPECT_EQ(reset.count(), 1);
        ASSERT_EQ(model.rowCount(), 3);
        const auto work = model.index(1);
        EXPECT_EQ(work.data(257).toInt(), 5);
        EXPECT_EQ(work.data(258).toInt(), 1);
        EXPECT_EQ(work.data(260).toStringList(), (QStringList{"a", "b"}));
        EXPECT_EQ(work.data(Qt::DisplayRole).toString(), "Work");
        EXPECT_EQ(model.index(0).data(258).toInt(), 2);
        EXPECT_FALSE(model.index(5).data(257).isValid());

        EXPECT_EQ(model.rowOf(7), 2);
        EXPECT_EQ(model.rowOf(9), -1);
        EXPECT_EQ(model.folderIdAt(2), 7);
        EXPECT_EQ(model.folderIdAt(3), -1);
        EXPECT_EQ(model.folderIdAt(-1), -1);
        EXPECT_EQ(model.getPinnedChats(5), (QStringList{"b"}));
        EXPECT_TRUE(model.getPinnedChats(42).isEmpty());
        EXPECT_EQ(model.folderTitle(7), "Family");
        EXPECT_EQ(model.folderChats(7), (QStringList{"c"}));
    }

    TEST(FolderManager, hasNoFolderModelUntilOneIsGiven)
    {
        Ui::FolderManager manager(nullptr);
        EXPECT_EQ(manager.getFolderModel(), nullptr);
        QSignalSpy aboutToRemove(&manager, &Ui::FolderManager::folderAboutToBeRemoved);
        manager.removeFolder(5);
        EXPECT_EQ(aboutToRemove.count(), 0);
    }

    TEST(FolderManager, removesAFolderAfterAnnouncingIt)
    {
        Ui::FolderManager manager(nullptr);
        Ui::FolderListModel model;
        script(model);
        manager.setFolderModel(&model);
        QSignalSpy aboutToRemove(&manager, &Ui::FolderManager::folderAboutToBeRemoved);
        // the announcement comes while the folder is still listed, for the bar to move away from it
        int rowsWhenAnnounced = -1;
        QObject::connect(&manager, &Ui::FolderManager::folderAboutToBeRemoved, [&] { rowsWhenAnnounced = model.rowCount(); });

        manager.removeFolder(5);
        ASSERT_EQ(aboutToRemove.count(), 1);
        EXPECT_EQ(aboutToRemove.first().at(0).toInt(), 5);
        EXPECT_EQ(rowsWhenAnnounced, 3);
        EXPECT_EQ(model.rowCount(), 2);
        EXPECT_EQ(model.rowOf(5), -1);
        EXPECT_EQ(model.rowOf(7), 1);

        manager.removeFolder(5);
        EXPECT_EQ(aboutToRemove.count(), 1);
    }
} // namespace folder_list_detail
