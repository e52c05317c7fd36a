// A window on a real (virtual) X display: it is mapped, drawn, and a screenshot of the screen
// shows it. The screenshot is kept for a developer to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "common.shared/utils/testing.h"
#include "tests/gui_support/gui_test_support.h"

TEST(XvfbSmoke, windowIsShownAndCaptured)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Palvex smoke test"));
    window.setStyleSheet(QStringLiteral("background: #1e6fd9; color: white; font-size: 28px;"));
    auto layout = new QVBoxLayout(&window);
    auto label = new QLabel(QStringLiteral("Palvex on Xvfb"), &window);
    label->setAlignment(Qt::AlignCenter);
    Testing::markForAutomation(label, QStringLiteral("AS Smoke label"));
    layout->addWidget(label);
    window.setGeometry(100, 100, 480, 240);
    window.show();

    ASSERT_TRUE(testing_support::wait_until([&window]
                                            { return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed(); }));
    // the label is found by its automation name, not by an object name
    EXPECT_EQ(testing_support::find_one_by_automation_name(&window, QStringLiteral("AS Smoke label")), label);
    EXPECT_TRUE(label->objectName().isEmpty());

    // the X server has the window's pixels once the blue fill shows at its centre
    const QPoint centre = window.mapToGlobal(window.rect().center());
    QImage shot;
    ASSERT_TRUE(testing_support::wait_until(
        [&]
        {
            shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return !shot.isNull() && shot.pixelColor(centre - QPoint(200, 0)) == QColor(0x1e, 0x6f, 0xd9);
        }));
    EXPECT_EQ(shot.size(), QSize(1280, 800));
    EXPECT_NE(shot.pixelColor(5, 5), QColor(0x1e, 0x6f, 0xd9));

    const QString dir = qEnvironmentVariable("PALVEX_SCREENSHOT_DIR", QStringLiteral("screenshots"));
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("xvfb_smoke.png"))));
}
