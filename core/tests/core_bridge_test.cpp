#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>

#include "core/collection.h"
#include "core/configuration/app_config.h"
#include "core/core_instance.h"
#include "core_bridge_fixture.h"
#include "tests/support/log_capture.h"

using core_testing::core_bridge_test;

namespace
{
    int32_t bridge_count_of(core::ibase* _object)
    {
        _object->add_ref();
        return _object->release();
    }
} // namespace

TEST(CoreInstance, ThreeFacesShareOneCountAndOwnTheDispatcher)
{
    core::icore_interface* core = nullptr;
    ASSERT_TRUE(core::create_core_instance(&core));
    ASSERT_NE(core, nullptr);
    ASSERT_NE(core::g_core, nullptr);
    EXPECT_EQ(core->get_gui_connector(), nullptr) << "no GUI connector before link";

    core::iconnector* connector = core->get_core_connector();
    core::icore_factory* factory = core->get_factory();
    EXPECT_EQ(bridge_count_of(core), 3);

    core::icollection* c = factory->create_collection();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->release(), 0) << "a new collection holds exactly the caller's reference";

    EXPECT_EQ(connector->release(), 2);
    EXPECT_EQ(factory->release(), 1);
    EXPECT_NE(core::g_core, nullptr);
    EXPECT_EQ(core->release(), 0);
    EXPECT_EQ(core::g_core, nullptr) << "the last release, through any face, destroys the dispatcher";
}

TEST_F(core_bridge_test, LinkHandsOverTheGuiConnectorAndUnlinkGivesEverythingBack)
{
    EXPECT_EQ(core::g_core->create_collection(), nullptr) << "no factory before link";
    const int32_t core_refs = bridge_count_of(core_);

    link();
    auto gui = core_->get_gui_connector();
    EXPECT_EQ(gui, gui_);
    gui->release();
    EXPECT_EQ(gui_->references(), 3) << "ours, the instance's and the dispatcher's";
    EXPECT_EQ(bridge_count_of(core_), core_refs + 1) << "the dispatcher keeps the instance alive through its factory";

    core::icollection* c = core::g_core->create_collection();
    ASSERT_NE(c, nullptr);
    c->release();

    unlink();
    EXPECT_EQ(gui_->references(), 1);
    EXPECT_EQ(bridge_count_of(core_), core_refs);
    EXPECT_EQ(core_->get_gui_connector(), nullptr);
    EXPECT_EQ(core::g_core->create_collection(), nullptr) << "no factory after unlink";
}

TEST_F(core_bridge_test, GuiMessagesReachTheContainerInOrderOnTheCoreThread)
{
    link();
    constexpr int count = 200;
    for (int i = 1; i <= count; ++i)
        send("test/message", i, [i](core::coll_helper& _c) { _c.set_value_as_int("n", i); });
    unlink();

    const auto received = core::im_container::take_received();
    ASSERT_EQ(received.size(), size_t(count)) << "unlink returns after every queued message was handled";
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(received[i].name, "test/message");
        EXPECT_EQ(received[i].seq, i + 1);
        EXPECT_EQ(received[i].params.get_value_as_int("n"), i + 1);
        EXPECT_EQ(received[i].thread, received[0].thread);
    }
    EXPECT_NE(received[0].thread, std::this_thread::get_id());
}

TEST_F(core_bridge_test, RepliesComeBackToTheGuiInOrderWithTheirSequence)
{
    core::im_container::set_receiver(
        [](const core::im_container::received_message& _m)
        {
            core::coll_helper reply(core::g_core->create_collection(), true);
            reply.set_value_as_int64("echo", _m.params.get_value_as_int64("value"));
            core::g_core->post_message_to_gui("test/reply", _m.seq, reply.get());
        });
    link();
    constexpr int count = 100;
    for (int i = 1; i <= count; ++i)
        send("test/echo", i, [i](core::coll_helper& _c) { _c.set_value_as_int64("value", i * 10); });
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count + count));
    unlink();

    const auto messages = replies();
    ASSERT_EQ(messages.size(), size_t(count));
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(messages[i].name, "test/reply");
        EXPECT_EQ(messages[i].seq, i + 1);
        EXPECT_EQ(messages[i].params.get_value_as_int64("echo"), (i + 1) * 10);
    }
}

