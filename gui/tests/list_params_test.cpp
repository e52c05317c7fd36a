#include <gtest/gtest.h>

#include <optional>

#include <QImage>
#include <QLocale>
#include <QPainter>

#include "gui/gui_settings.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/contact_list/RecentsParams.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/translator.h"
#include "gui/utils/utils.h"

namespace list_params_test_detail
{
    class ListParamsTest : public styles_testing::ThemesTest
    {
    protected:
        void SetUp() override
        {
            ThemesTest::SetUp();
            applySettings(QByteArray());
        }

        void TearDown() override
        {
            Utils::setScaleCoefficient(1);
            Ui::getGuiSettings()->clear();
            ThemesTest::TearDown();
        }

        static void setDensity(std::optional<int> _value)
        {
            Ui::getGuiSettings()->clear();
            if (_value)
                Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), *_value);
        }
    };
} // namespace list_params_test_detail
using namespace list_params_test_detail;

TEST_F(ListParamsTest, recentsRowsFollowTheDensity)
{
    const struct
    {
        std::optional<int> density;
        int height, avatar, avatarX, avatarY, rightPadding, nameFont, margin;
    } cases[] = {
        {std::nullopt, 72, 52, 10, 10, 10, 15, 4},
        {0, 72, 52, 10, 10, 10, 15, 4},
        {1, 60, 40, 12, 10, 12, 14, 9},
        {2, 48, 32, 12, 8, 12, 14, 14},
        // not a density: the extended sizes, but the values that ask for the extended density itself differ
        {3, 72, 52, 12, 10, 12, 14, 4},
    };
    const auto& p = Ui::getRecentsParams();
    for (const auto& c : cases)
    {
        setDensity(c.density);
        const auto label = c.density ? QString::number(*c.density) : QStringLiteral("unset");
        EXPECT_EQ(p.itemHeight(), c.height) << qPrintable(label);
        EXPECT_EQ(p.avatarSize(), c.avatar) << qPrintable(label);
        EXPECT_EQ(p.avatarX(), c.avatarX) << qPrintable(label);
        EXPECT_EQ(p.avatarY(), c.avatarY) << qPrintable(label);
        EXPECT_EQ(p.itemRightPadding(), c.rightPadding) << qPrintable(label);
        EXPECT_EQ(p.nameFontSize(), c.nameFont) << qPrintable(label);
        const auto m = p.getContentMargins(false);
        EXPECT_EQ(m.top(), c.margin) << qPrintable(label);
        EXPECT_EQ(m.bottom(), c.margin) << qPrintable(label);
        EXPECT_EQ(m.left(), p.nameX()) << qPrintable(label);
    }

    setDensity(1);
    EXPECT_EQ(p.getContentMargins(false), QMargins(60, 9, 12, 9));
    EXPECT_EQ(p.getContentMargins(true), QMargins(100, 0, 20, 0));
    EXPECT_EQ(p.avatarCenterY(), 30);
}

TEST_F(ListParamsTest, contactListAndScaledSizes)
{
    setDensity(2);
    const auto& contacts = Ui::getContactListParams();
    EXPECT_EQ(&Ui::getListParamsFor(true), &contacts);
    EXPECT_EQ(&Ui::getListParamsFor(false), &Ui::getRecentsParams());
    EXPECT_TRUE(contacts.isContactList());
    EXPECT_FALSE(Ui::getRecentsParams().isContactList());
    // the contact list adds its own gap and the extra; the other lists ignore the extra
    EXPECT_EQ(contacts.nameX(5), 32 + 12 + 12 + 5);
    EXPECT_EQ(Ui::getRecentsParams().nameX(5), 32 + 12 + 8);
    EXPECT_EQ(Ui::getListParams().nameX(5), 52 + 8 + 8);
    // the content margin is the density's, whatever the list
    EXPECT_EQ(contacts.getContentMargins(false), QMargins(56, 14, 12, 14));

    Utils::setScaleCoefficient(1.5);
    setDensity(0);
    EXPECT_EQ(Ui::getRecentsParams().itemHeight(), 108);
    EXPECT_EQ(Ui::getRecentsParams().avatarSize(), 78);
    EXPECT_EQ(Ui::getRecentsParams().nameFontSize(), 15);
    // margins of the content are not scaled
    EXPECT_EQ(Ui::getRecentsParams().getContentMargins(false).top(), 4);
    EXPECT_EQ(contacts.nameX(2), 48 + 18 + 18 + 2);
    EXPECT_EQ(Ui::getRecentsItemWidth(true), 480);
}

