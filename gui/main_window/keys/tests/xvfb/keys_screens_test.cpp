// The connection line in its three states and the format menu of a rich text edit on a real display,
// in the light and the dark default theme, saved for the developer to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/controls/TextEditEx.h"
#include "gui/main_window/ConnectionWidget.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/ProgressAnimation.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace keys_screens_tests
{
    class MenuEdit : public Ui::TextEditEx
    {
    public:
        explicit MenuEdit(QWidget* _parent)
            : TextEditEx(_parent, QFont(), Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID), true, true, true)
        {
            setFormattingAllowed(true);
        }
        QMenu* menu() { return getContextMenu(); }
    };

    class KeysScreens : public styles_testing::ScreenPageTest
    {
    protected:
        void shoot(QWidget& _w, const QString& _name)
        {
            QCoreApplication::processEvents();
            const auto image = _w.grab().toImage();
            EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("keys"), _name));
        }

        void shootTheme(const QString& _theme)
        {
            QWidget panel;
            auto pal = panel.palette();
            pal.setColor(QPalette::Window, Styling::getParameters().getColor(Styling::StyleVariable::BASE_GLOBALWHITE));
            panel.setPalette(pal);
            panel.setAutoFillBackground(true);
            auto layout = new QVBoxLayout(&panel);
            const Ui::ConnectionState states[] = {Ui::ConnectionState::stateConnecting, Ui::ConnectionState::stateUpdating,
                                                  Ui::ConnectionState::stateOnline};
            std::vector<Ui::ConnectionWidget*> lines;
            for (auto state : states)
            {
                auto line = new Ui::ConnectionWidget(&panel);
                line->setFixedHeight(Utils::scaleValue(32));
                layout->addWidget(line);
                line->connectionStateChanged(state);
                lines.push_back(line);
            }
            panel.resize(Utils::scaleValue(240), Utils::scaleValue(120));
            panel.show();
            ASSERT_TRUE(testing_support::wait_until([&panel] { return panel.windowHandle() && panel.windowHandle()->isExposed(); }));
            EXPECT_TRUE(lines[0]->spinner()->isRunning());
            EXPECT_FALSE(lines[2]->spinner()->isRunning());
            shoot(panel, _theme + QStringLiteral("_connection"));

            Ui::MainWindow window(nullptr, true, false);
            window.resize(Utils::scaleValue(600), Utils::scaleValue(400));
            window.show();
            auto edit = new MenuEdit(&window);
            edit->show();
            edit->setFocus();
            edit->insertPlainText(QStringLiteral("formatted text"));
            auto cursor = edit->textCursor();
            cursor.select(QTextCursor::Document);
            edit->setTextCursor(cursor);
            std::unique_ptr<QMenu> menu(edit->menu());
            ASSERT_TRUE(menu);
            auto format = menu->findChild<QMenu*>();
            ASSERT_NE(format, nullptr);
            format->popup(QPoint(Utils::scaleValue(20), Utils::scaleValue(20)));
            ASSERT_TRUE(testing_support::wait_until([format] { return format->isVisible(); }));
            for (auto action : format->actions())
                EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
            shoot(*format, _theme + QStringLiteral("_format_menu"));
            format->hide();
        }
    };
} // namespace keys_screens_tests

using keys_screens_tests::KeysScreens;

TEST_F(KeysScreens, lightAndDark)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    shootTheme(QStringLiteral("light"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    shootTheme(QStringLiteral("dark"));
}
