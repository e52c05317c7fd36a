#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/utils/AutomationQuery.h"
#include "gui/utils/InterConnector.h"
#include "tests/support/source_tree.h"

namespace automation_query_test_detail
{
    using Utils::AutomationQuery;

    // Waits for an event with a generous limit; nothing is timed.
    template <typename Condition> bool waitFor(Condition _condition)
    {
        QElapsedTimer limit;
        limit.start();
        while (!_condition())
        {
            if (limit.elapsed() > 30000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    class AutomationQueryTest : public gui_testing::DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            ASSERT_TRUE(dir_.isValid());
            path_ = dir_.filePath(QStringLiteral("query.sock"));
            query_ = std::make_unique<AutomationQuery>();
            ASSERT_TRUE(query_->listen(path_));
        }

        void TearDown() override
        {
            AutomationQuery::setHistoryTopProvider(nullptr, {});
            query_.reset();
            DispatcherTest::TearDown();
        }

        // One request line over the socket, its answer line back.
        QJsonObject ask(const QByteArray& _line)
        {
            QLocalSocket socket;
            socket.connectToServer(path_);
            EXPECT_TRUE(waitFor([&socket] { return socket.state() == QLocalSocket::ConnectedState; }));
            socket.write(_line + '\n');
            socket.flush();
            EXPECT_TRUE(waitFor([&socket] { return socket.canReadLine(); }));
            return QJsonDocument::fromJson(socket.readLine()).object();
        }

        QJsonObject ask(const QJsonObject& _request) { return ask(QJsonDocument(_request).toJson(QJsonDocument::Compact)); }

        QTemporaryDir dir_;
        QString path_;
        std::unique_ptr<AutomationQuery> query_;
    };

    TEST_F(AutomationQueryTest, FindsVisibleWidgetsByEitherName)
    {
        QWidget window;
        window.setGeometry(100, 120, 300, 200);
        auto byProperty = new QWidget(&window);
        byProperty->setProperty("automationName", QStringLiteral("AS Test panel"));
        byProperty->setGeometry(10, 20, 50, 40);
        auto byAccessible = new QWidget(&window);
        byAccessible->setAccessibleName(QStringLiteral("AS Test accessible"));
        byAccessible->setGeometry(70, 20, 30, 30);
        auto hidden = new QWidget(&window);
        hidden->setProperty("automationName", QStringLiteral("AS Test hidden"));
        hidden->hide();
        window.show();

        const auto found = ask(QJsonObject{{"query", "widget"}, {"name", "AS Test panel"}});
        EXPECT_TRUE(found.value("ok").toBool());
        EXPECT_TRUE(found.value("found").toBool());
        const auto origin = byProperty->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(found.value("x").toInt(), origin.x());
        EXPECT_EQ(found.value("y").toInt(), origin.y());
        EXPECT_EQ(found.value("width").toInt(), 50);
        EXPECT_EQ(found.value("height").toInt(), 40);

        EXPECT_TRUE(ask(QJsonObject{{"query", "widget"}, {"name", "AS Test accessible"}}).value("found").toBool());
        for (const auto name : {"AS Test hidden", "AS Test nowhere"})
        {
            const auto missing = ask(QJsonObject{{"query", "widget"}, {"name", name}});
            EXPECT_TRUE(missing.value("ok").toBool()) << name;
            EXPECT_FALSE(missing.value("found").toBool()) << name;
        }
        EXPECT_FALSE(ask(QJsonObject{{"query", "widget"}}).value("ok").toBool());
    }

    TEST_F(AutomationQueryTest, ListsTheChatsWithAPage)
    {
        auto& hub = Utils::InterConnector::instance();
        hub.clearPages();
        EXPECT_EQ(ask(QJsonObject{{"query", "history_pages"}}).value("chats").toArray(), QJsonArray());

        Ui::HistoryControlPage b(QStringLiteral("b@uin"));
        Ui::HistoryControlPage a(QStringLiteral("a@chat.agent"));
        hub.addPage(&b);
        hub.addPage(&a);
        EXPECT_EQ(ask(QJsonObject{{"query", "history_pages"}}).value("chats").toArray(),
                  (QJsonArray{QStringLiteral("a@chat.agent"), QStringLiteral("b@uin")}));
        hub.removePage(&a);
        EXPECT_EQ(ask(QJsonObject{{"query", "history_pages"}}).value("chats").toArray(), QJsonArray{QStringLiteral("b@uin")});
        hub.clearPages();
    }

    TEST_F(AutomationQueryTest, HistoryTopComesFromTheViewWhileItLives)
    {
        EXPECT_EQ(ask(QJsonObject{{"query", "history_top"}}).value("error").toString(), QStringLiteral("no history view"));

        auto view = std::make_unique<QObject>();
        std::optional<AutomationQuery::HistoryTop> top;
        AutomationQuery::setHistoryTopProvider(view.get(), [&top] { return top; });
        EXPECT_EQ(ask(QJsonObject{{"query", "history_top"}}).value("error").toString(), QStringLiteral("no visible row"));

        top = AutomationQuery::HistoryTop{6000000000123, -17};
        const auto answer = ask(QJsonObject{{"query", "history_top"}});
        EXPECT_TRUE(answer.value("ok").toBool());
        EXPECT_EQ(answer.value("id").toString(), QStringLiteral("6000000000123"));
        EXPECT_EQ(answer.value("y").toInt(), -17);

        view.reset();
        EXPECT_FALSE(ask(QJsonObject{{"query", "history_top"}}).value("ok").toBool());
    }

    TEST_F(AutomationQueryTest, BadRequestsGetAClearErrorAndTheConnectionGoesOn)
    {
        QLocalSocket socket;
        socket.connectToServer(path_);
        ASSERT_TRUE(waitFor([&socket] { return socket.state() == QLocalSocket::ConnectedState; }));
        socket.write("not json\n{\"query\": \"shutdown\"}\n{\"query\": \"history_pages\"}\n");
        QStringList errors;
        QJsonObject last;
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE(waitFor([&socket] { return socket.canReadLine(); }));
            last = QJsonDocument::fromJson(socket.readLine()).object();
            errors.push_back(last.value("error").toString());
        }
        EXPECT_EQ(errors, (QStringList{QStringLiteral("bad request"), QStringLiteral("unknown query"), QString()}));
        EXPECT_TRUE(last.value("ok").toBool());
    }

