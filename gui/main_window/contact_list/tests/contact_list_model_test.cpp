#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTimer>

#include "core/coll_helper.h"
#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/IgnoreModel.h"
#include "gui/main_window/contact_list/InfoStorage.h"
#include "gui/main_window/contact_list/tests/contact_list_fixture.h"
#include "tests/gui_support/collection_json.h"

// named, so that the unity build cannot mix these helpers with another test file's
namespace contact_list_model_detail_test
{
    QJsonObject contactJson(const char* _id, const char* _friendly, QJsonObject _extra = {})
    {
        _extra.insert(QStringLiteral("aimId"), QString::fromUtf8(_id));
        _extra.insert(QStringLiteral("friendly"), QString::fromUtf8(_friendly));
        return _extra;
    }

    QJsonObject groupJson(int _id, const char* _name, const QJsonArray& _contacts, QJsonObject _extra = {})
    {
        _extra.insert(QStringLiteral("group_id"), _id);
        _extra.insert(QStringLiteral("group_name"), QString::fromUtf8(_name));
        _extra.insert(QStringLiteral("contacts"), _contacts);
        return _extra;
    }

    class ContactListModelTest : public gui_testing::ContactListFixture
    {
    protected:
        QStringList rows() const
        {
            QStringList ids;
            for (int r = 0; r < model_->rowCount(); ++r)
                ids.push_back(model_->data(model_->index(r, 0), Qt::UserRole).value<Data::Contact*>()->aimId);
            return ids;
        }

        void fire(const char* _timerName)
        {
            for (auto timer : model_->findChildren<QTimer*>(QString::fromLatin1(_timerName)))
                QMetaObject::invokeMethod(timer, "timeout");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        std::vector<std::string> requestNames() const
        {
            std::vector<std::string> names;
            for (const auto& m : core_->received())
                names.push_back(m.name);
            return names;
        }
    };

    TEST_F(ContactListModelTest, firstListSortsAtOnceALaterOneWaitsForTheTick)
    {
        deliverList({groupJson(1, "General", {contactJson("zed", "Zed"), contactJson("ann", "Ann"), contactJson("9lives", "9 Lives")})});
        EXPECT_EQ(rows(), (QStringList{"ann", "zed", "9lives"})) << "names starting with a digit go last";

        deliverList({groupJson(1, "General", {contactJson("bob", "Bob"), contactJson("+7900", "Phone", {{"userType", "sms"}})})});
        EXPECT_FALSE(model_->contains(QStringLiteral("+7900"))) << "sms contacts never enter";
        EXPECT_EQ(rows(), (QStringList{"ann", "zed", "9lives", "bob"})) << "appended until the sort timer ticks";

        fire("sortTimer");
        EXPECT_EQ(rows(), (QStringList{"ann", "bob", "zed", "9lives"}));
        EXPECT_EQ(model_->contactsCount(), 4);
    }

    TEST_F(ContactListModelTest, groupsAreItemsWithRowsOnlyWhileEnabled)
    {
        deliverList({groupJson(7, "Friends", {contactJson("ann", "Ann")})});
        ASSERT_TRUE(model_->contains(QStringLiteral("7")));
        const auto group = model_->getContactItem(QStringLiteral("7"));
        ASSERT_TRUE(group);
        EXPECT_TRUE(group->isGroup());
        EXPECT_EQ(group->Get()->getDisplayName(), QStringLiteral("Friends"));
        EXPECT_EQ(group->Get()->groupId, 7);
        EXPECT_EQ(rows(), (QStringList{"ann"})) << "no group row while groups are off";

        Ui::getGuiSettings()->setBoolValue(QStringLiteral("cl_groups_enabled"), true);
        model_->forceSort();
        EXPECT_EQ(model_->rowCount(), 2);

        // a click collapses the group's contacts, a second one brings them back
        model_->groupClicked(7);
        EXPECT_EQ(rows(), (QStringList{"7"}));
        model_->groupClicked(7);
        EXPECT_EQ(model_->rowCount(), 2);
        EXPECT_TRUE(rows().contains(QStringLiteral("ann")));
    }

