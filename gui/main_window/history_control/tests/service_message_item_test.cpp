#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include "gui/accessibility/AccessibleFactory.h"
#include "gui/controls/textrendering/TextRendering.h"
#include "gui/main_window/history_control/ServiceMessageItem.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/translator.h"

namespace service_message_item_test_detail
{
    using Ui::ServiceMessageItem;

    class ServiceMessageItemTest : public history_testing::HistoryTest
    {
    protected:
        void SetUp() override
        {
            history_testing::HistoryTest::SetUp();
            ServiceMessageItem::setClock([this] { return today; });
        }

        void TearDown() override
        {
            ServiceMessageItem::setClock({});
            history_testing::HistoryTest::TearDown();
        }

        static QString accessibleName(QWidget* _w)
        {
            QAccessible::installFactory(&Ui::Accessibility::customWidgetsFactory);
            auto iface = QAccessible::queryAccessibleInterface(_w);
            const auto name = iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
            QAccessible::removeFactory(&Ui::Accessibility::customWidgetsFactory);
            return name;
        }

        static QImage render(QWidget* _w)
        {
            QImage image(_w->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            _w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        }

        QDate today = QDate(2026, 12, 18);
    };

    TEST_F(ServiceMessageItemTest, DateTextFollowsTheInjectedDay)
    {
        struct Case
        {
            const char* name;
            QDate today;
            QDate date;
            QString expected;
        };
        const auto tr = Utils::getTranslator();
        const Case cases[] = {
            {"today", QDate(2026, 12, 18), QDate(2026, 12, 18), QStringLiteral("Today")},
            {"yesterday", QDate(2026, 12, 18), QDate(2026, 12, 17), QStringLiteral("Yesterday")},
            {"over new year", QDate(2027, 1, 1), QDate(2026, 12, 31), QStringLiteral("Yesterday")},
            {"this year", QDate(2026, 12, 18), QDate(2026, 3, 5), tr->formatDate(QDate(2026, 3, 5), true)},
            {"older year", QDate(2026, 12, 18), QDate(2025, 3, 5), tr->formatDate(QDate(2025, 3, 5), false)},
            {"future", QDate(2026, 12, 18), QDate(2026, 12, 25), tr->formatDate(QDate(2026, 12, 25), true)},
        };
        for (const auto& c : cases)
        {
            today = c.today;
            ServiceMessageItem item(nullptr, false);
            item.setDate(c.date);
            EXPECT_EQ(item.formatRecentsText(), c.expected) << c.name;
        }
        EXPECT_FALSE(tr->formatDate(QDate(2026, 3, 5), true).contains(QStringLiteral("2026")));
        EXPECT_TRUE(tr->formatDate(QDate(2025, 3, 5), false).contains(QStringLiteral("2025")));
    }

    TEST_F(ServiceMessageItemTest, DayCheckTurnsTodayIntoYesterdayAfterMidnight)
    {
        ServiceMessageItem item(nullptr, false);
        item.setDate(today);
        ASSERT_EQ(item.formatRecentsText(), QStringLiteral("Today"));
        ASSERT_EQ(item.dayCheckTimer()->interval(), 60000);
        EXPECT_TRUE(item.dayCheckTimer()->isActive());

        controls_testing::fire(item.dayCheckTimer());
        EXPECT_EQ(item.formatRecentsText(), QStringLiteral("Today"));

        today = today.addDays(1);
        controls_testing::fire(item.dayCheckTimer());
        EXPECT_EQ(item.formatRecentsText(), QStringLiteral("Yesterday"));
        EXPECT_EQ(accessibleName(&item), QStringLiteral("AS HistoryPage messageDate Yesterday"));
    }

    TEST_F(ServiceMessageItemTest, DayCheckLeavesItemsWithoutADateAlone)
    {
        ServiceMessageItem plate(nullptr, false);
        plate.setNew();
        today = today.addDays(1);
        controls_testing::fire(plate.dayCheckTimer());
        EXPECT_EQ(plate.formatRecentsText(), QStringLiteral("New messages"));
        EXPECT_TRUE(plate.isNew());
    }

    TEST_F(ServiceMessageItemTest, SameDateTwiceRecomputesNothing)
    {
        ServiceMessageItem item(nullptr, false);
        item.setDate(today);
        item.setFixedHeight(99);
        today = today.addDays(1);
        item.setDate(QDate(2026, 12, 18));
        EXPECT_EQ(item.formatRecentsText(), QStringLiteral("Today"));
        EXPECT_EQ(item.height(), 99);

        item.setDate(QDate(2026, 12, 18).addDays(-3));
        EXPECT_EQ(item.height(), 36);
    }

