// The add-contact prompt and the "New contact" form over the main window on a real display, in
// the light and the dark default theme at the display's scale, saved for the developer to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QScreen>
#include <QTimer>

#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LineEditEx.h"
#include "gui/controls/PhoneLineEdit.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/AddContactDialogs.h"
#include "gui/main_window/contact_list/AddNewContactWidget.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace add_contact_screens_detail
{
    class AddContactScreens : public styles_testing::ScreenPageTest
    {
    protected:
        // Runs _prepare on the next dialog, lets its fade-in end, saves the screen and closes it.
        bool shootNextDialog(const QString& _name, std::function<void(Ui::GeneralDialog*)> _prepare, const std::function<void()>& _open)
        {
            const QString dir = qEnvironmentVariable("PALVEX_SCREENSHOT_DIR", QStringLiteral("screenshots"));
            QDir().mkpath(dir);
            const auto dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
            const auto file = QStringLiteral("%1/add_contact_%2_%3.png").arg(dir).arg(dpi).arg(_name);
            bool shot = false;
            testing_support::while_dialog_runs(
                [&shot, file, prepare = std::move(_prepare)](Ui::GeneralDialog* _dialog)
                {
                    if (prepare)
                        prepare(_dialog);
                    QTimer::singleShot(500, _dialog,
                                       [&shot, _dialog, file]
                                       {
                                           shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(file);
                                           _dialog->rejectDialog();
                                       });
                });
            _open();
            return shot;
        }

        void shootTheme(const QString& _theme)
        {
            Ui::MainWindow window(nullptr, true, false);
            window.resize(Utils::scaleValue(900), Utils::scaleValue(620));
            window.move(0, 0);
            window.show();
            ASSERT_TRUE(testing_support::wait_until([&window] { return window.windowHandle() && window.windowHandle()->isExposed(); }));

            EXPECT_TRUE(shootNextDialog(_theme + QStringLiteral("_prompt"), {},
                                        [&window] { window.onShowAddContactDialog(Utils::AddContactDialogs::From_Recents); }));

            EXPECT_TRUE(shootNextDialog(
                _theme + QStringLiteral("_form"),
                [this](Ui::GeneralDialog* _dialog)
                {
                    auto content = _dialog->findChild<Ui::AddNewContactStackedWidget*>();
                    ASSERT_NE(content, nullptr);
                    content->form()->lastNameEdit()->setText(QStringLiteral("Lee"));
                    content->form()->phoneEdit()->codeEdit()->setText(QStringLiteral("+49"));
                    content->form()->phoneEdit()->phoneEdit()->setText(QStringLiteral("1701234"));
                    flush();
                    const auto asked = core_->received("phoneinfo");
                    ASSERT_FALSE(asked.empty());
                    deliver("phoneinfo/result", asked.back().seq,
                            {{"modified_phone_number", "+491701234"},
                             {"modified_prefix", "+49"},
                             {"remaining_lengths", QJsonArray{QJsonObject{{"$i64", 3}}}},
                             {"is_phone_valid", false}});
                },
                [] { Utils::showAddNewContactDialog(QStringLiteral("Ann"), QString(), {}, Utils::AddContactDialogs::From_Recents); }));
        }
    };
} // namespace add_contact_screens_detail
using namespace add_contact_screens_detail;

TEST_F(AddContactScreens, lightAndDark)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    shootTheme(QStringLiteral("light"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    shootTheme(QStringLiteral("dark"));
}
