#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSignalSpy>

#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/InfoStorage.h"
#include "gui/my_info.h"
#include "core/coll_helper.h"
#include "gui/tests/dispatcher_fixture.h"
#include "tests/gui_support/collection_json.h"

// named, so that the unity build cannot mix these helpers with another test file's
namespace chat_info_lookups_detail
{
    // The dispatcher over a fake core, its info storage and a fresh contact list model.
    class ChatInfoLookups : public gui_testing::DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            Logic::ResetContactListModel();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            model_ = Logic::GetContactListModel();
        }

        void TearDown() override
        {
            Logic::ResetContactListModel();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            DispatcherTest::TearDown();
        }

        Logic::InfoStorage* storage() const { return dispatcher()->getInfoStorage(); }

        size_t posted(const std::string& _name) const { return core_->received(_name).size(); }

        Logic::ContactListModel* model_ = nullptr;
    };

    TEST_F(ChatInfoLookups, chatInfoStoresTheEffectiveRole)
    {
        struct Case
        {
            const char* what;
            QJsonObject keys;
            QString role;
            bool notMember;
        };
        const Case cases[] = {
            {"pending without membership", {{"you_pending", true}, {"your_role", "member"}}, "pending", true},
            {"pending while a member with a role",
             {{"you_pending", true}, {"you_member", true}, {"your_role", "member"}},
             "pending",
             false},
            {"member without a role", {{"you_member", true}}, "notamember", true},
            {"role without membership", {{"your_role", "admin"}}, "notamember", true},
            {"member with a role", {{"you_member", true}, {"your_role", "admin"}}, "admin", false},
        };
        for (const auto& c : cases)
        {
            const QString id = QString::fromLatin1(c.what).replace(' ', '_') + "@chat.hollis";
            auto keys = c.keys;
            keys["aimid"] = id;
            deliver("chats/info/get/result", 3, keys);
            EXPECT_EQ(storage()->getYourRole(id), c.role) << c.what;
            EXPECT_EQ(storage()->isNotMember(id), c.notMember) << c.what;
            EXPECT_EQ(model_->getYourRole(id), c.role) << c.what << ": an unlisted chat answers from the storage";
        }
    }

    TEST_F(ChatInfoLookups, sameRoleTwiceReachesTheModelOnce)
    {
        QSignalSpy roles(model_, &Logic::ContactListModel::yourRoleChanged);
        const QJsonObject info{{"aimid", "c@chat.hollis"}, {"you_member", true}, {"your_role", "moder"}};
        deliver("chats/info/get/result", 1, info);
        deliver("chats/info/get/result", 2, info);
        EXPECT_EQ(roles.count(), 1);
        EXPECT_TRUE(model_->isYouAdmin("c@chat.hollis"));
        // a record without an id is dropped with a warning
        deliver("chats/info/get/result", 3, {{"your_role", "admin"}});
        EXPECT_EQ(roles.count(), 1);
    }

    TEST_F(ChatInfoLookups, deletedStateSignalsOnlyOnChange)
    {
        QSignalSpy changed(storage(), &Logic::InfoStorage::contactDeletedStateChanged);
        storage()->setContactDeleted("u1", true);
        storage()->setContactDeleted("u1", true);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(storage()->isContactDeleted("u1"));
        storage()->setContactDeleted("u1", false);
        storage()->setContactDeleted("u1", false);
        EXPECT_EQ(changed.count(), 2);
        EXPECT_FALSE(storage()->isContactDeleted("u1"));
    }

    TEST_F(ChatInfoLookups, onlyErrorFourMarksTheChatFailed)
    {
        for (const int error : {1, 2, 3, 5, 0})
            deliver("chats/info/get/failed", 1, {{"error", error}, {"aimid", QStringLiteral("e%1@chat.hollis").arg(error)}});
        for (const int error : {1, 2, 3, 5, 0})
        {
            const auto id = QStringLiteral("e%1@chat.hollis").arg(error);
            EXPECT_FALSE(storage()->isChatInfoFailed(id)) << error;
            EXPECT_TRUE(storage()->getChatInfo(id).aimId.isEmpty()) << error;
        }
        deliver("chats/info/get/failed", 1, {{"error", 4}, {"aimid", "gone@chat.hollis"}});
        EXPECT_TRUE(storage()->isChatInfoFailed("gone@chat.hollis"));
        EXPECT_FALSE(model_->isActiveMember("gone@chat.hollis"));
        // information arriving later clears the mark
        deliver("chats/info/get/result", 2, {{"aimid", "gone@chat.hollis"}, {"you_member", true}, {"your_role", "member"}});
        EXPECT_FALSE(storage()->isChatInfoFailed("gone@chat.hollis"));
        EXPECT_TRUE(model_->isActiveMember("gone@chat.hollis"));
    }

    TEST_F(ChatInfoLookups, idInfoOfAChatKeepsOnlyItsStamp)
    {
        deliver("idinfo/get/result", 1, {{"chat", QJsonObject{{"sn", "new@chat.hollis"}, {"stamp", "st1"}, {"name", "Club"}}}});
        const auto info = storage()->getChatInfo("new@chat.hollis");
        EXPECT_EQ(info.stamp, "st1");
        EXPECT_TRUE(info.name.isEmpty());
        EXPECT_TRUE(info.yourRole.isEmpty());
        EXPECT_EQ(storage()->getChatIdByStamp("st1"), "new@chat.hollis");
        EXPECT_EQ(model_->getChatStamp("new@chat.hollis"), "st1");
    }

    TEST_F(ChatInfoLookups, blockedUserCountsAsDeleted)
    {
        QSignalSpy changed(storage(), &Logic::InfoStorage::contactDeletedStateChanged);
        Data::UserInfo bot;
        bot.isBot = true;
        storage()->onUserInfo(1, "b1", bot);
        EXPECT_TRUE(storage()->isBot("b1"));
        EXPECT_TRUE(model_->isBot("b1"));
        EXPECT_EQ(changed.count(), 0);
        const core::coll_helper blocked(testing_support::collection_from_json({{"lastseen", QJsonObject{{"state", "blocked"}}}}), true);
        bot.lastseen = Data::LastSeen(blocked);
        storage()->onUserInfo(2, "b1", bot);
        EXPECT_FALSE(storage()->isBot("b1")) << "the record of a deleted account is dropped";
        EXPECT_TRUE(storage()->isContactDeleted("b1"));
        EXPECT_EQ(changed.count(), 1);
    }

    TEST_F(ChatInfoLookups, scheduledCountIsAskedUntilItArrives)
    {
        EXPECT_EQ(model_->getScheduledMessagesCount("s@chat.hollis"), 0);
        EXPECT_EQ(model_->getScheduledMessagesCount("s@chat.hollis"), 0);
        flush();
        const auto asked = core_->received("scheduled_messages/get");
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].collection["contact"].toString(), "s@chat.hollis");
        EXPECT_TRUE(asked[0].collection["only_count"].toBool());

        QSignalSpy changed(model_, &Logic::ContactListModel::scheduledMessagesCountChanged);
        deliver("scheduled_messages/data", 0, {{"contact", "s@chat.hollis"}, {"queued_messages_count", 3}, {"only_count", true}});
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(model_->getScheduledMessagesCount("s@chat.hollis"), 3);
        flush();
        EXPECT_EQ(posted("scheduled_messages/get"), 2u);
    }

    TEST_F(ChatInfoLookups, galleryStateIsAskedInModeOneWhileEmpty)
    {
        model_->getDialogGalleryState("g@chat.hollis", 0);
        flush();
        EXPECT_EQ(posted("request_gallery_state"), 0u);
        model_->getDialogGalleryState("g@chat.hollis", 1);
        model_->getDialogGalleryState("g@chat.hollis", 1);
        flush();
        EXPECT_EQ(posted("request_gallery_state"), 2u);

        deliver("dialog/gallery/state", 0, {{"aimid", "g@chat.hollis"}, {"images", 0}, {"links", 2}});
        EXPECT_EQ(model_->getDialogGalleryState("g@chat.hollis", 1).links, 2);
        flush();
        EXPECT_EQ(posted("request_gallery_state"), 2u);
    }

    TEST_F(ChatInfoLookups, unlistedIdsAnswerFromTheChatInformation)
    {
        deliver(
            "chats/info/get/result", 1,
            {{"aimid", "ch@chat.hollis"}, {"default_role", "readonly"}, {"you_member", true}, {"your_role", "readonly"}, {"public", true}});
        EXPECT_TRUE(model_->isChannel("ch@chat.hollis"));
        EXPECT_TRUE(model_->isReadonly("ch@chat.hollis"));
        EXPECT_TRUE(model_->isPublic("ch@chat.hollis"));
        EXPECT_TRUE(model_->isActiveMember("ch@chat.hollis")) << "a channel's reader takes part";
        EXPECT_FALSE(model_->isChannel(QString()));
        EXPECT_EQ(model_->getOutgoingMsgCount("nobody"), -2);
        EXPECT_FALSE(model_->checkContactFlag("nobody"));

        // a listed item answers from itself, not from the information
        Logic::ContactListModel::Kind listed;
        listed.outgoingMsgCount = 4;
        model_->setKind("ch@chat.hollis", listed);
        EXPECT_FALSE(model_->isChannel("ch@chat.hollis"));
        EXPECT_EQ(model_->getOutgoingMsgCount("ch@chat.hollis"), 4);
        EXPECT_TRUE(model_->checkContactFlag("ch@chat.hollis"));
    }

    TEST_F(ChatInfoLookups, threadParentsAreReportedToTheCore)
    {
        const auto update = [](const QString& _thread, int _type, const QString& _chat, int _msgId)
        {
            return QJsonObject{
                {"id", _thread},
                {"subscriber", true},
                {"parentTopic", QJsonObject{{"type", _type}, {"chat", _chat}, {"msgId", testing_support::i64(_msgId)}, {"taskId", "t"}}}};
        };
        deliver("chats/info/get/result", 1, {{"aimid", "left@chat.hollis"}});
        deliver("chats/info/get/result", 2, {{"aimid", "in@chat.hollis"}, {"you_member", true}, {"your_role", "member"}});
        deliver("threads/update", 0,
                {{"updates", QJsonArray{update("t-task", 2, "in@chat.hollis", 70), update("t-left", 1, "left@chat.hollis", 76),
                                        update("t-in", 1, "in@chat.hollis", 77)}}});
        flush();

        const auto removed = core_->received("chats/thread/remove");
        const auto added = core_->received("chats/thread/add");
        ASSERT_EQ(removed.size(), 1u);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(removed[0].collection.keys(), (QStringList{"chat_id", "msg_id", "thread_id"}));
        EXPECT_EQ(removed[0].collection["chat_id"].toString(), "left@chat.hollis");
        EXPECT_EQ(removed[0].collection["thread_id"].toString(), "t-left");
        EXPECT_EQ(added[0].collection["chat_id"].toString(), "in@chat.hollis");
        EXPECT_EQ(added[0].collection["msg_id"], QJsonValue(testing_support::i64(77)));

        EXPECT_FALSE(model_->isThread("t-task")) << "a task topic never reached the model";
        EXPECT_EQ(model_->getThreadParentChat("t-in"), QString("in@chat.hollis"));
        EXPECT_EQ(model_->getThreadParentMessageId("t-in"), 77);
        EXPECT_TRUE(model_->isThreadSubscriber("t-in"));

        // a thread registered without a parent posts nothing and has no parent
        model_->registerThread("t-bare");
        flush();
        EXPECT_TRUE(model_->isThread("t-bare"));
        EXPECT_FALSE(model_->getThreadParentChat("t-bare").has_value());
        EXPECT_EQ(model_->getThreadParentMessageId("t-bare"), -1);
        EXPECT_EQ(posted("chats/thread/add") + posted("chats/thread/remove"), 2u);
    }

    TEST_F(ChatInfoLookups, federatedIds)
    {
        Ui::getMyInfo()->setTenantId("home");
        deliver("chats/info/get/result", 1, {{"aimid", "fed@chat.hollis"}, {"fedUsers", true}});
        struct Case
        {
            QString id;
            bool federated;
        };
        const Case cases[] = {
            {"u#fid:1/other/e1", true}, {"u#fid:1/home/e1", false},   {"u#fid:garbage", false},
            {"fed@chat.hollis", true},  {"plain@chat.hollis", false}, {"someone", false},
        };
        for (const auto& c : cases)
            EXPECT_EQ(model_->isFederated(c.id), c.federated) << c.id.toStdString();
        Ui::getMyInfo()->setTenantId(QString());
    }

    TEST_F(ChatInfoLookups, countersAndDraftsArriveFromTheCore)
    {
        model_->requestUnreadsAndDraft("d1");
        model_->requestUnreadsAndDraft(QString());
        flush();
        EXPECT_EQ(posted("unreads/get"), 1u);
        EXPECT_EQ(posted("draft/get"), 1u);

        deliver("unreads", 0, {{"contact", "d1"}, {"unreads", 5}, {"unreads_mentions", 1}, {"attention", 1}});
        deliver("draft", 0, {{"contact", "d1"}, {"message", QJsonObject{{"text", "hello"}}}});
        EXPECT_EQ(model_->getUnreadsCount("d1"), 5);
        EXPECT_TRUE(model_->hasUnreadMentions("d1"));
        EXPECT_TRUE(model_->getAttention("d1"));
        EXPECT_TRUE(model_->hasUnreadsInfo("d1"));
        EXPECT_TRUE(model_->hasDraftInfo("d1"));
        EXPECT_TRUE(model_->hasDraft("d1"));

        core_->clear_received();
        model_->requestUnreadsAndDraft("d1");
        flush();
        EXPECT_EQ(posted("unreads/get") + posted("draft/get"), 0u) << "both are known now";
    }
    TEST_F(ChatInfoLookups, threadUpdatesAreKeyedByParentMessage)
    {
        QSignalSpy updates(dispatcher(), &Ui::core_dispatcher::threadUpdates);
        QSignalSpy counts(dispatcher(), &Ui::core_dispatcher::unreadThreadCount);
        const auto update = [](const QString& _thread, int _type, qint64 _msgId)
        {
            return QJsonObject{
                {"id", _thread},
                {"parentTopic", QJsonObject{{"type", _type}, {"chat", "c@chat.hollis"}, {"msgId", testing_support::i64(_msgId)}}}};
        };
        // two call threads share one key, two message threads on one message too; a task topic is dropped
        deliver("threads/update", 0,
                {{"updates", QJsonArray{update("call-1", 3, 0), update("m-1", 1, 5), update("task", 2, 6), update("call-2", 3, 0),
                                        update("m-1b", 1, 5), update("m-2", 1, 9)}}});
        ASSERT_EQ(updates.count(), 1);
        QStringList ids;
        for (const auto& u : updates.at(0).at(0).value<Data::ThreadUpdates>())
            ids.append(u->threadId);
        EXPECT_EQ(ids, (QStringList{"call-2", "m-1b", "m-2"}));

        deliver("threads/unread_count", 0, {{"threads", 4}, {"mentions", 1}});
        ASSERT_EQ(counts.count(), 1);
        EXPECT_EQ(counts.at(0).at(0).toInt(), 4);
        EXPECT_EQ(counts.at(0).at(1).toInt(), 1);
    }
} // namespace chat_info_lookups_detail
