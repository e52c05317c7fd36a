#include "core/configuration/external_config.h"

#include <condition_variable>
#include <mutex>
#include <optional>

#include <QFile>
#include <gtest/gtest.h>

#include "core/core_thread_runner.h"
#include "core/tests/http_test_fixture.h"
#include "tests/support/log_capture.h"

using config::features;
using config::values;
using config::hosts::external_url_config;
using config::hosts::host_url_type;
using core::ext_url_config_error;

namespace
{
    constexpr const char* minimal_document = R"({
        "api-urls": {"main-api": "https://api.example.org/", "main-binary-api": "bin.example.org"},
        "templates-urls": {"files-parsing": "files.example.org", "stickerpack-sharing": "stickers.example.org",
                           "profile": "profile.example.org", "web-view": "web.example.org",
                           "vcs-room": "a.example.org;b.example.org;"}
    })";

    std::optional<external_url_config::config_p> read(const std::string& _text)
    {
        rapidjson::Document doc;
        doc.Parse(_text.c_str());
        if (doc.HasParseError())
            return std::nullopt;
        external_url_config::config_p p;
        if (!p.unserialize(doc))
            return std::nullopt;
        return p;
    }

    // The minimal document with extra root members spliced in.
    std::string with(const std::string& _members)
    {
        std::string text(minimal_document);
        text.insert(text.rfind('}'), ", " + _members);
        return text;
    }

    std::optional<bool> feature(const external_url_config::config_p& _p, features _id)
    {
        for (const auto& [id, on] : _p.feature_overrides)
        {
            if (id == _id)
                return on;
        }
        return std::nullopt;
    }

    std::optional<config::typed_value> value(const external_url_config::config_p& _p, values _id)
    {
        for (const auto& [id, v] : _p.value_overrides)
        {
            if (id == _id)
                return v;
        }
        return std::nullopt;
    }

    std::string host(const external_url_config::config_p& _p, host_url_type _type)
    {
        for (const auto& h : _p.hosts)
        {
            if (h.type == _type)
                return h.host;
        }
        return {};
    }
} // namespace

TEST(external_config_document, required_members_decide_acceptance)
{
    struct case_t
    {
        const char* name;
        std::string text;
        bool accepted;
    };
    const case_t cases[] = {
        {"minimal", minimal_document, true},
        {"root not an object", "[]", false},
        {"main-api only",
         R"({"api-urls": {"main-api": "a"}, "templates-urls": {"files-parsing": "f", "stickerpack-sharing": "s", "profile": "p"}})", false},
        {"no link hosts", R"({"api-urls": {"main-api": "a", "main-binary-api": "b"}})", false},
        {"files-parsing string in base-urls",
         R"({"api-urls": {"main-api": "a", "main-binary-api": "b"}, "base-urls": {"files-parsing": "f", "stickerpack-sharing": {"main": "s"}, "profile": {"main": "p"}}})",
         false},
        {"blank host",
         R"({"api-urls": {"main-api": " \t", "main-binary-api": "b"}, "templates-urls": {"files-parsing": "f", "stickerpack-sharing": "s", "profile": "p"}})",
         false},
        {"mail-interop incomplete", with(R"("mail-interop": {"mail-auth": "m"})"), false},
        {"survey of the wrong type ignored",
         R"({"api-urls": {"main-api": "a", "main-binary-api": "b"}, "base-urls": {"files-parsing": {"main": "f"}, "stickerpack-sharing": {"main": "s"}, "profile": {"main": "p"}, "survey": 5}})",
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.text).has_value(), c.accepted) << c.name;
}

