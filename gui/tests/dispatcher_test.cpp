#include <gtest/gtest.h>

#include <memory>

#include <QSignalSpy>
#include <QTimer>

#include "core/coll_helper.h"
#include "core/icore_interface.h"
#include "gui/gui_settings.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/types/typing.h"
#include "gui/utils/gui_coll_helper.h"
#include "tests/support/source_tree.h"
#include "tests/support/log_capture.h"

using gui_testing::DispatcherTest;

namespace
{
    // A callback that counts its calls and keeps the last collection's "value".
    struct CallbackProbe
    {
        int calls = 0;
        int lastValue = -1;
        Ui::core_dispatcher::MessageCallback callback()
        {
            return [this](core::icollection* _c)
            {
                ++calls;
                lastValue = core::coll_helper(_c, false).get_value_as_int("value");
            };
        }
    };
} // namespace

TEST_F(DispatcherTest, requestsAreNumberedFromOne)
{
    CallbackProbe probe;
    EXPECT_EQ(dispatcher()->postMessageToCore("a", nullptr), 1);
    EXPECT_EQ(dispatcher()->postMessageToCore("b", nullptr, nullptr, probe.callback()), 2);
    Ui::gui_coll_helper c(dispatcher()->createCollection(), true);
    c.set_value_as_int("value", 7);
    EXPECT_EQ(dispatcher()->postMessageToCore("c", c.get()), 3);

    const auto sent = core_->received();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].name, "a");
    EXPECT_FALSE(sent[0].has_collection);
    EXPECT_EQ(sent[2].seq, 3);
    EXPECT_EQ(sent[2].collection.value(QLatin1String("value")).toInt(), 7);
}

TEST_F(DispatcherTest, answersReachCallbackThenHandler)
{
    CallbackProbe probe;
    QSignalSpy handled(dispatcher(), &Ui::core_dispatcher::connectionStateChanged);
    const auto seq = dispatcher()->postMessageToCore("any", nullptr, nullptr,
                                                     [&probe, &handled](core::icollection* _c)
                                                     {
                                                         // the handler has not run yet
                                                         EXPECT_EQ(handled.count(), 0);
                                                         ++probe.calls;
                                                         probe.lastValue = core::coll_helper(_c, false).get_value_as_int("value");
                                                     });
    deliver("connection/state", seq, {{"state", "online"}, {"value", 5}});
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.lastValue, 5);
    EXPECT_EQ(handled.count(), 1);

    // a second answer with that number reaches only the handler
    deliver("connection/state", seq, {{"state", "updating"}});
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(handled.count(), 2);
}