TEST_F(core_bridge_test, DroppedGuiMessagesGiveTheirReferenceBack)
{
    auto probe = new core::collection();

    connector_->receive_message("before/link", 1, probe);
    EXPECT_EQ(bridge_count_of(probe), 1);

    link();
    connector_->receive_message("", 2, probe);
    EXPECT_EQ(bridge_count_of(probe), 1) << "an empty name is dropped";
    unlink();

    connector_->receive_message("after/unlink", 3, probe);
    EXPECT_EQ(bridge_count_of(probe), 1);
    probe->release();
    EXPECT_TRUE(core::im_container::take_received().empty());
}

TEST_F(core_bridge_test, UnlinkRunsEveryQueuedTaskAndLaterWorkIsDropped)
{
    link();
    std::atomic<int> ran{0};
    for (int i = 0; i < 50; ++i)
    {
        core::g_core->run_in_core_thread(
            [&ran]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++ran;
            });
    }
    unlink();
    EXPECT_EQ(ran, 50);

    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    core::g_core->run_in_core_thread([&ran, token] { ++ran; });
    token.reset();
    EXPECT_TRUE(watch.expired()) << "dropped at once, not kept";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ran, 50);
}

TEST_F(core_bridge_test, PostingWithoutAGuiConnectorOnlyLogs)
{
    testing_support::log_capture log;
    core::g_core->post_message_to_gui("before/link", 0, nullptr);
    link();
    unlink();
    core::g_core->post_message_to_gui("after/unlink", 0, nullptr);

    EXPECT_TRUE(log.contains("CORE->GUI: Req=0 message=before/link"));
    EXPECT_TRUE(log.contains("CORE->GUI: Req=0 message=after/unlink"));
    for (const auto& m : gui_->messages())
        EXPECT_TRUE(m.name != "before/link" && m.name != "after/unlink") << m.name;
}

TEST_F(core_bridge_test, LateCallsFromOtherThreadsDuringUnlinkAreSafe)
{
    testing_support::log_capture quiet;
    link();
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&stop]
            {
                while (!stop)
                {
                    core::g_core->run_in_core_thread([] {});
                    if (auto c = core::g_core->create_collection())
                        c->release();
                    core::g_core->post_message_to_gui("_late/post", 0, nullptr);
                    core::g_core->stop_timer(core::g_core->add_single_shot_timer([] {}, 0));
                }
            });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    unlink();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
    for (auto& t : threads)
        t.join();

    EXPECT_EQ(core::g_core->create_collection(), nullptr);
    EXPECT_EQ(core::g_core->add_timer([] {}, 1), 0);
}

namespace
{
    using fill_function = std::function<void(core::coll_helper&)>;

    void set_array(core::coll_helper& _c, const char* _name, const std::vector<fill_function>& _elements)
    {
        auto array = _c.get()->create_array();
        for (const auto& fill : _elements)
        {
            core::coll_helper element(_c.get()->create_collection(), true);
            fill(element);
            auto v = _c.get()->create_value();
            v->set_as_collection(element.get());
            array->push_back(v);
            v->release();
        }
        _c.set_value_as_array(_name, array);
        array->release();
    }

    void set_int64_array(core::coll_helper& _c, const char* _name, const std::vector<int64_t>& _values)
    {
        auto array = _c.get()->create_array();
        for (auto n : _values)
        {
            auto v = _c.get()->create_value();
            v->set_as_int64(n);
            array->push_back(v);
            v->release();
        }
        _c.set_value_as_array(_name, array);
        array->release();
    }

    void set_string_array(core::coll_helper& _c, const char* _name, const std::vector<std::string>& _values)
    {
        auto array = _c.get()->create_array();
        for (const auto& s : _values)
        {
            auto v = _c.get()->create_value();
            v->set_as_string(s);
            array->push_back(v);
            v->release();
        }
        _c.set_value_as_array(_name, array);
        array->release();
    }

    struct log_line_case
    {
        const char* what;
        const char* name;
        fill_function fill; // empty: no collection at all
        const char* expected;
    };

