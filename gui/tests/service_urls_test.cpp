#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "common.shared/config/config.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/memory_stats/gui_memory_monitor.h"
#include "gui/my_info.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/tests/log_capture.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/ServiceUrlsManager.h"

using gui_testing::DispatcherTest;

namespace
{
    struct ParseCase
    {
        const char* url;
        Utils::ServiceRequest::Type type;
        int32_t command = -1; // internal commands
        const char* uin = "";
        int32_t maxLogs = 0;
        int32_t maxDumps = 0;
    };

    void expectParsed(const ParseCase& _case)
    {
        SCOPED_TRACE(_case.url);
        const auto request = Utils::parseServiceUrl(QString::fromLatin1(_case.url));
        if (_case.type == Utils::ServiceRequest::None)
        {
            EXPECT_EQ(request, nullptr);
            return;
        }
        ASSERT_NE(request, nullptr);
        ASSERT_EQ(request->type, _case.type);
        if (auto internal = dynamic_cast<const Utils::InternalServiceRequest*>(request.get()))
            EXPECT_EQ(internal->command, _case.command);
        if (auto server = dynamic_cast<const Utils::SendLogsToServerRequest*>(request.get()))
            EXPECT_EQ(server->maxLogs, _case.maxLogs);
        if (auto contact = dynamic_cast<const Utils::SendLogsToUinRequest*>(request.get()))
        {
            EXPECT_EQ(contact->uin, _case.uin);
            EXPECT_EQ(contact->maxLogs, _case.maxLogs);
            EXPECT_EQ(contact->maxDumps, _case.maxDumps);
        }
    }

    // Log files with modification times one minute apart, the first one newest.
    void writeFiles(const QString& _folder, const QStringList& _names)
    {
        QDir().mkpath(_folder);
        auto time = QDateTime::currentDateTime();
        for (const auto& name : _names)
        {
            QFile file(QDir(_folder).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("line\n");
            file.flush(); // a later flush would move the time again
            file.setFileTime(time, QFileDevice::FileModificationTime);
            time = time.addSecs(-60);
        }
    }

    class ServiceUrls : public DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
            Logic::GetFriendlyContainer()->updateFriendly(QStringLiteral("me@example.org"), QStringLiteral("Me Myself"));
        }
        void TearDown() override
        {
            Utils::setServiceConfirmation({});
            Ui::resetMyInfo();
            DispatcherTest::TearDown();
        }

        // Answers the pending "get_ram_usage"; the logs folder is asked for only then.
        void answerRamUsage(const QJsonObject& _figures = {})
        {
            const auto asked = core_->received("get_ram_usage");
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_TRUE(core_->received("get_logs_path").empty()) << "the memory report comes first";
            deliver("ram_usage_response", asked[0].seq, _figures);
        }

        // Answers the pending "get_logs_path" with the folder.
        void answerLogsPath(const QString& _folder)
        {
            answerRamUsage();
            const auto asked = core_->received("get_logs_path");
            ASSERT_EQ(asked.size(), 1u);
            deliver("get_logs_path", asked[0].seq, {{"path", _folder}});
        }
    };
} // namespace

TEST(ServiceUrlParsing, commandsByPathPrefix)
{
    using T = Utils::ServiceRequest;
    using C = Utils::InternalServiceRequest;
    const ParseCase cases[] = {
        {"palvex://service/getlogswithrtp", T::SendLogsToServer, -1, "", 10},
        {"palvex://service/getlogs", T::SendLogsToServer, -1, "", 10},
        {"palvex://service/getlogs/", T::SendLogsToServer, -1, "", 10},
        {"palvex://service/getlogs//123", T::SendLogsToServer, -1, "", 10},
        {"palvex://service/getlogs/123", T::SendLogsToUin, -1, "123", 10, -1},
        {"palvex://service/getlogswithrtp/123?x=1", T::SendLogsToUin, -1, "123", 10, 3},
        {"palvex://service/clear/cachefoo", T::Internal, C::ClearCache},
        {"palvex://service/clear/avatars", T::Internal, C::ClearAvatars},
        {"palvex://service/debugging", T::Internal, C::Debug},
        {"palvex://service/update", T::Internal, C::Update},
        {"palvex://service/DEBUG", T::None},
        {"palvex://service/", T::None},
        {"palvex://services/debug", T::None},
        {"palvex://chat/debug", T::None},
        {"not a url", T::None},
    };
    for (const auto& c : cases)
        expectParsed(c);

    const auto first = Utils::parseServiceUrl(QStringLiteral("palvex://service/debug"));
    const auto second = Utils::parseServiceUrl(QStringLiteral("palvex://service/update"));
    EXPECT_EQ(second->id, first->id + 1) << "every request takes the next id";
}

