#include <gtest/gtest.h>

#include <QDateTimeEdit>

#include "gui/controls/GeneralDialog.h"
#include "gui/main_window/ForwardText.h"
#include "gui/main_window/input_widget/tests/input_widget_fixture.h"
#include "gui/media/ptt/AudioDevices.h"
#include "gui/utils/scheduled_time.h"

using namespace input_widget_testing;

namespace composer_services_test_detail
{
    QDateTime at(int _day, int _h, int _m, int _s = 0)
    {
        return QDateTime(QDate(2026, 12, _day), QTime(_h, _m, _s));
    }

    struct StartCase
    {
        const char* name;
        QDateTime now;
        int64_t initial;
        QDateTime start;
    };

    TEST(ScheduledTime, pickerStartsAtThePresetUnlessTheInitialTimeIsAhead)
    {
        const std::vector<StartCase> cases = {
            {"night: nine today", at(18, 3, 10), 0, at(18, 9, 0)},
            {"just before nine", at(18, 8, 59, 59), 0, at(18, 9, 0)},
            {"nine sharp: the next hour", at(18, 9, 0), 0, at(18, 10, 0)},
            {"working hours: the next full hour", at(18, 10, 20), 0, at(18, 11, 0)},
            {"last working hour", at(18, 17, 59), 0, at(18, 18, 0)},
            {"evening: nine tomorrow", at(18, 18, 0), 0, at(19, 9, 0)},
            {"late evening at the end of a month", QDateTime(QDate(2026, 12, 31), QTime(23, 30)), 0,
             QDateTime(QDate(2027, 1, 1), QTime(9, 0))},
            {"an initial time in the past is ignored", at(18, 10, 20), at(17, 12, 0).toSecsSinceEpoch(), at(18, 11, 0)},
            {"an initial time ahead is kept", at(18, 10, 20), at(20, 7, 45).toSecsSinceEpoch(), at(20, 7, 45)},
        };
        for (const auto& c : cases)
            EXPECT_EQ(Utils::scheduledTimeStart(c.now, c.initial), c.start) << c.name;
    }

    class ScheduledTimeDialog : public InputWidgetTest
    {
    protected:
        void TearDown() override
        {
            Utils::setScheduledTimeSeam({});
            InputWidgetTest::TearDown();
        }
    };

    TEST_F(ScheduledTimeDialog, seamAnswersInPlaceOfTheDialog)
    {
        int64_t asked = 0;
        Utils::setScheduledTimeSeam(
            [&asked](int64_t _start) -> std::optional<int64_t>
            {
                asked = _start;
                return 1'900'000'000;
            });
        const int64_t initial = QDateTime::currentSecsSinceEpoch() + 7200;
        int64_t time = 0;
        EXPECT_TRUE(Utils::selectScheduledTime(nullptr, time, initial));
        EXPECT_EQ(time, 1'900'000'000);
        EXPECT_EQ(asked, initial);

        Utils::setScheduledTimeSeam([](int64_t) -> std::optional<int64_t> { return std::nullopt; });
        EXPECT_FALSE(Utils::selectScheduledTime(nullptr, time, initial));
        EXPECT_EQ(time, 1'900'000'000);
    }

    TEST_F(ScheduledTimeDialog, dialogOffersAYearAheadAndGivesTheChosenTime)
    {
        const int64_t initial = QDateTime::currentSecsSinceEpoch() + 3 * 86400;
        QDateTime chosen;
        testing_support::while_dialog_runs(
            [&chosen](Ui::GeneralDialog* _d)
            {
                auto edit = _d->findChild<QDateTimeEdit*>();
                ASSERT_NE(edit, nullptr);
                const QDateTime now = QDateTime::currentDateTime();
                // a minute of slack for a slow machine between opening and this check
                EXPECT_LE(std::abs(edit->maximumDateTime().toSecsSinceEpoch() - (now.toSecsSinceEpoch() + 31536000)), 60);
                EXPECT_LE(std::abs(edit->minimumDateTime().toSecsSinceEpoch() - now.toSecsSinceEpoch()), 60);
                chosen = now.addDays(10);
                edit->setDateTime(chosen);
                _d->acceptDialog();
            });
        int64_t time = 0;
        EXPECT_TRUE(Utils::selectScheduledTime(nullptr, time, initial));
        EXPECT_EQ(time, chosen.toSecsSinceEpoch());

        testing_support::while_dialog_runs(
            [initial](Ui::GeneralDialog* _d)
            {
                auto edit = _d->findChild<QDateTimeEdit*>();
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->dateTime().toSecsSinceEpoch(), initial);
                _d->rejectDialog();
            });
        EXPECT_FALSE(Utils::selectScheduledTime(nullptr, time, initial));
        EXPECT_EQ(time, chosen.toSecsSinceEpoch());
    }

    TEST(Microphone, answersFromTheDeviceList)
    {
        ptt::setInputDevicesSeam([] { return QStringList(); });
        EXPECT_FALSE(ptt::hasMicrophone());
        ptt::setInputDevicesSeam([] { return QStringList{QStringLiteral("Built-in microphone")}; });
        EXPECT_TRUE(ptt::hasMicrophone());
        ptt::setInputDevicesSeam({});
    }

    TEST(ForwardText, sendsNowhereUntilChatsCanBeChosen)
    {
        EXPECT_EQ(Ui::forwardText(QStringLiteral("https://example.org/x"), QString(), QString()), 0);
        EXPECT_EQ(Ui::lastForwardedText(), QStringLiteral("https://example.org/x"));
    }
} // namespace composer_services_test_detail