    TEST_F(ContactListModelTest, updatesKeepWhatOnlyEarlierMessagesKnow)
    {
        deliverList({groupJson(7, "Friends",
                               {contactJson("ann", "Ann", {{"abContactName", "Annie"}, {"public", true}, {"channel", true}}),
                                contactJson("room@chat.hollis", "Room", {{"is_chat", true}})})});
        auto ann = model_->getContactItem(QStringLiteral("ann"));
        ASSERT_TRUE(ann);
        ann->Get()->modelFlag4 = true; // the chat has members of other organisations
        model_->setCheckedItem(QStringLiteral("ann"), true);
        ASSERT_TRUE(ann->isPublic() && ann->isChannel());

        // a later list without a group and with an empty address-book name
        deliverList({groupJson(-1, "", {contactJson("ann", "Ann B.", {{"public", true}})})});
        ann = model_->getContactItem(QStringLiteral("ann"));
        EXPECT_EQ(ann->Get()->groupId, 7);
        EXPECT_EQ(ann->Get()->abContactName, QStringLiteral("Annie"));
        EXPECT_EQ(ann->Get()->friendly, QStringLiteral("Ann B."));

        QSignalSpy changed(model_, &Logic::ContactListModel::contactChanged);
        deliver("contact/presence", 0, {{"aimid", "ann"}, {"friendly", "Ann"}, {"is_chat", true}});
        deliver("contact/presence", 0, {{"aimid", "room@chat.hollis"}, {"friendly", "Room"}});
        ann = model_->getContactItem(QStringLiteral("ann"));
        EXPECT_FALSE(ann->isChat()) << "the chat kind never changes";
        EXPECT_TRUE(model_->isChat(QStringLiteral("room@chat.hollis")));
        EXPECT_FALSE(ann->isPublic());
        EXPECT_FALSE(ann->isChannel());
        EXPECT_FALSE(ann->hasFederatedUsers());
        EXPECT_TRUE(ann->isChecked()) << "the check mark survives a presence";
        EXPECT_EQ(ann->Get()->groupId, 7);
        EXPECT_EQ(changed.count(), 2);

        deliver("contact/presence", 0, {{"aimid", "stranger"}, {"friendly", "S"}});
        EXPECT_FALSE(model_->contains(QStringLiteral("stranger"))) << "presences add nobody";
    }

    TEST_F(ContactListModelTest, deletedListsRemoveOnceAndAnnounceEveryId)
    {
        deliverList({groupJson(1, "General", {contactJson("ann", "Ann"), contactJson("bob", "Bob"), contactJson("cid", "Cid")})});
        QSignalSpy removed(model_, &Logic::ContactListModel::contactRemoved);
        const QJsonArray gone{groupJson(1, "General", {contactJson("ann", "Ann"), contactJson("bob", "Bob")})};

        deliverList(gone, "deleted");
        EXPECT_EQ(rows(), (QStringList{"cid"}));
        EXPECT_EQ(removed.count(), 2);

        deliverList(gone, "deleted");
        EXPECT_EQ(rows(), (QStringList{"cid"}));
        EXPECT_EQ(removed.count(), 4) << "the second list still names every id";

        // a removed group takes its contacts along
        deliverList({groupJson(3, "Work", {contactJson("dan", "Dan"), contactJson("eve", "Eve")})});
        deliverList({groupJson(3, "Work", {contactJson("dan", "Dan")}, {{"removed", true}})}, "deleted");
        EXPECT_EQ(rows(), (QStringList{"cid"}));

        // a contact marked deleted in a normal list leaves it, a new one never enters
        deliverList(
            {groupJson(1, "General", {contactJson("cid", "Cid", {{"deleted", true}}), contactJson("fay", "Fay", {{"deleted", true}})})});
        EXPECT_EQ(model_->rowCount(), 0);
        EXPECT_FALSE(model_->contains(QStringLiteral("fay")));
        EXPECT_TRUE(dispatcher()->getInfoStorage()->isContactDeleted(QStringLiteral("fay")));
    }

    TEST_F(ContactListModelTest, ignoredIdsLeaveQuietly)
    {
        deliverList({groupJson(1, "General", {contactJson("ann", "Ann"), contactJson("bob", "Bob")})});
        QSignalSpy removed(model_, &Logic::ContactListModel::contactRemoved);
        Logic::updateIgnoredModel({QStringLiteral("bob")});
        EXPECT_EQ(rows(), (QStringList{"ann"}));
        EXPECT_TRUE(Logic::GetIgnoreModel()->contains(QStringLiteral("bob")));
        EXPECT_EQ(removed.count(), 0);
        Logic::updateIgnoredModel({});
    }

