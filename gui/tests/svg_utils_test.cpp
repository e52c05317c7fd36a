#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"

namespace
{
    // A 20 x 10 SVG: a black rectangle "left" over its left half, a grey one "right" over the rest.
    const char* const svgTwoHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">
<rect id="left" x="0" y="0" width="10" height="10" fill="#000000"/>
<rect id="right" x="10" y="0" width="10" height="10" fill="#808080"/>
</svg>)";

    struct SvgFiles
    {
        SvgFiles()
        {
            QFile file(path());
            file.open(QIODevice::WriteOnly);
            file.write(svgTwoHalves);
        }
        QString path() const { return dir.filePath(QStringLiteral("halves.svg")); }
        QString missing() const { return dir.filePath(QStringLiteral("missing.svg")); }
        QTemporaryDir dir;
    };

    struct SvgScaleGuard
    {
        explicit SvgScaleGuard(double _scale) { Utils::setScaleCoefficient(_scale); }
        ~SvgScaleGuard() { Utils::setScaleCoefficient(1.0); }
    };

    // The rows in which column _x has opaque pixels: first and last.
    std::pair<int, int> opaqueRows(const QImage& _image, int _x)
    {
        int first = -1;
        int last = -1;
        for (int y = 0; y < _image.height(); ++y)
        {
            if (_image.pixelColor(_x, y).alpha() == 255)
            {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        return {first, last};
    }

    using SvgPixmaps = styles_testing::ThemesTest;
} // namespace

TEST(SvgRendering, missingFilesGiveNullPixmaps)
{
    SvgFiles files;
    EXPECT_TRUE(Utils::renderSvg(files.missing(), QSize(16, 16), Qt::red).isNull());
    EXPECT_TRUE(Utils::renderSvgScaled(files.missing(), QSize(16, 16)).isNull());
    EXPECT_TRUE(Utils::renderLayeredSvg(files.missing(), {{QStringLiteral("left"), Qt::red}}, QSize(16, 16)).isNull());
    EXPECT_TRUE(Utils::StyledPixmap(files.missing(), QSize(16, 16), QColor(Qt::red)).actualPixmap().isNull());
    EXPECT_TRUE(Utils::LayeredPixmap(files.missing(), {{QStringLiteral("left"), QColor(Qt::red)}}).actualPixmap().isNull());
    EXPECT_TRUE(Utils::StyledPixmap().actualPixmap().isNull());
    EXPECT_TRUE(Utils::LayeredPixmap().actualPixmap().isNull());
}

TEST(SvgRendering, sizesAndAspect)
{
    SvgFiles files;
    {
        // no size: the SVG's own size times the scale
        SvgScaleGuard scale(1.5);
        EXPECT_EQ(Utils::renderSvg(files.path()).size(), QSize(30, 15));
        EXPECT_EQ(Utils::renderLayeredSvg(files.path()).size(), QSize(30, 15));
        EXPECT_EQ(Utils::renderSvgScaled(files.path(), QSize(16, 16)).size(), QSize(24, 24));
    }
    // kept aspect: drawn 16 x 8 and centred; ignored: stretched over the whole pixmap
    const auto kept = Utils::renderSvg(files.path(), QSize(16, 16), QColor(), Qt::KeepAspectRatio).toImage();
    ASSERT_EQ(kept.size(), QSize(16, 16));
    EXPECT_EQ(opaqueRows(kept, 8), std::make_pair(4, 11));
    const auto stretched = Utils::renderSvg(files.path(), QSize(16, 16), QColor(), Qt::IgnoreAspectRatio).toImage();
    EXPECT_EQ(opaqueRows(stretched, 8), std::make_pair(0, 15));
}

TEST(SvgRendering, tintKeepsAlpha)
{
    SvgFiles files;
    const auto image = Utils::renderSvg(files.path(), QSize(16, 16), QColor(0, 0, 255)).toImage();
    EXPECT_EQ(image.pixelColor(3, 8), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(12, 8), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(8, 1).alpha(), 0);
}

TEST(SvgRendering, layersTintTheirElementsOnly)
{
    SvgFiles files;
    const auto image = Utils::renderLayeredSvg(files.path(),
                                               {{QStringLiteral("left"), QColor(255, 0, 0)},
                                                {QStringLiteral("right"), QColor(0, 255, 0, 0)},
                                                {QStringLiteral("nosuchlayer"), QColor(0, 0, 255)}},
                                               QSize(20, 10))
                           .toImage();
    ASSERT_EQ(image.size(), QSize(20, 10));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    // the transparent layer is skipped: nothing drawn there
    EXPECT_EQ(image.pixelColor(15, 5).alpha(), 0);

    // at twice the SVG's size the element follows
    const auto doubled = Utils::renderLayeredSvg(files.path(), {{QStringLiteral("right"), QColor(0, 0, 255)}}, QSize(40, 20)).toImage();
    EXPECT_EQ(doubled.pixelColor(30, 10), QColor(0, 0, 255));
    EXPECT_EQ(doubled.pixelColor(10, 10).alpha(), 0);

    // elements keep their place at another interface scale, with and without a size
    SvgScaleGuard scale(1.5);
    for (const QSize size : {QSize(), QSize(40, 20)})
    {
        const auto scaled = Utils::renderLayeredSvg(files.path(), {{QStringLiteral("right"), QColor(0, 0, 255)}}, size).toImage();
        const int w = scaled.width();
        EXPECT_EQ(scaled.pixelColor(w * 3 / 4, scaled.height() / 2), QColor(0, 0, 255)) << w;
        EXPECT_EQ(scaled.pixelColor(w / 4, scaled.height() / 2).alpha(), 0) << w;
        EXPECT_EQ(scaled.pixelColor(w / 2 + 2, 1), QColor(0, 0, 255)) << w;
        EXPECT_EQ(scaled.pixelColor(w / 2 - 2, 1).alpha(), 0) << w;
    }
}

TEST_F(SvgPixmaps, themeKeysRetintAfterAThemeChangeFixedColoursNever)
{
    applySettings(QByteArray());
    SvgFiles files;
    Utils::StyledPixmap keyed(files.path(), QSize(20, 10), Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY));
    Utils::StyledPixmap fixed(files.path(), QSize(20, 10), QColor(10, 20, 30));
    Utils::LayeredPixmap layered(files.path(), {{QStringLiteral("left"), Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY)}});

    const auto before = Styling::getColor(Styling::StyleVariable::PRIMARY);
    EXPECT_EQ(keyed.actualPixmap().toImage().pixelColor(5, 5), before);
    EXPECT_EQ(layered.actualPixmap().toImage().pixelColor(5, 5), before);
    const auto fixedKey = fixed.actualPixmap().cacheKey();
    const auto keyedKey = keyed.actualPixmap().cacheKey();
    // nothing changed: nothing rendered again
    EXPECT_EQ(keyed.actualPixmap().cacheKey(), keyedKey);

    themes().setTheme(QStringLiteral("violet"));
    const auto after = Styling::getColor(Styling::StyleVariable::PRIMARY);
    ASSERT_NE(after, before);
    EXPECT_EQ(keyed.actualPixmap().toImage().pixelColor(5, 5), after);
    EXPECT_EQ(layered.actualPixmap().toImage().pixelColor(5, 5), after);
    EXPECT_EQ(fixed.actualPixmap().cacheKey(), fixedKey);
    EXPECT_EQ(fixed.actualPixmap().toImage().pixelColor(5, 5), QColor(10, 20, 30));
}

TEST(SvgPixmapHolders, equality)
{
    SvgFiles files;
    const auto a = Utils::StyledPixmap(files.path(), QSize(16, 16), QColor(Qt::red));
    EXPECT_EQ(a, Utils::StyledPixmap(files.path(), QSize(16, 16), QColor(Qt::red)));
    EXPECT_NE(a, Utils::StyledPixmap(files.path(), QSize(16, 16), QColor(Qt::blue)));
    EXPECT_NE(a, Utils::StyledPixmap(files.path(), QSize(8, 8), QColor(Qt::red)));
    EXPECT_NE(a, Utils::StyledPixmap(files.path(), QSize(16, 16), QColor(Qt::red), Qt::IgnoreAspectRatio));
    SvgScaleGuard scale(2.0);
    EXPECT_EQ(Utils::StyledPixmap::scaled(files.path(), QSize(8, 8), QColor(Qt::red)).actualPixmap().size(), QSize(16, 16));
}
