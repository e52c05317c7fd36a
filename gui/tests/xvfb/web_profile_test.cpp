// The event hub's local web profile: made once, named "local", owned by the main window.
#include <gtest/gtest.h>

#include <QWebEngineProfile>

#include "gui/main_window/MainWindow.h"
#include "gui/utils/InterConnector.h"

TEST(WebProfile, madeOnceUnderTheMainWindow)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    auto& hub = Utils::InterConnector::instance();
    {
        Ui::MainWindow earlier(nullptr, false, false, QString());
        ASSERT_NE(hub.getLocalWebProfile(), nullptr);
    }
    Ui::MainWindow window(nullptr, false, false, QString());
    auto profile = hub.getLocalWebProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->storageName(), "local");
    EXPECT_EQ(profile->parent(), &window) << "a profile that went with an earlier window is made anew";
    EXPECT_EQ(hub.getLocalWebProfile(), profile);
    EXPECT_FALSE(profile->cachePath().isEmpty());
}