TEST_F(ServiceUrls, internalCommandsRunInOrderAndFinish)
{
    Utils::ServiceUrlsManager manager;
    QSignalSpy debug(&Utils::InterConnector::instance(), &Utils::InterConnector::showDebugSettings);
    manager.processServiceUrls({QStringLiteral("palvex://service/clear/avatars"), QStringLiteral("palvex://other/clear/cache"),
                                QStringLiteral("palvex://service/clear/cache"), QStringLiteral("palvex://service/debug")});
    flush();
    std::vector<std::string> names;
    for (const auto& m : core_->received())
        names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"clear_avatars", "remove_content_cache"}));
    EXPECT_EQ(debug.count(), 1);
    EXPECT_EQ(manager.pendingCount(), 0u) << "each handler has finished";
}

TEST_F(ServiceUrls, feedbackAsksFirstAndSendsTheNewestLogs)
{
    QTemporaryDir data;
    const auto logs = data.filePath(QStringLiteral("logs"));
    writeFiles(logs, {"palvex", "a.log", "b.log"});

    // declined: nothing leaves
    QStringList asked;
    Utils::setServiceConfirmation(
        [&asked](const QString& _title, const QString& _text)
        {
            asked.push_back(_title + ": " + _text);
            return false;
        });
    Utils::ServiceUrlsManager manager;
    manager.processServiceUrls({QStringLiteral("palvex://service/getlogs")});
    flush();
    EXPECT_EQ(asked, QStringList{"Send logs: Are you sure you want to send the app logs?"});
    EXPECT_TRUE(core_->received().empty());
    EXPECT_EQ(manager.pendingCount(), 0u);

    // accepted: the folder the core names, three files
    Utils::setServiceConfirmation([](const QString&, const QString&) { return true; });
    manager.processServiceUrls({QStringLiteral("palvex://service/getlogs")});
    flush();
    EXPECT_EQ(manager.pendingCount(), 1u) << "waits for the logs folder";
    answerLogsPath(logs + QStringLiteral("/"));
    const auto sent = core_->received("feedback/send");
    ASSERT_EQ(sent.size(), 1u);
    const auto& form = sent[0].collection;
    EXPECT_EQ(form.value("attachements_count").toString(), "4");
    EXPECT_EQ(form.value("attachement").toVariant().toStringList().join(' ').toStdString(), "palvex a.log b.log") << "newest first";
    EXPECT_EQ(form.value("communication_email").toString(), "me@example.org");
    EXPECT_EQ(form.value("user_name").toString(), "Me Myself");
    EXPECT_EQ(form.value("message").toString(), "Logs");
    EXPECT_TRUE(form.value("url").toString().startsWith("https://"));
    EXPECT_TRUE(form.value("version").toString().endsWith(":me@example.org"));
    EXPECT_EQ(manager.pendingCount(), 0u);

    // an empty folder: one attachment counted, no list
    core_->clear_received();
    QTemporaryDir empty;
    manager.processServiceUrls({QStringLiteral("palvex://service/getlogs")});
    flush();
    answerLogsPath(empty.path());
    const auto bare = core_->received("feedback/send");
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].collection.value("attachements_count").toString(), "1");
    EXPECT_FALSE(bare[0].collection.contains("attachement"));

    // a folder that is gone: nothing is sent
    core_->clear_received();
    manager.processServiceUrls({QStringLiteral("palvex://service/getlogs")});
    flush();
    answerLogsPath(data.filePath(QStringLiteral("missing")));
    EXPECT_TRUE(core_->received("feedback/send").empty());
    EXPECT_EQ(manager.pendingCount(), 0u);
}

TEST_F(ServiceUrls, logsGoOnlyToAllowedContacts)
{
    bool asked = false;
    Utils::setServiceConfirmation(
        [&asked](const QString&, const QString&)
        {
            asked = true;
            return true;
        });
    Utils::ServiceUrlsManager manager;
    manager.processServiceUrls({QStringLiteral("palvex://service/getlogs/stranger")});
    flush();
    EXPECT_FALSE(asked) << "the built-in configuration allows no recipient";
    EXPECT_TRUE(core_->received().empty());
    EXPECT_EQ(manager.pendingCount(), 0u);
}

