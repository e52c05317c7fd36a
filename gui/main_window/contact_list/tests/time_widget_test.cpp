#include <gtest/gtest.h>

#include <memory>

#include <QDateTime>
#include <QLayout>

#include "gui/controls/TextWidget.h"
#include "gui/main_window/contact_list/RecentItemService.h"
#include "gui/main_window/contact_list/TimeWidget.h"
#include "gui/types/dlg_state.h"

// named, so that the unity build cannot mix these helpers and tests with another test file's
namespace time_widget_test_detail
{
    const QString pinnedChat = QStringLiteral("pinned@example.org");

    class TimeAndPinTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Ui::TimeAndPinWidget::setPinLookup([](const QString& _aimId) { return _aimId == pinnedChat; });
        }
        void TearDown() override { Ui::TimeAndPinWidget::setPinLookup({}); }

        static Data::DlgState state(const QString& _aimId, const QDateTime& _time)
        {
            Data::DlgState s;
            s.aimId = _aimId;
            s.time = _time.isValid() ? int32_t(_time.toSecsSinceEpoch()) : 0;
            return s;
        }
    };

    TEST_F(TimeAndPinTest, noTimeAndThePin)
    {
        Ui::TimeAndPinWidget w(nullptr);
        w.setData(state(QStringLiteral("ann@example.org"), QDateTime()), 0);
        EXPECT_TRUE(w.timeText().isEmpty());
        EXPECT_FALSE(w.hasContent());
        EXPECT_EQ(w.width(), 0);
        EXPECT_FALSE(w.pinPlaceholder()->isVisibleTo(&w));

        w.setData(state(pinnedChat, QDateTime()), 0x02);
        EXPECT_TRUE(w.timeText().isEmpty());
        EXPECT_TRUE(w.isPinned());
        EXPECT_TRUE(w.isSelected());
        EXPECT_TRUE(w.hasContent());
        EXPECT_TRUE(w.pinPlaceholder()->isVisibleTo(&w));
        EXPECT_EQ(w.width(), 20);
    }

    TEST_F(TimeAndPinTest, timeTexts)
    {
        const auto now = QDateTime::currentDateTime();
        const int year = now.date().year();
        Ui::TimeAndPinWidget w(nullptr);

        w.setData(state(QStringLiteral("ann@example.org"), now.addDays(-1)), 0);
        EXPECT_EQ(w.timeText(), QStringLiteral("yesterday"));
        EXPECT_EQ(w.width(), w.timeWidget()->width());
        EXPECT_GT(w.width(), 0);

        w.setData(state(QStringLiteral("ann@example.org"), QDateTime(QDate(year - 1, 3, 5), QTime(12, 0))), 0);
        EXPECT_TRUE(w.timeText().contains(QString::number(year - 1))) << w.timeText().toStdString();

        // an earlier day of this year, unless this year has no day before yesterday
        if (now.date().dayOfYear() > 2)
        {
            w.setData(state(QStringLiteral("ann@example.org"), QDateTime(QDate(year, 1, 1), QTime(12, 0))), 0);
            EXPECT_FALSE(w.timeText().isEmpty());
            EXPECT_NE(w.timeText(), QStringLiteral("yesterday"));
            EXPECT_FALSE(w.timeText().contains(QString::number(year))) << w.timeText().toStdString();
        }

        w.setData(state(pinnedChat, now.addDays(-1)), 0);
        EXPECT_EQ(w.width(), w.timeWidget()->width() + 20);
    }

    TEST_F(TimeAndPinTest, draftHidesTheTime)
    {
        auto s = state(QStringLiteral("ann@example.org"), QDateTime::currentDateTime().addDays(-1));
        s.draft.message.setText(QStringLiteral("later"));
        Ui::TimeAndPinWidget w(nullptr);
        w.setData(s, 0);
        EXPECT_FALSE(w.timeWidget()->isVisibleTo(&w));
        EXPECT_EQ(w.width(), 0);

        s.aimId = pinnedChat;
        w.setData(s, 0);
        EXPECT_FALSE(w.timeWidget()->isVisibleTo(&w));
        EXPECT_EQ(w.width(), 20) << "the pin stays";
    }

    TEST(RecentItemService, strangersEntry)
    {
        Data::DlgState s;
        s.aimId = QStringLiteral("~unknowns~");
        s.lastMessage = std::make_shared<Data::MessageBuddy>();
        s.lastMessage->setText(QStringLiteral("New contacts"));
        Ui::RecentItemService row(s);
        EXPECT_EQ(row.aimId(), s.aimId);
        EXPECT_EQ(row.kind(), 0);
        EXPECT_EQ(row.height(), 24);
        EXPECT_EQ(row.text(), QStringLiteral("New contacts"));
        EXPECT_EQ(row.textWidget()->width(), row.textWidget()->getDesiredWidth());
        EXPECT_EQ(row.contentsMargins(), QMargins(12, 0, 12, 0));

        row.resize(300, 24);
        row.layout()->activate();
        EXPECT_EQ(row.textWidget()->x(), 12);
    }

    TEST(RecentItemService, otherServiceIdsStartAtKindZero)
    {
        Data::DlgState s;
        s.aimId = QStringLiteral("~threads~");
        Ui::RecentItemService row(s);
        EXPECT_EQ(row.kind(), 0);
        EXPECT_TRUE(row.text().isEmpty());
    }
} // namespace time_widget_test_detail
