#include <gtest/gtest.h>

#include <memory>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "gui/remote_config.h"
#include "gui/utils/features.h"
#include "libspellcheck/src/SpellCheckEngine.h"
#include "libspellcheck/src/backend/HunspellBackend.h"

// Remote values keep their state for the process: the first test sees the state before any data.
TEST(RemoteConfig, lookups)
{
    EXPECT_TRUE(Logic::remoteConfigBool("phone_allowed", true));
    EXPECT_EQ(Logic::remoteConfigInt("a", 7), 7);

    Logic::updateRemoteConfigText(R"( {"a": 5, "list": [1, 2], "obj": {"x": "y"}, "flag": true, "text": "привет",
                                       "big": 3000000000, "half": 1.5, "str_true": "true", "num_flag": 1})");
    struct Case
    {
        const char* key;
        bool boolValue;
        int intValue;
        int64_t int64Value;
        QString text;
        QString json;
    };
    const QString d = QStringLiteral("default");
    const Case cases[] = {
        {"a", false, 5, 5, d, d},
        {"list", false, -1, -1, d, QStringLiteral("[1,2]")},
        {"obj", false, -1, -1, d, QStringLiteral("{\"x\":\"y\"}")},
        {"flag", true, -1, -1, d, d},
        {"text", false, -1, -1, QString::fromUtf8("привет"), d},
        {"big", false, -1, 3000000000LL, d, d},
        {"half", false, -1, -1, d, d},
        {"str_true", false, -1, -1, QStringLiteral("true"), d},
        {"num_flag", false, 1, 1, d, d},
        {"missing", false, -1, -1, d, d},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Logic::remoteConfigBool(c.key, false), c.boolValue);
        EXPECT_EQ(Logic::remoteConfigInt(c.key, -1), c.intValue);
        EXPECT_EQ(Logic::remoteConfigInt64(c.key, -1), c.int64Value);
        EXPECT_EQ(Logic::remoteConfigString(c.key, d), c.text);
        EXPECT_EQ(Logic::remoteConfigJson(c.key, d), c.json);
    }
    EXPECT_EQ(Logic::remoteConfigStdString("text", ""), "привет");
    EXPECT_EQ(Logic::remoteConfigJsonStdString("list", ""), "[1,2]");
}

TEST(RemoteConfig, badUpdatesKeepTheOldValues)
{
    Logic::updateRemoteConfigText(R"({"kept": 1})");
    for (const char* bad : {"{", "{\"kept\": 2} x", "", "   ", "{\"kept\": 2, } ", "// c\n{\"kept\": 2}"})
    {
        Logic::updateRemoteConfigText(bad);
        EXPECT_EQ(Logic::remoteConfigInt("kept", 0), 1) << bad;
    }
    Logic::updateRemoteConfigText("\n\t{} ");
    EXPECT_EQ(Logic::remoteConfigInt("kept", 0), 0);
    // a root that is not an object answers every lookup with its default
    Logic::updateRemoteConfigText("[1]");
    EXPECT_EQ(Logic::remoteConfigInt("kept", 3), 3);
    Logic::updateRemoteConfigText("{}");
}

namespace
{
    // External configuration overrides for one test.
    class Overrides
    {
    public:
        Overrides() : config_(std::make_shared<config::external_configuration>()) {}
        ~Overrides()
        {
            config::reset_external_configuration();
            core::get_api_version_info().update();
            Logic::updateRemoteConfigText("{}");
        }
        Overrides& feature(config::features _id, bool _on)
        {
            config_->feature_overrides.emplace_back(_id, _on);
            return *this;
        }
        Overrides& value(config::values _id, config::typed_value _v)
        {
            config_->value_overrides.emplace_back(_id, std::move(_v));
            return *this;
        }
        void apply()
        {
            config::set_external_configuration(config_, false);
            core::get_api_version_info().update();
        }

    private:
        std::shared_ptr<config::external_configuration> config_;
    };
} // namespace

TEST(FeatureSwitches, stickyFlagsCanBeSwitchedOnButNotOffByTheOverride)
{
    struct Case
    {
        bool overridden;
        bool remote;
        bool expected;
    };
    // with the override the product flag reads true
    for (const auto& c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}, Case{true, true, true}})
    {
        SCOPED_TRACE(testing::Message() << c.overridden << " " << c.remote);
        Overrides o;
        if (c.overridden)
            o.feature(config::features::avatar_change_allowed, true);
        o.apply();
        Logic::updateRemoteConfigText(c.remote ? R"({"avatar_change_allowed": true})" : R"({"avatar_change_allowed": false})");
        if (!c.overridden)
        {
            // without the override the product flag is only the remote value's default
            EXPECT_EQ(Utils::isAvatarChangeAllowed(), c.remote);
            continue;
        }
        EXPECT_EQ(Utils::isAvatarChangeAllowed(), c.expected);
    }
}