    const std::vector<log_line_case>& log_line_cases()
    {
        static const std::vector<log_line_case> cases = {
            {"progress", "files/download/progress",
             [](core::coll_helper& c)
             {
                 c.set_value_as_int64("bytes_total", 1000);
                 c.set_value_as_int64("bytes_transferred", 250);
             },
             "CORE->GUI: Req=7 message=files/download/progress 25 %% (250/1000)"},
            {"progress of an empty file", "image/download/progress",
             [](core::coll_helper& c)
             {
                 c.set_value_as_int64("bytes_total", 0);
                 c.set_value_as_int64("bytes_transferred", 0);
             },
             "CORE->GUI: Req=7 message=image/download/progress Incorrect file size 0"},
            {"second progress pair, paths, URL hidden", "files/download/result",
             [](core::coll_helper& c)
             {
                 c.set_value_as_int64("file_size", 10);
                 c.set_value_as_int64("bytes_transfer", 5);
                 c.set_value_as_string("url", "https://files.example/get/AbC/");
                 c.set_value_as_string("local", "/home/u/a b.png");
                 c.set_value_as_string("file_name", "a b.png");
             },
             "CORE->GUI: Req=7 message=files/download/result 50 %% (5/10)Path: /home/u/a b.png Path: a b.png"},
            {"progress needs both keys", "files/preview_size/result", [](core::coll_helper& c) { c.set_value_as_int64("bytes_total", 9); },
             "CORE->GUI: Req=7 message=files/preview_size/result"},
            {"summary: contact wins over aimid", "any/name",
             [](core::coll_helper& c)
             {
                 c.set_value_as_int("error", 5);
                 c.set_value_as_string("aimid", "bob");
                 c.set_value_as_string("contact", "alice");
                 c.set_value_as_int64("msgid", 77);
                 set_string_array(c, "contacts", {"a@x", "b@x"});
             },
             "CORE->GUI: Req=7 message=any/name [5] <alice> 77 a@x; b@x;"},
            {"summary: zero error and msgid are left out", "any/name",
             [](core::coll_helper& c)
             {
                 c.set_value_as_int("error", 0);
                 c.set_value_as_int64("msgid", 0);
                 c.set_value_as_string("chat_id", "c1");
             },
             "CORE->GUI: Req=7 message=any/name <c1>"},
            {"empty logins", "core/logins", [](core::coll_helper&) {},
             "CORE->GUI: Req=7 message=core/logins login: ; has_valid_login: no; locked: no;"},
            {"logins", "core/logins",
             [](core::coll_helper& c)
             {
                 c.set_value_as_string("login", "bob@example.org");
                 c.set_value_as_bool("has_valid_login", true);
                 c.set_value_as_bool("locked", false);
             },
             "CORE->GUI: Req=7 message=core/logins login: bob@example.org; has_valid_login: yes; locked: no;"},
            {"need login", "need_login", [](core::coll_helper& c) { c.set_value_as_bool("is_auth_error", true); },
             "CORE->GUI: Req=7 message=need_loginis_auth_error: yes;"},
            {"need login without the flag", "need_login", [](core::coll_helper&) {}, "CORE->GUI: Req=7 message=need_login"},
            {"voip signal", "voip_signal",
             [](core::coll_helper& c)
             {
                 c.set_value_as_string("sig_type", "offer");
                 c.set_value_as_string("contact", "c");
                 c.set_value_as_bool("param", true);
                 c.set_value_as_string("string", "s");
             },
             "CORE->GUI: Req=7 message=voip_signal <c>type: offer; contact: c; param: 1; param: s"},
            {"server ids", "messages/received/server",
             [](core::coll_helper& c) {
                 set_int64_array(c, "ids", {5, 6, 9});
             },
             "CORE->GUI: Req=7 message=messages/received/serverids size: 3;first id: 5; last id: 9;"},
            {"pending messages with internal ids", "archive/messages/pending",
             [](core::coll_helper& c)
             {
                 set_array(c, "messages",
                           {[](core::coll_helper& m)
                            {
                                m.set_value_as_int64("id", 1);
                                m.set_value_as_string("internal_id", "a");
                            },
                            [](core::coll_helper& m) { m.set_value_as_string("internal_id", "b"); }});
                 set_array(c, "intro_messages", {[](core::coll_helper& m) { m.set_value_as_int64("id", 3); }, [](core::coll_helper&) {}});
             },
             "CORE->GUI: Req=7 message=archive/messages/pendingmessages' size: 2 ids: 1 -> a; -> b; intro messages' size: 2 ids: 3;"},
            {"other message lists show ids only", "archive/messages/get/result",
             [](core::coll_helper& c)
             {
                 set_array(c, "messages",
                           {[](core::coll_helper& m)
                            {
                                m.set_value_as_int64("id", 1);
                                m.set_value_as_string("internal_id", "a");
                            }});
             },
             "CORE->GUI: Req=7 message=archive/messages/get/resultmessages' size: 1 ids: 1;"},
            {"dialog states", "dlg_states",
             [](core::coll_helper& c)
             {
                 set_array(c, "dlg_states",
                           {[](core::coll_helper& s)
                            {
                                s.set_value_as_string("contact", "x@y");
                                s.set_value_as_int("unreads", 2);
                                s.set_value_as_int64("yours_last_read", 10);
                            }});
             },
             "CORE->GUI: Req=7 message=dlg_states contacts count: 1; x@y: unreads 2, last_read_id 10;"},
            {"connection state", "connection/state", [](core::coll_helper& c) { c.set_value_as_string("state", "online"); },
             "CORE->GUI: Req=7 message=connection/stateonline;"},
            {"local search results", "contacts/search/local/result",
             [](core::coll_helper& c)
             {
                 set_array(c, "results",
                           {[](core::coll_helper& r) { r.set_value_as_string("contact", "a"); },
                            [](core::coll_helper& r) { r.set_value_as_string("contact", "b"); }});
             },
             "CORE->GUI: Req=7 message=contacts/search/local/result count: 2; a; b;"},
            {"no collection", "core/logins", {}, "CORE->GUI: Req=7 message=core/logins"},
            {"templates in values stay text", "any/name", [](core::coll_helper& c) { c.set_value_as_string("sn", "%1 %2"); },
             "CORE->GUI: Req=7 message=any/name <%1 %2>"},
        };
        return cases;
    }

