#include <atomic>
#include <cstdlib>
#include <set>
#include <thread>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "common.shared/config/config.h"
#include "tests/support/source_tree.h"

using namespace config;

namespace
{
    template <typename T> const T* as(const typed_value& _value)
    {
        return std::get_if<T>(&_value);
    }

    configuration make(const std::string& _values, const std::string& _features, bool _external = true)
    {
        const auto text = R"({"urls": {"base": "api.example.invalid"}, "values": {)" + _values +
                          R"(}, "features": {"external_url_config": )" + (_external ? "true" : "false") + (_features.empty() ? "" : ", ") +
                          _features + R"(}, "translations": {"app_title": "Title"}})";
        return configuration(text, false);
    }
} // namespace

TEST(BuiltInConfiguration, ShowsTheSettledValues)
{
    const auto& c = get();
    EXPECT_EQ(c.string_value(values::main_instance_mutex_win), "{AF73EAB8-6B23-4995-96AD-56DDACD38D2E}");
    ASSERT_TRUE(as<int64_t>(c.value(values::client_api_version)));
    EXPECT_EQ(*as<int64_t>(c.value(values::client_api_version)), 125);
    ASSERT_TRUE(as<int64_t>(c.value(values::server_api_version)));
    EXPECT_EQ(*as<int64_t>(c.value(values::server_api_version)), 125);
    EXPECT_TRUE(c.is_on(features::about_based_on)) << "the first of the two keys counts";
    EXPECT_EQ(url_count, 50u);
    EXPECT_EQ(feature_count, 137u);
    EXPECT_EQ(value_count, 88u);
    EXPECT_EQ(translation_count, 7u);
    EXPECT_FALSE(c.is_debug());
    EXPECT_FALSE(c.is_develop());
}

TEST(BuiltInConfiguration, MatchesTheDocumentedTables)
{
    const configuration c(std::string_view(), false); // all defaults
    const auto& builtin = get();

    const std::set<int> on = {10, 11, 15, 17, 22, 24, 28, 31, 32, 38, 39, 41, 43, 44,  45,  50,  51,  52,  57,  64,  69, 71,
                              72, 73, 76, 77, 78, 83, 84, 86, 91, 94, 96, 98, 99, 106, 109, 110, 111, 120, 121, 122, 126};
    for (int id = 0; id < int(feature_count); ++id)
    {
        EXPECT_EQ(builtin.is_on(features(id)), on.count(id) == 1) << "feature " << id;
        EXPECT_FALSE(c.is_on(features(id)));
    }

    // Deployment data (7 client id, 25 company name, 46 preset host) is left out.
    const std::vector<std::pair<int, typed_value>> expected = {
        {0, std::string("Palvex")},
        {1, std::string("Palvex")},
        {2, std::string("Palvex Windows")},
        {3, std::string("Palvex OS X")},
        {4, std::string("Palvex Linux")},
        {5, std::string("Quillo")},
        {6, std::string("")},
        {8, std::string("quillo")},
        {9, std::string("keycloak")},
        {10, std::string("openid")},
        {11, std::string("Palvex")},
        {12, std::string("palvex")},
        {13, std::string("Palvex")},
        {14, std::string("palvex")},
        {15, std::string("{AF73EAB8-6B23-4995-96AD-56DDACD38D2E}")},
        {16, std::string("{596CC23D-93D4-4C84-92A3-7381C828DD00}")},
        {17, std::string("quillo,Quillo Link,brixel-messenger,Quillo Link")},
        {18, std::string("Palvex")},
        {19, std::string("Palvex")},
        {20, std::string("palvex.exe")},
        {21, std::string("palvexsetup.exe")},
        {22, std::string("quillosetup.exe")},
        {23, std::string("palvex")},
        {24, std::string("{80F75555-6B5D-4223-A845-604EC987AF87}")},
        {26, std::string("Palvex.Client")},
        {27, std::string("fb.question.53731")},
        {28, std::string("fb.question.53732")},
        {29, std::string("fb.question.53730")},
        {30, std::string("")},
        {31, std::string("ab7TzW40pLmeYx_k")},
        {32, std::string("ab7sDf_GHw318UV-")},
        {33, std::string("ab7mqrte_X4HNwp2")},
        {34, std::string("cXVvbW14bG9zZXRtZQ")},
        {35, std::string("aHVubXFkcXNoLWxvZ3NlaQ")},
        {36, std::string("bWVsdG9yaG9tZXk")},
        {37, std::string("")},
        {38, std::string("")},
        {39, int64_t(3)},
        {40, int64_t(2)},
        {41, int64_t(2)},
        {42, int64_t(30)},
        {43, int64_t(5)},
        {44, int64_t(5)},
        {45, int64_t(10485760)},
        {47, int64_t(125)},
        {48, int64_t(125)},
        {49, int64_t(3000)},
        {50, std::string("")},
        {51, std::string("53245")},
        {52, std::string("53246")},
        {53, std::string("53247")},
        {54, std::string("")},
        {55, int64_t(5)},
        {56, int64_t(10000)},
        {57, int64_t(150)},
        {58, int64_t(1)},
        {59, int64_t(1)},
        {60, std::string("Quillo")},
        {61, std::string("quillo")},
        {62, std::string("{D85B319E-9CE2-4E5E-B0DE-E7369F55E480}")},
        {63, std::string("{EB32605D-6597-415D-BEAD-F9438B6B6A83}")},
        {64, std::string("")},
        {65, std::string("")},
        {66, std::string("")},
        {67, std::string("")},
        {68, std::string("")},
        {69, int64_t(10)},
        {70, std::string("")},
        {71, std::string("")},
        {72, int64_t(100)},
        {73, int64_t(604800)},
        {74, int64_t(600)},
        {75, int64_t(10485760)},
        {76, int64_t(10485760)},
        {77, int64_t(86400)},
        {78, int64_t(0)},
        {79, std::string("")},
        {80, int64_t(2592000)},
        {81, int64_t(120)},
        {82, std::string("")},
        {83, std::string("Palvex")},
        {84, int64_t(10)},
        {85, int64_t(0)},
        {86, std::string("0.0.0.0")},
        {87, std::string("0.0.0.0")},
    };
    for (const auto& [id, value] : expected)
    {
        EXPECT_EQ(builtin.value(values(id)), value) << "value " << id;
        EXPECT_EQ(c.value(values(id)), typed_value(int64_t(0)));
    }

    const std::vector<std::string> texts = {"Palvex",          "Failed to install Palvex", "Palvex for desktop is",
                                            "Palvex",          "Install Palvex on mobile", "Welcome to Palvex",
                                            "Accept and agree"};
    for (size_t id = 0; id < translation_count; ++id)
    {
        EXPECT_EQ(builtin.translation(translations(id)), texts[id]);
        EXPECT_TRUE(c.translation(translations(id)).empty());
    }
}