TEST(external_config_document, hosts_are_normalised_and_base_urls_win)
{
    const auto p = read(minimal_document);
    ASSERT_TRUE(p);
    EXPECT_EQ(host(*p, host_url_type::base), "api.example.org");
    EXPECT_EQ(host(*p, host_url_type::web_view), "web.example.org");
    // the ";" list goes to the supplementary hosts only
    EXPECT_EQ(host(*p, host_url_type::vcs_room), "");
    const auto [first, last] = p->supplementary_hosts.equal_range(host_url_type::vcs_room);
    std::vector<std::string> rooms;
    for (auto it = first; it != last; ++it)
        rooms.push_back(it->second);
    EXPECT_EQ(rooms, (std::vector<std::string>{"a.example.org", "b.example.org"}));

    EXPECT_EQ(config::hosts::normalize_host("https://h.example.org/ "), "h.example.org/");
    EXPECT_EQ(config::hosts::normalize_host(" h.example.org\r\n"), "h.example.org");

    const auto both = read(R"({"api-urls": {"main-api": "a", "main-binary-api": "b"},
        "base-urls": {"files-parsing": {"main": "bf", "supplementary": ["x/", 3]}, "stickerpack-sharing": {"main": "bs"}, "profile": {"main": "bp"},
                      "miniapp-sharing": {"main": "m2", "supplementary": ["ignored"]}},
        "templates-urls": {"files-parsing": "tf", "stickerpack-sharing": "ts", "profile": "tp", "web-view": "tw"}})");
    ASSERT_TRUE(both);
    EXPECT_EQ(host(*both, host_url_type::files_parsing), "bf");
    EXPECT_EQ(host(*both, host_url_type::web_view), "tw");
    EXPECT_EQ(both->supplementary_hosts.count(host_url_type::files_parsing), 1u);
    EXPECT_EQ(both->template_domains.at("miniapp-sharing"), (std::set<std::string>{"m2"}));
    EXPECT_EQ(both->supplementary_hosts.count(host_url_type::miniapp_sharing), 0u);
}

