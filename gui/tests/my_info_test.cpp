#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include "common.shared/config/config.h"
#include "core/coll_helper.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/my_info.h"
#include "gui/remote_config.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/types/user_info.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/features.h"
#include "gui/utils/translator.h"
#include "tests/gui_support/collection_json.h"
#include "tests/gui_support/gui_test_support.h"

using gui_testing::DispatcherTest;

namespace
{
    template <typename F> void withCollection(const QJsonObject& _json, F _f)
    {
        core::coll_helper c(testing_support::collection_from_json(_json), true);
        _f(c);
    }

    // A fresh own record with the phone reminder and the agreement window switched on.
    class MyInfo : public DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            Ui::resetMyInfo();
            auto overrides = std::make_shared<config::external_configuration>();
            overrides->feature_overrides.emplace_back(config::features::need_gdpr_window, true);
            overrides->feature_overrides.emplace_back(config::features::phone_allowed, true);
            config::set_external_configuration(overrides, false);
        }
        void TearDown() override
        {
            Ui::resetMyInfo();
            Logic::updateRemoteConfigText("{}");
            config::reset_external_configuration();
            DispatcherTest::TearDown();
        }
    };
} // namespace

TEST(UserRecords, userInfo)
{
    withCollection({{"error", 5}, {"firstName", "Ann"}},
                   [](const core::coll_helper& c)
                   {
                       const auto info = Data::unserializeUserInfo(c);
                       EXPECT_TRUE(info.isEmpty);
                       EXPECT_TRUE(info.firstName.isEmpty());
                       EXPECT_TRUE(info.counterEnabled) << "a fresh record keeps its defaults";
                       EXPECT_EQ(info.lastseen, Data::LastSeen());
                   });
    withCollection({{"error", 0},
                    {"firstName", "Ann"},
                    {"phone", "+1555"},
                    {"bot", true},
                    {"commonChats", 4},
                    {"lastseen", QJsonObject{{"time", QJsonObject{{"$i64", 0}}}}}},
                   [](const core::coll_helper& c)
                   {
                       const auto info = Data::unserializeUserInfo(c);
                       EXPECT_FALSE(info.isEmpty);
                       EXPECT_EQ(info.firstName, "Ann");
                       EXPECT_EQ(info.phoneNormalized, "+1555");
                       EXPECT_FALSE(info.counterEnabled) << "a missing \"counterEnabled\" reads false";
                       EXPECT_TRUE(info.isBot);
                       EXPECT_EQ(info.commonChats, 4);
                       EXPECT_EQ(info.lastseen, Data::LastSeen::online()) << "read from the same collection";
                   });
}

TEST(UserRecords, lastSeenStatusLine)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    const qint64 t = now.toSecsSinceEpoch();
    const struct
    {
        const char* name;
        QJsonObject lastseen; // empty: no "lastseen" at all
        bool noSeenPrefix;
        bool isBot;
        QString expected;
    } cases[] = {
        {"no lastseen", {}, false, false, ""},
        {"no time, bot flag: nothing known", {{"state", "active"}}, false, true, ""},
        {"online", {{"time", QJsonObject{{"$i64", 0}}}}, false, false, "Online"},
        {"bot state with the bot flag", {{"time", QJsonObject{{"$i64", 0}}}, {"state", "bot"}}, false, true, "Bot"},
        {"blocked without a time", {{"state", "blocked"}}, false, false, "Blocked"},
        {"never here", {{"state", "absent"}}, false, false, "Have never been here"},
        {"state compared with its case", {{"state", "ABSENT"}}, false, false, ""},
        {"negative time", {{"time", QJsonObject{{"$i64", -5}}}}, false, false, ""},
        {"59 seconds", {{"time", QJsonObject{{"$i64", t - 59}}}}, false, false, "Seen just now"},
        {"59 seconds, no prefix", {{"time", QJsonObject{{"$i64", t - 59}}}}, true, false, "just now"},
        {"one minute", {{"time", QJsonObject{{"$i64", t - 60}}}}, false, false, "Seen 1 minute ago"},
        {"21 minutes", {{"time", QJsonObject{{"$i64", t - 21 * 60}}}}, false, false, "Seen 21 minutes ago"},
        {"59 minutes", {{"time", QJsonObject{{"$i64", t - 3599}}}}, false, false, "Seen 59 minutes ago"},
        {"in the future", {{"time", QJsonObject{{"$i64", t + 600}}}}, false, false, "Seen just now"},
    };
    for (const auto& c : cases)
    {
        QJsonObject json;
        if (!c.lastseen.isEmpty())
            json.insert("lastseen", c.lastseen);
        withCollection(json, [&c, &now](const core::coll_helper& coll)
                       { EXPECT_EQ(Data::LastSeen(coll).getStatusString(c.noSeenPrefix, c.isBot, now), c.expected) << c.name; });
    }

    // an hour back and more: the translator's day and time
    withCollection({{"lastseen", QJsonObject{{"time", QJsonObject{{"$i64", t - 3600}}}}}},
                   [&now](const core::coll_helper& coll)
                   {
                       const Data::LastSeen seen(coll);
                       const auto expected = Utils::getTranslator()->formatRelativeDateTime(seen.getTime(), true, now);
                       ASSERT_FALSE(expected.isEmpty());
                       EXPECT_EQ(seen.getStatusString(false, false, now), "Seen " + expected);
                   });
    EXPECT_EQ(Data::LastSeen::bot().getStatusString(true, false, now),
              Utils::getTranslator()->formatRelativeDateTime(QDateTime::fromSecsSinceEpoch(0), true, now))
        << "a bot without the flag was last seen at the epoch";
}

