#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QSignalSpy>

#include "gui/main_window/FrameManager.h"
#include "gui/main_window/MainPage.h"

using Ui::FrameCountMode;
using Ui::OneFrameMode;

// named, so that the unity build cannot mix these helpers with another test file's
namespace frame_manager_detail_test
{
    // The single messenger page and its frame manager, set to a starting state.
    class FrameManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override { page_ = Ui::MainPage::instance(); }
        void TearDown() override
        {
            Ui::MainPage::reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        Logic::FrameManager* fm() const { return page_->getFrameManager(); }

        Ui::MainPage* page_ = nullptr;
    };

    struct FrameCase
    {
        const char* name;
        FrameCountMode startCount;
        std::vector<OneFrameMode> oneFrameModes;
        std::function<void(Logic::FrameManager*)> act;
        FrameCountMode count;
        OneFrameMode current;
        OneFrameMode previous;
        int countSignals;
        int tabSignals;
    };
} // namespace frame_manager_detail_test

using namespace frame_manager_detail_test;

TEST_F(FrameManagerTest, operationsTable)
{
    using M = OneFrameMode;
    using C = FrameCountMode;
    const FrameCase cases[] = {
        {"setOneFrameMode with the current mode keeps the previous one",
         C::One,
         {M::Content},
         [](auto f) { f->setOneFrameMode(M::Content); },
         C::One,
         M::Content,
         M::Tab,
         0,
         0},
        {"setOneFrameMode with another mode shifts the pair",
         C::One,
         {M::Content},
         [](auto f) { f->setOneFrameMode(M::Sidebar); },
         C::One,
         M::Sidebar,
         M::Content,
         0,
         0},
        {"two swaps restore the pair",
         C::One,
         {M::Content, M::Sidebar},
         [](auto f)
         {
             f->setCurrentToPrevOneFrameMode();
             f->setCurrentToPrevOneFrameMode();
         },
         C::One,
         M::Sidebar,
         M::Content,
         0,
         0},
        {"one swap exchanges them",
         C::One,
         {M::Content, M::Sidebar},
         [](auto f) { f->setCurrentToPrevOneFrameMode(); },
         C::One,
         M::Content,
         M::Sidebar,
         0,
         0},
        {"incFrameCountMode in Three changes nothing",
         C::Three,
         {},
         [](auto f) { f->incFrameCountMode(); },
         C::Three,
         M::Tab,
         M::Tab,
         0,
         0},
        {"decFrameCountMode in One changes nothing", C::One, {}, [](auto f) { f->decFrameCountMode(); }, C::One, M::Tab, M::Tab, 0, 0},
        {"incFrameCountMode in One gives Two", C::One, {}, [](auto f) { f->incFrameCountMode(); }, C::Two, M::Tab, M::Tab, 1, 0},
        {"decFrameCountMode in Three gives Two", C::Three, {}, [](auto f) { f->decFrameCountMode(); }, C::Two, M::Tab, M::Tab, 1, 0},
        {"resetPrevOneFrameMode outside one-frame mode changes nothing",
         C::Two,
         {M::Content, M::Sidebar},
         [](auto f) { f->resetPrevOneFrameMode(); },
         C::Two,
         M::Sidebar,
         M::Content,
         0,
         0},
        {"resetPrevOneFrameMode in one-frame mode",
         C::One,
         {M::Content, M::Sidebar},
         [](auto f) { f->resetPrevOneFrameMode(); },
         C::One,
         M::Sidebar,
         M::Tab,
         0,
         0},
        {"resetToTabFrame from Content in one-frame mode",
         C::One,
         {M::Content},
         [](auto f) { f->resetToTabFrame(); },
         C::One,
         M::Tab,
         M::Content,
         0,
         1},
        {"resetToTabFrame on the tab frame", C::One, {}, [](auto f) { f->resetToTabFrame(); }, C::One, M::Tab, M::Tab, 0, 0},
        {"resetToTabFrame outside one-frame mode needs no page",
         C::Two,
         {M::Sidebar},
         [](auto f) { f->resetToTabFrame(); },
         C::Two,
         M::Tab,
         M::Sidebar,
         0,
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ui::MainPage::reset();
        page_ = Ui::MainPage::instance();
        auto f = fm();
        page_->setFrameCountMode(c.startCount);
        for (auto m : c.oneFrameModes)
            f->setOneFrameMode(m);
        QSignalSpy countChanged(f, &Logic::FrameManager::frameCountModeChanged);
        QSignalSpy toTab(f, &Logic::FrameManager::switchToTabFrame);
        c.act(f);
        EXPECT_EQ(f->getFrameCountMode(), c.count);
        EXPECT_EQ(f->getOneFrameMode(), c.current);
        EXPECT_EQ(f->getPrevOneFrameMode(), c.previous);
        EXPECT_EQ(countChanged.count(), c.countSignals);
        EXPECT_EQ(toTab.count(), c.tabSignals);
    }
}

TEST_F(FrameManagerTest, setFrameCountModeReportsOneFrameAndChanges)
{
    auto f = fm();
    QSignalSpy changed(f, &Logic::FrameManager::frameCountModeChanged);
    EXPECT_FALSE(f->setFrameCountMode(FrameCountMode::One)) << "the starting mode";
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(f->setFrameCountMode(FrameCountMode::Two));
    EXPECT_TRUE(f->setFrameCountMode(FrameCountMode::One));
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).value<FrameCountMode>(), FrameCountMode::One);

    // the queries follow the modes
    EXPECT_TRUE(f->isOneFrameTab());
    f->setOneFrameMode(OneFrameMode::Sidebar);
    EXPECT_TRUE(f->isOneFrameNotTab());
    EXPECT_TRUE(f->isOneFrameSidebar());
    f->setFrameCountMode(FrameCountMode::Three);
    EXPECT_FALSE(f->isOneFrameSidebar());
    EXPECT_FALSE(f->isOneFrameNotTab());
}

TEST_F(FrameManagerTest, singlePageIsReleasedAndMadeAgain)
{
    auto first = Ui::MainPage::instance();
    EXPECT_TRUE(Ui::MainPage::hasInstance());
    Ui::MainPage::reset();
    EXPECT_FALSE(Ui::MainPage::hasInstance());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto second = Ui::MainPage::instance();
    EXPECT_NE(second, nullptr);
    EXPECT_TRUE(Ui::MainPage::hasInstance());
    Q_UNUSED(first)
}