TEST(BuiltInConfiguration, MissingAndMistypedKeysReadDefaults)
{
    const auto& c = get();
    EXPECT_FALSE(c.is_on(features::url_smb_protocol_allowed));
    EXPECT_EQ(c.value(values::voip_api_version), typed_value(int64_t(0)));
    EXPECT_EQ(c.value(values::voip_config), typed_value(std::string()));
    EXPECT_EQ(c.value(values::service_apps_order), typed_value(std::string()));

    EXPECT_EQ(c.value(values::zstd_compression_level), typed_value(int64_t(3)));
    EXPECT_TRUE(c.string_value(values::zstd_compression_level).empty());
    EXPECT_TRUE(c.qstring_value(values::zstd_compression_level).isEmpty());
    EXPECT_EQ(c.qstring_value(values::product_name), QStringLiteral("Palvex"));
}

TEST(BuiltInConfiguration, UrlsKeepTheirPaths)
{
    const auto& c = get();
    const std::string profile(c.url(urls::profile));
    ASSERT_GT(profile.size(), 8u);
    const auto profile_host = profile.substr(0, profile.size() - std::string_view("/profile").size());
    EXPECT_EQ(profile, profile_host + "/profile");
    EXPECT_EQ(c.url(urls::profile_hollis), profile);
    EXPECT_EQ(c.url(urls::stickerpack_share), profile_host + "/s");
    EXPECT_EQ(c.url(urls::quorix), std::string(c.url(urls::base)) + "/quorix");
    EXPECT_EQ(c.url(urls::stat_base), c.url(urls::base));
    EXPECT_EQ(c.url(urls::update_win_beta), c.url(urls::update_win_alpha));
    EXPECT_EQ(c.url(urls::update_linux_release_64), c.url(urls::update_linux_alpha_64));
    EXPECT_EQ(c.url(urls::terms_of_use_url), c.url(urls::privacy_policy_url));
    EXPECT_EQ(c.url(urls::privacy_policy_url).substr(0, 8), "https://");
    for (const auto id : {urls::oauth_url, urls::token_url, urls::redirect_uri, urls::zstd_request_dict, urls::zstd_response_dict,
                          urls::update_app_url, urls::dns_cache, urls::vcs_room})
        EXPECT_TRUE(c.url(id).empty()) << int(id);
}