TEST(FeatureSwitches, apiVersionGates)
{
    {
        Overrides o;
        o.feature(config::features::archive_enabled, true).value(config::values::server_api_version, int64_t(111)).apply();
        EXPECT_EQ(core::get_api_version_info().effective_version(), 111);
        EXPECT_FALSE(Utils::isArchiveEnabled());
    }
    {
        Overrides o;
        o.feature(config::features::archive_enabled, true).value(config::values::server_api_version, int64_t(112)).apply();
        EXPECT_TRUE(Utils::isArchiveEnabled());
    }
    // a value 48 that is not a number counts as 121
    for (const auto& [v, on] : {std::pair<config::typed_value, bool>{std::string("x"), true}, {int64_t(121), true}, {int64_t(120), false}})
    {
        Overrides o;
        o.feature(config::features::pin_chats_enabled, true).value(config::values::server_api_version, v).apply();
        EXPECT_EQ(Utils::isPinChatsEnabled(), on);
    }
}

TEST(FeatureSwitches, scheduledMessages)
{
    Overrides o;
    o.value(config::values::server_api_version, int64_t(125)).apply();
    struct Case
    {
        const char* remote;
        bool on;
    };
    const Case cases[] = {
        {R"({"scheduled-messages": {"enabled": true, "config": {"options": []}}})", false},
        {R"({"scheduled-messages": {"enabled": true, "config": {"options": [1]}}})", true},
        {R"({"scheduled-messages": {"enabled": 1, "config": {"options": [1]}}})", false},
        {R"({"scheduled-messages": "text"})", false},
        {"{}", false},
    };
    for (const auto& c : cases)
    {
        Logic::updateRemoteConfigText(c.remote);
        EXPECT_EQ(Utils::isScheduledMessagesEnabled(), c.on) << c.remote;
    }
}

TEST(FeatureSwitches, listsFromTheProductAndTheRemoteValues)
{
    {
        Overrides o;
        o.value(config::values::additional_theme, std::string(",dark")).apply();
        EXPECT_EQ(Utils::getAdditionalThemes(), (QStringList{QString(), QStringLiteral("dark")}));
    }
    {
        Overrides o;
        o.apply();
        Logic::updateRemoteConfigText(R"({"additional_theme": ",dark"})");
        EXPECT_EQ(Utils::getAdditionalThemes(), QStringList{QStringLiteral("dark")});
    }
    {
        Overrides o;
        o.value(config::values::bots_commands_disabled, std::string("a,b")).apply();
        Logic::updateRemoteConfigText(R"({"bots_commands_disabled": "b,c,"})");
        auto commands = Utils::getDisabledBotCommands();
        commands.sort();
        EXPECT_EQ(commands, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    }
}

TEST(FeatureSwitches, deleteAccountUrlByKindOfLogin)
{
    Overrides o;
    o.feature(config::features::delete_account_enabled, true).apply();
    Logic::updateRemoteConfigText(
        R"({"delete_account_url": "https://phone.example.org", "delete_account_url_email": "https://mail.example.org"})");
    EXPECT_EQ(Utils::getDeleteAccountUrl(QStringLiteral("79001234567")), QStringLiteral("https://phone.example.org"));
    EXPECT_EQ(Utils::getDeleteAccountUrl(QStringLiteral("me@example.org")), QStringLiteral("https://mail.example.org"));
    Logic::updateRemoteConfigText(R"({"delete_account_enabled": false})");
    EXPECT_EQ(Utils::getDeleteAccountUrl(QStringLiteral("79001234567")), QString());
}

TEST(FeatureSwitches, requiredValuesIgnoreOverridesThatAreNoNumbers)
{
    const auto builtIn = Utils::getCustomFoldersLimit();
    Overrides o;
    o.value(config::values::custom_folders_limit, std::string("many")).apply();
    EXPECT_EQ(Utils::getCustomFoldersLimit(), builtIn);
}

TEST(FeatureSwitches, combinedAndFixedDefaults)
{
    Overrides o;
    o.feature(config::features::phone_allowed, true).apply();
    EXPECT_TRUE(Utils::isPhoneAllowed());
    Logic::updateRemoteConfigText(R"({"phone_allowed": false, "polls_enabled": "no"})");
    EXPECT_FALSE(Utils::isPhoneAllowed());
    // a flag given as text is ignored
    EXPECT_TRUE(Utils::isPollsEnabled());
}

TEST(FeatureSwitches, spellCheckNeedsADictionaryAndTheSwitch)
{
    Overrides o;
    o.feature(config::features::spell_check, true).apply();
    const bool supported = SpellChecking::SpellCheckEngine::instance()->isSupported();
    EXPECT_EQ(supported, SpellChecking::HunspellBackend::hasDictionaries(SpellChecking::HunspellBackend::dictionaryFolders()));
    EXPECT_EQ(Utils::isSpellCheckEnabled(), supported);
    Logic::updateRemoteConfigText(R"({"spell_check_enabled": false})");
    EXPECT_FALSE(Utils::isSpellCheckEnabled());
    Logic::updateRemoteConfigText(R"({"spell_check_enabled": true})");
    EXPECT_EQ(Utils::isSpellCheckEnabled(), supported);
}