TEST(external_config_document, flags_values_and_derived_features)
{
    const auto p = read(with(R"("threads-enabled": 1, "glenta-enabled": 0, "snippets-enabled": 1.0, "statistics": "yes",
        "external-statistics-enabled": true, "api-version": 80, "additional-theme": "dark",
        "scheduled-messages": {"enabled": true, "config": {"options": []}},
        "voip-api-version": 2, "smart-reply-stickers-enabled": true, "smart-reply-text-enabled": true,
        "custom-miniapps": [{"id": 1}], "temporary-chat-mute": {"enabled": true, "config": {"max-duration": 60}})"));
    ASSERT_TRUE(p);
    EXPECT_EQ(feature(*p, features::threads_enabled), true);
    EXPECT_EQ(feature(*p, features::glenta_enabled), false);
    EXPECT_EQ(feature(*p, features::snippet_in_chat), std::nullopt);
    EXPECT_EQ(feature(*p, features::statistics), true);
    EXPECT_EQ(feature(*p, features::scheduled_messages_enabled), false);
    EXPECT_EQ(feature(*p, features::voip_moderation_enabled), true);
    EXPECT_EQ(feature(*p, features::voip_chats_enabled), true);
    EXPECT_EQ(feature(*p, features::smartreply_suggests_for_quotes), true);
    EXPECT_EQ(feature(*p, features::temporary_mute), true);
    EXPECT_EQ(value(*p, values::server_api_version), config::typed_value(int64_t(80)));
    EXPECT_EQ(value(*p, values::client_api_version), std::nullopt);
    EXPECT_EQ(value(*p, values::additional_theme), config::typed_value(std::string("dark")));
    EXPECT_EQ(value(*p, values::custom_miniapps), config::typed_value(std::string(R"({"custom-miniapps":[{"id":1}]})")));
    EXPECT_EQ(value(*p, values::temporary_mute_max_duration), config::typed_value(int64_t(60)));

    // with "calls-config" the root voip version switches nothing else
    const auto calls = read(with(R"("voip-api-version": 2, "calls-config": {"voip-api-version": 3, "chats-enabled": false})"));
    ASSERT_TRUE(calls);
    EXPECT_EQ(feature(*calls, features::voip_moderation_enabled), std::nullopt);
    EXPECT_EQ(feature(*calls, features::voip_chats_enabled), false);
    EXPECT_EQ(value(*calls, values::voip_api_version), config::typed_value(int64_t(3)));
}

TEST(external_config_url, built_validated_and_encoded)
{
    using config::hosts::make_external_config_url;
    EXPECT_EQ(make_external_config_url("u.example.org", "example.org", "j.doe+x@example.org"),
              "https://u.example.org/brixel-config.json?domain=example.org&email=j.doe%2Bx%40example.org");
    EXPECT_EQ(make_external_config_url("h.example.org:8443", "", ""), "https://h.example.org:8443/brixel-config.json");
    EXPECT_EQ(make_external_config_url("h.example.org", "", "a@b.org"), "https://h.example.org/brixel-config.json?email=a%40b.org");
    for (const char* bad : {"", "evil.org/x", "evil.org?x", "a b", "h:port", "http://h", "h:123456"})
        EXPECT_EQ(make_external_config_url(bad, "d.org", ""), "") << bad;
    EXPECT_EQ(make_external_config_url("h.org", "d.org&x=1", ""), "");
    EXPECT_EQ(make_external_config_url("h.org", "d.org", "a b@d.org"), "");

    // a stored address: https URLs pass, a bare host becomes the download URL, other schemes are refused
    EXPECT_EQ(config::hosts::to_external_config_url("preset.example.org"), "https://preset.example.org/brixel-config.json");
    EXPECT_EQ(config::hosts::to_external_config_url("https://h.org/brixel-config.json?domain=d"),
              "https://h.org/brixel-config.json?domain=d");
    EXPECT_EQ(config::hosts::to_external_config_url("http://h.org/brixel-config.json"), "");
    EXPECT_EQ(config::hosts::to_external_config_url("https://h.org@evil/x"), "");
}

TEST(external_config_url, candidates_put_the_u_variant_last_so_it_is_tried_first)
{
    // without a preset host, and the user's host not forced to the preset
    auto overrides = std::make_shared<config::external_configuration>();
    overrides->value_overrides.emplace_back(values::external_config_preset_url, std::string());
    overrides->feature_overrides.emplace_back(features::force_use_external_config_preset_url, false);
    config::set_external_configuration(overrides, false);
    struct reset_override
    {
        ~reset_override() { config::reset_external_configuration(); }
    } reset;

    std::string email;
    auto urls = config::hosts::make_external_config_candidates("j@example.org", email);
    EXPECT_EQ(email, "j@example.org");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], "https://example.org/brixel-config.json?domain=example.org&email=j%40example.org");
    EXPECT_EQ(urls[1], "https://u.example.org/brixel-config.json?domain=example.org&email=j%40example.org");

    urls = config::hosts::make_external_config_candidates("j@example.org#cfg.example.net", email);
    EXPECT_EQ(email, "j@example.org");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[1], "https://u.cfg.example.net/brixel-config.json?domain=example.org&email=j%40example.org");

    // a host that is not a host is never put into a URL
    EXPECT_TRUE(config::hosts::make_external_config_candidates("j@example.org#evil/path?", email).empty());

    // a preset host is made into the download URL, never handed on bare; forced, it replaces the user's host
    overrides = std::make_shared<config::external_configuration>();
    overrides->value_overrides.emplace_back(values::external_config_preset_url, std::string("preset.example.com"));
    overrides->feature_overrides.emplace_back(features::force_use_external_config_preset_url, true);
    config::set_external_configuration(overrides, false);
    const std::vector<std::string> preset{"https://preset.example.com/brixel-config.json?domain=example.org&email=j%40example.org"};
    EXPECT_EQ(config::hosts::make_external_config_candidates("j@example.org", email), preset);
    EXPECT_EQ(config::hosts::make_external_config_candidates("j@example.org#cfg.example.net", email), preset);
}

namespace
{
    // Runs core-thread hand-overs at once and waits for download results.
    class external_config_download_test : public http_testing::http_service_test
    {
    protected:
        void SetUp() override
        {
            http_service_test::SetUp();
            core::set_core_thread_runner([](core::core_thread_function _f) { _f(); });
        }
        void TearDown() override
        {
            external_url_config::instance().clear();
            core::set_core_thread_runner({});
            http_service_test::TearDown();
        }

        std::pair<ext_url_config_error, std::string> load_list(std::vector<std::string> _urls)
        {
            std::mutex m;
            std::condition_variable cv;
            std::optional<std::pair<ext_url_config_error, std::string>> result;
            config::hosts::load_external_config_from_list(std::move(_urls),
                                                          [&](ext_url_config_error _e, std::string _url)
                                                          {
                                                              std::lock_guard lock(m);
                                                              result.emplace(_e, std::move(_url));
                                                              cv.notify_all();
                                                          });
            std::unique_lock lock(m);
            cv.wait_for(lock, std::chrono::seconds(10), [&] { return result.has_value(); });
            return result.value_or(std::make_pair(ext_url_config_error::request_failed, std::string("timeout")));
        }