TEST(BuiltInConfiguration, RepositoryTextNamesNoRealHost)
{
    QFile file(testing_support::source_path(QStringLiteral(PALVEX_TEST_DATA_DIR "/../../config/product_config.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto text = file.readAll();
    const configuration c(text.constData(), size_t(text.size()), false);
    for (size_t id = 0; id < url_count; ++id)
    {
        auto url = c.url(urls(id));
        if (url.empty())
            continue;
        if (url.substr(0, 8) == "https://")
            url.remove_prefix(8);
        const auto host = url.substr(0, url.find('/'));
        EXPECT_GE(host.size(), 8u);
        EXPECT_EQ(host.substr(host.size() - 8), ".invalid") << "url " << id;
    }
    const auto preset = c.string_value(values::external_config_preset_url);
    ASSERT_GE(preset.size(), 8u);
    EXPECT_EQ(preset.substr(preset.size() - 8), ".invalid");
}

TEST(BuiltInConfiguration, LinuxReadsThePlatformsEntries)
{
    EXPECT_EQ(platform_entry(values::app_name_win), values::app_name_linux);
    EXPECT_EQ(platform_entry(values::main_instance_mutex_win), values::main_instance_mutex_linux);
    EXPECT_EQ(platform_entry(values::quorix_dev_id_win), values::quorix_dev_id_linux);
    EXPECT_EQ(platform_entry(values::statlyn_app_id_win), values::statlyn_app_id_linux);
    EXPECT_EQ(platform_entry(values::product_name), values::product_name);
    EXPECT_EQ(platform_string_value(values::app_name_win), "Palvex Linux");
    EXPECT_EQ(platform_string_value(values::main_instance_mutex_win), "palvex");
    EXPECT_EQ(platform_string_value(values::statlyn_app_id_win), "53247");
}

TEST(BuiltInConfiguration, BuiltInKeysGiveWayToTheEnvironment)
{
    reset_configuration();
    if (qEnvironmentVariableIsEmpty(dev_id_env) && qEnvironmentVariableIsEmpty(quorix_dev_id_env))
    {
        EXPECT_EQ(get_dev_id(), "bWVsdG9yaG9tZXk");
        EXPECT_EQ(platform_string_value(values::quorix_dev_id_win), "ab7mqrte_X4HNwp2");
    }

    const auto saved_dev_id = qgetenv(dev_id_env);
    const auto saved_client_id = qgetenv(client_id_env);
    qputenv(dev_id_env, "deployment-dev-id");
    qputenv(client_id_env, "deployment-client");
    reset_configuration();
    EXPECT_EQ(get_dev_id(), "deployment-dev-id");
    EXPECT_EQ(get().string_value(values::client_id), "deployment-client");
    EXPECT_EQ(get().string_value(values::dev_id_win), "cXVvbW14bG9zZXRtZQ") << "other platforms' entries stay";

    qputenv(dev_id_env, saved_dev_id);
    qputenv(client_id_env, saved_client_id);
    reset_configuration();
}

TEST(ProcessConfiguration, ResetStartsAgainWithoutOverride)
{
    auto& first = get();
    EXPECT_EQ(&first, &get());

    auto o = std::make_shared<external_configuration>();
    o->feature_overrides = {{features::ssl_verify, false}};
    set_external_configuration(o, true);
    EXPECT_FALSE(get().is_on(features::ssl_verify));
    EXPECT_TRUE(is_feature_overridden(features::ssl_verify));
    EXPECT_TRUE(get().is_develop_override());

    reset_configuration();
    EXPECT_TRUE(get().is_on(features::ssl_verify));
    EXPECT_FALSE(is_feature_overridden(features::ssl_verify));
    EXPECT_FALSE(get().is_develop_override());

    set_external_configuration(o, false);
    reset_external_configuration();
    EXPECT_TRUE(get().is_on(features::ssl_verify));
}

struct reading_case
{
    const char* json;
    bool feature;
    int64_t integer;
};

class ReadingRules : public ::testing::TestWithParam<reading_case>
{
};

TEST_P(ReadingRules, BoolAndIntegerOfOneJsonValue)
{
    const auto& p = GetParam();
    const auto c = make(std::string(R"("zstd_compression_level": )") + p.json, std::string(R"("ssl_verify": )") + p.json);
    EXPECT_EQ(c.is_on(features::ssl_verify), p.feature);
    EXPECT_EQ(c.value(values::zstd_compression_level), typed_value(p.integer));
}

INSTANTIATE_TEST_SUITE_P(Values, ReadingRules,
                         ::testing::Values(reading_case{"true", true, 0}, reading_case{"false", false, 0}, reading_case{"1", true, 1},
                                           reading_case{"0", false, 0}, reading_case{"-1", true, -1}, reading_case{"1.0", false, 0},
                                           reading_case{"1e2", false, 0}, reading_case{"\"5\"", false, 0},
                                           reading_case{"4294967295", true, 4294967295LL}, reading_case{"4294967296", false, 4294967296LL},
                                           reading_case{"-2147483648", true, -2147483648LL},
                                           reading_case{"9223372036854775807", false, 9223372036854775807LL},
                                           reading_case{"9223372036854775808", false, 0}, reading_case{"null", false, 0},
                                           reading_case{"[1]", false, 0}, reading_case{"{}", false, 0}));

TEST(ConfigurationText, TextRuleAndFirstOfDuplicateKeys)
{
    const auto c = make(R"("product_path": 5, "product_name": "first", "product_name": "second", "draft_max_len": 7, "draft_max_len": 8)",
                        R"("ssl_verify": true, "ssl_verify": false)");
    EXPECT_EQ(c.value(values::product_path), typed_value(std::string()));
    EXPECT_EQ(c.string_value(values::product_name), "first");
    EXPECT_EQ(c.value(values::draft_max_len), typed_value(int64_t(7)));
    EXPECT_TRUE(c.is_on(features::ssl_verify));
    EXPECT_EQ(c.url(urls::base), "api.example.invalid");
    EXPECT_EQ(c.translation(translations::app_title), "Title");
}

TEST(ConfigurationText, StopsAtAMissingSectionAndKeepsWhatCameBefore)
{
    const configuration c(
        std::string_view(R"({"urls": {"base": "a.invalid"}, "features": {"ssl_verify": true}, "translations": {"app_title": "T"}})"),
        false);
    EXPECT_EQ(c.url(urls::base), "a.invalid");
    EXPECT_FALSE(c.is_on(features::ssl_verify));
    EXPECT_TRUE(c.translation(translations::app_title).empty());
    EXPECT_EQ(c.value(values::product_path), typed_value(int64_t(0)));
}

TEST(ConfigurationText, ASectionThatIsNoObjectReadsAsEmpty)
{
    const configuration c(
        std::string_view(R"({"urls": [], "values": 3, "features": {"ssl_verify": 1}, "translations": {"app_title": "T"}})"), true);
    EXPECT_TRUE(c.url(urls::base).empty());
    EXPECT_EQ(c.value(values::draft_max_len), typed_value(int64_t(0)));
    EXPECT_EQ(c.value(values::product_path), typed_value(std::string()));
    EXPECT_TRUE(c.is_on(features::ssl_verify));
    EXPECT_EQ(c.translation(translations::app_title), "T");
    EXPECT_TRUE(c.is_debug());
    EXPECT_TRUE(c.is_debug_config());
}

TEST(ConfigurationText, UnparsableTextLeavesDefaults)
{
    for (const std::string text : {"", "{", R"({"urls": {}, /* note */ "values": {}})", "[]", R"({"urls": {"base": "x"},})"})
    {
        const configuration c(text, false);
        EXPECT_TRUE(c.url(urls::base).empty()) << text;
        EXPECT_FALSE(c.is_on(features::external_url_config)) << text;
    }
}

TEST(ConfigurationText, ReadsOnlyTheGivenLength)
{
    const std::string text = R"({"urls": {"base": "a.invalid"}}trailing bytes)";
    const configuration c(text.data(), text.find('}') + 2, false);
    EXPECT_EQ(c.url(urls::base), "a.invalid");
}

class Overrides : public ::testing::Test
{
protected:
    configuration c = make(R"("product_path": "Palvex", "zstd_compression_level": 3)", R"("ssl_verify": true, "statistics": false)");

    void install(std::vector<std::pair<features, bool>> _features, std::vector<std::pair<values, typed_value>> _values,
                 bool _develop = false)
    {
        auto o = std::make_shared<external_configuration>();
        o->feature_overrides = std::move(_features);
        o->value_overrides = std::move(_values);
        c.set_external_override(std::move(o), _develop);
    }
};

TEST_F(Overrides, FirstEntryOfAnIdWins)
{
    install({{features::statistics, true}, {features::statistics, false}, {features::ssl_verify, false}},
            {{values::product_path, std::string("Other")}, {values::product_path, std::string("Third")}});
    EXPECT_TRUE(c.is_on(features::statistics));
    EXPECT_FALSE(c.is_on(features::ssl_verify));
    EXPECT_EQ(c.string_value(values::product_path), "Other");
    EXPECT_EQ(c.qstring_value(values::product_path), QStringLiteral("Other"));
    EXPECT_TRUE(c.is_feature_overridden(features::statistics));
    EXPECT_TRUE(c.is_value_overridden(values::product_path));
    EXPECT_FALSE(c.is_feature_overridden(features::spell_check));
    EXPECT_FALSE(c.is_value_overridden(values::draft_max_len));
    EXPECT_EQ(c.value(values::zstd_compression_level), typed_value(int64_t(3)));
    EXPECT_EQ(c.url(urls::base), "api.example.invalid");
}

TEST_F(Overrides, FeatureThirtyNineCannotBeOverridden)
{
    install({{features::external_url_config, false}}, {});
    EXPECT_TRUE(c.is_on(features::external_url_config));
    EXPECT_FALSE(c.is_feature_overridden(features::external_url_config));
    EXPECT_FALSE(c.is_overridden(features::external_url_config));
}

TEST_F(Overrides, DoublesComeOnlyFromAnOverrideAndAreNoText)
{
    EXPECT_EQ(c.value(values::zstd_compression_level).index(), 0u);
    install({}, {{values::zstd_compression_level, 2.5}, {values::product_path, 1.5}});
    ASSERT_TRUE(as<double>(c.value(values::zstd_compression_level)));
    EXPECT_DOUBLE_EQ(*as<double>(c.value(values::zstd_compression_level)), 2.5);
    EXPECT_TRUE(c.string_value(values::product_path).empty());
    EXPECT_TRUE(c.qstring_value(values::product_path).isEmpty());
}

TEST_F(Overrides, AKeylessValueTakesItsTextFromAnOverride)
{
    EXPECT_TRUE(c.string_value(values::service_apps_order).empty());
    install({}, {{values::service_apps_order, std::string(R"({"apps-order":[]})")}});
    EXPECT_EQ(c.string_value(values::service_apps_order), R"({"apps-order":[]})");
}

TEST_F(Overrides, ResetAndFlag)
{
    install({{features::statistics, true}}, {{values::product_path, std::string("Other")}}, true);
    EXPECT_TRUE(c.is_develop_override());
    c.reset_external_override();
    EXPECT_FALSE(c.is_develop_override());
    EXPECT_FALSE(c.is_on(features::statistics));
    EXPECT_EQ(c.string_value(values::product_path), "Palvex");
    EXPECT_FALSE(c.is_feature_overridden(features::statistics));
    EXPECT_FALSE(c.is_value_overridden(values::product_path));
}

TEST_F(Overrides, ATextViewOutlivesItsOverride)
{
    install({}, {{values::product_path, std::string(64, 'x')}});
    const auto view = c.string_value(values::product_path);
    install({}, {{values::product_path, std::string(64, 'y')}});
    c.reset_external_override();
    EXPECT_EQ(view, std::string(64, 'x'));
}

TEST(OverridesOff, NothingCountsWithoutFeatureThirtyNine)
{
    auto c = make(R"("product_path": "Palvex")", R"("statistics": false)", false);
    auto o = std::make_shared<external_configuration>();
    o->feature_overrides = {{features::statistics, true}, {features::external_url_config, true}};
    o->value_overrides = {{values::product_path, std::string("Other")}};
    c.set_external_override(o, false);
    EXPECT_FALSE(c.is_on(features::statistics));
    EXPECT_FALSE(c.is_on(features::external_url_config));
    EXPECT_EQ(c.string_value(values::product_path), "Palvex");
    EXPECT_FALSE(c.is_feature_overridden(features::statistics));
    EXPECT_FALSE(c.is_value_overridden(values::product_path));
}

TEST(OverridesConcurrency, ReadersSeeWholeOverridesWhileTheyAreReplaced)
{
    auto c = make(R"("product_path": "Palvex")", R"("statistics": false)");
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
    {
        readers.emplace_back(
            [&]
            {
                while (!stop)
                {
                    const auto text = c.string_value(values::product_path);
                    const bool on = c.is_on(features::statistics);
                    if (text != "Palvex" && text != "A" && text != "B")
                        ++bad;
                    (void)on;
                }
            });
    }
    for (int i = 0; i < 2000; ++i)
    {
        auto o = std::make_shared<external_configuration>();
        o->feature_overrides = {{features::statistics, i % 2 == 0}};
        o->value_overrides = {{values::product_path, std::string(i % 2 ? "A" : "B")}};
        c.set_external_override(std::move(o), false);
        if (i % 7 == 0)
            c.reset_external_override();
    }
    stop = true;
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(bad, 0);
}
