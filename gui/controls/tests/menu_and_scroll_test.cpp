#include <gtest/gtest.h>

#include "gui/controls/ContextMenu.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/styles/ThemeParameters.h"

using MenuAndScroll = controls_testing::ControlsTest;

namespace
{
    // The most opaque pixel of the picture: the tint of the drawn shape.
    QColor inkOf(const QPixmap& _pixmap)
    {
        const auto image = _pixmap.toImage();
        QColor best(Qt::transparent);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > best.alpha())
                    best = image.pixelColor(x, y);
        return best;
    }
} // namespace

TEST_F(MenuAndScroll, menuIconIsTintedByTheThemeAndPalerWhenDisabled)
{
    const auto icon = Ui::ContextMenu::makeIcon(QStringLiteral(":/controls/close_icon"), QSize(12, 12));
    const auto params = Styling::getParameters();
    const auto normal = inkOf(icon.pixmap(QSize(12, 12), QIcon::Normal, QIcon::Off));
    const auto disabled = inkOf(icon.pixmap(QSize(12, 12), QIcon::Disabled, QIcon::Off));
    EXPECT_EQ(normal.rgb(), params.getColor(Styling::StyleVariable::BASE_SECONDARY).rgb());
    EXPECT_EQ(disabled.rgb(), params.getColor(Styling::StyleVariable::BASE_TERTIARY).rgb());
}

TEST_F(MenuAndScroll, menuKeepsWhereItWasOpened)
{
    Ui::ContextMenu menu(nullptr);
    menu.addAction(QStringLiteral("Copy"));
    menu.popup(QPoint(40, 30));
    EXPECT_EQ(menu.position(), QPoint(40, 30));
    EXPECT_TRUE(menu.isVisible());
    menu.close();
}