TEST_F(ServiceUrls, theQuestionIsAskedInADialog)
{
    for (const auto& [button, posted] : {std::pair{"Cancel", false}, std::pair{"Yes", true}})
    {
        SCOPED_TRACE(button);
        core_->clear_received();
        QString shown;
        // The question may come a few event-loop turns later; look until the dialog is up.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout,
                         [&poll, &shown, button = QString::fromLatin1(button)]
                         {
                             QWidget* dialog = nullptr;
                             for (auto w : QApplication::allWidgets())
                             {
                                 if (qobject_cast<Ui::GeneralDialog*>(w) && w->isVisible())
                                     dialog = w;
                             }
                             if (!dialog)
                                 return;
                             poll.stop();
                             for (auto label : dialog->findChildren<QLabel*>())
                                 shown += label->text() + QLatin1Char('|');
                             for (auto b : dialog->findChildren<QPushButton*>())
                             {
                                 if (b->text() == button)
                                     b->click();
                             }
                         });
        poll.start(1);
        Utils::ServiceUrlsManager manager;
        manager.processServiceUrls({QStringLiteral("palvex://service/getlogs")});
        flush();
        EXPECT_EQ(shown, "Send logs|Are you sure you want to send the app logs?|");
        EXPECT_EQ(core_->received("get_ram_usage").size(), posted ? 1u : 0u);
    }
}

TEST_F(ServiceUrls, theMemoryReportIsLoggedBeforeTheLogsLeave)
{
    const auto i64 = [](double _v) { return QJsonObject{{"$i64", _v}}; };
    struct Case
    {
        const char* name;
        QJsonObject figures;
        const char* report;
    };
    const Case cases[] = {
        {"all figures",
         {{"ram_used", i64(300 * 1048576.0 + 12345)},
          {"real_mem", i64(400 * 1048576.0)},
          {"archive_index", i64(5000)},
          {"archive_gallery", i64(1023)},
          {"voip_initialization", i64(2048)}},
         "Memory usage:\r\ntotal 300 Mb\r\n_avatars 0 Kb\r\n_themes 0 Kb\r\n_emoji 0 Kb\r\n_previews 0 Kb\r\n"
         "_video_player 0 Kb\r\n_stickers 0 Kb\r\n_archive_index 4 Kb\r\n_archive_gallery 0 Kb\r\n_voip_initialization 2 Kb"},
        // missing figures read 0 and the report is still written
        {"nothing",
         {},
         "Memory usage:\r\ntotal 0 Mb\r\n_avatars 0 Kb\r\n_themes 0 Kb\r\n_emoji 0 Kb\r\n_previews 0 Kb\r\n"
         "_video_player 0 Kb\r\n_stickers 0 Kb\r\n_archive_index 0 Kb\r\n_archive_gallery 0 Kb\r\n_voip_initialization 0 Kb"},
    };
    Utils::setServiceConfirmation([](const QString&, const QString&) { return true; });
    QTemporaryDir data;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        core_->clear_received();
        gui_testing::LogCapture log;
        Utils::ServiceUrlsManager manager;
        manager.processServiceUrls({QStringLiteral("palvex://service/getlogs")});
        flush();
        EXPECT_FALSE(log.contains(QStringLiteral("Memory usage:"))) << "written only when the core answers";
        EXPECT_TRUE(core_->received("get_logs_path").empty());
        answerRamUsage(c.figures);
        EXPECT_EQ(log.count(QStringLiteral("Memory usage:")), 1);
        EXPECT_TRUE(log.lines().contains(QString::fromLatin1(c.report))) << log.lines().join('\n').toStdString();
        ASSERT_EQ(core_->received("get_logs_path").size(), 1u);
        deliver("get_logs_path", core_->received("get_logs_path")[0].seq, {{"path", data.path()}});
        EXPECT_EQ(core_->received("feedback/send").size(), 1u);
        EXPECT_EQ(manager.pendingCount(), 0u);
    }
}

TEST_F(ServiceUrls, aMemoryReportWithoutFollowUpIsOnlyLogged)
{
    gui_testing::LogCapture log;
    GuiMemoryMonitor::instance().writeLogMemoryReport({});
    flush();
    const auto asked = core_->received("get_ram_usage");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].has_collection);
    deliver("ram_usage_response", asked[0].seq, {{"ram_used", QJsonObject{{"$i64", 3.0 * 1048576}}}});
    EXPECT_EQ(log.count(QStringLiteral("total 3 Mb")), 1);
    EXPECT_EQ(core_->received().size(), 1u);
}
