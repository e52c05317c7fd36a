#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

#include "gui/archive/ArchiveManager.h"
#include "gui/folders/FolderManager.h"
#include "gui/main_window/contact_list/InfoStorage.h"
#include "gui/main_window/contact_list/recents/RecentsManager.h"
#include "gui/memory_stats/gui_memory_monitor.h"
#include "gui/tests/dispatcher_fixture.h"

using gui_testing::DispatcherTest;

namespace
{
    namespace dispatcher_objects_test_detail
    {
        QJsonObject memoryInt64(qint64 _value)
        {
            return QJsonObject{{QStringLiteral("$i64"), double(_value)}};
        }
    } // namespace dispatcher_objects_test_detail
} // namespace

using namespace dispatcher_objects_test_detail;

TEST_F(DispatcherTest, ownsItsGuiWideObjectsAndDestroysThem)
{
    auto d = dispatcher();
    QPointer<voip_proxy::VoipController> voip(&d->getVoipController());
    QPointer<Ui::FolderManager> folders(d->getFolderManager());
    QPointer<Ui::ArchiveManager> archive(d->getArchiveManager());
    QPointer<Logic::InfoStorage> info(d->getInfoStorage());
    ASSERT_TRUE(folders && archive && info);
    EXPECT_EQ(folders->parent(), d);
    EXPECT_EQ(archive->parent(), d);
    EXPECT_EQ(info->parent(), d);

    // the typing timer first, then the managers in the order the rest of the GUI relies on
    QStringList children;
    for (auto child : d->children())
        children.append(QString::fromLatin1(child->metaObject()->className()));
    EXPECT_EQ(children, (QStringList{"QTimer", "Ui::FolderManager", "Ui::ArchiveManager", "Logic::InfoStorage", "RecentsManager"}));
    QPointer<RecentsManager> recents(d->findChild<RecentsManager*>());

    Ui::destroyDispatcher();
    EXPECT_FALSE(voip);
    EXPECT_FALSE(folders);
    EXPECT_FALSE(archive);
    EXPECT_FALSE(info);
    EXPECT_FALSE(recents);
}

TEST_F(DispatcherTest, memoryReportsArePostedToTheCore)
{
    Memory_Stats::RequestHandle handle;
    handle.id_ = 3'000'000'000;
    Memory_Stats::MemoryStatsReport report;
    report.reportee_ = "GuiMemoryMonitor";
    report.totalOccupiedMemory_ = 4096;
    report.statType_ = 2;
    report.subcategories_ = {{"pixmaps", 1024}, {"", 7}};
    Memory_Stats::MemoryStatsReport unnamed;

    Q_EMIT GuiMemoryMonitor::instance().reportsReadyFor(handle, {report, unnamed});

    // one post, though earlier dispatchers of this process were connected too
    const auto sent = core_->received("report_memory_usage");
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject expected{
        {"request_id", memoryInt64(3'000'000'000)},
        {"reports", QJsonArray{QJsonObject{{"reportee", "GuiMemoryMonitor"},
                                           {"total_occupied_memory", memoryInt64(4096)},
                                           {"stat_type", 2},
                                           {"subcategories",
                                            QJsonArray{QJsonObject{{"subcategory_name", "pixmaps"}, {"occupied_memory", memoryInt64(1024)}},
                                                       QJsonObject{{"occupied_memory", memoryInt64(7)}}}}},
                               QJsonObject{{"total_occupied_memory", memoryInt64(0)}, {"stat_type", 0}, {"subcategories", QJsonArray{}}}}}};
    EXPECT_EQ(sent[0].collection, expected) << QJsonDocument(sent[0].collection).toJson().toStdString();

    // a request with no reports still answers the core, with an empty list
    core_->clear_received();
    Q_EMIT GuiMemoryMonitor::instance().reportsReadyFor(Memory_Stats::RequestHandle{}, {});
    const auto empty = core_->received("report_memory_usage");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].collection, (QJsonObject{{"request_id", memoryInt64(-1)}, {"reports", QJsonArray{}}}));
}

TEST_F(DispatcherTest, aReplacedDispatcherNoLongerHearsTheMonitor)
{
    auto second = new testing_support::fake_core();
    Ui::createDispatcher({[second](core::icore_interface** _out)
                          {
                              second->add_ref();
                              *_out = second;
                              return true;
                          },
                          [this] { return now_; }});
    Q_EMIT GuiMemoryMonitor::instance().reportsReadyFor(Memory_Stats::RequestHandle{}, {});
    EXPECT_TRUE(core_->received("report_memory_usage").empty());
    EXPECT_EQ(second->received("report_memory_usage").size(), 1u);
    Ui::destroyDispatcher();
    second->release();
}

TEST(DispatcherObjects, anUnlinkedDispatcherStillOwnsItsObjects)
{
    Ui::createDispatcher({[](core::icore_interface**) { return false; }, {}});
    auto d = Ui::getDispatcher();
    ASSERT_FALSE(d->isLinked());
    EXPECT_EQ(d->getFolderManager()->parent(), d);
    EXPECT_EQ(d->getArchiveManager()->parent(), d);
    EXPECT_EQ(d->getInfoStorage()->parent(), d);
    Ui::destroyDispatcher();
}
