// The badges page of the widget page: round avatars of 32, 40 and 52 pixels with every kind of
// badge, and unread counters for 1, 42, 999, 1000 and 10000 in the three styles, in tab mode and
// in the two other counter painters, in the light and the dark default theme at the scale of the
// display's DPI. The screenshots are for the developer to look at; the test checks only that
// every avatar and counter was painted.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "gui/cache/StatusContainer.h"
#include "gui/controls/textrendering/TextRendering.h"
#include "gui/fonts.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/remote_config.h"
#include "gui/statuses/Status.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/avatar_badges.h"
#include "gui/utils/image_utils.h"
#include "gui/utils/unread_badges.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace badges_page_test_detail
{
    using Styling::StyleVariable;
    using Utils::AvatarBadgeFlags;
    using Utils::StatusBadgeState;

    const QString statusContact = QStringLiteral("status_person");
    const QString botContact = QStringLiteral("page_bot");

    struct BadgeKind
    {
        const char* caption;
        AvatarBadgeFlags flags;
        // a contact drawn through its own state instead of the flags
        QString aimId;
        StatusBadgeState state = StatusBadgeState::Normal;
        bool selectedRow = false;
    };

    std::vector<BadgeKind> badgeKinds()
    {
        return {
            {"plain", {}},
            {"muted", Utils::Muted},
            {"muted, selected", Utils::Muted | Utils::Selected, {}, StatusBadgeState::Normal, true},
            {"official", Utils::Official},
            {"online", Utils::Online},
            {"online, small", Utils::Online | Utils::SmallOnlineDot},
            {"online, selected", Utils::Online | Utils::Selected, {}, StatusBadgeState::Normal, true},
            {"dimmed", Utils::Online | Utils::Dimmed},
            {"status", {}, statusContact},
            {"status, compact", Utils::CompactStatus, statusContact},
            {"bot", {}, botContact},
            {"add status", {}, QStringLiteral("me"), StatusBadgeState::AddStatus},
            {"hovered", {}, QStringLiteral("me"), StatusBadgeState::AddStatusHovered},
            {"pressed", {}, QStringLiteral("me"), StatusBadgeState::AddStatusPressed},
        };
    }

    const int badgeAvatarSizes[] = {32, 40, 52};
    const int sampleCounts[] = {1, 42, 999, 1000, 10000};

    // A round avatar of our own: a two-colour gradient disc.
    QPixmap gradientAvatar(int _size, int _hue)
    {
        QPixmap square(_size, _size);
        QPainter p(&square);
        QLinearGradient g(0, 0, _size, _size);
        g.setColorAt(0, QColor::fromHsv(_hue, 120, 240));
        g.setColorAt(1, QColor::fromHsv((_hue + 40) % 360, 200, 180));
        p.fillRect(square.rect(), g);
        p.end();
        return Utils::cropToCircle(square);
    }

    class BadgesSamplePage : public QWidget
    {
    public:
        BadgesSamplePage() { setFixedSize(pageWidth(), pageHeight()); }

        int paintedAvatars() const { return avatars_; }
        int paintedCounters() const { return counters_; }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), Styling::getColor(StyleVariable::BASE_GLOBALWHITE));
            avatars_ = 0;
            counters_ = 0;
            int y = gap();
            y = paintAvatars(p, y);
            paintCounters(p, y + gap());
        }

    private:
        static int gap() { return Utils::scaleValue(12); }
        static int cell() { return Utils::scaleValue(84); }
        static int captionHeight() { return Utils::scaleValue(16); }
        static int rowLabelWidth() { return Utils::scaleValue(110); }
        static int counterCell() { return Utils::scaleValue(52); }

        static int pageWidth() { return rowLabelWidth() + int(badgeKinds().size()) * cell() + 2 * gap(); }
        static int pageHeight()
        {
            int h = gap() + captionHeight() * 2;
            for (const int s : badgeAvatarSizes)
                h += Utils::scaleValue(s) + gap();
            h += gap() + captionHeight() * 2 + 6 * (Utils::scaleValue(30) + gap());
            return h + gap();
        }

        void caption(QPainter& _p, const QRect& _r, const QString& _text, int _align = Qt::AlignLeft | Qt::AlignVCenter)
        {
            _p.setPen(Styling::getColor(StyleVariable::BASE_PRIMARY));
            _p.setFont(Fonts::appFontScaled(11));
            _p.drawText(_r, _align, _text);
        }

        void heading(QPainter& _p, int _y, const QString& _text)
        {
            _p.setPen(Styling::getColor(StyleVariable::TEXT_SOLID));
            _p.setFont(Fonts::appFontScaledWithWeight(14, Fonts::FontWeight::SemiBold));
            _p.drawText(QRect(gap(), _y, width() - 2 * gap(), captionHeight()), Qt::AlignLeft | Qt::AlignVCenter, _text);
        }

        int paintAvatars(QPainter& _p, int _y)
        {
            heading(_p, _y, QStringLiteral("Avatar badges"));
            _y += captionHeight();
            const auto kinds = badgeKinds();
            for (size_t k = 0; k < kinds.size(); ++k)
            {
                caption(_p, QRect(columnX(int(k)), _y, cell(), captionHeight()), QString::fromLatin1(kinds[k].caption),
                        Qt::AlignHCenter | Qt::AlignVCenter);
            }
            _y += captionHeight();
            for (const int design : badgeAvatarSizes)
            {
                const int size = Utils::scaleValue(design);
                caption(_p, QRect(gap(), _y, rowLabelWidth(), size), QStringLiteral("%1 px").arg(design));
                for (size_t k = 0; k < kinds.size(); ++k)
                {
                    const auto& kind = kinds[k];
                    const QRect area(columnX(int(k)), _y - gap() / 2, cell(), size + gap());
                    if (kind.selectedRow)
                        _p.fillRect(area, Styling::getColor(StyleVariable::PRIMARY_SELECTED));
                    const QPoint at(area.center().x() - size / 2, _y);
                    const auto picture = gradientAvatar(size, int(k) * 25 % 360);
                    if (kind.aimId.isEmpty())
                        Utils::drawAvatarWithBadge(_p, at, picture, QPixmap(), kind.flags);
                    else
                        Utils::drawAvatarWithBadge(_p, at, picture, kind.aimId, kind.state, kind.flags);
                    ++avatars_;
                }
                _y += size + gap();
            }
            return _y;
        }

        void paintCounters(QPainter& _p, int _y)
        {
            heading(_p, _y, QStringLiteral("Unread counters"));
            _y += captionHeight();
            for (size_t i = 0; i < std::size(sampleCounts); ++i)
            {
                caption(_p, QRect(counterX(int(i)), _y, counterCell(), captionHeight()), QString::number(sampleCounts[i]),
                        Qt::AlignHCenter | Qt::AlignVCenter);
            }
            _y += captionHeight();

            const std::pair<const char*, Utils::UnreadBadgeStyle> styles[] = {
                {"attention", Utils::UnreadBadgeStyle::Attention},
                {"primary", Utils::UnreadBadgeStyle::Primary},
                {"secondary", Utils::UnreadBadgeStyle::Secondary},
            };
            const int rowHeight = Utils::scaleValue(30);
            const auto white = Styling::getColor(StyleVariable::BASE_GLOBALWHITE);
            for (const auto& [name, style] : styles)
            {
                caption(_p, QRect(gap(), _y, rowLabelWidth(), rowHeight), QString::fromLatin1(name));
                for (size_t i = 0; i < std::size(sampleCounts); ++i)
                    counters_ += badge(_p, int(i), _y, style, white, false) > 0;
                _y += rowHeight + gap();
            }

            // tab mode on a tinted strip, with a ring of the strip's colour
            caption(_p, QRect(gap(), _y, rowLabelWidth(), rowHeight), QStringLiteral("tab"));
            const auto strip = Styling::getColor(StyleVariable::BASE_BRIGHT_INVERSE);
            _p.fillRect(QRect(counterX(0) - gap() / 2, _y, int(std::size(sampleCounts)) * (counterCell() + gap()), rowHeight), strip);
            for (size_t i = 0; i < std::size(sampleCounts); ++i)
                counters_ += badge(_p, int(i), _y, Utils::UnreadBadgeStyle::Attention, strip, true) > 0;
            _y += rowHeight + gap();

            const auto font = Fonts::appFontScaledWithWeight(12, Fonts::FontWeight::SemiBold);
            const auto bg = Styling::getColor(StyleVariable::PRIMARY);
            caption(_p, QRect(gap(), _y, rowLabelWidth(), rowHeight), QStringLiteral("picture"));
            for (size_t i = 0; i < std::size(sampleCounts); ++i)
                counters_ += Utils::drawUnreads(_p, font, bg, white, sampleCounts[i], Utils::scaleValue(20), counterX(int(i)),
                                                _y + Utils::scaleValue(5)) > 0;
            _y += rowHeight + gap();

            caption(_p, QRect(gap(), _y, rowLabelWidth(), rowHeight), QStringLiteral("rectangle"));
            const auto ring = Styling::getColor(StyleVariable::BASE_SECONDARY);
            for (size_t i = 0; i < std::size(sampleCounts); ++i)
            {
                counters_ +=
                    Utils::drawUnreadsRect(&_p, font, Styling::getColor(StyleVariable::SECONDARY_ATTENTION), white, i % 2 ? ring : QColor(),
                                           sampleCounts[i], Utils::scaleValue(20), counterX(int(i)), _y + Utils::scaleValue(5)) > 0;
            }
        }

        int badge(QPainter& _p, int _index, int _y, Utils::UnreadBadgeStyle _style, const QColor& _border, bool _tab)
        {
            auto unit = Ui::TextRendering::createTextUnit(Utils::getUnreadsBadgeText(sampleCounts[_index]));
            unit->init(Ui::TextRendering::TextUnitParams(Fonts::appFontScaledWithWeight(11, Fonts::FontWeight::SemiBold),
                                                         Styling::ThemeColorKey(StyleVariable::BASE_GLOBALWHITE)));
            const int right = counterX(_index) + Utils::scaleValue(34);
            return Utils::drawUnreadsBadge(unit, _p, right, _y + Utils::scaleValue(6), _style, _border, _tab);
        }

        static int columnX(int _column) { return gap() + rowLabelWidth() + _column * cell(); }
        static int counterX(int _column) { return gap() + rowLabelWidth() + _column * (counterCell() + gap()); }

        int avatars_ = 0;
        int counters_ = 0;
    };

    class BadgesPage : public styles_testing::ScreenPageTest
    {
    protected:
        void prepareBeforeThemes() override
        {
            testing_support::initEmojiCatalogue();
            Logic::updateRemoteConfigText(R"({"statuses_enabled": true})");
            Logic::GetStatusContainer()->setStatus(statusContact, Statuses::Status(QString::fromUtf8("\xF0\x9F\x8E\x89")));
            Logic::ContactListModel::Kind bot;
            bot.isBot = true;
            Logic::GetContactListModel()->setKind(botContact, bot);
        }

        void TearDown() override
        {
            Logic::ResetStatusContainer();
            Logic::ResetContactListModel();
            Logic::updateRemoteConfigText("{}");
            ScreenPageTest::TearDown();
        }

        QImage shoot(const QString& _theme)
        {
            BadgesSamplePage page;
            page.setWindowFlags(Qt::FramelessWindowHint);
            page.show();
            EXPECT_TRUE(
                testing_support::wait_until([&] { return page.isVisible() && page.windowHandle() && page.windowHandle()->isExposed(); }));
            const auto image = page.grab().toImage();
            EXPECT_EQ(page.paintedAvatars(), int(badgeKinds().size() * std::size(badgeAvatarSizes)));
            EXPECT_EQ(page.paintedCounters(), int(std::size(sampleCounts)) * 6);
            EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("badges_page"), _theme));
            return image;
        }
    };
} // namespace badges_page_test_detail
using namespace badges_page_test_detail;

TEST_F(BadgesPage, avatarBadgesAndUnreadCounters)
{
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    ASSERT_TRUE(Statuses::isStatusEnabled());
    const auto light = shoot(QStringLiteral("default"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    const auto dark = shoot(QStringLiteral("dark_default"));
    EXPECT_EQ(light.size(), dark.size());
}
