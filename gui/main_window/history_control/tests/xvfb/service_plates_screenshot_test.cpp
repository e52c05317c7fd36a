// The date plates, the "New messages" divider and the floating plate over the chat's background,
// in the light and the dark default theme at the display's scale, saved for the developer to
// look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/main_window/history_control/ServiceMessageItem.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/utils.h"

namespace service_plates_screens_detail
{
    // Stands for the chat's background behind the rows.
    class Column : public QWidget
    {
    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), Styling::getParameters().getColor(Styling::StyleVariable::CHAT_ENVIRONMENT));
        }
    };

    class ServicePlatesScreens : public styles_testing::ScreenPageTest
    {
    protected:
        void TearDown() override
        {
            Ui::ServiceMessageItem::setClock({});
            ScreenPageTest::TearDown();
        }

        bool shoot(const QString& _theme)
        {
            Ui::ServiceMessageItem::setClock([] { return QDate(2026, 12, 18); });
            Column column;
            auto layout = new QVBoxLayout(&column);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(Utils::scaleValue(8));
            const auto width = Utils::scaleValue(520);

            auto floating = new Ui::ServiceMessageItem(&column, true);
            floating->setDate(QDate(2026, 12, 17));
            const QDate dates[] = {QDate(2026, 12, 18), QDate(2026, 3, 5), QDate(2024, 11, 30)};
            layout->addWidget(floating);
            for (const auto& date : dates)
            {
                auto plate = new Ui::ServiceMessageItem(&column, false);
                plate->setDate(date);
                layout->addWidget(plate);
            }
            auto divider = new Ui::ServiceMessageItem(&column, false);
            divider->setNew();
            layout->addWidget(divider);
            for (auto item : column.findChildren<Ui::ServiceMessageItem*>())
                item->setFixedWidth(width);

            column.setFixedWidth(width);
            column.adjustSize();
            const QString dir = qEnvironmentVariable("PALVEX_SCREENSHOT_DIR", QStringLiteral("screenshots"));
            QDir().mkpath(dir);
            const auto dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
            return column.grab().save(QStringLiteral("%1/service_plates_%2_%3.png").arg(dir).arg(dpi).arg(_theme));
        }
    };

    TEST_F(ServicePlatesScreens, lightAndDark)
    {
        EXPECT_TRUE(shoot(QStringLiteral("light")));
        themes().switchColorScheme();
        ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
        EXPECT_TRUE(shoot(QStringLiteral("dark")));
    }
} // namespace service_plates_screens_detail
