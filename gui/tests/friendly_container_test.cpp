#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSignalSpy>

#include "gui/cache/FriendlyContainer.h"
#include "gui/tests/dispatcher_fixture.h"

namespace
{
    // A fresh name cache that follows the test's dispatcher.
    class DisplayNames : public gui_testing::DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            Logic::ResetFriendlyContainer();
            names_ = Logic::GetFriendlyContainer();
        }

        void TearDown() override
        {
            Logic::ResetFriendlyContainer();
            DispatcherTest::TearDown();
        }

        void announce(const QJsonArray& _list) { deliver("friendly/update", 0, {{"friendly_list", _list}}); }

        Logic::FriendlyContainer* names_ = nullptr;
    };
} // namespace

TEST_F(DisplayNames, readersOfKnownAndUnknownIds)
{
    EXPECT_TRUE(names_->getFriendly(QString()).isEmpty());
    EXPECT_FALSE(names_->getOfficial(QString()));

    const QString person = QStringLiteral("ann@example.org");
    const QString chat = QStringLiteral("team@chat.hollis");
    const QString number = QStringLiteral("123456");
    announce({QJsonObject{{"sn", person}, {"friendly", "Ann"}, {"nick", "ann"}, {"official", true}},
              QJsonObject{{"sn", chat}, {"friendly", "Team"}, {"nick", "team"}},
              QJsonObject{{"sn", number}, {"friendly", "Bob"}, {"nick", "bob"}}});

    struct Case
    {
        QString id;
        QString friendly;
        QString friendlyOrEmail;
        bool official;
    };
    const Case cases[] = {
        {person, QStringLiteral("Ann"), person, true}, // an e-mail-like id shows itself, nick or not
        {chat, QStringLiteral("Team"), QStringLiteral("team"), false},
        {number, QStringLiteral("Bob"), QStringLiteral("bob"), false},
        {QStringLiteral("unknown"), QStringLiteral("unknown"), QStringLiteral("unknown"), false},
        {QStringLiteral("x@chat.hollis"), QStringLiteral("x@chat.hollis"), QStringLiteral("x@chat.hollis"), false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(names_->getFriendly(c.id), c.friendly) << qPrintable(c.id);
        EXPECT_EQ(names_->getFriendlyOrEmail(c.id), c.friendlyOrEmail) << qPrintable(c.id);
        EXPECT_EQ(names_->getOfficial(c.id), c.official) << qPrintable(c.id);
    }
    const auto madeUp = names_->getFriendlyData(QStringLiteral("unknown"));
    EXPECT_TRUE(madeUp.placeholder);
    EXPECT_EQ(madeUp.nick, QStringLiteral("unknown"));
    EXPECT_FALSE(names_->getFriendlyData(number).placeholder);
}

TEST_F(DisplayNames, anEmptyNameReadsAsNoRecord)
{
    names_->updateFriendly(QStringLiteral("777"), QString(), QStringLiteral("seven"));
    EXPECT_EQ(names_->getFriendly(QStringLiteral("777")), QStringLiteral("777"));
    EXPECT_EQ(names_->getFriendlyOrEmail(QStringLiteral("777")), QStringLiteral("777")) << "not the stored nick";
    names_->setOfficial(QStringLiteral("777"), true);
    EXPECT_TRUE(names_->getOfficial(QStringLiteral("777")));
    EXPECT_EQ(names_->getFriendly(QStringLiteral("777")), QStringLiteral("777"));
}

TEST_F(DisplayNames, requestsGoToTheCoreOnlyForUnknownIds)
{
    announce({QJsonObject{{"sn", "ann"}, {"friendly", "Ann"}}});
    core_->clear_received();
    QSignalSpy changed(names_, &Logic::FriendlyContainer::friendlyChanged);

    names_->requestFriendly(QStringLiteral("ann"));
    ASSERT_EQ(changed.count(), 1) << "served from memory at once";
    EXPECT_EQ(changed.at(0), (QVariantList{QStringLiteral("ann"), QStringLiteral("Ann")}));
    EXPECT_EQ(names_->requestIdInfo(QStringLiteral("ann")), 0);
    EXPECT_TRUE(core_->received().empty());

    names_->requestFriendly(QStringLiteral("bob"));
    names_->requestFriendly(QStringLiteral("bob"));
    const auto asked = core_->received("get_user_info");
    ASSERT_EQ(asked.size(), 2u) << "calls are not merged";
    EXPECT_EQ(asked.front().collection, (QJsonObject{{"contact", "bob"}}));
    EXPECT_EQ(changed.count(), 1);

    const auto seq = names_->requestIdInfo(QStringLiteral("bob"));
    const auto idInfo = core_->received("idinfo/get");
    ASSERT_EQ(idInfo.size(), 1u);
    EXPECT_EQ(idInfo.front().seq, seq);
    EXPECT_GT(seq, 0);
}

TEST_F(DisplayNames, coreUpdatesApplyInOrderWithBothSignals)
{
    std::vector<QString> seen;
    QObject::connect(names_, &Logic::FriendlyContainer::friendlyChanged,
                     [&seen](const QString& _id, const QString& _name)
                     { seen.push_back(QStringLiteral("1:") + _id + QLatin1Char('=') + _name); });
    QObject::connect(names_, &Logic::FriendlyContainer::friendlyChanged2,
                     [&seen](const QString& _id, const Data::Friendly& _f)
                     { seen.push_back(QStringLiteral("2:") + _id + QLatin1Char('=') + _f.name + QLatin1Char('/') + _f.nick); });
    announce({QJsonObject{{"sn", "ann"}, {"friendly", "Ann"}, {"nick", "a"}},
              QJsonObject{{"sn", "ann"}, {"friendly", "Ann Lee"}, {"nick", "al"}}});
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("1:ann=Ann"), QStringLiteral("2:ann=Ann/a"), QStringLiteral("1:ann=Ann Lee"),
                                          QStringLiteral("2:ann=Ann Lee/al")}));
    EXPECT_EQ(names_->getFriendly(QStringLiteral("ann")), QStringLiteral("Ann Lee"));

    // the same again still tells
    seen.clear();
    announce({QJsonObject{{"sn", "ann"}, {"friendly", "Ann Lee"}, {"nick", "al"}}});
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DisplayNames, ownUpdatesKeepTheCoresOfficialFlag)
{
    announce({QJsonObject{{"sn", "news"}, {"friendly", "News"}, {"nick", "news"}, {"official", true}}});
    QSignalSpy changed(names_, &Logic::FriendlyContainer::friendlyChanged);
    QSignalSpy changed2(names_, &Logic::FriendlyContainer::friendlyChanged2);
    names_->updateFriendly(QStringLiteral("news"), QStringLiteral("Daily News"), QStringLiteral("daily"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed2.count(), 0);
    const auto record = names_->getFriendlyData(QStringLiteral("news"));
    EXPECT_EQ(record.name, QStringLiteral("Daily News"));
    EXPECT_EQ(record.nick, QStringLiteral("daily"));
    EXPECT_TRUE(record.official);

    names_->updateFriendly(QStringLiteral("fresh"), QStringLiteral("Fresh"), QString());
    EXPECT_FALSE(names_->getOfficial(QStringLiteral("fresh")));
    EXPECT_EQ(names_->getFriendlyOrEmail(QStringLiteral("fresh")), QString()) << "a stored record's empty nick";
}
