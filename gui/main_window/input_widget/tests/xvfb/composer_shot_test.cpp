// Composers in their views, one under the other, the second one dimmed as an inactive composer is.
// The screenshot is for the developer to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QTest>
#include <QVBoxLayout>

#include "gui/controls/tests/controls_fixture.h"
#include "gui/fonts.h"
#include "gui/main_window/containers/InputStateContainer.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/main_window/input_widget/InputWidget.h"
#include "gui/main_window/input_widget/panels/PanelMain.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/draw_utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace composer_shot_detail
{
    class ComposerShot : public controls_testing::ControlsTest
    {
    protected:
        void TearDown() override
        {
            Logic::ResetContactListModel();
            Logic::InputStateContainer::instance().clear();
            ControlsTest::TearDown();
        }
    };

    TEST_F(ComposerShot, composersInTheirViews)
    {
        ASSERT_TRUE(testing_support::load_program_fonts());
        const QString channel = QStringLiteral("news@chat.hollis");
        Logic::ContactListModel::Kind c;
        c.isChat = true;
        c.isChannel = true;
        c.role = QStringLiteral("readonly");
        Logic::GetContactListModel()->setKind(channel, c);

        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setObjectName(QStringLiteral("composersWindow"));
        Utils::applyStyle(&window, QStringLiteral("QWidget#composersWindow{background-color: %1;}")
                                       .arg(Styling::getColorHex(Styling::StyleVariable::BASE_GLOBALWHITE)));
        auto layout = Utils::emptyVLayout(&window);
        layout->setSpacing(Utils::scaleValue(8));
        constexpr int features = 0x1 | 0x2 | 0x4 | 0x10;
        auto make = [&](const QString& _contact)
        {
            auto input = new Ui::InputWidget(_contact, false, &window, features, nullptr, Ui::InputWidgetMode::Chat);
            layout->addWidget(input);
            return input;
        };
        auto typed = make(QStringLiteral("alice@example.org"));
        auto dimmed = make(QStringLiteral("bob@example.org"));
        auto readonly = make(channel);
        readonly->setView(Ui::InputView::Readonly, Ui::UpdateMode::Force);
        auto disabled = make(QStringLiteral("carol@example.org"));
        disabled->setView(Ui::InputView::Disabled, Ui::UpdateMode::Force);

        window.setFixedWidth(Utils::scaleValue(1300));
        window.move(0, 0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
        typed->mainPanel()->getTextEdit()->textCursor().insertText(QStringLiteral("Hello from Palvex"));
        QApplication::processEvents();
        typed->setActive(true);
        EXPECT_TRUE(dimmed->graphicsEffect());
        // let the placeholder and the submit button finish their animations before the picture
        QTest::qWait(600);
        EXPECT_TRUE(testing_support::saveScreenshot(window.grab().toImage(), QStringLiteral("composers"), QStringLiteral("light")));
    }
} // namespace composer_shot_detail