    TEST_F(ContactListModelTest, temporaryContactsExistWithoutRows)
    {
        deliverList({groupJson(1, "General", {contactJson("ann", "Ann")})});
        dispatcher()->getInfoStorage()->setContactDeleted(QStringLiteral("gone"), true);

        model_->addTemporaryContact(QStringLiteral("gone"), QStringLiteral("Gone"));
        EXPECT_FALSE(model_->contains(QStringLiteral("gone")));

        model_->addTemporaryContact(QStringLiteral("picked"), QStringLiteral("Picked"));
        EXPECT_TRUE(model_->contains(QStringLiteral("picked")));
        EXPECT_EQ(model_->rowCount(), 1);
        model_->setCheckedItem(QStringLiteral("picked"), true);
        EXPECT_EQ(model_->getCheckedContacts(), (std::vector<QString>{QStringLiteral("picked")}));

        QSignalSpy removed(model_, &Logic::ContactListModel::contactRemoved);
        model_->removeTemporaryContacts();
        EXPECT_FALSE(model_->contains(QStringLiteral("picked")));
        EXPECT_EQ(removed.count(), 1);
        EXPECT_EQ(rows(), (QStringList{"ann"}));
    }

    // A chat picked from search results takes its kind from the chat info and user info it has.
    TEST_F(ContactListModelTest, temporaryContactTakesItsFlagsFromTheInfoStorage)
    {
        auto storage = dispatcher()->getInfoStorage();
        Data::ChatInfo channel;
        channel.aimId = QStringLiteral("news@chat.hollis");
        channel.defaultRole = QStringLiteral("readonly");
        channel.isPublic = true;
        channel.federatedUsers = true;
        storage->addChatInfo(channel);
        Data::UserInfo bot;
        bot.isBot = true;
        storage->onUserInfo(1, QStringLiteral("helper"), bot);

        struct Case
        {
            const char* id;
            bool channel, isPublic, fedUsers, bot;
        };
        for (const auto& c : {Case{"news@chat.hollis", true, true, true, false}, Case{"helper", false, false, false, true},
                              Case{"nobody", false, false, false, false}})
        {
            SCOPED_TRACE(c.id);
            model_->addTemporaryContact(QString::fromLatin1(c.id), QStringLiteral("Name"));
            const auto item = model_->getContactItem(QString::fromLatin1(c.id));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->isChannel(), c.channel);
            EXPECT_EQ(item->isPublic(), c.isPublic);
            EXPECT_EQ(item->hasFederatedUsers(), c.fedUsers);
            EXPECT_EQ(item->isBot(), c.bot);
            EXPECT_FALSE(item->isVisible());
        }
    }

    TEST_F(ContactListModelTest, selectionTellsTheCoreAboutPeopleOnly)
    {
        bool called = false;
        model_->setCurrent(QStringLiteral("~archive~"), -1, false, [&called](Ui::HistoryControlPage*) { called = true; });
        EXPECT_FALSE(called);
        EXPECT_FALSE(model_->hasPageCallback());

        QSignalSpy selected(model_, &Logic::ContactListModel::selectedContactChanged);
        QSignalSpy select(model_, &Logic::ContactListModel::select);
        core_->clear_received();
        model_->setCurrent(QStringLiteral("ann"), 42, true);
        core_->wait_posted();
        EXPECT_EQ(requestNames(), (std::vector<std::string>{"get_user_info", "contact/switched"}));
        ASSERT_EQ(selected.count(), 1);
        EXPECT_EQ(selected.at(0).at(1).toString(), QStringLiteral("~archive~"));
        ASSERT_EQ(select.count(), 1);
        EXPECT_EQ(select.at(0).at(1).toLongLong(), 42);

        core_->clear_received();
        model_->setCurrent(QStringLiteral("ann"), -1, false);
        EXPECT_EQ(requestNames(), (std::vector<std::string>{"contact/switched"})) << "the same person again";

        core_->clear_received();
        model_->setCurrent(QStringLiteral("~threads~"), -1, true);
        model_->setCurrent(QString(), -1, true);
        EXPECT_TRUE(requestNames().empty());
        EXPECT_EQ(model_->selectedContact(), QString());
        EXPECT_EQ(select.count(), 2) << "a service row is still selected, clearing is not";

        bool onPage = false;
        model_->setCurrent(QStringLiteral("bob"), -1, false, [&onPage](Ui::HistoryControlPage*) { onPage = true; });
        model_->onHistoryPageCreated(nullptr);
        EXPECT_TRUE(onPage);
        EXPECT_FALSE(model_->hasPageCallback());
    }