TEST_F(ListParamsTest, lastMessageTime)
{
    const QDateTime now(QDate(2026, 6, 15), QTime(14, 30));
    EXPECT_EQ(Ui::formatLastMessageTime(QDateTime(), now), QString());
    const QDateTime morning(QDate(2026, 6, 15), QTime(9, 5));
    EXPECT_EQ(Ui::formatLastMessageTime(morning, now), QLocale::system().toString(QTime(9, 5), QLocale::ShortFormat));
    EXPECT_EQ(Ui::formatLastMessageTime(QDateTime(QDate(2026, 6, 14), QTime(23, 59)), now), QStringLiteral("yesterday"));
    const QDate earlier(2026, 6, 10);
    EXPECT_EQ(Ui::formatLastMessageTime(QDateTime(earlier, QTime(10, 0)), now), Utils::getTranslator()->formatDate(earlier, true));
    const QDate lastYear(2025, 12, 31);
    EXPECT_EQ(Ui::formatLastMessageTime(QDateTime(lastYear, QTime(10, 0)), now), Utils::getTranslator()->formatDate(lastYear, false));
    // a time in the future is another day
    const QDate tomorrow(2026, 6, 16);
    EXPECT_EQ(Ui::formatLastMessageTime(QDateTime(tomorrow, QTime(8, 0)), now), Utils::getTranslator()->formatDate(tomorrow, true));
    EXPECT_FALSE(Ui::formatLastMessageTime(QDateTime::currentDateTime()).isEmpty());
}

TEST_F(ListParamsTest, presenceTexts)
{
    const std::pair<const char*, const char*> byState[] = {
        {"online", "Online"},       {"offline", "Offline"}, {"away", "Away"},     {"dnd", "Do not disturb"},
        {"invisible", "Invisible"}, {"Online", "Online"},   {"mobile", "mobile"}, {"", ""},
    };
    for (const auto& [state, text] : byState)
        EXPECT_EQ(Ui::getStatusText(QString::fromLatin1(state)), QString::fromLatin1(text)) << state;

    const char* byCode[] = {"", "Online", "Do not disturb", "Invisible", "Away", "Offline", ""};
    for (int code = 0; code <= 6; ++code)
        EXPECT_EQ(Ui::getStatusTextByCode(code), QString::fromLatin1(byCode[code])) << code;
    EXPECT_EQ(Ui::getStatusTextByCode(-1), QString());
}

