#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "gui/controls/LabelEx.h"
#include "gui/controls/WaitingWidget.h"
#include "gui/controls/TextWidget.h"
#include "gui/main_window/ProgressAnimation.h"
#include "gui/controls/WidgetsNavigator.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/main_window/MainStackedWidget.h"
#include "gui/styles/ThemeParameters.h"

using namespace controls_testing;
using Styling::StyleVariable;

namespace small_widgets_test_detail
{
    using SmallWidgetsTest = ControlsTest;

    // Collects the warnings logged while it lives.
    class WarningLog
    {
    public:
        WarningLog() { previous_ = qInstallMessageHandler(&WarningLog::handler); }
        ~WarningLog() { qInstallMessageHandler(previous_); }
        static QStringList& lines()
        {
            static QStringList list;
            return list;
        }

    private:
        static void handler(QtMsgType _type, const QMessageLogContext&, const QString& _text)
        {
            if (_type == QtWarningMsg)
                lines() << _text;
        }
        QtMessageHandler previous_;
    };
} // namespace small_widgets_test_detail
using namespace small_widgets_test_detail;

TEST_F(SmallWidgetsTest, labelColoursClicksAndThemeChange)
{
    QWidget parent;
    Ui::LabelEx label(&parent);
    label.resize(100, 20);
    label.setColors(StyleVariable::TEXT_PRIMARY, Styling::ThemeColorKey(), Styling::ThemeColorKey());
    const auto normal = Styling::getColor(StyleVariable::TEXT_PRIMARY);
    enter(&label);
    EXPECT_EQ(label.textColor(), normal);
    press(&label);
    EXPECT_EQ(label.textColor(), normal);
    int clicks = 0;
    QObject::connect(&label, &Ui::LabelEx::clicked, [&clicks] { ++clicks; });
    release(&label, Qt::LeftButton, QPoint(150, 5));
    EXPECT_EQ(clicks, 0) << "released outside";
    press(&label);
    release(&label);
    EXPECT_EQ(clicks, 1);

    // a theme change recolours it when it paints next
    label.setColor(Styling::ThemeColorKey(StyleVariable::BASE_PRIMARY));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    QImage image(label.size(), QImage::Format_ARGB32);
    label.render(&image);
    EXPECT_EQ(label.textColor(), Styling::getColor(StyleVariable::BASE_PRIMARY));
}

TEST_F(SmallWidgetsTest, sizedViewColumnsAndStackedWidgetTabs)
{
    QStandardItemModel model(2, 2);
    Ui::SizedView view;
    view.setModel(&model);
    view.resize(400, 200);
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
    EXPECT_EQ(view.header()->sectionSize(0), int(0.65 * view.width()));
    EXPECT_EQ(view.header()->sectionSize(1), int(0.3 * view.width()));

    Ui::StackedWidget stack;
    QWidget* first = new QWidget;
    QWidget* second = new QWidget;
    EXPECT_EQ(stack.addTab(first), 0);
    EXPECT_EQ(stack.currentWidget(), first);
    EXPECT_EQ(stack.addTab(second), 1);
    stack.setCurrentIndex(1);
    WarningLog log;
    WarningLog::lines().clear();
    EXPECT_EQ(stack.addTab(first), 0);
    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.currentWidget(), second);
    EXPECT_TRUE(WarningLog::lines().contains(QStringLiteral("widget is already in QStackedWidget")));
}

TEST_F(SmallWidgetsTest, mainStackedWidgetWaitsWhileLocked)
{
    Ui::MainStackedWidget stack;
    QWidget a;
    QWidget b;
    stack.addWidget(&a);
    stack.addWidget(&b);
    Ui::LocalPIN::instance()->setLocked(true);
    stack.setCurrentIndex(1);
    EXPECT_EQ(stack.currentIndex(), 0);
    stack.setCurrentWidget(&b);
    EXPECT_EQ(stack.currentIndex(), 0);
    stack.setCurrentWidget(&b, Ui::MainStackedWidget::Yes);
    EXPECT_EQ(stack.currentIndex(), 1);
    Ui::LocalPIN::instance()->setLocked(false);
    stack.setCurrentIndex(0);
    EXPECT_EQ(stack.currentIndex(), 0);
    stack.removeWidget(&a);
    stack.removeWidget(&b);
}

