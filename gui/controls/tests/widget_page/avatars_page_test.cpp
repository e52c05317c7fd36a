// The avatars of the widget page: letter avatars for a table of names, the mail and telephone
// pictures, each square and round at three sizes, in the light and the dark default theme at the
// scale of the display's DPI. The screenshots are for the developer to look at; the test checks
// that every picture was drawn at its size.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "common.shared/utils/chat_id.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/default_avatars.h"
#include "gui/utils/image_utils.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace avatars_page_test_detail
{
    using Styling::StyleVariable;

    struct Sample
    {
        QString caption;
        QString aimId;
        QString name;
        bool sip = false;
    };

    std::vector<Sample> samples()
    {
        return {
            {QStringLiteral("Latin"), QStringLiteral("alice@example.org"), QStringLiteral("alice Cooper")},
            {QStringLiteral("Latin"), QStringLiteral("bob"), QStringLiteral("Bob")},
            {QStringLiteral("Cyrillic"), QStringLiteral("ivan@example.org"), QString::fromUtf8("Иван")},
            {QStringLiteral("Cyrillic"), QStringLiteral("anna@example.org"), QString::fromUtf8("анна")},
            {QStringLiteral("Emoji first"), QStringLiteral("party@example.org"), QString::fromUtf8("\xF0\x9F\x8E\x89 Party")},
            {QStringLiteral("Blank name"), QStringLiteral("carol@example.org"), QStringLiteral("   ")},
            {QStringLiteral("Empty id"), QString(), QStringLiteral("Dan")},
            {QStringLiteral("Nothing"), QString(), QString()},
            {QStringLiteral("Mail"), QStringLiteral("mail"), QStringLiteral("Mail")},
            {QStringLiteral("Telephone"), QStringLiteral("+15550100"), QStringLiteral("Erin"), true},
            {QStringLiteral("Call"), common::utils::defaultCallAvatarId(), QStringLiteral("Frank")},
        };
    }

    class AvatarSheet : public QWidget
    {
    public:
        AvatarSheet()
        {
            const int rowHeight = sizes().back() + gap();
            setFixedSize(labelWidth() + 2 * int(sizes().size()) * (sizes().back() + gap()) + gap(),
                         int(samples().size()) * rowHeight + 2 * gap());
        }

        int drawn() const { return drawn_; }

        static const std::vector<int>& sizes()
        {
            static const std::vector<int> list = {Utils::scaleValue(32), Utils::scaleValue(52), Utils::scaleValue(104)};
            return list;
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), Styling::getColor(StyleVariable::BASE_GLOBALWHITE));
            p.setFont(Fonts::appFontScaled(13));
            p.setPen(Styling::getColor(StyleVariable::TEXT_SOLID));
            drawn_ = 0;
            int y = gap();
            for (const auto& s : samples())
            {
                p.drawText(QRect(gap(), y, labelWidth(), sizes().back()), Qt::AlignVCenter, s.caption);
                int x = labelWidth();
                for (const bool round : {false, true})
                {
                    for (const int size : sizes())
                    {
                        auto picture = Utils::getDefaultAvatar(s.aimId, s.name, size, s.sip);
                        if (round)
                            picture = Utils::cropToCircle(picture);
                        drawn_ += picture.size() == QSize(size, size);
                        p.drawPixmap(x, y + (sizes().back() - size) / 2, picture);
                        x += sizes().back() + gap();
                    }
                }
                y += sizes().back() + gap();
            }
        }

    private:
        static int gap() { return Utils::scaleValue(8); }
        static int labelWidth() { return Utils::scaleValue(110); }

        int drawn_ = 0;
    };

    class AvatarsPage : public styles_testing::ScreenPageTest
    {
    protected:
        QImage shoot(const QString& _theme)
        {
            testing_support::initEmojiCatalogue();
            AvatarSheet sheet;
            sheet.setWindowFlags(Qt::FramelessWindowHint);
            sheet.show();
            EXPECT_TRUE(testing_support::wait_until(
                [&] { return sheet.isVisible() && sheet.windowHandle() && sheet.windowHandle()->isExposed(); }));
            const auto image = sheet.grab().toImage();
            EXPECT_EQ(sheet.drawn(), int(samples().size() * AvatarSheet::sizes().size() * 2));
            EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("avatars_page"), _theme));
            return image;
        }
    };
} // namespace avatars_page_test_detail
using namespace avatars_page_test_detail;

TEST_F(AvatarsPage, letterAvatarsAndSpecialPictures)
{
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    const auto light = shoot(QStringLiteral("default"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    const auto dark = shoot(QStringLiteral("dark_default"));
    EXPECT_EQ(light.size(), dark.size());
}