    TEST_F(ContactListModelTest, presenceRefreshWaitsForItsTimerAndAStillView)
    {
        deliverList({groupJson(1, "General", {contactJson("ann", "Ann"), contactJson("bob", "Bob")})});
        for (int r = 0; r < model_->rowCount(); ++r)
            model_->data(model_->index(r, 0), Qt::DisplayRole); // the view paints both rows
        QSignalSpy refreshed(model_, &QAbstractItemModel::dataChanged);

        deliver("contact/presence", 0, {{"aimid", "bob"}, {"friendly", "Bob"}});
        EXPECT_EQ(refreshed.count(), 0);
        fire("presenceTimer");
        ASSERT_EQ(refreshed.count(), 1);
        EXPECT_EQ(refreshed.at(0).at(0).toModelIndex().row(), 1);

        // a scroll before the tick keeps the row pending for the next burst
        deliver("contact/presence", 0, {{"aimid", "ann"}, {"friendly", "Ann"}});
        model_->scrolled(10);
        fire("presenceTimer");
        EXPECT_EQ(refreshed.count(), 1);
        model_->data(model_->index(0, 0), Qt::DisplayRole);
        model_->data(model_->index(1, 0), Qt::DisplayRole);
        deliver("contact/presence", 0, {{"aimid", "bob"}, {"friendly", "Bob"}});
        fire("presenceTimer");
        EXPECT_EQ(refreshed.count(), 3);
    }

    TEST_F(ContactListModelTest, chatInfoSetsRoleAndChannel)
    {
        deliverList({groupJson(1, "General", {contactJson("room@chat.hollis", "Room", {{"is_chat", true}})})});
        QSignalSpy roles(model_, &Logic::ContactListModel::yourRoleChanged);
        auto info = std::make_shared<Data::ChatInfo>();
        info->aimId = QStringLiteral("room@chat.hollis");
        info->youMember = true;
        info->defaultRole = QStringLiteral("readonly");
        info->stamp = QStringLiteral("roomstamp");

        model_->onChatInfo(1, info, 0);
        auto item = model_->getContactItem(info->aimId);
        EXPECT_EQ(item->getRole(), QStringLiteral("notamember")) << "a member without a role";
        EXPECT_TRUE(item->isChannel());
        EXPECT_TRUE(model_->isReadonly(info->aimId));
        EXPECT_EQ(item->getStamp(), QStringLiteral("roomstamp"));

        info->yourRole = QStringLiteral("admin");
        model_->onChatInfo(2, info, 0);
        model_->onChatInfo(3, info, 0);
        EXPECT_EQ(item->getRole(), QStringLiteral("admin"));
        EXPECT_EQ(roles.count(), 2);

        info->youPending = true;
        model_->onChatInfo(4, info, 0);
        EXPECT_EQ(item->getRole(), QStringLiteral("pending"));
        model_->onChatInfo(5, nullptr, 0);
    }