TEST_F(SmallWidgetsTest, navigatorHistoryLevelsAndRemovedPages)
{
    Ui::WidgetsNavigator nav;
    auto root = new QWidget;
    auto a = new QWidget;
    auto b = new QWidget;
    auto low = new QWidget;
    EXPECT_EQ(nav.addWidget(root), 100);
    EXPECT_EQ(nav.addWidget(a), 100);
    nav.addWidget(b);
    EXPECT_EQ(nav.rootWidget(), root);
    nav.insertWidget(5, low);
    EXPECT_EQ(nav.rootWidget(), low) << "the first page of the lowest level";
    nav.removeWidget(low);
    delete low;
    EXPECT_EQ(nav.rootWidget(), root);

    nav.push(a);
    nav.push(a);
    EXPECT_EQ(nav.historySize(), 1);
    nav.push(b);
    nav.pop();
    EXPECT_EQ(nav.currentWidget(), a);
    nav.pop();
    EXPECT_EQ(nav.currentWidget(), root);
    EXPECT_EQ(nav.historySize(), 0);

    // a page under two levels leaves both; a deleted page in the history is skipped
    nav.insertWidget(3, a);
    EXPECT_EQ(nav.rootWidget(), a);
    nav.removeWidget(a);
    EXPECT_EQ(nav.rootWidget(), root);
    nav.addWidget(a);
    nav.push(b);
    nav.push(a);
    nav.push(root);
    delete a;
    nav.pop();
    EXPECT_EQ(nav.currentWidget(), b);
}

TEST_F(SmallWidgetsTest, pictureFromAFileAlignedWithOffsets)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("red.png"));
    QImage red(20, 10, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path));

    Ui::PictureWidget picture(nullptr, path, true);
    ASSERT_FALSE(picture.pixmap().isNull());
    EXPECT_EQ(picture.pixmap().size(), QSize(20, 10));
    picture.resize(60, 40);
    const auto shot = [&picture]
    {
        QImage image(picture.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        picture.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    struct Case
    {
        Qt::Alignment alignment;
        QPoint offsets;
        QPoint topLeft; // where the picture starts
    };
    const Case cases[] = {
        {Qt::AlignCenter, {}, {20, 15}},
        {Qt::AlignLeft | Qt::AlignTop, {}, {0, 0}},
        {Qt::AlignRight | Qt::AlignBottom, {}, {40, 30}},
        {Qt::AlignLeft | Qt::AlignTop, {5, 3}, {5, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "alignment " << int(c.alignment) << " offsets " << c.offsets.x() << "," << c.offsets.y());
        picture.setAlignment(c.alignment);
        picture.setOffsets(c.offsets.x(), c.offsets.y());
        const auto image = shot();
        EXPECT_EQ(image.pixelColor(c.topLeft), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(c.topLeft + QPoint(19, 9)), QColor(Qt::red));
        if (c.topLeft.x() > 0)
        {
            EXPECT_EQ(image.pixelColor(c.topLeft - QPoint(1, 0)).alpha(), 0);
        }
        if (c.topLeft.y() + 10 < picture.height())
        {
            EXPECT_EQ(image.pixelColor(c.topLeft + QPoint(0, 10)).alpha(), 0);
        }
    }

    // a missing or unreadable file leaves an empty picture that paints nothing
    Ui::PictureWidget missing(nullptr, dir.filePath(QStringLiteral("absent.png")), true);
    EXPECT_TRUE(missing.pixmap().isNull());
    const QString garbage = dir.filePath(QStringLiteral("garbage.png"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    picture.setImage(garbage, true);
    EXPECT_TRUE(picture.pixmap().isNull());
}

TEST_F(SmallWidgetsTest, waitingPageTurnsOnlyWhileShown)
{
    QWidget window;
    window.resize(300, 300);
    auto page = new Ui::WaitingWidget(QStringLiteral("Page is loading..."), &window);
    page->resize(300, 300);
    auto spinner = page->progress();
    EXPECT_EQ(spinner->size(), QSize(2 * 2 + 32, 2 * 2 + 32)) << "twice the pen and the arc";
    EXPECT_EQ(page->findChildren<Ui::TextWidget*>().size(), 1);

    page->start();
    EXPECT_TRUE(spinner->isStarted());
    EXPECT_FALSE(spinner->isRunning()) << "hidden: nothing turns";
    window.show();
    EXPECT_TRUE(spinner->isRunning());
    window.hide();
    EXPECT_FALSE(spinner->isRunning());
    window.show();
    EXPECT_TRUE(spinner->isRunning()) << "shown again, it turns again";
    page->stop();
    EXPECT_FALSE(spinner->isRunning());

    QImage image(page->size(), QImage::Format_ARGB32);
    page->render(&image);
    EXPECT_EQ(image.pixelColor(3, 3), Styling::getColor(StyleVariable::BASE_GLOBALWHITE)) << "the theme's background";

    Ui::WaitingWidget bare(QString(), nullptr);
    EXPECT_TRUE(bare.findChildren<Ui::TextWidget*>().isEmpty()) << "an empty text: the spinner alone";
}