    TEST_F(AutomationQueryTest, AStaleSocketFileIsReplaced)
    {
        query_.reset();
        QFile stale(path_);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
        query_ = std::make_unique<AutomationQuery>();
        ASSERT_TRUE(query_->listen(path_));
        EXPECT_TRUE(ask(QJsonObject{{"query", "history_pages"}}).value("ok").toBool());
    }

    TEST_F(AutomationQueryTest, TheScriptsClientAsksAndReportsByItsExitStatus)
    {
        QWidget window;
        window.setProperty("automationName", QStringLiteral("AS Test window"));
        window.setGeometry(50, 60, 200, 100);
        window.show();

        struct Case
        {
            QStringList args;
            int exitCode;
            QString contains;
        };
        const Case cases[] = {
            {{QStringLiteral("widget"), QStringLiteral("AS Test window")}, 0, QStringLiteral("\"found\":true")},
            {{QStringLiteral("widget"), QStringLiteral("AS Test none")}, 1, QStringLiteral("\"found\":false")},
            {{QStringLiteral("history_top")}, 1, QStringLiteral("no history view")},
        };
        const auto client = testing_support::source_path(QStringLiteral("gui/tests/e2e/automation_query.py"));
        for (const auto& c : cases)
        {
            QProcess process;
            process.start(QStringLiteral("python3"), QStringList{client, QStringLiteral("--socket"), path_} + c.args);
            ASSERT_TRUE(waitFor([&process] { return process.state() == QProcess::NotRunning; })) << c.args.join(' ').toStdString();
            EXPECT_EQ(process.exitCode(), c.exitCode) << c.args.join(' ').toStdString();
            EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).contains(c.contains)) << c.args.join(' ').toStdString();
        }

        QProcess unreachable;
        unreachable.start(QStringLiteral("python3"), {client, QStringLiteral("--socket"), dir_.filePath(QStringLiteral("none.sock")),
                                                      QStringLiteral("history_pages")});
        ASSERT_TRUE(waitFor([&unreachable] { return unreachable.state() == QProcess::NotRunning; }));
        EXPECT_EQ(unreachable.exitCode(), 2);
    }
} // namespace automation_query_test_detail
