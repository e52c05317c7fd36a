#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include "core/coll_helper.h"
#include "gui/app_config.h"
#include "gui/tests/log_capture.h"
#include "gui/utils/image_utils.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/collection_json.h"

namespace
{
    // Sets the interface scale for one test and puts 1 back.
    struct ImageScaleGuard
    {
        explicit ImageScaleGuard(double _scale) { Utils::setScaleCoefficient(_scale); }
        ~ImageScaleGuard() { Utils::setScaleCoefficient(1.0); }
    };

    QByteArray pngBytes(const QSize& _size, const QColor& _color = Qt::red)
    {
        QImage image(_size, QImage::Format_ARGB32);
        image.fill(_color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    QByteArray pngDataUrl(const QSize& _size)
    {
        return QByteArrayLiteral("data:image/png;base64,") + pngBytes(_size).toBase64();
    }

    // Debug lines of the default category are shown while it lives, whatever the rules say.
    class DefaultDebugOn
    {
    public:
        DefaultDebugOn() { previous() = QLoggingCategory::installFilter(&filter); }
        ~DefaultDebugOn() { QLoggingCategory::installFilter(previous()); }

    private:
        static QLoggingCategory::CategoryFilter& previous()
        {
            static QLoggingCategory::CategoryFilter f = nullptr;
            return f;
        }
        static void filter(QLoggingCategory* _category)
        {
            if (previous())
                previous()(_category);
            if (qstrcmp(_category->categoryName(), "default") == 0)
                _category->setEnabled(QtDebugMsg, true);
        }
    };

    // A 2 x 1 pixmap: red on the left, blue on the right.
    QPixmap twoPixels()
    {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixelColor(0, 0, Qt::red);
        image.setPixelColor(1, 0, Qt::blue);
        return QPixmap::fromImage(image);
    }
} // namespace

TEST(ImageNames, variantForTheScale)
{
    struct Case
    {
        double scale;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {1.0, ":/voip/call_100", ":/voip/call_100"},
        {1.5, ":/voip/call_100", ":/voip/call_150"},
        {1.5, ":/themes/standard/100/file_sharing/media_play.png", ":/themes/standard/150/file_sharing/media_play.png"},
        {2.5, ":/voip/call_100", ":/voip/call_200"},
        {3.0, ":/themes/standard/100/file_sharing/media_play.png", ":/themes/standard/200/file_sharing/media_play.png"},
        {1.25, ":/controls/arrow_a_100_dark", ":/controls/arrow_a_125_dark"},
        // a plain text replacement: "_1000" holds "_100"
        {1.25, ":/big_1000", ":/big_1250"},
        {2.0, ":/no/marker.png", ":/no/marker.png"},
    };
    for (const auto& c : cases)
    {
        ImageScaleGuard scale(c.scale);
        EXPECT_EQ(Utils::parse_image_name(QString::fromLatin1(c.name)), QString::fromLatin1(c.expected)) << c.name << " at " << c.scale;
    }
}

TEST(ImageNames, scalesAbove200AreLoggedWithFullLog)
{
    auto configWith = [](bool _fullLog)
    {
        core::coll_helper c(testing_support::collection_from_json({{"fulllog", _fullLog}}), true);
        return std::make_unique<Ui::AppConfig>(c);
    };
    ImageScaleGuard scale(3.0);
    DefaultDebugOn debug;
    {
        Ui::setAppConfig(configWith(false));
        gui_testing::LogCapture log;
        EXPECT_EQ(Utils::parse_image_name(QStringLiteral(":/voip/call_100")), QStringLiteral(":/voip/call_200"));
        EXPECT_FALSE(log.contains(QStringLiteral("INVALID ICON SIZE")));
    }
    {
        Ui::setAppConfig(configWith(true));
        gui_testing::LogCapture log;
        EXPECT_EQ(Utils::parse_image_name(QStringLiteral(":/voip/call_100")), QStringLiteral(":/voip/call_200"));
        EXPECT_TRUE(log.contains(QStringLiteral("INVALID ICON SIZE = :/voip/call_100, 300")));
    }
    Ui::setAppConfig(configWith(false));
}

TEST(ImageClassification, extensions)
{
    struct Case
    {
        const char* ext;
        bool still;
        bool image;
        bool video;
    };
    const Case cases[] = {
        {"png", true, true, false},  {"JPEG", true, true, false},  {"webp", true, true, false},
        {"GIF", false, true, false}, {"MP4", false, false, true},  {"mpeg4", false, false, true},
        {"m4v", false, false, true}, {"svg", false, false, false}, {"", false, false, false},
    };
    for (const auto& c : cases)
    {
        const auto ext = QString::fromLatin1(c.ext);
        EXPECT_EQ(Utils::isStaticImageExtension(ext), c.still) << c.ext;
        EXPECT_EQ(Utils::isImageExtension(ext), c.image) << c.ext;
        EXPECT_EQ(Utils::isVideoExtension(ext), c.video) << c.ext;
    }
    EXPECT_EQ(Utils::getVideoExtensions().size(), 10);
}

TEST(ImageClassification, panoramic)
{
    EXPECT_TRUE(Utils::isPanoramic(QSize(200, 100)));
    EXPECT_TRUE(Utils::isPanoramic(QSize(50, 100)));
    EXPECT_FALSE(Utils::isPanoramic(QSize(199, 100)));
    EXPECT_FALSE(Utils::isPanoramic(QSize(100, 0)));
    EXPECT_FALSE(Utils::isPanoramic(QSize(0, 0)));
}

TEST(ImageClassification, base64)
{
    const std::pair<const char*, bool> cases[] = {
        {"", true},      {"abcd", true},  {"ab==", true},  {"abc=", true},  {"ab+/Zz09", true}, {"abc", false},      {"a===", false},
        {"====", false}, {"ab=c", false}, {"ab c", false}, {"ab-_", false}, {"abcd=", false},   {"abcd====", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Utils::isBase64(QByteArray(text)), expected) << text;
}

TEST(DataImages, header)
{
    const auto png = Utils::parseDataImageHeader(QByteArrayLiteral("data:image/png;base64,iVBO"));
    EXPECT_EQ(png.format, QByteArrayLiteral("png"));
    EXPECT_EQ(png.length, 21);

    for (const char* text : {"data:image/nosuchformat;base64,AAAA", "data:image/png,AAAA", "DATA:image/png;base64,", "png;base64,", ""})
    {
        const auto header = Utils::parseDataImageHeader(QByteArray(text));
        EXPECT_TRUE(header.format.isEmpty()) << text;
        EXPECT_EQ(header.length, 0) << text;
    }
    EXPECT_TRUE(Utils::isDataImageUrl(QStringLiteral("data:image/png;base64,")));
    EXPECT_FALSE(Utils::isDataImageUrl(QStringLiteral("Data:image/png;base64,")));
}

TEST(DataImages, loadFromDataUrlsAndBytes)
{
    const auto url = pngDataUrl(QSize(40, 20));
    QImage image;
    QSize full;
    ASSERT_TRUE(Utils::loadImageFromData(url, QSize(), image, full));
    EXPECT_EQ(image.size(), QSize(40, 20));
    EXPECT_EQ(full, QSize(40, 20));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::red));

    // a limit reduces keeping the aspect ratio; the full size stays the original one
    QImage limited;
    ASSERT_TRUE(Utils::loadImageFromData(url, QSize(10, 10), limited, full));
    EXPECT_EQ(limited.size(), QSize(10, 5));
    EXPECT_EQ(full, QSize(40, 20));

    QPixmap pixmap;
    ASSERT_TRUE(Utils::loadPixmapFromData(url, QSize(), pixmap, full));
    EXPECT_EQ(pixmap.size(), QSize(40, 20));

    // the percent-encoded form of the same URL
    const auto encoded = QUrl::toPercentEncoding(QString::fromLatin1(url));
    ASSERT_NE(encoded, url);
    QImage fromUrl;
    ASSERT_TRUE(Utils::loadImageFromDataUrl(encoded, QSize(), fromUrl, full));
    EXPECT_EQ(fromUrl.size(), QSize(40, 20));
    // and the plain bytes, without header
    QImage fromBytes;
    ASSERT_TRUE(Utils::loadImageFromDataUrl(pngBytes(QSize(4, 3)), QSize(), fromBytes, full));
    EXPECT_EQ(fromBytes.size(), QSize(4, 3));
}

TEST(DataImages, failuresLeaveTheOutputsAlone)
{
    const QByteArray inputs[] = {
        QByteArrayLiteral("data:image/png;base64,bm90IGFuIGltYWdl"),
        QByteArrayLiteral("not an image"),
        pngBytes(QSize(8, 8)).left(40),
        QByteArray(),
    };
    for (const auto& input : inputs)
    {
        QImage image;
        QSize full(7, 7);
        EXPECT_FALSE(Utils::loadImageFromData(input, QSize(), image, full)) << input.constData();
        EXPECT_FALSE(Utils::loadImageFromDataUrl(input, QSize(), image, full)) << input.constData();
        EXPECT_TRUE(image.isNull());
        EXPECT_EQ(full, QSize(7, 7));
        // nothing decoded is a failure, although an application object exists
        QPixmap pixmap;
        EXPECT_FALSE(Utils::loadPixmapFromData(input, QSize(), pixmap, full)) << input.constData();
        EXPECT_TRUE(pixmap.isNull());
    }
}

// A BMP header that claims 16384 x 16384 pixels, with next to no pixels after it.
QByteArray hugeBmpHeader()
{
    QByteArray bmp;
    QDataStream out(&bmp, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(54 + 64) << quint32(0) << quint32(54);
    out << quint32(40) << qint32(16384) << qint32(16384) << quint16(1) << quint16(24) << quint32(0) << quint32(0) << qint32(2835)
        << qint32(2835) << quint32(0) << quint32(0);
    bmp.append(64, '\0');
    return bmp;
}

TEST(DataImages, picturesTooLargeForMemoryAreRefusedUndecoded)
{
    const auto bmp = hugeBmpHeader();
    QImage image;
    QSize full(7, 7);
    EXPECT_FALSE(Utils::loadImageFromData(bmp, QSize(100, 100), image, full));
    EXPECT_FALSE(Utils::loadImageFromData(QByteArrayLiteral("data:image/bmp;base64,") + bmp.toBase64(), QSize(), image, full));
    EXPECT_TRUE(image.isNull());
    EXPECT_EQ(full, QSize(7, 7));
    QPixmap pixmap;
    EXPECT_FALSE(Utils::loadPixmapFromImageData(bmp, pixmap, 1));

    QTemporaryDir dir;
    const auto path = dir.filePath(QStringLiteral("huge.bmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bmp);
    file.close();
    EXPECT_FALSE(Utils::loadImageFromFile(path, QSize(), image, full));

    // a reader that scales while decoding never holds the whole picture: a huge SVG with a limit loads
    const auto svgPath = dir.filePath(QStringLiteral("huge.svg"));
    QFile svg(svgPath);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"50000\"><rect width=\"100000\" height=\"50000\" "
              "fill=\"#ff0000\"/></svg>");
    svg.close();
    ASSERT_TRUE(Utils::loadImageFromFile(svgPath, QSize(100, 100), image, full));
    EXPECT_EQ(image.size(), QSize(100, 50));
    EXPECT_EQ(full, QSize(100000, 50000));
    EXPECT_FALSE(Utils::loadImageFromFile(svgPath, QSize(), image, full));
}

TEST(ImageFiles, loadWithLimitsAndPanoramicMode)
{
    QTemporaryDir dir;
    const auto path = dir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(QImage(QSize(800, 200), QImage::Format_RGB32).save(path));

    struct Case
    {
        QSize limit;
        Utils::PanoramicCheck mode;
        QSize expected;
    };
    const Case cases[] = {
        {QSize(), Utils::PanoramicCheck::no, QSize(800, 200)},
        {QSize(1000, 1000), Utils::PanoramicCheck::no, QSize(800, 200)},
        {QSize(100, 100), Utils::PanoramicCheck::no, QSize(100, 25)},
        // a panoramic picture covers the limit instead
        {QSize(100, 100), Utils::PanoramicCheck::yes, QSize(400, 100)},
    };
    for (const auto& c : cases)
    {
        QImage image;
        QSize full;
        ASSERT_TRUE(Utils::loadImageFromFile(path, c.limit, image, full, c.mode));
        EXPECT_EQ(image.size(), c.expected) << c.limit.width();
        EXPECT_EQ(full, QSize(800, 200));
    }
    QPixmap pixmap;
    QSize full;
    ASSERT_TRUE(Utils::loadPixmapFromFile(path, QSize(100, 100), pixmap, full));
    EXPECT_EQ(pixmap.size(), QSize(100, 25));
}

TEST(ImageFiles, unreadableFilesFail)
{
    QTemporaryDir dir;
    // a PNG signature with nothing decodable after it: the reader accepts the file, the read gives nothing
    const auto truncated = dir.filePath(QStringLiteral("truncated.png"));
    {
        QFile file(truncated);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngBytes(QSize(64, 64)).left(60));
    }
    const auto text = dir.filePath(QStringLiteral("text.png"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain text");
    }
    for (const auto& path : {truncated, text, dir.filePath(QStringLiteral("missing.png"))})
    {
        QImage image;
        QSize full(7, 7);
        EXPECT_FALSE(Utils::loadImageFromFile(path, QSize(), image, full)) << qPrintable(path);
        EXPECT_TRUE(image.isNull());
        EXPECT_EQ(full, QSize(7, 7));
        QPixmap pixmap;
        EXPECT_FALSE(Utils::loadPixmapFromFileData(path, pixmap)) << qPrintable(path);
    }
}

TEST(ImageFiles, pixmapFromImageData)
{
    QPixmap pixmap;
    ASSERT_TRUE(Utils::loadPixmapFromImageData(pngBytes(QSize(2, 1)), pixmap, 1));
    EXPECT_EQ(pixmap.size(), QSize(2, 1));
    // the orientation turns rasters
    ASSERT_TRUE(Utils::loadPixmapFromImageData(pngBytes(QSize(2, 1)), pixmap, 6));
    EXPECT_EQ(pixmap.size(), QSize(1, 2));

    // an SVG renders at its own size on white
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                           "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>";
    QPixmap rendered;
    ASSERT_TRUE(Utils::loadPixmapFromImageData(svg, rendered, 6));
    ASSERT_EQ(rendered.size(), QSize(20, 10));
    const auto image = rendered.toImage();
    EXPECT_EQ(image.pixelColor(2, 5), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(17, 5), QColor(Qt::white));

    QPixmap none;
    EXPECT_FALSE(Utils::loadPixmapFromImageData(QByteArrayLiteral("<svg but not really"), none, 1));
    EXPECT_FALSE(Utils::loadPixmapFromImageData(QByteArrayLiteral("garbage"), none, 1));
    EXPECT_TRUE(none.isNull());
}

TEST(PixmapTransforms, mirrorAndExifOrientation)
{
    const auto source = twoPixels();
    const auto rotated = source.transformed(QTransform().rotate(180)).toImage();
    EXPECT_EQ(Utils::mirrorPixmap(source, 3).toImage(), rotated);
    EXPECT_EQ(Utils::mirrorPixmap(source, 0).toImage(), source.toImage());
    const auto leftRight = Utils::mirrorPixmap(source, Utils::MirrorDirection::horizontal).toImage();
    EXPECT_EQ(leftRight.pixelColor(0, 0), QColor(Qt::blue));

    struct Case
    {
        int orientation;
        QSize size;
        QColor topLeft;
    };
    const Case cases[] = {
        {1, QSize(2, 1), Qt::red}, {2, QSize(2, 1), Qt::blue}, {3, QSize(2, 1), Qt::blue}, {4, QSize(2, 1), Qt::red},
        {6, QSize(1, 2), Qt::red}, {8, QSize(1, 2), Qt::blue}, {0, QSize(2, 1), Qt::red},  {9, QSize(2, 1), Qt::red},
    };
    for (const auto& c : cases)
    {
        auto pixmap = twoPixels();
        Utils::applyExifOrientation(c.orientation, pixmap);
        EXPECT_EQ(pixmap.size(), c.size) << c.orientation;
        EXPECT_EQ(pixmap.toImage().pixelColor(0, 0), c.topLeft) << c.orientation;
    }
}

TEST(PixmapTransforms, circles)
{
    QPixmap source(100, 60);
    source.fill(Qt::red);
    const auto circle = Utils::cropToCircle(source);
    ASSERT_EQ(circle.size(), QSize(60, 60));
    const auto image = circle.toImage();
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);

    EXPECT_EQ(Utils::withCircleBorder(source, Qt::blue, 0).toImage(), source.toImage());
    const auto bordered = Utils::withCircleBorder(source, Qt::blue, 4).toImage();
    EXPECT_EQ(bordered.size(), QSize(100, 60));
    EXPECT_EQ(bordered.pixelColor(50, 4), QColor(Qt::blue));
    EXPECT_EQ(bordered.pixelColor(50, 30), QColor(Qt::red));
}
