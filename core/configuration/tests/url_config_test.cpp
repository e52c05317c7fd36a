#include "core/configuration/url_config.h"

#include <gtest/gtest.h>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "core/configuration/external_config.h"
#include "libquorix/src/quorix.h"

using core::urls::url_type;
using config::hosts::external_url_config;
using config::hosts::host_url_type;

namespace
{
    class url_config_test : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            external_url_config::instance().clear();
            config::reset_external_configuration();
            core::get_api_version_info().update();
            quorixlib::testing::clear_values();
        }

        static void install_hosts()
        {
            auto document = std::make_shared<external_url_config::config_p>();
            document->hosts = {{host_url_type::base, "api.example.org"},
                               {host_url_type::base_binary, "bin.example.org"},
                               {host_url_type::oauth_token, "token.example.org/oauth"},
                               {host_url_type::base, "second.example.org"}};
            external_url_config::instance().install(document);
        }

        static void set_server_version(int64_t _version)
        {
            auto overrides = std::make_shared<config::external_configuration>();
            overrides->value_overrides.emplace_back(config::values::server_api_version, _version);
            config::set_external_configuration(overrides, false);
        }
    };
} // namespace

TEST_F(url_config_test, the_table_has_one_row_per_type_with_the_api_prefix_where_it_belongs)
{
    const auto table = core::urls::make_url_table("/api/v125");
    ASSERT_EQ(table.size(), 24u);
    for (int32_t i = 0; i < 24; ++i)
        EXPECT_EQ(static_cast<int32_t>(table[i].type), i);

    EXPECT_EQ(table[0].path, "/api/v125/wim/");
    EXPECT_EQ(table[11].path, "/api/v125/wim");
    EXPECT_EQ(table[20].path, "/images/wallpapers/");
    EXPECT_EQ(table[23].host, host_url_type::glenta_api);
    for (int i : {12, 13, 14, 22})
        EXPECT_TRUE(table[i].path.empty()) << i;
}

TEST_F(url_config_test, effective_version_is_the_smaller_one_but_never_below_71)
{
    struct row
    {
        int32_t client, server, effective;
    };
    for (const auto& r : {row{125, 110, 110}, row{125, 130, 125}, row{125, 60, 71}, row{60, 60, 71}, row{71, 200, 71}})
        EXPECT_EQ(core::api_version_info::compute_effective(r.client, r.server), r.effective) << r.client << "/" << r.server;
}

TEST_F(url_config_test, the_external_configuration_can_lower_the_version_and_the_urls_follow)
{
    auto& info = core::get_api_version_info();
    EXPECT_EQ(info.client_version(), 125);
    EXPECT_EQ(info.effective_version(), 125);
    EXPECT_EQ(info.api_path(), "/api/v125");
    install_hosts();

    set_server_version(110);
    EXPECT_TRUE(info.update());
    EXPECT_EQ(info.effective_version(), 110);
    EXPECT_EQ(core::urls::get_url(url_type::rapi, 1), "https://api.example.org/api/v110/rapi/");
    EXPECT_FALSE(info.update());

    set_server_version(130);
    EXPECT_TRUE(info.update());
    EXPECT_EQ(info.effective_version(), 125);

    set_server_version(60);
    EXPECT_TRUE(info.update());
    EXPECT_EQ(info.effective_version(), 71);
    EXPECT_EQ(core::urls::get_url(url_type::wim, 1), "https://api.example.org/api/v71/wim/");
}

TEST_F(url_config_test, urls_are_host_and_path_with_the_scheme_only_for_flag_1)
{
    install_hosts();
    EXPECT_EQ(core::urls::get_url(url_type::rapi, 1), "https://api.example.org/api/v125/rapi/");
    EXPECT_EQ(core::urls::get_url(url_type::rapi, 0), "api.example.org/api/v125/rapi/");
    EXPECT_EQ(core::urls::get_url(url_type::rapi, 2), "api.example.org/api/v125/rapi/");
    EXPECT_EQ(core::urls::get_url(url_type::wallpapers, 1), "https://bin.example.org/images/wallpapers/");
    EXPECT_EQ(core::urls::get_url(url_type::oauth2_token, 1), "https://token.example.org/oauth");
    // no host of the kind: scheme and path alone
    EXPECT_EQ(core::urls::get_url(url_type::glenta_idm, 1), "https:///api/v125/idm/");
    EXPECT_EQ(core::urls::get_url(static_cast<url_type>(24), 1), "");
    EXPECT_EQ(core::urls::get_url(static_cast<url_type>(-1), 1), "");
}

TEST_F(url_config_test, with_the_external_configuration_on_and_none_loaded_every_host_is_empty)
{
    ASSERT_TRUE(config::get().is_on(config::features::external_url_config));
    EXPECT_EQ(config::hosts::get_host_url(host_url_type::base), "");
    EXPECT_EQ(core::urls::get_url(url_type::files_preview, 1), "https:///api/v125/files/preview");
    EXPECT_TRUE(config::hosts::get_host_urls(host_url_type::base).empty());
}

TEST_F(url_config_test, one_domain_test_uses_the_remote_value_or_the_main_host)
{
    // nothing configured: every URL counts
    EXPECT_TRUE(core::urls::is_one_domain_url("https://anything.example/x"));

    install_hosts();
    EXPECT_TRUE(core::urls::is_one_domain_url("https://api.example.org/api/v125/wim/"));
    EXPECT_FALSE(core::urls::is_one_domain_url("https://bin.example.org/files"));

    ASSERT_TRUE(quorixlib::testing::set_values(R"({"one_domain_url": "bin.example.org"})"));
    EXPECT_TRUE(core::urls::is_one_domain_url("https://bin.example.org/files"));
    EXPECT_FALSE(core::urls::is_one_domain_url("https://api.example.org/api/v125/wim/"));
}