        void route(const char* _path, int _status, const QByteArray& _body)
        {
            testing_support::fake_response r;
            r.status = _status;
            r.body = _body;
            ASSERT_TRUE(service_->script_route(QStringLiteral("GET"), QString::fromLatin1(_path), r));
        }

        static std::string host_port() { return service_->base_url().mid(8).toStdString(); }
    };
} // namespace

TEST_F(external_config_download_test, results_for_each_kind_of_answer)
{
    struct case_t
    {
        const char* path;
        int status;
        QByteArray body;
        ext_url_config_error expected;
    };
    const case_t cases[] = {
        {"/ok/brixel-config.json", 200, QByteArray(minimal_document), ext_url_config_error::ok},
        {"/status/brixel-config.json", 404, QByteArray(minimal_document), ext_url_config_error::bad_status},
        {"/empty/brixel-config.json", 200, QByteArray(), ext_url_config_error::empty_body},
        {"/json/brixel-config.json", 200, QByteArray("{\"a\": 1} trailing"), ext_url_config_error::bad_json},
        {"/config/brixel-config.json", 200, QByteArray("{\"api-urls\": {}}"), ext_url_config_error::bad_config},
    };
    for (const auto& c : cases)
    {
        route(c.path, c.status, c.body);
        const auto url = "https://" + host_port() + c.path;
        EXPECT_EQ(load_list({url}), std::make_pair(c.expected, url)) << c.path;
    }
    // the accepted document stays installed through the later rejections, and it was cached as sent
    EXPECT_TRUE(external_url_config::instance().is_loaded());
    EXPECT_TRUE(external_url_config::instance().is_downloaded());
    EXPECT_EQ(external_url_config::instance().get_host(host_url_type::base), "api.example.org");
    EXPECT_EQ(http_testing::read_text_file(QString::fromStdString(external_url_config::cache_file_path().u8string())), minimal_document);

    EXPECT_EQ(load_list({}), std::make_pair(ext_url_config_error::request_failed, std::string()));
    EXPECT_EQ(load_list({"http://" + host_port() + "/ok/brixel-config.json"}).first, ext_url_config_error::request_failed);
}

TEST_F(external_config_download_test, the_last_candidate_is_tried_first_and_the_query_arrives_intact)
{
    route("/brixel-config.json", 200, QByteArray::fromStdString(with(R"("threads-enabled": false)")));
    const auto good = config::hosts::make_external_config_url(host_port(), "example.org", "j+1@example.org");
    const auto bad = "https://" + host_port() + "/missing/brixel-config.json";
    ASSERT_FALSE(good.empty());

    EXPECT_EQ(load_list({good, bad}), std::make_pair(ext_url_config_error::ok, good));
    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, QStringLiteral("/missing/brixel-config.json"));
    EXPECT_EQ(requests[1].path, QStringLiteral("/brixel-config.json"));
    EXPECT_EQ(requests[1].query_item(QStringLiteral("email")), QStringLiteral("j+1@example.org"));
    EXPECT_EQ(requests[1].query_item(QStringLiteral("domain")), QStringLiteral("example.org"));

    // installed over the built-in features, and gone again after the reset
    EXPECT_TRUE(config::is_feature_overridden(features::threads_enabled));
    external_url_config::instance().clear();
    EXPECT_FALSE(config::is_feature_overridden(features::threads_enabled));
    EXPECT_FALSE(external_url_config::instance().is_loaded());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(external_url_config::cache_file_path().u8string())));

    // the cache file brings the document back
    route("/brixel-config.json", 200, QByteArray(minimal_document));
    EXPECT_EQ(load_list({good}).first, ext_url_config_error::ok);
    external_url_config::instance().install({});
    EXPECT_TRUE(external_url_config::instance().load_from_file());
    EXPECT_EQ(external_url_config::instance().get_host(host_url_type::profile), "profile.example.org");
}
