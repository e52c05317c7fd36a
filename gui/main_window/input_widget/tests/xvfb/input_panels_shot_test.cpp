// The composer's disabled and read-only panels as a person sees them, one under the other, in the
// light theme. The screenshot is for the developer to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QTest>
#include <QVBoxLayout>

#include "gui/controls/GeneralDialog.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/fonts.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/input_widget/panels/InputPanelDisabled.h"
#include "gui/main_window/input_widget/panels/InputPanelReadonly.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/scheduled_time.h"
#include "tests/gui_support/gui_test_support.h"

namespace input_panels_shot_detail
{
    class InputPanelsShot : public controls_testing::ControlsTest
    {
    protected:
        void TearDown() override
        {
            Logic::ResetContactListModel();
            ControlsTest::TearDown();
        }
    };

    TEST_F(InputPanelsShot, everyPanelState)
    {
        ASSERT_TRUE(testing_support::load_program_fonts());
        const QString group = QStringLiteral("team@chat.hollis");
        const QString channel = QStringLiteral("news@chat.hollis");
        Logic::ContactListModel::Kind g;
        g.isChat = true;
        g.stamp = QStringLiteral("team");
        Logic::GetContactListModel()->setKind(group, g);
        Logic::ContactListModel::Kind c = g;
        c.isChannel = true;
        c.stamp = QStringLiteral("news");
        Logic::GetContactListModel()->setKind(channel, c);

        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setObjectName(QStringLiteral("panelsWindow"));
        Utils::applyStyle(&window, QStringLiteral("QWidget#panelsWindow{background-color: %1;}")
                                       .arg(Styling::getColorHex(Styling::StyleVariable::BASE_GLOBALWHITE)));
        auto layout = Utils::emptyVLayout(&window);

        for (auto [reason, scheduled] : {std::pair{Ui::DisabledReason::Blocked, false}, std::pair{Ui::DisabledReason::Banned, true}})
        {
            auto panel = new Ui::InputPanelDisabled(&window);
            panel->setState(reason, scheduled);
            layout->addWidget(panel);
        }
        const std::pair<QString, Ui::ReadonlyPanelState> actions[] = {
            {group, Ui::ReadonlyPanelState::Join},
            {channel, Ui::ReadonlyPanelState::Join},
            {channel, Ui::ReadonlyPanelState::EnableNotifications},
            {channel, Ui::ReadonlyPanelState::DisableNotifications},
            {group, Ui::ReadonlyPanelState::Leave},
            {group, Ui::ReadonlyPanelState::CancelJoinRequest},
            {QStringLiteral("someone@example.org"), Ui::ReadonlyPanelState::Unblock},
            {QStringLiteral("helper@example.org"), Ui::ReadonlyPanelState::Start},
        };
        for (const auto& [chat, state] : actions)
        {
            auto panel = new Ui::InputPanelReadonly(&window, chat);
            panel->setAction(state);
            layout->addWidget(panel);
        }

        window.setFixedWidth(Utils::scaleValue(640));
        window.move(0, 0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
        QApplication::processEvents();
        EXPECT_TRUE(testing_support::saveScreenshot(window.grab().toImage(), QStringLiteral("input_panels"), QStringLiteral("light")));
    }

    TEST_F(InputPanelsShot, scheduleDialog)
    {
        ASSERT_TRUE(testing_support::load_program_fonts());
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.resize(Utils::scaleValue(800), Utils::scaleValue(600));
        window.move(0, 0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));

        bool saved = false;
        testing_support::while_dialog_runs(
            [&saved](Ui::GeneralDialog* _dialog)
            {
                QApplication::processEvents();
                saved =
                    testing_support::saveScreenshot(_dialog->grab().toImage(), QStringLiteral("schedule_dialog"), QStringLiteral("light"));
                _dialog->rejectDialog();
            });
        int64_t time = 0;
        EXPECT_FALSE(Utils::selectScheduledTime(&window, time, 0));
        EXPECT_TRUE(saved);
    }
} // namespace input_panels_shot_detail
