#include <QSignalSpy>

#include "gui/controls/TextWidget.h"
#include "gui/main_window/ConnectionStateWatcher.h"
#include "gui/main_window/ConnectionWidget.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/ProgressAnimation.h"
#include "gui/main_window/tests/sign_in_fixture.h"
#include "gui/statistics/GuiMetrics.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"
#include "gui/utils/InterConnector.h"

namespace connection_line_tests
{
    // The dispatcher over the fake core, with the metrics' clock on the test's.
    class ConnectionLine : public gui_testing::SignInTest
    {
    protected:
        void SetUp() override
        {
            SignInTest::SetUp();
            statistic::getGuiMetrics().setClock([this] { return now_; });
        }
        void TearDown() override
        {
            statistic::getGuiMetrics().setClock({});
            SignInTest::TearDown();
        }

        void state(const char* _text) { deliver("connection/state", 0, {{"state", _text}}); }
        static void setActive(bool _active) { Q_EMIT Utils::InterConnector::instance().activationChanged(_active); }

        // "id: name=value, ..." of every statistics event, in order
        QStringList statsLines() const
        {
            core_->wait_posted();
            QStringList out;
            for (const auto& m : core_->received("stats"))
                out.push_back(QString::number(m.collection.value(QStringLiteral("event")).toInt()) + QStringLiteral(": ") +
                              props(m).join(QStringLiteral(", ")));
            return out;
        }
    };
} // namespace connection_line_tests

using connection_line_tests::ConnectionLine;

TEST_F(ConnectionLine, textAndSpinnerFollowTheState)
{
    Ui::ConnectionWidget widget(nullptr);
    widget.show();
    EXPECT_EQ(widget.text(), QStringLiteral("Connecting")) << "the dispatcher starts out connecting";
    EXPECT_TRUE(widget.spinner()->isRunning());

    const struct
    {
        const char* state;
        QString text;
        bool turning;
    } cases[] = {
        {"updating", QStringLiteral("Updating"), true},     {"online", QStringLiteral("Online"), false},
        {"connecting", QStringLiteral("Connecting"), true}, {"something new", QString(), false},
        {"updating", QStringLiteral("Updating"), true},
    };
    for (const auto& c : cases)
    {
        state(c.state);
        EXPECT_EQ(widget.text(), c.text) << c.state;
        EXPECT_EQ(widget.spinner()->isStarted(), c.turning) << c.state;
        EXPECT_EQ(widget.spinner()->isRunning(), c.turning) << c.state;
        EXPECT_EQ(widget.findChild<Ui::TextWidget*>()->width() > 0, !c.text.isEmpty()) << c.state << ": sized to its text";
    }
}

TEST_F(ConnectionLine, suspendedAndHiddenSpinnersRest)
{
    Ui::ConnectionWidget widget(nullptr);
    widget.show();
    auto spinner = widget.spinner();
    widget.suspendAnimation();
    EXPECT_FALSE(spinner->isRunning());
    state("updating");
    EXPECT_FALSE(spinner->isRunning()) << "a suspended widget keeps its spinner still";
    EXPECT_EQ(widget.text(), QStringLiteral("Updating"));
    widget.resumeAnimation();
    EXPECT_TRUE(spinner->isRunning());

    // started while hidden, it turns once shown
    widget.hide();
    EXPECT_FALSE(spinner->isRunning());
    spinner->stop();
    spinner->start();
    EXPECT_FALSE(spinner->isRunning());
    widget.show();
    EXPECT_TRUE(spinner->isRunning());
    spinner->stop();
    EXPECT_FALSE(spinner->isRunning());
}

TEST_F(ConnectionLine, spinnerSizeAndPen)
{
    Ui::ProgressAnimation spinner;
    EXPECT_EQ(spinner.pen().width(), Utils::scaleValue(2));
    spinner.adjustSizeToProgress();
    EXPECT_EQ(spinner.size(), QSize(2 * Utils::scaleValue(2) + Utils::scaleValue(20), 2 * Utils::scaleValue(2) + Utils::scaleValue(20)));
    spinner.setProgressWidth(13.8);
    spinner.setProgressPenWidth(1.3);
    spinner.adjustSizeToProgress();
    EXPECT_EQ(spinner.width(), 15) << "2 x the whole pen width + the arc, truncated";
    spinner.setPenColor(Styling::ThemeColorKey(Styling::StyleVariable::BASE_PRIMARY));
    EXPECT_EQ(spinner.pen().color(), Styling::getParameters().getColor(Styling::StyleVariable::BASE_PRIMARY));
}