TEST_F(ListParamsTest, draftPreview)
{
    const QString sixty = QStringLiteral("0123456789").repeated(6);
    const auto preview = Ui::getDraftPreviewTextFor(sixty);
    EXPECT_EQ(preview.string(), QStringLiteral("Draft\n\"") + sixty.left(52) + QStringLiteral("...\""));
    ASSERT_EQ(preview.formatting().ranges().size(), 1u);
    const auto& bold = preview.formatting().ranges().front();
    EXPECT_EQ(bold.type, core::data::format_type::bold);
    EXPECT_EQ(bold.range.offset, 0);
    EXPECT_EQ(bold.range.length, 5);

    EXPECT_EQ(Ui::getDraftPreviewTextFor(QStringLiteral("short")).string(), QStringLiteral("Draft\n\"short\""));
    const QString exact = QString(52, QLatin1Char('x'));
    EXPECT_EQ(Ui::getDraftPreviewTextFor(exact).string(), QStringLiteral("Draft\n\"") + exact + QStringLiteral("\""));

    // an emoji across the cut is left out whole, never halved
    const QString emojiAtCut = QString(51, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("tail");
    const auto cut = Ui::getDraftPreviewTextFor(emojiAtCut).string();
    EXPECT_EQ(cut, QStringLiteral("Draft\n\"") + QString(51, QLatin1Char('a')) + QStringLiteral("...\""));

    // the chat's draft as the chat list model holds it
    Data::DlgState state;
    state.aimId = QStringLiteral("chat@chat.agent");
    state.lastMsgId = 5;
    state.draftText = QStringLiteral("see you");
    ASSERT_TRUE(QMetaObject::invokeMethod(Logic::GetRecentsModel(), "dlgStates", Qt::DirectConnection,
                                          Q_ARG(QVector<Data::DlgState>, QVector<Data::DlgState>{state})));
    EXPECT_EQ(Ui::getDraftPreviewText(state.aimId).string(), QStringLiteral("Draft\n\"see you\""));
    Logic::ResetRecentsModel();
}

TEST_F(ListParamsTest, unreadsCounterFromTheChatList)
{
    EXPECT_EQ(Ui::getUnreadsCounter().unreads, 0);
    QVector<Data::DlgState> states(2);
    states[0].aimId = QStringLiteral("ann@example.org");
    states[0].lastMsgId = 7;
    states[0].unreadCount = 3;
    states[1].aimId = QStringLiteral("bob@example.org");
    states[1].lastMsgId = 9;
    states[1].unreadCount = 2;
    states[1].attention = true;
    ASSERT_TRUE(
        QMetaObject::invokeMethod(Logic::GetRecentsModel(), "dlgStates", Qt::DirectConnection, Q_ARG(QVector<Data::DlgState>, states)));
    const auto counter = Ui::getUnreadsCounter();
    EXPECT_EQ(counter.unreads, 5);
    EXPECT_EQ(counter.unknownsUnreads, 0);
    EXPECT_TRUE(counter.attention);
    Logic::ResetRecentsModel();
}

TEST_F(ListParamsTest, itemWidthFromTheMainWindow)
{
    EXPECT_EQ(Ui::getRecentsItemWidth(true), 320);
    {
        Ui::MainWindow window(nullptr, false, false, QString());
        window.setMinimumSize(0, 0);
        window.resize(1000, 600);
        ASSERT_EQ(window.width(), 1000);
        EXPECT_EQ(Ui::getRecentsItemWidth(), 333);
        EXPECT_EQ(Ui::getRecentsItemWidth(true), 320);
    }
    EXPECT_EQ(Ui::getRecentsItemWidth(), 0);
}

TEST_F(ListParamsTest, specialItemTypes)
{
    for (int type = -1; type <= 30; ++type)
    {
        const bool special = type == 1 || type == 10 || type == 11 || type == 17 || type == 22 || type == 26;
        EXPECT_EQ(Ui::isSpecialItemType(type), special) << type;
    }
}

TEST_F(ListParamsTest, itemBackgroundsByState)
{
    using Styling::StyleVariable;
    const struct
    {
        bool hovered, selected, alternate;
        StyleVariable role;
    } cases[] = {
        {false, false, false, StyleVariable::BASE_GLOBALWHITE},   {false, false, true, StyleVariable::APP_PRIMARY_DARK},
        {true, false, false, StyleVariable::BASE_BRIGHT_INVERSE}, {true, false, true, StyleVariable::BACKGROUND_CONTEXT_MENU_HOVER_THEMED},
        {true, true, false, StyleVariable::PRIMARY_SELECTED},     {false, true, true, StyleVariable::PRIMARY_SELECTED},
    };
    for (const auto& c : cases)
    {
        QImage image(400, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            // list mode 8 keeps the fixed width when no width is given
            Ui::paintItemBackground(p, c.hovered, c.selected, 8, -1, 10, c.alternate);
        }
        const auto colour = Styling::getColor(c.role);
        EXPECT_EQ(QColor(image.pixel(319, 9)).rgb(), colour.rgb()) << int(c.role);
        EXPECT_EQ(qAlpha(image.pixel(320, 9)), 0);
        EXPECT_EQ(qAlpha(image.pixel(0, 10)), 0);
    }

    QImage image(100, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        Ui::paintItemBackground(p, false, false, 0, 50, 20, false);
    }
    EXPECT_NE(qAlpha(image.pixel(49, 19)), 0);
    EXPECT_EQ(qAlpha(image.pixel(50, 19)), 0);
}

TEST_F(ListParamsTest, densityBoundSmallSizes)
{
    const struct
    {
        int density, archiveIcon, spacing;
    } cases[] = {{0, 32, 8}, {1, 24, 8}, {2, 20, 12}};
    for (const auto& c : cases)
    {
        setDensity(c.density);
        EXPECT_EQ(Ui::archiveIconSize(), c.archiveIcon) << c.density;
        EXPECT_EQ(Ui::recentsItemSpacing(), c.spacing) << c.density;
    }
    EXPECT_EQ(Ui::listIconSize(true), QSize(16, 16));
    EXPECT_EQ(Ui::listIconSize(false), QSize(20, 20));
    EXPECT_FALSE(QPixmap(Ui::federationIconPath()).isNull());
}