TEST_F(DispatcherTest, eventsNeverTouchPendingCallbacks)
{
    CallbackProbe probe;
    // the first request has number 1: events of 0 and -1 must not reach it
    ASSERT_EQ(dispatcher()->postMessageToCore("x", nullptr, nullptr, probe.callback()), 1);
    deliver("unknown/event", 0);
    deliver("unknown/event", -1);
    EXPECT_EQ(probe.calls, 0);
    deliver("unknown/answer", 1);
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(DispatcherTest, unknownNamesAreDroppedSilently)
{
    testing_support::log_capture log;
    auto collection = dispatcher()->createCollection();
    collection->add_ref();
    // as the core hands it over: one reference for the GUI side
    core::iconnector* gui = core_->get_gui_connector();
    ASSERT_NE(gui, nullptr);
    gui->receive_message("no/such/name", 0, collection);
    gui->release();
    flush();
    // only the test's own references are left
    EXPECT_EQ(collection->release(), 1);
    collection->release();
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DispatcherTest, staleCallbacksAreSweptAtTheFirstMessageAfterThirtySeconds)
{
    CallbackProbe tooOld, justInTime;
    const auto start = now_;
    const auto old = dispatcher()->postMessageToCore("a", nullptr, nullptr, tooOld.callback());
    now_ = start + 1;
    const auto kept = dispatcher()->postMessageToCore("b", nullptr, nullptr, justInTime.callback());

    // 60001 ms after the first, 60000 ms after the second; the last sweep (construction) is older than 30 s
    now_ = start + 60001;
    deliver("unrelated", 0);
    deliver("answer", old);
    deliver("answer", kept);
    EXPECT_EQ(tooOld.calls, 0);
    EXPECT_EQ(justInTime.calls, 1);
}

TEST_F(DispatcherTest, lateAnswerStillReachesItsCallbackWithoutSweep)
{
    CallbackProbe probe;
    const auto seq = dispatcher()->postMessageToCore("slow", nullptr, nullptr, probe.callback());
    now_ += 90000;
    // the callback step comes before the sweep of this very message
    deliver("slow/result", seq);
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(DispatcherTest, clockGoingBackSweepsNothing)
{
    CallbackProbe probe;
    const auto seq = dispatcher()->postMessageToCore("a", nullptr, nullptr, probe.callback());
    now_ -= 100000;
    deliver("unrelated", 0);
    deliver("answer", seq);
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(DispatcherTest, destroyedOwnerTakesItsCallbacksAlong)
{
    CallbackProbe first, second, other;
    auto owner = std::make_unique<QObject>();
    const auto a = dispatcher()->postMessageToCore("a", nullptr, owner.get(), first.callback());
    const auto b = dispatcher()->postMessageToCore("b", nullptr, owner.get(), second.callback());
    // an owner without a callback leaves nothing behind
    const auto c = dispatcher()->postMessageToCore("c", nullptr, owner.get());
    const auto d = dispatcher()->postMessageToCore("d", nullptr, nullptr, other.callback());
    owner.reset();
    for (const auto seq : {a, b, c, d})
        deliver("answer", seq);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(other.calls, 1);
}

TEST_F(DispatcherTest, typingRecordsExpireAfterEightSeconds)
{
    auto timer = dispatcher()->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    QSignalSpy typing(dispatcher(), &Ui::core_dispatcher::typingStatus);

    auto& list = Logic::getTypingList();
    list.clear();
    list.push_back({QStringLiteral("chat1"), QStringLiteral("alice"), QStringLiteral("Alice"), now_});
    list.push_back({QStringLiteral("chat2"), QStringLiteral("bob"), QStringLiteral("Bob"), now_ + 1});
    dispatcher()->startTypingTimer();
    ASSERT_TRUE(timer->isActive());

    const auto tick = [timer] { QMetaObject::invokeMethod(timer, "timeout"); };
    now_ += 7999;
    tick();
    EXPECT_EQ(typing.count(), 0);
    EXPECT_EQ(list.size(), 2u);

    now_ += 1;
    tick();
    ASSERT_EQ(typing.count(), 1);
    EXPECT_EQ(typing.at(0).at(0).value<Logic::TypingFires>().aimId, QStringLiteral("chat1"));
    EXPECT_FALSE(typing.at(0).at(1).toBool());
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(timer->isActive());

    now_ += 1;
    tick();
    EXPECT_EQ(typing.count(), 2);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(timer->isActive());
}

TEST_F(DispatcherTest, destroyingTheDispatcherUnlinksTheCore)
{
    EXPECT_TRUE(core_->is_linked());
    Ui::destroyDispatcher();
    EXPECT_EQ(Ui::getDispatcher(), nullptr);
    EXPECT_FALSE(core_->is_linked());
    EXPECT_EQ(core_->unlink_count(), 1);
}

TEST(DispatcherWithoutCore, refusesToPost)
{
    Ui::core_dispatcher dispatcher({[](core::icore_interface** _out)
                                    {
                                        *_out = nullptr;
                                        return true;
                                    },
                                    {}});
    EXPECT_FALSE(dispatcher.isLinked());
    EXPECT_EQ(dispatcher.postMessageToCore("a", nullptr), -1);
    Ui::gui_coll_helper c(dispatcher.createCollection(), true);
    ASSERT_NE(c.get(), nullptr);
    EXPECT_TRUE(c.empty());
}

TEST(FakeCoreScript, startMessagesAndAutoAnswers)
{
    Ui::getGuiSettings()->clear();
    auto fake = new testing_support::fake_core();
    ASSERT_TRUE(fake->load_script(testing_support::source_path(QStringLiteral(PALVEX_GUI_SUPPORT_DATA_DIR "/start.json"))));
    Ui::createDispatcher({[fake](core::icore_interface** _out)
                          {
                              fake->add_ref();
                              *_out = fake;
                              return true;
                          },
                          {}});
    auto d = Ui::getDispatcher();
    QStringList seen;
    QObject::connect(d, &Ui::core_dispatcher::appConfig, [&seen] { seen.append(QStringLiteral("app_config")); });
    QObject::connect(d, &Ui::core_dispatcher::guiSettings, [&seen] { seen.append(QStringLiteral("gui_settings")); });
    QObject::connect(d, &Ui::core_dispatcher::getUserProxy, [&seen] { seen.append(QStringLiteral("proxy_change")); });
    QObject::connect(d, &Ui::core_dispatcher::coreLogins, [&seen] { seen.append(QStringLiteral("core/logins")); });
    fake->wait_posted();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("app_config"), QStringLiteral("gui_settings"), QStringLiteral("proxy_change"),
                                 QStringLiteral("core/logins")}));
    // the link carried the chat-list avatar size of the default density
    EXPECT_EQ(fake->link_settings().recents_avatars_size, 52);

    QSignalSpy sessions(d, &Ui::core_dispatcher::activeSessionsList);
    const auto seq = d->sessionsGet();
    fake->wait_posted();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(sessions.count(), 1);
    EXPECT_EQ(sessions.at(0).at(0).value<std::vector<Data::SessionInfo>>().at(0).hash, QStringLiteral("h0"));
    EXPECT_GT(seq, 0);
    Ui::destroyDispatcher();
    fake->release();
}