TEST_F(ConnectionLine, watcherReportsTheTimeTheUserSawAState)
{
    const struct
    {
        const char* name;
        const char* from;
        bool widget;
        bool active;
        int seconds;
        QStringList stats;
    } cases[] = {
        {"seven seconds",
         "connecting",
         true,
         true,
         7,
         {QStringLiteral("53009: duration=7, duration_interval=6-10"), QStringLiteral("53007: duration=7000")}},
        {"long",
         "connecting",
         true,
         true,
         75,
         {QStringLiteral("53009: duration=75, duration_interval=61+"), QStringLiteral("53007: duration=75000")}},
        {"inactive",
         "connecting",
         true,
         false,
         12,
         {QStringLiteral("53009: duration=0, duration_interval=0"), QStringLiteral("53007: duration=12000")}},
        {"no widget",
         "connecting",
         false,
         true,
         12,
         {QStringLiteral("53009: duration=0, duration_interval=0"), QStringLiteral("53007: duration=12000")}},
        {"updating",
         "updating",
         true,
         true,
         3,
         {QStringLiteral("53010: duration=3, duration_interval=1-5"), QStringLiteral("53008: duration=3000")}},
    };
    for (const auto& c : cases)
    {
        Ui::ConnectionStateWatcher watcher(nullptr);
        watcher.setClock([this] { return now_; });
        std::unique_ptr<Ui::ConnectionWidget> widget(c.widget ? new Ui::ConnectionWidget(nullptr) : nullptr);
        setActive(c.active);
        watcher.setState(c.from == std::string("connecting") ? Ui::ConnectionState::stateConnecting : Ui::ConnectionState::stateUpdating);
        now_ += c.seconds * 1000;
        core_->clear_received();
        watcher.setState(Ui::ConnectionState::stateOnline);
        EXPECT_EQ(statsLines(), c.stats) << c.name;
        core_->clear_received();
        watcher.setState(Ui::ConnectionState::stateOnline);
        now_ += 1000;
        watcher.setState(Ui::ConnectionState::stateUnknown);
        EXPECT_TRUE(statsLines().isEmpty()) << c.name << ": only a watched state is reported";
    }
}

TEST_F(ConnectionLine, watcherCountsOnlyActiveTimeAndFollowsTheDispatcher)
{
    Ui::MainWindow window(nullptr, true, false);
    auto watcher = window.connectionWatcher();
    ASSERT_NE(watcher, nullptr);
    watcher->setClock([this] { return now_; });
    setActive(true);
    state("online");
    Ui::ConnectionWidget widget(&window);
    state("connecting");
    now_ += 3000;
    setActive(false);
    now_ += 10000;
    setActive(true);
    now_ += 4500;
    core_->clear_received();
    state("updating");
    EXPECT_EQ(statsLines(),
              (QStringList{QStringLiteral("53009: duration=7, duration_interval=6-10"), QStringLiteral("53007: duration=17500")}));
}

TEST(ConnectionInterval, bucketsOfFiveSeconds)
{
    const std::pair<int64_t, const char*> cases[] = {{0, "0"}, {1, "1-5"}, {5, "1-5"}, {6, "6-10"}, {60, "56-60"}, {61, "61+"}, {-3, "-3"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(Ui::ConnectionStateWatcher::intervalText(seconds), QString::fromLatin1(text)) << seconds;
}

TEST_F(ConnectionLine, metricsReportOnlyAfterAStart)
{
    auto& metrics = statistic::getGuiMetrics();
    metrics.clear();
    metrics.reportUpdated();
    metrics.startUpdating();
    now_ += 250;
    metrics.reportUpdated();
    EXPECT_EQ(statsLines(), (QStringList{QStringLiteral("53008: duration=250")}));
}
