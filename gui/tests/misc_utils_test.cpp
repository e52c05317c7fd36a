#include <gtest/gtest.h>

#include <QCommonStyle>
#include <QGraphicsDropShadowEffect>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>
#include <QScrollerProperties>
#include <QTemporaryDir>

#include "common.shared/utils/chat_id.h"
#include "common.shared/utils/paths.h"
#include "core/proxy_settings_manager.h"
#include "gui/controls/Toast.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/IgnoreModel.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/misc_utils.h"
#include "gui/utils/utils.h"

namespace
{
    QList<Ui::Toast*> toastsOf(QWidget& _window)
    {
        return _window.findChildren<Ui::Toast*>();
    }
} // namespace

TEST(MiscUtils, clickOrDrag)
{
    const std::tuple<QPoint, QPoint, int, bool> cases[] = {
        {{10, 10}, {14, 10}, 0, true},  {{10, 10}, {15, 10}, 0, false},  {{10, 10}, {10, 6}, 0, true},  {{10, 10}, {5, 10}, 0, false},
        {{10, 10}, {19, 19}, 10, true}, {{10, 10}, {20, 10}, 10, false}, {{10, 10}, {10, 10}, 1, true},
    };
    for (const auto& [pressed, released, distance, expected] : cases)
        EXPECT_EQ(Utils::clicked(pressed, released, distance), expected) << released.x() << "," << released.y() << " / " << distance;
}

TEST(MiscUtils, windowRects)
{
    EXPECT_EQ(Utils::GetMainRect(), QRect());
    EXPECT_EQ(Utils::GetWindowRect(nullptr), QRect());
    QWidget widget;
    widget.setGeometry(10, 20, 300, 200);
    EXPECT_EQ(Utils::GetWindowRect(&widget), widget.geometry());
    Ui::MainWindow window(nullptr, false, false, QString());
    window.setGeometry(30, 40, 800, 600);
    EXPECT_EQ(Utils::GetMainRect(), window.geometry());
}

TEST(MiscUtils, loadStyleFillsFontsAndScales)
{
    QTemporaryDir dir;
    auto write = [&dir](const QString& _name, const QByteArray& _text)
    {
        QFile file(dir.filePath(_name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(_text);
        return file.fileName();
    };
    const auto qss = write(QStringLiteral("page.qss"), "QLabel{font-family: %FONT_FAMILY_MEDIUM%;margin: 4dip;}");
    Utils::setScaleCoefficient(2.0);
    const auto style = Utils::LoadStyle(qss);
    Utils::setScaleCoefficient(1.0);
    EXPECT_TRUE(style.contains(QLatin1String("Source Sans Pro"))) << qPrintable(style);
    EXPECT_TRUE(style.contains(QLatin1String("margin: 8px;"))) << qPrintable(style);
    EXPECT_FALSE(style.contains(QLatin1Char('%')));

    EXPECT_TRUE(Utils::LoadStyle(write(QStringLiteral("empty.qss"), QByteArray())).isEmpty());
    EXPECT_TRUE(Utils::LoadStyle(dir.filePath(QStringLiteral("missing.qss"))).isEmpty());
    EXPECT_TRUE(Utils::LoadStyle(QStringLiteral(":/qss/no_such_sheet")).isEmpty());
}

TEST(MiscUtils, widgetStyleAndShadowBelongToTheWidget)
{
    QPointer<QStyle> style = new QCommonStyle;
    QPointer<QGraphicsEffect> shadow;
    {
        QWidget widget;
        Utils::setWidgetStyle(&widget, style);
        EXPECT_EQ(widget.style(), style);
        Utils::setScaleCoefficient(2.0);
        Utils::applyDropShadow(&widget);
        Utils::setScaleCoefficient(1.0);
        auto effect = qobject_cast<QGraphicsDropShadowEffect*>(widget.graphicsEffect());
        ASSERT_NE(effect, nullptr);
        shadow = effect;
        EXPECT_EQ(effect->blurRadius(), 32);
        EXPECT_EQ(effect->offset(), QPointF(0, 4));
        EXPECT_NEAR(effect->color().alphaF(), 0.3, 0.01);
    }
    EXPECT_TRUE(style.isNull());
    EXPECT_TRUE(shadow.isNull());
    // a null widget takes nothing
    QCommonStyle kept;
    Utils::setWidgetStyle(nullptr, &kept);
    EXPECT_EQ(kept.parent(), nullptr);
}

TEST(MiscUtils, pngOrBmpByContent)
{
    QTemporaryDir dir;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"png_named.jpg", "PNG", true},
        {"bmp.bmp", "BMP", true},
        {"jpeg_named.png", "JPEG", false},
    };
    for (const auto& [name, format, expected] : cases)
    {
        const auto path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(image.save(path, format));
        EXPECT_EQ(Utils::isPngOrBmp(path), expected) << name;
    }
    EXPECT_FALSE(Utils::isPngOrBmp(dir.filePath(QStringLiteral("missing.png"))));
}