    TEST_F(ServiceMessageItemTest, KindsHeightsAndNames)
    {
        ServiceMessageItem list(nullptr, false);
        EXPECT_EQ(list.height(), 36);
        EXPECT_TRUE(list.isDate());
        EXPECT_TRUE(list.isServiceItem());
        EXPECT_FALSE(list.isOutgoing());
        EXPECT_EQ(list.getTime(), -1);
        EXPECT_EQ(list.getMediaType(), Ui::MediaType::noMedia);
        EXPECT_FALSE(list.isThreadAllowed());
        EXPECT_FALSE(list.supportsThreadsAndReactions());
        list.setDate(today);
        EXPECT_EQ(accessibleName(&list), QStringLiteral("AS HistoryPage messageDate Today"));

        ServiceMessageItem divider(nullptr, false);
        divider.setNew();
        EXPECT_TRUE(divider.isNew());
        EXPECT_EQ(divider.height(), 32);
        EXPECT_EQ(divider.formatRecentsText(), QStringLiteral("New messages"));
        EXPECT_EQ(accessibleName(&divider), QStringLiteral("AS HistoryPage messageNew"));
        divider.setDate(today);
        EXPECT_TRUE(divider.isDate());
        EXPECT_EQ(divider.height(), 36);

        ServiceMessageItem floating(nullptr, true);
        EXPECT_EQ(floating.height(), 48);
        EXPECT_TRUE(floating.isOverlay());
        EXPECT_TRUE(floating.isFloating());
        EXPECT_EQ(accessibleName(&floating), QStringLiteral("AS HistoryPage messageOverlay "));
        floating.setDate(today.addDays(-1));
        EXPECT_TRUE(floating.isDate());
        EXPECT_TRUE(floating.isFloating());
        EXPECT_EQ(floating.height(), 48);
        EXPECT_EQ(accessibleName(&floating), QStringLiteral("AS HistoryPage messageDate Yesterday (floating)"));
    }

    TEST_F(ServiceMessageItemTest, NewOnAFloatingItemWithoutADateChangesOnlyItsText)
    {
        ServiceMessageItem floating(nullptr, true);
        floating.setFixedWidth(400);
        floating.setNew();
        EXPECT_TRUE(floating.isOverlay());
        EXPECT_EQ(floating.height(), 48);
        EXPECT_EQ(floating.formatRecentsText(), QStringLiteral("New messages"));
        EXPECT_EQ(floating.pillRect().center(), floating.rect().center());
        EXPECT_EQ(accessibleName(&floating), QStringLiteral("AS HistoryPage messageOverlay New messages"));
    }

    TEST_F(ServiceMessageItemTest, PillGeometryAndFill)
    {
        ServiceMessageItem item(nullptr, false);
        item.setFixedWidth(400);
        item.setDate(today);
        const auto pill = item.pillRect();
        const auto textWidth = item.textUnit()->desiredWidth();
        ASSERT_GT(textWidth, 0);
        EXPECT_EQ(pill.height(), 24);
        EXPECT_EQ(pill.width(), textWidth + 2 * 12);
        EXPECT_EQ(pill.top(), 2);
        EXPECT_EQ(pill.left(), (400 - pill.width()) / 2);

        const auto image = render(&item);
        const auto white = Styling::getParameters().getColor(Styling::StyleVariable::BASE_GLOBALWHITE);
        // between the pill's rounded end and the text
        EXPECT_EQ(QColor(image.pixel(pill.left() + 8, pill.center().y())).rgb(), white.rgb());
        EXPECT_EQ(qAlpha(image.pixel(2, pill.center().y())), 0);
    }

    TEST_F(ServiceMessageItemTest, DividerPlateInsideItsMargins)
    {
        ServiceMessageItem divider(nullptr, false);
        divider.setContact(QStringLiteral("peer@uin"));
        divider.setFixedWidth(400);
        divider.setNew();
        EXPECT_EQ(divider.newPlateRect(), QRect(52, 2, 400 - 104, 32 - 12));

        const auto image = render(&divider);
        const auto plate = divider.newPlateRect();
        const auto background = Styling::getParameters(divider.getChatIdForStyle()).getColor(Styling::StyleVariable::NEWPLATE_BACKGROUND);
        EXPECT_EQ(QColor(image.pixel(plate.left() + 6, plate.center().y())).rgb(), background.rgb());
        EXPECT_EQ(qAlpha(image.pixel(plate.left() - 2, plate.center().y())), 0);
        EXPECT_EQ(qAlpha(image.pixel(plate.center().x(), plate.bottom() + 3)), 0);
        // the rounded corner leaves the very corner pixel (nearly) clear
        EXPECT_LT(qAlpha(image.pixel(plate.topLeft())), 200);

        EXPECT_EQ(divider.textUnit()->getColorKey().style(), Styling::StyleVariable::NEWPLATE_TEXT);
        EXPECT_EQ(divider.textUnit()->getColorKey().aimId(), divider.getChatIdForStyle());
    }
} // namespace service_message_item_test_detail