    TEST_F(ContactListModelTest, removeRequestsGoOnlyWhereAllowed)
    {
        Ui::getGuiSettings()->setBoolValue(QStringLiteral("cl_remove_contacts_allowed"), false);
        core_->clear_received();
        model_->removeContactFromCL(QStringLiteral("ann"));
        model_->removeContactFromCL(QStringLiteral("room@chat.hollis"));
        core_->wait_posted();
        const auto posted = core_->received("contacts/remove");
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].collection.value(QStringLiteral("contact")).toString(), QStringLiteral("room@chat.hollis"));
    }

    // Views and proxies learn of every change of the row count.
    TEST_F(ContactListModelTest, proxyAndModelCheckerStayInStep)
    {
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(model_);
        QAbstractItemModelTester tester(model_, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy inserted(model_, &QAbstractItemModel::rowsInserted);
        const auto inStep = [&](const char* _step)
        {
            EXPECT_EQ(proxy.rowCount(), model_->rowCount()) << _step;
            EXPECT_EQ(size_t(model_->rowCount()), size_t(rows().size())) << _step;
        };

        deliverList({groupJson(1, "General", {contactJson("zed", "Zed"), contactJson("ann", "Ann")}),
                     groupJson(2, "Work", {contactJson("bob", "Bob")})});
        inStep("first list");
        int announced = 0;
        for (const auto& args : inserted)
            announced += args.at(2).toInt() - args.at(1).toInt() + 1;
        EXPECT_EQ(announced, 3) << "exactly the rows added, no group rows";

        deliverList({groupJson(2, "Work", {contactJson("cid", "Cid"), contactJson("abe", "Abe")})});
        inStep("second list");
        model_->forceSort();
        inStep("sort");
        EXPECT_EQ(rows(), (QStringList{"abe", "ann", "bob", "cid", "zed"}));

        deliverList({groupJson(1, "General", {contactJson("ann", "Ann")})}, "deleted");
        inStep("deleted list");
        model_->setContactVisible(QStringLiteral("bob"), false);
        inStep("hidden");
        model_->setContactVisible(QStringLiteral("bob"), true);
        inStep("shown");
        model_->groupClicked(2);
        inStep("group collapsed");
        model_->groupClicked(2);
        inStep("group expanded");
        Ui::getGuiSettings()->setBoolValue(QStringLiteral("cl_groups_enabled"), true);
        model_->forceSort();
        inStep("groups on");
        model_->addTemporaryContact(QStringLiteral("tmp"), QStringLiteral("Temp"));
        inStep("temporary");
        model_->onContactRemoved(QStringLiteral("zed"));
        inStep("removed");
    }

    // The per-entry queries of the list's items.
    TEST(ContactItemTest, rolesAndLastSeen)
    {
        Logic::ContactItem fresh(std::make_shared<Data::Contact>());
        EXPECT_TRUE(fresh.isVisible());
        EXPECT_EQ(fresh.getRole(), QStringLiteral("member"));
        EXPECT_EQ(fresh.getDefaultRole(), QStringLiteral("notamember"));
        EXPECT_FALSE(fresh.isReadonly());

        auto channel = std::make_shared<Data::Contact>();
        channel->isChannel = true;
        Logic::ContactItem channelItem(channel);
        EXPECT_FALSE(channelItem.isReadonly()) << "a member of a channel";
        channelItem.setRole(QString());
        EXPECT_TRUE(channelItem.isReadonly());
        for (const char* role : {"readonly", "notamember", "pending"})
        {
            fresh.setRole(QString::fromLatin1(role));
            EXPECT_TRUE(fresh.isReadonly()) << role;
        }

        Logic::ContactItem empty(nullptr);
        EXPECT_FALSE(empty.isBot());
        EXPECT_FALSE(empty.hasFederatedUsers());

        const QDateTime now(QDate(2024, 3, 10), QTime(12, 0));
        struct Case
        {
            const char* name;
            int daysAgo;
            const char* state;
            bool recently;
        };
        const Case cases[] = {
            {"7 days", 7, nullptr, true},   {"8 days", 8, nullptr, false}, {"today", 0, nullptr, true},
            {"absent", 1, "absent", false}, {"bot", 1, "bot", false},      {"blocked", 1, "blocked", false},
        };
        for (const auto& c : cases)
        {
            QJsonObject lastseen{{"time", testing_support::i64(now.addDays(-c.daysAgo).toSecsSinceEpoch())}};
            if (c.state)
                lastseen.insert(QStringLiteral("state"), QString::fromLatin1(c.state));
            core::coll_helper coll(testing_support::collection_from_json({{"lastseen", lastseen}}), true);
            auto contact = std::make_shared<Data::Contact>();
            contact->lastseen = Data::LastSeen(coll);
            const Logic::ContactItem item(contact);
            EXPECT_EQ(item.isRecentlySeen(now), c.recently) << c.name;
            EXPECT_FALSE(item.isOnline()) << c.name;
        }
        auto online = std::make_shared<Data::Contact>();
        online->lastseen = Data::LastSeen::online();
        EXPECT_TRUE(Logic::ContactItem(online).isOnline());
        EXPECT_TRUE(Logic::ContactItem(online).isActive(now));
    }
} // namespace contact_list_model_detail_test
