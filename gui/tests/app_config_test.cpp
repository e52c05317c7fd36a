#include <gtest/gtest.h>

#include <memory>

#include "common.shared/config/config.h"
#include "core/coll_helper.h"
#include "gui/app_config.h"
#include "gui/tests/dispatcher_fixture.h"
#include "tests/gui_support/collection_json.h"

using gui_testing::DispatcherTest;

namespace
{
    Ui::AppConfig configFrom(const QJsonObject& _json)
    {
        core::coll_helper c(testing_support::collection_from_json(_json), true);
        return Ui::AppConfig(c);
    }

    // The external configuration turns "auto_accepted_gdpr" on while it lives.
    struct AutoAcceptedGdpr
    {
        AutoAcceptedGdpr()
        {
            auto overrides = std::make_shared<config::external_configuration>();
            overrides->feature_overrides.emplace_back(config::features::auto_accepted_gdpr, true);
            config::set_external_configuration(overrides, false);
        }
        ~AutoAcceptedGdpr() { config::reset_external_configuration(); }
    };

    using AppConfigModify = DispatcherTest;
} // namespace

TEST(AppConfig, defaultsOfMissingKeys)
{
    const auto c = configFrom({});
    EXPECT_TRUE(c.isServerSearchEnabled());
    EXPECT_TRUE(c.isNetCompressionEnabled());
    EXPECT_TRUE(c.isWebViewSslCheckEnabled());
    EXPECT_FALSE(c.isFullLogEnabled());
    EXPECT_FALSE(c.isContextMenuFeaturesUnlocked());
    EXPECT_FALSE(c.gdprUserHasAgreed());
    EXPECT_EQ(c.gdprAgreementReportedToServer(), 0);

    const auto off = configFrom({{"dev/server_search", false}, {"fulllog", true}, {"dev/webview_ssl_check", false}});
    EXPECT_FALSE(off.isServerSearchEnabled());
    EXPECT_TRUE(off.isFullLogEnabled());
    EXPECT_FALSE(off.isWebViewSslCheckEnabled());
    // a value of another type reads as false
    EXPECT_FALSE(configFrom({{"fulllog", 1}}).isFullLogEnabled());
}

TEST(AppConfig, numbersAndWords)
{
    const auto c = configFrom({{"dev/cache_history_pages_secs", 30},
                               {"dev/app_update_interval_secs", QJsonObject{{"$word", 86400}}},
                               {"dev/mini_app_update_interval_secs", 5},
                               {"gui/recents_scrolling_scale", QJsonObject{{"$double", 0.5}}},
                               {"dev_id", "abc"}});
    EXPECT_EQ(c.cacheHistoryPagesSecs(), 30);
    EXPECT_EQ(c.appUpdateIntervalSecs(), 86400u);
    // an int32 is not a word
    EXPECT_EQ(c.miniAppUpdateIntervalSecs(), 0u);
    EXPECT_EQ(c.recentsScrollingScale(), 0.5);
    EXPECT_EQ(c.getDevId(), "abc");
}

TEST(AppConfig, gdprAgreement)
{
    {
        AutoAcceptedGdpr on;
        const auto c = configFrom({{"gdpr/agreement_reported_to_server", 0}});
        EXPECT_EQ(c.gdprAgreementReportedToServer(), 1);
        EXPECT_TRUE(c.gdprUserHasAgreed());
        EXPECT_TRUE(c.gdprUserHasLoggedInEver());
    }
    EXPECT_EQ(configFrom({{"gdpr/agreement_reported_to_server", 2}}).gdprAgreementReportedToServer(), 1);

    struct Case
    {
        bool agreed;
        int state;
        bool accepted;
    };
    const Case cases[] = {{true, 1, true},  {true, 2, true},   {true, 10000, true},  {true, 0, false},
                          {true, 3, false}, {false, 1, false}, {false, 10000, false}};
    for (const auto& k : cases)
    {
        auto c = configFrom({{"gdpr/user_has_agreed", k.agreed}});
        c.setGdprAgreementReportedToServer(k.state);
        EXPECT_EQ(c.isGdprAgreementAccepted(), k.accepted) << k.agreed << " " << k.state;
    }
}

TEST(AppConfig, installingMarksAChangeOfMessageIds)
{
    Ui::setAppConfig(std::make_unique<Ui::AppConfig>(configFrom({{"dev/show_message_ids", false}})));
    Ui::setAppConfig(std::make_unique<Ui::AppConfig>(configFrom({{"dev/show_message_ids", true}})));
    EXPECT_TRUE(Ui::getAppConfig()->isShowMessageIdsChanged());
    Ui::setAppConfig(std::make_unique<Ui::AppConfig>(configFrom({{"dev/show_message_ids", true}})));
    EXPECT_FALSE(Ui::getAppConfig()->isShowMessageIdsChanged());
}

TEST_F(AppConfigModify, postsTheOptionsAndInstallsOnAnyAnswer)
{
    Ui::setAppConfig(std::make_unique<Ui::AppConfig>(configFrom({})));
    auto changed = *Ui::getAppConfig();
    changed.setFullLogEnabled(true);
    int answers = 0;
    Ui::modifyAppConfig(changed, [&answers](core::icollection*) { ++answers; });

    const auto sent = core_->received("change_app_config");
    ASSERT_EQ(sent.size(), 1u);
    const auto keys = sent[0].collection;
    EXPECT_FALSE(keys.contains(QLatin1String("dev_id")));
    EXPECT_TRUE(keys.value(QLatin1String("fulllog")).toBool());
    EXPECT_FALSE(keys.value(QLatin1String("dev/unlock_context_menu_features")).toBool());
    EXPECT_EQ(keys.size(), 12);
    // not installed before the answer
    EXPECT_FALSE(Ui::getAppConfig()->isFullLogEnabled());

    deliver("app_config_changed", sent[0].seq, {{"error", 1}});
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(Ui::getAppConfig()->isFullLogEnabled());

    // without posting it is installed at once
    changed.setFullLogEnabled(false);
    Ui::modifyAppConfig(changed, {}, nullptr, false);
    EXPECT_FALSE(Ui::getAppConfig()->isFullLogEnabled());
    EXPECT_EQ(core_->received("change_app_config").size(), 1u);
}
