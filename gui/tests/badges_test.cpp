#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "gui/cache/FriendlyContainer.h"
#include "gui/cache/LastseenContainer.h"
#include "gui/cache/StatusContainer.h"
#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/textrendering/TextRendering.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/remote_config.h"
#include "gui/statuses/Status.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/avatar_badges.h"
#include "gui/utils/unread_badges.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace badges_test_detail
{
    using Utils::AvatarBadgeFlags;
    using Utils::StatusBadgeState;

    QPixmap solid(int _size, const QColor& _color)
    {
        QPixmap p(_size, _size);
        p.fill(_color);
        return p;
    }

    bool near(QRgb _pixel, const QColor& _color, int _tolerance = 8)
    {
        return qAlpha(_pixel) == 255 && std::abs(qRed(_pixel) - _color.red()) <= _tolerance &&
               std::abs(qGreen(_pixel) - _color.green()) <= _tolerance && std::abs(qBlue(_pixel) - _color.blue()) <= _tolerance;
    }

    const QColor avatarColor(200, 30, 30);
    const QColor statusColor(30, 200, 30);

    class BadgesTest : public styles_testing::ThemesTest
    {
    protected:
        void SetUp() override
        {
            ThemesTest::SetUp();
            applySettings(QByteArray());
            Logic::updateRemoteConfigText(R"({"statuses_enabled": true})");
            Ui::getGuiSettings()->clear();
        }

        void TearDown() override
        {
            Utils::setScaleCoefficient(1);
            Logic::ResetContactListModel();
            Logic::ResetFriendlyContainer();
            Logic::ResetLastSeenContainer();
            Logic::ResetStatusContainer();
            Logic::updateRemoteConfigText("{}");
            Ui::getGuiSettings()->clear();
            ThemesTest::TearDown();
        }

        static QImage canvas(int _size)
        {
            QImage image(_size, _size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            return image;
        }

        static QImage paint(int _size, const QPixmap& _status, AvatarBadgeFlags _flags)
        {
            auto image = canvas(_size);
            QPainter p(&image);
            Utils::drawAvatarWithBadge(p, QPoint(0, 0), solid(_size, avatarColor), _status, _flags);
            return image;
        }

        static QImage paintContact(int _size, const QString& _aimId, StatusBadgeState _state, AvatarBadgeFlags _flags = {})
        {
            auto image = canvas(_size);
            QPainter p(&image);
            Utils::drawAvatarWithBadge(p, QPoint(0, 0), solid(_size, avatarColor), _aimId, _state, _flags);
            return image;
        }
    };
} // namespace badges_test_detail
using namespace badges_test_detail;

TEST_F(BadgesTest, tableGeometryFollowsTheScale)
{
    EXPECT_EQ(Utils::avatarWithBadgeSize(24), QSize(31, 31));
    EXPECT_EQ(Utils::avatarWithBadgeSize(36), QSize(36, 36));
    EXPECT_EQ(Utils::avatarWithBadgeSize(52), QSize(52, 52));
    EXPECT_EQ(Utils::avatarWithBadgeSize(60), QSize(62, 60));

    // the keys are scaled bases: at 1.25 a 40-pixel avatar is the 32 row
    Utils::setScaleCoefficient(1.25);
    const auto& badges = Utils::avatarBadges();
    ASSERT_EQ(badges.count(40), 1u);
    const auto& row = badges.at(40);
    EXPECT_EQ(row.size, QSize(15, 15));
    EXPECT_EQ(row.offset, QPoint(27, 25));
    EXPECT_EQ(row.borderWidth, 2);
    EXPECT_EQ(row.smallOnlineDot.width(), 15);
    EXPECT_EQ(row.onlineDot.width(), 20);
    EXPECT_EQ(row.onlineDotSelected.size(), row.onlineDot.size());
    EXPECT_EQ(badges.count(50), 1u);
    EXPECT_EQ(badges.count(32), 0u);

    Utils::setScaleCoefficient(1);
    const auto& atOne = Utils::avatarBadges();
    EXPECT_EQ(atOne.at(40).offset, QPoint(29, 29));
    EXPECT_FALSE(atOne.at(52).mutedIcon.isNull());
    EXPECT_TRUE(atOne.at(44).mutedIcon.isNull());
    EXPECT_EQ(atOne.at(60).onlineDot.width(), 20);
}

TEST_F(BadgesTest, statusGeometry)
{
    const struct
    {
        int width;
        bool compact;
        QPoint offset;
        int size;
    } cases[] = {
        {32, true, {20, 20}, 13}, {32, false, {20, 20}, 19}, {52, true, {32, 32}, 19}, {104, false, {54, 54}, 28}, {36, false, {0, 0}, 0},
    };
    for (const auto& c : cases)
    {
        const auto params = Utils::getStatusBadgeParams(c.width, c.compact);
        EXPECT_EQ(params.offset, c.offset) << c.width;
        EXPECT_EQ(params.size, QSize(c.size, c.size)) << c.width;
    }
    EXPECT_TRUE(Utils::getStatusBadgeParams(36, false).size.isNull());
}

TEST_F(BadgesTest, sizesWithoutARowGetNoBadge)
{
    const auto plain = paint(36, QPixmap(), {});
    for (const AvatarBadgeFlags flags : {AvatarBadgeFlags(Utils::Muted), AvatarBadgeFlags(Utils::Online | Utils::Official)})
    {
        EXPECT_EQ(paint(36, QPixmap(), flags), plain);
        EXPECT_EQ(paint(36, solid(18, statusColor), flags), plain);
    }
    // no sign and no status: no hole either
    EXPECT_EQ(paint(52, QPixmap(), Utils::Selected | Utils::SmallOnlineDot), paint(52, QPixmap(), {}));
    EXPECT_TRUE(near(plain.pixel(35, 35), avatarColor));
}

TEST_F(BadgesTest, discRingAndSigns)
{
    // 52: the table's disc is 16 at (35, 35) with a ring of 2; the status disc is 19 at (32, 32)
    const auto muted = paint(52, solid(19, statusColor), Utils::Muted);
    EXPECT_EQ(qAlpha(muted.pixel(34, 43)), 0) << "the ring is cut out";
    EXPECT_TRUE(near(muted.pixel(36, 43), Styling::getColor(Styling::StyleVariable::BASE_TERTIARY)));
    EXPECT_TRUE(near(muted.pixel(31, 40), avatarColor)) << "the muted sign keeps the table's geometry";

    const auto selected = paint(52, QPixmap(), Utils::Muted | Utils::Selected);
    EXPECT_TRUE(near(selected.pixel(36, 43), Styling::getColor(Styling::StyleVariable::PRIMARY_SELECTED)));

    const auto official = paint(52, QPixmap(), Utils::Official);
    EXPECT_TRUE(near(official.pixel(36, 43), QColor(0x25, 0x94, 0xff)));
    EXPECT_EQ(qAlpha(official.pixel(34, 43)), 0);

    // with a status the official sign gives way and the disc stays transparent round the emoji
    const auto status = paint(52, solid(19, statusColor), Utils::Official);
    EXPECT_TRUE(near(status.pixel(41, 41), statusColor));
    EXPECT_EQ(qAlpha(status.pixel(31, 41)), 0);

    const auto online = paint(52, QPixmap(), Utils::Online);
    EXPECT_TRUE(near(online.pixel(43, 43), QColor(0x2d, 0xbd, 0x68), 24));
    EXPECT_EQ(qAlpha(online.pixel(34, 43)), 0);

    // a dimmed avatar keeps its hole clear
    const auto dimmed = paint(52, QPixmap(), Utils::Online | Utils::Dimmed);
    EXPECT_EQ(qAlpha(dimmed.pixel(34, 43)), 0);
    EXPECT_NE(dimmed.pixel(10, 26), online.pixel(10, 26));
}

TEST_F(BadgesTest, compactStatusOnSmallAvatars)
{
    // the compact disc: 13 at (20, 20), its hole from 18 to 35
    const auto compact = paint(32, solid(13, statusColor), Utils::CompactStatus);
    EXPECT_TRUE(near(compact.pixel(26, 26), statusColor));
    EXPECT_EQ(qAlpha(compact.pixel(19, 26)), 0);
    EXPECT_TRUE(near(compact.pixel(16, 26), avatarColor));

    const auto full = paint(32, solid(19, statusColor), {});
    EXPECT_TRUE(near(full.pixel(21, 28), statusColor));
    EXPECT_TRUE(near(full.pixel(30, 30), statusColor));
}

TEST_F(BadgesTest, contactStateBecomesFlags)
{
    const QString muted = QStringLiteral("muted@chat.agent");
    const QString official = QStringLiteral("official");
    const QString mutedOfficial = QStringLiteral("both@chat.agent");
    const QString online = QStringLiteral("online");
    Logic::GetContactListModel()->setKind(muted, {true, false, false, false, true, false});
    Logic::GetContactListModel()->setKind(mutedOfficial, {true, false, false, false, true, false});
    Logic::GetFriendlyContainer()->setOfficial(official, true);
    Logic::GetFriendlyContainer()->setOfficial(mutedOfficial, true);
    Logic::getLastSeenContainer()->setLastSeen(online, Data::LastSeen::online());

    const struct
    {
        QString aimId;
        StatusBadgeState state;
        AvatarBadgeFlags in;
        AvatarBadgeFlags expected;
    } cases[] = {
        {muted, StatusBadgeState::Normal, {}, Utils::Muted},
        {mutedOfficial, StatusBadgeState::Normal, {}, Utils::Muted},
        {official, StatusBadgeState::Normal, {}, Utils::Official},
        // asking for the official sign looks nothing else up
        {mutedOfficial, StatusBadgeState::Normal, Utils::Official, Utils::Official},
        {muted, StatusBadgeState::Normal, Utils::Official, {}},
        {online, StatusBadgeState::NoStatus, Utils::SmallOnlineDot, Utils::Online | Utils::SmallOnlineDot},
        // the caller's own sign flags give way to the contact's
        {QStringLiteral("nobody"), StatusBadgeState::Normal, Utils::Muted | Utils::Online, {}},
        {muted, StatusBadgeState::StatusOnly, {}, {}},
        {QString(), StatusBadgeState::Normal, {}, {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(paintContact(52, c.aimId, c.state, c.in), paint(52, QPixmap(), c.expected))
            << qPrintable(c.aimId) << " state " << int(c.state) << " flags " << int(c.in);
    }
}

TEST_F(BadgesTest, statusEmojiAndTheAddStatusButton)
{
    testing_support::initEmojiCatalogue();
    const QString bot = QStringLiteral("helper_bot");
    Logic::GetContactListModel()->setKind(bot, {false, false, false, false, false, true});
    ASSERT_TRUE(Statuses::isStatusEnabled());

    const auto robot = Utils::getStatusBadge(bot, 52, false);
    ASSERT_FALSE(robot.isNull());
    EXPECT_EQ(robot.toImage(), QPixmap::fromImage(Emoji::GetEmoji(Emoji::EmojiCode(0x1F916), 19)).toImage());
    EXPECT_TRUE(Utils::getStatusBadge(QStringLiteral("person"), 52, false).isNull());
    EXPECT_TRUE(Utils::getStatusBadge(bot, 36, false).isNull());

    const QString withStatus = QStringLiteral("person");
    Logic::GetStatusContainer()->setStatus(withStatus, Statuses::Status(QString::fromUtf8("\xF0\x9F\x98\x80")));
    EXPECT_EQ(Utils::getStatusBadge(withStatus, 32, true).size(), QSize(13, 13));

    // the own avatar: a set status shows, compact as asked; without one the button, never compact
    const auto statusShown = paintContact(32, withStatus, StatusBadgeState::AddStatus, Utils::CompactStatus);
    EXPECT_EQ(statusShown, paint(32, Utils::getStatusBadge(withStatus, 32, true), Utils::CompactStatus));
    const auto button = Utils::getEmptyStatusBadge(StatusBadgeState::AddStatus, 32);
    EXPECT_EQ(button.size(), QSize(19, 19));
    EXPECT_EQ(paintContact(32, QStringLiteral("me"), StatusBadgeState::AddStatus, Utils::CompactStatus), paint(32, button, {}));
    EXPECT_EQ(paintContact(32, QStringLiteral("me"), StatusBadgeState::Normal, Utils::CompactStatus), paint(32, QPixmap(), {}));
    EXPECT_NE(Utils::getEmptyStatusBadge(StatusBadgeState::AddStatusPressed, 32).toImage(), button.toImage());
    EXPECT_TRUE(Utils::getEmptyStatusBadge(StatusBadgeState::AddStatus, 36).isNull());

    Ui::getGuiSettings()->setBoolValue(QStringLiteral("settings_allow_statuses"), false);
    EXPECT_TRUE(Utils::getStatusBadge(bot, 52, false).isNull());
    EXPECT_TRUE(Utils::getStatusBadge(withStatus, 52, false).isNull());
}

TEST_F(BadgesTest, unreadBadgeSizes)
{
    const struct
    {
        int chars;
        QSize plain, tab;
    } cases[] = {
        {1, {18, 18}, {18, 18}}, {2, {22, 18}, {24, 18}}, {3, {26, 18}, {32, 18}}, {0, {}, {}}, {4, {}, {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Utils::getUnreadsBadgeSize(c.chars, false), c.plain) << c.chars;
        EXPECT_EQ(Utils::getUnreadsBadgeSize(c.chars, true), c.tab) << c.chars;
    }
    EXPECT_FALSE(Utils::getUnreadsBadgeSize(4, false).isValid());
    Utils::setScaleCoefficient(2);
    EXPECT_EQ(Utils::getUnreadsBadgeSize(3, true), QSize(64, 36));

    Utils::setScaleCoefficient(1);
    const struct
    {
        int count, height;
        QSize size;
    } counters[] = {
        {1, 20, {20, 20}}, {42, 20, {28, 20}}, {999, 20, {32, 20}}, {10000, 20, {32, 20}}, {42, 30, {42, 30}}, {0, 30, {20, 20}},
    };
    for (const auto& c : counters)
        EXPECT_EQ(Utils::getUnreadsSize(c.count, c.height), c.size) << c.count << " at " << c.height;
    EXPECT_TRUE(Utils::getUnreadsPixmap(0, Qt::red, 20).isNull());
    EXPECT_EQ(Utils::getUnreadsPixmap(42, Qt::red, 20).size(), QSize(28, 20));
}

TEST_F(BadgesTest, unreadBadgeEndsOnX)
{
    const auto inkColumns = [](const QImage& _image)
    {
        int first = _image.width();
        int last = -1;
        for (int x = 0; x < _image.width(); ++x)
        {
            for (int y = 0; y < _image.height(); ++y)
            {
                if (qAlpha(_image.pixel(x, y)) != 0)
                {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return std::make_pair(first, last);
    };
    const auto draw = [](const QString& _text, bool _tab, const QColor& _border, int* _width)
    {
        QImage image(100, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        auto unit = _text.isNull() ? Ui::TextRendering::TextUnitPtr() : Ui::TextRendering::createTextUnit(_text);
        if (unit)
            unit->init(Ui::TextRendering::TextUnitParams(Fonts::appFontScaled(11),
                                                         Styling::ThemeColorKey(Styling::StyleVariable::BASE_GLOBALWHITE)));
        *_width = Utils::drawUnreadsBadge(unit, p, 80, 5, Utils::UnreadBadgeStyle::Primary, _border, _tab);
        return image;
    };
    const auto white = Styling::getColor(Styling::StyleVariable::BASE_GLOBALWHITE);
    int width = -1;
    const auto two = draw(QStringLiteral("42"), false, white, &width);
    EXPECT_EQ(width, 22);
    EXPECT_EQ(inkColumns(two), std::make_pair(80 - 22, 79));
    const auto tab = draw(QStringLiteral("9k+"), true, Qt::transparent, &width);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(inkColumns(tab), std::make_pair(80 - 32, 79));

    // in tab mode a white ring is drawn once; a transparent one leaves only the white ring
    const auto tabWhite = draw(QStringLiteral("42"), true, white, &width);
    EXPECT_EQ(tabWhite, draw(QStringLiteral("42"), true, Qt::transparent, &width));
    EXPECT_NE(tabWhite, draw(QStringLiteral("42"), true, Qt::red, &width));

    for (const auto& text : {QStringLiteral("1000"), QString(), QString(QLatin1String(""))})
    {
        const auto image = draw(text, false, white, &width);
        EXPECT_EQ(width, 0) << qPrintable(text);
        EXPECT_EQ(inkColumns(image).second, -1) << qPrintable(text);
    }
}

TEST_F(BadgesTest, counterPicturesAreMadeOncePerTheme)
{
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const auto font = Fonts::appFontScaled(12);
    const QColor bg(10, 120, 250);
    EXPECT_EQ(Utils::drawUnreads(p, font, bg, Qt::white, 0, 20, 0, 0), 0);

    const int before = unread_badges_detail::countersRendered();
    EXPECT_EQ(Utils::drawUnreads(p, font, bg, Qt::white, 42, 20, 0, 0), 28);
    EXPECT_EQ(Utils::drawUnreads(p, font, bg, Qt::white, 57, 20, 40, 0), 28);
    EXPECT_EQ(unread_badges_detail::countersRendered(), before + 1);
    EXPECT_TRUE(near(image.pixel(54, 2), bg, 16));
    // another height is another picture
    Utils::drawUnreads(p, font, bg, Qt::white, 42, 24, 0, 0);
    EXPECT_EQ(unread_badges_detail::countersRendered(), before + 2);

    themes().switchColorScheme();
    Utils::drawUnreads(p, font, bg, Qt::white, 42, 20, 0, 0);
    EXPECT_EQ(unread_badges_detail::countersRendered(), before + 3);
    Utils::drawUnreads(p, font, bg, Qt::white, 42, 20, 0, 0);
    EXPECT_EQ(unread_badges_detail::countersRendered(), before + 3);
}

TEST_F(BadgesTest, roundedRectCounters)
{
    const auto font = Fonts::appFontScaled(12);
    const auto draw = [&](const QColor& _border, int* _width)
    {
        QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        *_width = Utils::drawUnreadsRect(&p, font, Qt::blue, Qt::white, _border, 5, 20, 10, 10);
        return image;
    };
    int width = -1;
    const auto plain = draw(QColor(), &width);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(qAlpha(plain.pixel(9, 20)), 0);
    EXPECT_GT(qAlpha(plain.pixel(10, 20)), 0);
    const auto ringed = draw(Qt::red, &width);
    EXPECT_EQ(width, 20);
    EXPECT_GT(qAlpha(ringed.pixel(9, 20)), 0);
    // the ring is stroked too, so its antialiased edge reaches half a pixel further
    EXPECT_EQ(qAlpha(ringed.pixel(7, 20)), 0);

    EXPECT_EQ(Utils::drawUnreadsRect(nullptr, font, Qt::blue, Qt::white, QColor(), 5, 20, 0, 0), 0);
    QImage none(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&none);
    EXPECT_EQ(Utils::drawUnreadsRect(&p, font, Qt::blue, Qt::white, QColor(), 0, 20, 0, 0), 0);

    EXPECT_EQ(Utils::getUnreadsRectSize(font, false, 5, 20), QSize(20, 20));
    EXPECT_EQ(Utils::getUnreadsRectSize(font, true, 5, 20), QSize(22, 22));
    EXPECT_GT(Utils::getUnreadsRectSize(font, false, 999, 20).width(), 20);
}