TEST(UserRecords, phoneInfoAndMentions)
{
    Data::PhoneInfo phone;
    phone.status = "kept";
    withCollection({{"printable", QJsonArray{"+7 ", "   ", "999"}},
                    {"remaining_lengths", QJsonArray{QJsonObject{{"$i64", 3}}, QJsonObject{{"$i64", 4}}}},
                    {"is_phone_valid", true}},
                   [&phone](const core::coll_helper& c) { phone.unserialize(c); });
    EXPECT_EQ(phone.printableParts, (std::vector<QString>{"+7", "999"}));
    EXPECT_EQ(phone.remainingLengths, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(phone.status, "kept") << "missing keys keep their fields";
    EXPECT_TRUE(phone.isPhoneValid);

    withCollection({{"aimid", "ann@example.org"}, {"friendly", "Ann"}, {"nick", "annie"}},
                   [](const core::coll_helper& c)
                   {
                       const auto m = Logic::unserializeMentionSuggest(c);
                       EXPECT_EQ(m.nick, "ann@example.org");
                       EXPECT_FALSE(m.isServiceItem());
                   });
    EXPECT_TRUE(Logic::MentionSuggest(QStringLiteral("~all~"), {}, {}, {}).isServiceItem());
    EXPECT_EQ(Logic::MentionSuggest(QStringLiteral("123"), {}, {}, QStringLiteral("n")).nick, "n");
}

TEST_F(MyInfo, readsTheRecordThroughTheDispatcher)
{
    QSignalSpy received(Ui::getMyInfo(), &Ui::my_info::received);
    deliver(
        "my_info", 0,
        {{"aimId", "ann@example.org"}, {"nick", "ann"}, {"globalFlags", QJsonObject{{"$word", double(0x100000005LL)}}}, {"hasMail", true}});
    EXPECT_EQ(received.count(), 1);
    auto info = Ui::getMyInfo();
    EXPECT_EQ(info->aimId(), "ann@example.org");
    EXPECT_TRUE(info->isEmailLogin());
    EXPECT_EQ(info->globalFlags(), 5u) << "the low 32 bits";
    EXPECT_TRUE(info->hasMail());
    EXPECT_FALSE(info->isTrusted());
    deliver("my_info", 0, {{"aimId", "123"}, {"globalFlags", 9}});
    EXPECT_EQ(Ui::getMyInfo()->globalFlags(), 9u) << "a plain 32-bit value reads too";
    EXPECT_FALSE(Ui::getMyInfo()->isEmailLogin());
}

TEST_F(MyInfo, avatarRefreshOnlyWhenTheIconChanges)
{
    const QJsonObject first{{"aimId", "123"}, {"largeIconId", "icon-1"}, {"attachedPhoneNumber", "+1"}};
    deliver("my_info", 0, first);
    deliver("my_info", 0, first);
    auto removes = core_->received("avatars/remove");
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0].collection.value("contact").toString(), "123");
    deliver("my_info", 0, {{"aimId", "123"}, {"largeIconId", "icon-2"}, {"attachedPhoneNumber", "+1"}});
    EXPECT_EQ(core_->received("avatars/remove").size(), 2u);
}

TEST_F(MyInfo, agreementAndPhone)
{
    QSignalSpy gdpr(Ui::getMyInfo(), &Ui::my_info::needGDPR);
    QSignalSpy attached(&Utils::InterConnector::instance(), &Utils::InterConnector::phoneAttached);
    Logic::updateRemoteConfigText(R"({"show_attach_phone_number_popup": true, "phone_allowed": true})");

    deliver("my_info", 0, {{"aimId", "123"}, {"attachedPhoneNumber", "+1555"}, {"userAgreement", QJsonArray{1, 0, 0}}});
    EXPECT_EQ(gdpr.count(), 1);
    deliver("my_info", 0, {{"aimId", "123"}, {"attachedPhoneNumber", "+1555"}, {"userAgreement", QJsonArray{1, 1}}});
    EXPECT_EQ(gdpr.count(), 1);
    EXPECT_EQ(attached.count(), 2);
    EXPECT_TRUE(attached.at(1).at(0).toBool());
    EXPECT_EQ(Ui::my_info::attachPhoneDialog(), nullptr) << "a number never opens the popup";
    EXPECT_FALSE(Ui::getMyInfo()->attachPhoneInfo().show);
}

TEST_F(MyInfo, failedPopupWaitsAndAgreementClosesIt)
{
    Logic::updateRemoteConfigText(R"({"show_attach_phone_number_popup": true, "phone_allowed": true,
        "attach_phone_number_popup_close_btn": true, "attach_phone_number_popup_show_timeout": 600})");
    QSignalSpy gdpr(Ui::getMyInfo(), &Ui::my_info::needGDPR);
    bool wasOpen = false;
    // Once the modal popup runs, an agreement request arrives: it closes the closable popup first.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout,
                     [this, &wasOpen, &poll]
                     {
                         if (!Ui::my_info::attachPhoneDialog())
                             return;
                         poll.stop();
                         wasOpen = true;
                         core_->post("my_info", 0, {{"aimId", "123"}, {"userAgreement", QJsonArray{0}}});
                     });
    poll.start(10);
    deliver("my_info", 0, {{"aimId", "123"}});
    ASSERT_TRUE(testing_support::wait_until([&gdpr] { return gdpr.count() == 1; }));
    flush();
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(Ui::my_info::attachPhoneDialog(), nullptr);
    auto info = Ui::getMyInfo();
    EXPECT_TRUE(info->attachPhoneInfo().show);
    EXPECT_TRUE(info->isAttachPhoneTimerActive()) << "after a failed popup the timer waits";
    EXPECT_EQ(info->attachPhoneTimerInterval(), 600 * 1000);
}
