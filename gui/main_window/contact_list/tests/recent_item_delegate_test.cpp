#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>

#include "gui/cache/FriendlyContainer.h"
#include "gui/cache/StatusContainer.h"
#include "gui/cache/avatars/AvatarStorage.h"
#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentItemDelegate.h"
#include "gui/main_window/contact_list/RecentItemService.h"
#include "gui/main_window/contact_list/RecentItemWidget.h"
#include "gui/tests/log_capture.h"
#include "gui/types/dlg_state.h"

// named, so that the unity build cannot mix these helpers and tests with another test file's
namespace recent_delegate_test_detail
{
    constexpr int rows = 20;

    QString chatId(int _row)
    {
        return QStringLiteral("chat%1@example.org").arg(_row);
    }

    Data::DlgState state(const QString& _aimId)
    {
        Data::DlgState s;
        s.aimId = _aimId;
        s.time = 1;
        s.lastMessage = std::make_shared<Data::MessageBuddy>();
        s.lastMessage->setText(QStringLiteral("hello"));
        return s;
    }

    class RecentDelegateTest : public ::testing::Test
    {
    public:
        void SetUp() override
        {
            ratio_ = 1.0;
            Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), 0);
            model_.setColumnCount(1);
            for (int i = 0; i < rows; ++i)
                setRow(i, state(chatId(i)));
            view_.resize(320, 400);
            delegate_ = std::make_unique<Ui::RecentItemDelegate>(nullptr);
            delegate_->setRatioLookup([this](const QWidget*) { return ratio_; });
        }
        void TearDown() override
        {
            delegate_.reset();
            Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), 0);
        }

        void setRow(int _row, const Data::DlgState& _state)
        {
            if (model_.rowCount() <= _row)
                model_.setRowCount(_row + 1);
            model_.setData(model_.index(_row, 0), QVariant::fromValue(_state), Qt::DisplayRole);
        }

        void paint(int _row, QStyle::State _state = QStyle::State_None)
        {
            QStyleOptionViewItem option;
            option.rect = QRect(0, 72 * _row, view_.width(), 72);
            option.widget = &view_;
            option.state = _state;
            QPixmap target(view_.width(), 72 * rows);
            QPainter p(&target);
            delegate_->paint(&p, option, model_.index(_row, 0));
        }

        QStandardItemModel model_;
        QWidget view_;
        std::optional<double> ratio_ = 1.0;
        std::unique_ptr<Ui::RecentItemDelegate> delegate_;
    };

    TEST_F(RecentDelegateTest, cacheKeepsElevenRows)
    {
        for (int i = 0; i < rows; ++i)
            paint(i);
        EXPECT_EQ(delegate_->renderCount(), rows);
        EXPECT_EQ(delegate_->cachedCount(), 11);
        EXPECT_FALSE(delegate_->isCached(3));
        EXPECT_TRUE(delegate_->isCached(19));

        paint(19);
        EXPECT_EQ(delegate_->renderCount(), rows);
        paint(3);
        EXPECT_EQ(delegate_->renderCount(), rows + 1);
        EXPECT_TRUE(delegate_->isCached(3));
        EXPECT_EQ(delegate_->cachedCount(), 11);
    }

    TEST_F(RecentDelegateTest, hoveredAndSelectedRowsAreAlwaysLive)
    {
        paint(0);
        paint(0, QStyle::State_MouseOver);
        paint(0, QStyle::State_MouseOver);
        EXPECT_EQ(delegate_->renderCount(), 3);
        EXPECT_EQ(delegate_->cachedCount(), 1);
        // moving away draws the old picture again
        paint(0);
        EXPECT_EQ(delegate_->renderCount(), 3);

        delegate_->onContactSelected(chatId(1));
        paint(1);
        paint(1);
        EXPECT_EQ(delegate_->renderCount(), 5);
        EXPECT_FALSE(delegate_->isCached(1));

        delegate_->setDragIndex(model_.index(2, 0));
        paint(2);
        paint(2);
        EXPECT_EQ(delegate_->renderCount(), 7);
        EXPECT_FALSE(delegate_->isCached(2));
    }

    TEST_F(RecentDelegateTest, whatEmptiesTheCache)
    {
        struct Case
        {
            const char* name;
            std::function<void(RecentDelegateTest&)> change;
        };
        const Case cases[] = {
            {"another screen ratio", [](RecentDelegateTest& _t) { _t.ratio_ = 2.0; }},
            {"another view width", [](RecentDelegateTest& _t) { _t.view_.resize(400, 400); }},
            {"a chat's state", [](RecentDelegateTest& _t) { _t.delegate_->dlgStateChanged(state(chatId(0))); }},
            {"refresh", [](RecentDelegateTest& _t) { _t.delegate_->refreshAll(); }},
            {"an avatar", [](RecentDelegateTest&) { Q_EMIT Logic::GetAvatarStorage()->avatarChanged(chatId(0)); }},
            {"a name",
             [](RecentDelegateTest&) { Q_EMIT Logic::GetFriendlyContainer()->friendlyChanged(chatId(0), QStringLiteral("Ann")); }},
            {"a status", [](RecentDelegateTest&) { Q_EMIT Logic::GetStatusContainer()->statusChanged(chatId(0)); }},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            SetUp();
            paint(0);
            paint(1);
            ASSERT_EQ(delegate_->cachedCount(), 2);
            c.change(*this);
            if (delegate_->cachedCount() != 0)
                paint(5);
            EXPECT_FALSE(delegate_->isCached(0));
            EXPECT_FALSE(delegate_->isCached(1));
            const int before = delegate_->renderCount();
            paint(0);
            EXPECT_EQ(delegate_->renderCount(), before + 1);
        }
    }

    TEST_F(RecentDelegateTest, ratioOfTheScreen)
    {
        ratio_ = 2.0;
        paint(0);
        EXPECT_EQ(delegate_->storedRatio(), 2.0);

        ratio_.reset();
        gui_testing::LogCapture log;
        paint(1);
        EXPECT_TRUE(log.contains(QStringLiteral("failed to update dpr: nullptr window screen")));
        EXPECT_EQ(delegate_->storedRatio(), 2.0);
        // the cache is kept: the last ratio still holds
        EXPECT_TRUE(delegate_->isCached(0));
        EXPECT_TRUE(delegate_->isCached(1));
    }

    TEST_F(RecentDelegateTest, archiveNeverBecomesTheSelectedChat)
    {
        delegate_->onContactSelected(chatId(4));
        delegate_->onContactSelected(QStringLiteral("~archive~"));
        EXPECT_EQ(delegate_->selectedAimId(), chatId(4));
        delegate_->onItemClicked(QStringLiteral("~archive~"));
        EXPECT_EQ(delegate_->selectedAimId(), chatId(4));
        delegate_->onItemClicked(chatId(5));
        EXPECT_EQ(delegate_->selectedAimId(), chatId(5));
    }

    TEST_F(RecentDelegateTest, eachKindOfRowHasItsOwnWidget)
    {
        setRow(0, state(QStringLiteral("~unknowns~")));
        setRow(1, state(QStringLiteral("~archive~")));
        setRow(2, state(QStringLiteral("~threads~")));
        for (int i = 0; i < 4; ++i)
            paint(i);
        EXPECT_NE(dynamic_cast<Ui::RecentItemService*>(delegate_->rowWidgetFor(QStringLiteral("~unknowns~"))), nullptr);
        EXPECT_NE(dynamic_cast<Ui::ArchiveItemWidget*>(delegate_->rowWidgetFor(QStringLiteral("~archive~"))), nullptr);
        EXPECT_NE(dynamic_cast<Ui::RecentItemService*>(delegate_->rowWidgetFor(QStringLiteral("~threads~"))), nullptr);
        // a service id does not take the chat rows' widget
        auto chat = dynamic_cast<Ui::RecentItemWidget*>(delegate_->rowWidgetFor(chatId(3)));
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(dynamic_cast<Ui::ArchiveItemWidget*>(chat), nullptr);
        EXPECT_EQ(chat->getAimId(), chatId(3));

        delegate_->refreshAll();
        EXPECT_EQ(delegate_->rowWidgetFor(chatId(3)), nullptr);
        EXPECT_EQ(delegate_->rowWidgetFor(QStringLiteral("~unknowns~")), nullptr);
    }

    // One widget serves every row: a hover must judge the row under the mouse, not the row
    // painted last.
    TEST_F(RecentDelegateTest, mouseMoveFillsTheRowUnderTheMouse)
    {
        QListView list;
        list.setModel(&model_);
        list.resize(320, 400);
        paint(0);
        paint(1);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 72 * 5, 320, 72);
        option.widget = &list;
        QMouseEvent move(QEvent::MouseMove, option.rect.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        EXPECT_FALSE(delegate_->editorEvent(&move, &model_, option, model_.index(5, 0)));
        EXPECT_EQ(delegate_->rowWidgetFor(chatId(5))->getAimId(), chatId(5));
        // nothing was rendered or cached for it
        EXPECT_EQ(delegate_->renderCount(), 2);
        EXPECT_FALSE(delegate_->isCached(5));
    }

    TEST_F(RecentDelegateTest, emptyIdsPaintNothing)
    {
        setRow(0, Data::DlgState());
        paint(0);
        EXPECT_EQ(delegate_->renderCount(), 0);
        EXPECT_EQ(delegate_->rowWidgetFor(chatId(0)), nullptr);
    }

    TEST_F(RecentDelegateTest, sizeHintFollowsTheDensity)
    {
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 10);
        for (const auto& [view, height] : {std::pair{0, 72}, {1, 60}, {2, 48}})
        {
            Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), view);
            EXPECT_EQ(delegate_->sizeHint(option, model_.index(0, 0)), QSize(300, height));
        }
    }
} // namespace recent_delegate_test_detail