TEST(MiscUtils, smartrepliesForChatsAndContacts)
{
    const QString chat = QStringLiteral("1001@chat.hollis");
    const QString readonlyChat = QStringLiteral("1002@chat.hollis");
    const QString unknownChat = QStringLiteral("1003@chat.hollis");
    const QString contact = QStringLiteral("alice@example.org");
    auto contacts = Logic::GetContactListModel();
    contacts->setKind(chat, {true, false, false, false});
    contacts->setKind(readonlyChat, {true, false, false, true});

    EXPECT_TRUE(Utils::canShowSmartreplies(contact));
    EXPECT_TRUE(Utils::canShowSmartreplies(chat));
    EXPECT_FALSE(Utils::canShowSmartreplies(readonlyChat));
    // a group chat that is not in the contact list
    EXPECT_FALSE(Utils::canShowSmartreplies(unknownChat));

    Logic::GetIgnoreModel()->setIgnored(contact, true);
    EXPECT_FALSE(Utils::canShowSmartreplies(contact));
    Logic::GetIgnoreModel()->setIgnored(contact, false);

    Utils::getSelectionManager()->setMultiselect(true, chat);
    EXPECT_FALSE(Utils::canShowSmartreplies(chat));
    EXPECT_TRUE(Utils::canShowSmartreplies(contact));
    Utils::getSelectionManager()->setMultiselect(false, chat);
    EXPECT_TRUE(Utils::canShowSmartreplies(chat));
}

TEST(MiscUtils, idPredicates)
{
    EXPECT_TRUE(common::utils::isChat(QStringLiteral("12345@chat.hollis")));
    EXPECT_FALSE(common::utils::isChat(QStringLiteral("12345@Chat.Hollis")));
    EXPECT_FALSE(common::utils::isChat(QStringLiteral("12345@guest")));
    EXPECT_TRUE(Utils::isGuestAimId(QStringLiteral("12345@guest")));
    EXPECT_TRUE(Utils::isGuestAimId(QStringLiteral("x@guest.example")));
    EXPECT_FALSE(Utils::isGuestAimId(QStringLiteral("12345@Guest")));
}

TEST(MiscUtils, proxyFileIsTheOneTheCoreImports)
{
    // whatever is asked for: a folder other users can write would let them set this user's proxy
    const auto core = core::proxy_settings_manager::proxy_ini_path();
    ASSERT_FALSE(core.isEmpty());
    EXPECT_EQ(common::utils::getProxySettingsPath(true), core);
    EXPECT_EQ(common::utils::getProxySettingsPath(false), core);
}

TEST(MiscUtils, statusSetToast)
{
    // no main window: nothing to show over, nothing breaks
    Statuses::showStatusSetToast(0);

    Ui::MainWindow window(nullptr, false, false, QString());
    window.initWindow(false);
    Statuses::showStatusSetToast(0);
    auto toasts = toastsOf(window);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.front()->text(), QStringLiteral("Status is set"));
    EXPECT_EQ(toasts.front()->objectName(), QStringLiteral("toast"));
    delete toasts.front();

    const std::pair<int64_t, const char*> durations[] = {
        {1800, "Status is set for 30 minutes"},
        {3600, "Status is set for 1 hour"},
        {2 * 86400, "Status is set for 2 days"},
    };
    for (const auto& [seconds, text] : durations)
    {
        Statuses::showStatusSetToast(seconds);
        toasts = toastsOf(window);
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts.front()->text(), QString::fromLatin1(text));
        delete toasts.front();
    }
}

TEST(MiscUtils, touchScrolling)
{
    Utils::grabTouchWidget(nullptr, true); // nothing for no widget

    QScrollArea area;
    auto viewport = area.viewport();
    Utils::grabTouchWidget(viewport, true);
    EXPECT_FALSE(QScroller::hasScroller(viewport)) << "the feel is given only to a scroller that exists";
    Utils::grabTouchWidget(viewport);
    ASSERT_TRUE(QScroller::hasScroller(viewport));
    Utils::grabTouchWidget(viewport, true);
    const auto properties = QScroller::scroller(viewport)->scrollerProperties();
    EXPECT_DOUBLE_EQ(properties.scrollMetric(QScrollerProperties::DragStartDistance).toDouble(), 0.01);
    EXPECT_DOUBLE_EQ(properties.scrollMetric(QScrollerProperties::MaximumVelocity).toDouble(), 0.5);
    EXPECT_EQ(properties.scrollMetric(QScrollerProperties::VerticalOvershootPolicy).value<QScrollerProperties::OvershootPolicy>(),
              QScrollerProperties::OvershootAlwaysOff);
}