    // The one line of the message; empty when there is none or more than one.
    QString logged_line(const testing_support::log_capture& _log)
    {
        QStringList found;
        for (const auto& line : _log.lines())
        {
            if (line.startsWith(QLatin1String("CORE->GUI: Req=7 ")))
                found.push_back(line);
        }
        return found.size() == 1 ? found.front() : QString();
    }

    void post(const log_line_case& _case)
    {
        if (!_case.fill)
        {
            core::g_core->post_message_to_gui(_case.name, 7, nullptr);
            return;
        }
        core::coll_helper c(new core::collection(), true);
        _case.fill(c);
        core::g_core->post_message_to_gui(_case.name, 7, c.get());
    }
} // namespace

TEST_F(core_bridge_test, OutgoingLogLines)
{
    for (const auto& c : log_line_cases())
    {
        testing_support::log_capture log;
        post(c);
        EXPECT_EQ(logged_line(log).toStdString(), c.expected) << c.what;
    }
}

TEST_F(core_bridge_test, FullLogShowsDownloadUrls)
{
    const QString product = QDir(data_.path()).filePath(QStringLiteral("Palvex"));
    ASSERT_TRUE(QDir().mkpath(product));
    QFile ini(QDir(product).filePath(QStringLiteral("app.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("fulllog=true\n");
    ini.close();
    link(); // loads "app.ini"

    testing_support::log_capture log;
    core::coll_helper c(new core::collection(), true);
    c.set_value_as_string("url", "https://files.example/get/AbC/");
    c.set_value_as_string("file_url", "https://f");
    c.set_value_as_string("full_preview_uri", "https://p");
    c.set_value_as_string("local_path", "/tmp/x");
    core::g_core->post_message_to_gui("image/download/result", 7, c.get());
    unlink();
    core::configuration::load_app_config(QString()); // back to the defaults

    EXPECT_EQ(logged_line(log).toStdString(), "CORE->GUI: Req=7 message=image/download/resultURL: https://files.example/get/AbC/ "
                                              "File URL: https://f Preview URL: https://p Path: /tmp/x");
}
