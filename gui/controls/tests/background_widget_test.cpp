#include <QPainter>
#include <QSignalSpy>

#include "gui/controls/BackgroundWidget.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/SelectionManager.h"

namespace background_widget_test_detail
{
    using styles_testing::storedValue;

    // chatA wears picture 96; every other chat the theme's plain default
    const QString chatA = QStringLiteral("a@chat.hollis");
    const QString plainChat = QStringLiteral("p@chat.hollis");

    QPixmap filled(const QColor& _color)
    {
        QPixmap pixmap(8, 8);
        pixmap.fill(_color);
        return pixmap;
    }

    // The light theme at scale 1, as the controls start, with chatA's own wallpaper.
    class BackgroundWidgetTest : public styles_testing::ThemesTest
    {
    protected:
        void SetUp() override
        {
            ThemesTest::SetUp();
            Utils::setScaleCoefficient(1);
            applySettings(QByteArray(), {storedValue("scheme", "0"), storedValue("contacts_themes", "a@chat.hollis:96")});
            core_->clear_received();
        }

        void TearDown() override
        {
            Utils::getSelectionManager()->clear();
            Utils::getSelectionManager()->setAnimationProgressForTests(0);
            ThemesTest::TearDown();
        }

        static QColor centre(QWidget& _w)
        {
            _w.resize(40, 40);
            return _w.grab().toImage().pixelColor(20, 20);
        }
    };

    TEST_F(BackgroundWidgetTest, APictureNotLoadedYetShowsTheColourAndIsAskedFor)
    {
        Ui::BackgroundWidget bg(nullptr, true);
        QSignalSpy changed(&bg, &Ui::BackgroundWidget::wallpaperChanged);
        bg.updateWallpaper(chatA);
        EXPECT_TRUE(bg.isColorWallpaper());
        EXPECT_EQ(bg.color(), Styling::getParameters(chatA).getChatWallpaperColor());
        EXPECT_EQ(sent("themes/wallpaper/get", "id"), std::vector<QString>{"96"});
        EXPECT_EQ(bg.getAimId(), chatA);

        // once it is there the next update shows it, and the same picture again changes nothing
        themes().onWallpaper(Styling::WallpaperId(QStringLiteral("96")), filled(Qt::green));
        changed.clear();
        bg.updateWallpaper(chatA);
        bg.updateWallpaper(chatA);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_FALSE(bg.isColorWallpaper());
        EXPECT_FALSE(bg.wallpaper().isNull());
        const auto shown = Styling::getParameters(chatA).getChatWallpaper();
        EXPECT_EQ(bg.wallpaper().cacheKey(), shown.cacheKey());
        EXPECT_EQ(centre(bg), shown.toImage().pixelColor(4, 4));
    }

    TEST_F(BackgroundWidgetTest, APlainColourWallpaperIgnoresAnEarlierPicture)
    {
        Ui::BackgroundWidget bg(nullptr, true);
        bg.setPixmap(filled(Qt::red), false);
        ASSERT_FALSE(bg.isColorWallpaper());
        bg.updateWallpaper(plainChat);
        EXPECT_TRUE(bg.isColorWallpaper());
        EXPECT_TRUE(bg.wallpaper().isNull());
        EXPECT_EQ(centre(bg), Styling::getParameters(plainChat).getChatWallpaperColor());
    }

    TEST_F(BackgroundWidgetTest, AThreadWithAnUnknownParentShowsTheGlobalWallpaper)
    {
        Ui::BackgroundWidget bg(nullptr, true);
        // as a thread, chatA's own picture does not apply
        bg.updateWallpaper(chatA, true);
        EXPECT_TRUE(bg.isColorWallpaper());
        EXPECT_EQ(bg.color(), Styling::getParameters().getChatWallpaperColor());
        EXPECT_TRUE(sent("themes/wallpaper/get", "id").empty());
    }

    TEST_F(BackgroundWidgetTest, SetPixmapTakesOnlyANewPicture)
    {
        Ui::BackgroundWidget bg(nullptr, false);
        QSignalSpy changed(&bg, &Ui::BackgroundWidget::wallpaperChanged);
        const auto picture = filled(Qt::blue);
        bg.setPixmap(QPixmap(), true);
        bg.setPixmap(picture, true);
        bg.setPixmap(picture, false);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(bg.isTiled());
        EXPECT_EQ(centre(bg), QColor(Qt::blue));
    }

    TEST_F(BackgroundWidgetTest, DimsOnlyWhileItsChatIsMultiselected)
    {
        const QColor base(Qt::white);
        auto selection = Utils::getSelectionManager();
        selection->setAnimationProgressForTests(0.5);

        QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
        expected.fill(base);
        {
            QPainter p(&expected);
            p.fillRect(expected.rect(), Styling::getParameters().getColor(Styling::StyleVariable::CHAT_ENVIRONMENT, 0.5 * 0.85));
        }

        struct Case
        {
            const char* name;
            bool dimOnMultiselect;
            bool multiselect;
            QString selectedChat;
            QColor colour;
        };
        const Case cases[] = {
            {"multiselect off", true, false, plainChat, base},
            {"not dimming widget", false, true, plainChat, base},
            {"another chat selected", true, true, chatA, base},
            {"its chat selected", true, true, plainChat, expected.pixelColor(0, 0)},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ui::BackgroundWidget bg(nullptr, c.dimOnMultiselect);
            bg.updateWallpaper(plainChat);
            bg.setColor(base);
            selection->setMultiselect(c.multiselect, c.selectedChat);
            const QColor got = centre(bg);
            EXPECT_NEAR(got.red(), c.colour.red(), 1);
            EXPECT_NEAR(got.green(), c.colour.green(), 1);
            EXPECT_NEAR(got.blue(), c.colour.blue(), 1);
            selection->clear();
        }
    }
} // namespace background_widget_test_detail
