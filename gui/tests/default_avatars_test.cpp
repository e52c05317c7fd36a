// Letter avatars and name colours: checked by sampling pixels and by where the letter's ink lies,
// never against stored pictures.
#include <gtest/gtest.h>

#include <cmath>

#include <QImage>

#include "common.shared/utils/chat_id.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/default_avatars.h"
#include "gui/utils/image_utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace default_avatars_test_detail
{
    using Styling::StyleVariable;

    class DefaultAvatars : public styles_testing::ThemesTest
    {
    protected:
        void SetUp() override
        {
            ThemesTest::SetUp();
            applySettings(QByteArray());
            testing_support::initEmojiCatalogue();
        }

        static QImage avatar(const QString& _aimId, const QString& _name, int _size, bool _sip = false)
        {
            return Utils::getDefaultAvatar(_aimId, _name, _size, _sip).toImage().convertToFormat(QImage::Format_ARGB32);
        }
    };

    int distance(const QColor& _a, const QColor& _b)
    {
        return std::abs(_a.red() - _b.red()) + std::abs(_a.green() - _b.green()) + std::abs(_a.blue() - _b.blue());
    }

    // The box of the pixels that pass _isInk; empty when none does.
    template <class Ink> QRect inkBox(const QImage& _image, Ink _isInk)
    {
        QRect box;
        for (int y = 0; y < _image.height(); ++y)
        {
            for (int x = 0; x < _image.width(); ++x)
            {
                if (_isInk(_image.pixelColor(x, y)))
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    bool isWhiteInk(const QColor& _c)
    {
        return _c.alpha() == 255 && std::min({_c.red(), _c.green(), _c.blue()}) > 215;
    }

    // The box's centre, doubled to stay in integers, against the picture's.
    void expectCentred(const QRect& _box, int _size, const QString& _what)
    {
        ASSERT_FALSE(_box.isEmpty()) << qPrintable(_what);
        EXPECT_LE(std::abs(_box.left() + _box.right() + 1 - _size), 2) << qPrintable(_what) << " x " << _box.left() << ".." << _box.right();
        EXPECT_LE(std::abs(_box.top() + _box.bottom() + 1 - _size), 2) << qPrintable(_what) << " y " << _box.top() << ".." << _box.bottom();
    }
} // namespace default_avatars_test_detail
using namespace default_avatars_test_detail;

TEST_F(DefaultAvatars, paletteEntryAndNameColourFollowTheChecksumOfTheId)
{
    EXPECT_EQ(Utils::crc32(QStringLiteral("0")), 0xF4DBDF21u);
    EXPECT_EQ(Utils::crc32(QString()), 0u);
    // "0" stands for an empty key and falls on the last entry
    EXPECT_EQ(Utils::crc32(QStringLiteral("0")) % 11, 10u);

    const std::pair<QString, QColor> cases[] = {
        {QStringLiteral("alice@example.org"), QColor(0xff, 0x9b, 0x20)},
        {QStringLiteral("bob"), QColor(0xff, 0x62, 0x7b)},
        {QStringLiteral("0"), QColor(0x53, 0xca, 0x07)},
    };
    for (const auto& [id, colour] : cases)
        EXPECT_EQ(Utils::getNameColor(id), colour) << qPrintable(id);

    // every character above U+00FF counts as "?": names of one length in Cyrillic share an entry
    const QString ivan = QString::fromUtf8("Иван");
    const QString anna = QString::fromUtf8("Анна");
    EXPECT_EQ(Utils::crc32(ivan), Utils::crc32(QStringLiteral("????")));
    EXPECT_EQ(Utils::getNameColor(ivan), Utils::getNameColor(anna));
    EXPECT_EQ(avatar(ivan, ivan, 32).pixelColor(0, 0), avatar(anna, ivan, 32).pixelColor(0, 0));

    EXPECT_EQ(Utils::getNameColor(QString()), Styling::getColor(StyleVariable::BASE_PRIMARY));
}

TEST_F(DefaultAvatars, gradientRunsFromTheTopLeftAndTheCropClearsTheCorners)
{
    for (const int size : {16, 32, 52, 104})
    {
        const auto image = avatar(QStringLiteral("bob"), QStringLiteral("bob"), size);
        ASSERT_EQ(image.size(), QSize(size, size));
        const QColor start(0xff, 0xca, 0x94);
        const QColor end(0xe6, 0x45, 0xc4);
        const QColor topLeft = image.pixelColor(0, 0);
        const QColor bottomRight = image.pixelColor(size - 1, size - 1);
        EXPECT_EQ(topLeft.alpha(), 255) << size;
        EXPECT_LT(distance(topLeft, start), distance(topLeft, end)) << size;
        EXPECT_LT(distance(bottomRight, end), distance(bottomRight, start)) << size;

        const auto round = Utils::cropToCircle(QPixmap::fromImage(image)).toImage();
        for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            EXPECT_EQ(round.pixelColor(corner).alpha(), 0) << size;
        EXPECT_EQ(round.pixelColor(size / 2, size / 4).alpha(), 255) << size;
    }
}

TEST_F(DefaultAvatars, theLetterIsUpperCaseAndItsInkCentred)
{
    EXPECT_EQ(avatar(QStringLiteral("bob"), QStringLiteral("bob"), 52), avatar(QStringLiteral("bob"), QStringLiteral("  Bob"), 52));
    EXPECT_NE(avatar(QStringLiteral("bob"), QStringLiteral("bob"), 52), avatar(QStringLiteral("bob"), QStringLiteral("Rob"), 52));

    const std::tuple<QString, QString, int> cases[] = {
        {QStringLiteral("bob"), QStringLiteral("bob"), 52}, {QStringLiteral("alice@example.org"), QStringLiteral("alice"), 32},
        {QStringLiteral("gleb"), QStringLiteral("g"), 104}, {QStringLiteral("ivan"), QString::fromUtf8("Иван"), 52},
        {QStringLiteral("quinn"), QStringLiteral("Q"), 40},
    };
    for (const auto& [id, name, size] : cases)
        expectCentred(inkBox(avatar(id, name, size), isWhiteInk), size, name);
}

TEST_F(DefaultAvatars, specialPictures)
{
    EXPECT_TRUE(Utils::getDefaultAvatar(QStringLiteral("bob"), QStringLiteral("bob"), 0).isNull());
    EXPECT_TRUE(Utils::getDefaultAvatar(QStringLiteral("bob"), QStringLiteral("bob"), -4).isNull());

    // "mail" whatever its name: a ring on a disc, so the corners are not the gradient's
    const auto mail = avatar(QStringLiteral("mail"), QStringLiteral("Anything"), 52);
    EXPECT_EQ(mail, avatar(QStringLiteral("mail"), QString(), 52));
    EXPECT_LT(mail.pixelColor(0, 0).alpha(), 255);
    // "Mail" is an ordinary contact
    EXPECT_EQ(avatar(QStringLiteral("Mail"), QStringLiteral("Anything"), 52).pixelColor(0, 0).alpha(), 255);

    // a blank name: the dashed ring with the camera, whatever the id
    const auto blank = avatar(QStringLiteral("bob"), QStringLiteral("   "), 52);
    EXPECT_EQ(blank, avatar(QString(), QString(), 52));
    EXPECT_LT(blank.pixelColor(0, 0).alpha(), 40);
    const QColor primary = Styling::getColor(StyleVariable::PRIMARY);
    const QRect camera = inkBox(blank, [&](const QColor& _c) { return _c.alpha() > 200 && distance(_c, primary) < 40; });
    expectCentred(camera, 52, QStringLiteral("camera"));

    // an empty id with a name: the letter in the accent colour on the ring, no white anywhere
    const auto noId = avatar(QString(), QStringLiteral("ann"), 52);
    EXPECT_LT(noId.pixelColor(0, 0).alpha(), 40);
    EXPECT_TRUE(inkBox(noId, isWhiteInk).isEmpty());
    expectCentred(inkBox(noId, [&](const QColor& _c) { return _c.alpha() > 200 && distance(_c, primary) < 40; }), 52,
                  QStringLiteral("accent letter"));

    // a telephone peer: the picture in the middle, no letter
    const auto sip = avatar(QStringLiteral("+15550100"), QStringLiteral("Carol"), 52, true);
    EXPECT_NE(sip, avatar(QStringLiteral("+15550100"), QStringLiteral("Carol"), 52));
    EXPECT_EQ(sip, avatar(QStringLiteral("+15550100"), QStringLiteral("Dave"), 52, true));
}

TEST_F(DefaultAvatars, anEmojiFirstShowsTheEmoji)
{
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    const auto emoji = avatar(QStringLiteral("bob"), grin + QStringLiteral(" Bob"), 52);
    EXPECT_EQ(emoji, avatar(QStringLiteral("bob"), grin + QStringLiteral("Zed"), 52));
    EXPECT_NE(emoji, avatar(QStringLiteral("bob"), QStringLiteral("Bob"), 52));
    // the picture is of half the size, centred (one pixel up), over the gradient; a zero-width
    // space has no ink, so its avatar is the bare gradient
    QRect changed;
    const auto letterless = avatar(QStringLiteral("bob"), QString::fromUtf8("\xE2\x80\x8B"), 52);
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 52; ++x)
            if (distance(emoji.pixelColor(x, y), letterless.pixelColor(x, y)) > 30)
                changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(QRect(13, 12, 26, 26).contains(changed))
        << changed.x() << "," << changed.y() << " " << changed.width() << "x" << changed.height();
}

TEST_F(DefaultAvatars, callAvatarsTakeTheirColourFromTheName)
{
    const QString call = common::utils::defaultCallAvatarId();
    const auto peter = avatar(call, QStringLiteral("Peter"), 32);
    const auto paul = avatar(call, QStringLiteral("Paul"), 32);
    const auto anna = avatar(call, QStringLiteral("Anna"), 32);
    EXPECT_EQ(peter.pixelColor(0, 0), paul.pixelColor(0, 0));
    EXPECT_EQ(peter.pixelColor(31, 31), paul.pixelColor(31, 31));
    EXPECT_NE(peter.pixelColor(0, 0), anna.pixelColor(0, 0));
}
