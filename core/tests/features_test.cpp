#include <gtest/gtest.h>

#include <memory>

#include "common.shared/config/config.h"
#include "core/connections/wim/wim_packet.h"
#include "core/features.h"
#include "libquorix/src/quorix.h"

namespace
{
    class features_test : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            quorixlib::testing::clear_values();
            config::reset_configuration();
            core::wim::set_effective_api_version_source({});
        }

        static void override_flags(std::vector<std::pair<config::features, bool>> _flags)
        {
            auto o = std::make_shared<config::external_configuration>();
            o->feature_overrides = std::move(_flags);
            config::set_external_configuration(o, true);
        }
    };
} // namespace

TEST_F(features_test, built_in_defaults_while_the_remote_service_is_off)
{
    EXPECT_FALSE(core::features::remote_int_value("cleanup_period_sec").has_value());
    EXPECT_EQ(core::features::cleanup_period(), 10);
    EXPECT_EQ(core::features::delete_files_older(), 168);
    EXPECT_EQ(core::features::max_delete_files(), 100);
    EXPECT_EQ(core::features::wim_parallel_packets_count(), 10);
    EXPECT_TRUE(core::features::encryption_enabled());
    EXPECT_EQ(core::features::zstd_compression_level(), 3);
    EXPECT_EQ(core::features::draft_max_len(), 10000);
    EXPECT_EQ(core::features::maximum_history_file_size(), 10485760);
    EXPECT_EQ(core::features::voip_api_version(), 1);
    EXPECT_EQ(core::features::task_cache_lifetime(), 604800);
    EXPECT_EQ(core::features::oauth2_refresh_interval(), 604800);
    EXPECT_EQ(core::features::link_metainfo_repeat_interval(), 60);
    EXPECT_EQ(core::features::max_parallel_sticker_downloads(), 10);
    EXPECT_TRUE(core::features::notify_network_change());
    EXPECT_TRUE(core::features::fallback_to_ip_mode_enabled());
    EXPECT_TRUE(core::features::fetch_hotstart_enabled());
    EXPECT_TRUE(core::features::webp_original_accepted());
    EXPECT_FALSE(core::features::threads_enabled());
    EXPECT_TRUE(core::features::restricted_files_disabled());
    EXPECT_FALSE(core::features::scheduled_messages_enabled());
    // no product URLs are configured: the built-in names, which are never downloaded
    EXPECT_EQ(core::features::zstd_dict_request(), "im-zstd-dict-desktop-request-210720.zdict");
    EXPECT_EQ(core::features::zstd_dict_response(), "im-zstd-dict-desktop-response-210720.zdict");
}

TEST_F(features_test, remote_numbers_and_their_floors)
{
    struct row
    {
        const char* config;
        int64_t cleanup;
        int32_t packets;
    };
    const row rows[] = {
        {R"({"cleanup_period_sec": 59, "wim_parallel_packets_count": 0})", 10, 10},
        {R"({"cleanup_period_sec": 120, "wim_parallel_packets_count": -5})", 2, 10},
        {R"({"cleanup_period_sec": "120", "wim_parallel_packets_count": 4})", 10, 4},
    };
    for (const auto& r : rows)
    {
        ASSERT_TRUE(quorixlib::testing::set_values(r.config));
        EXPECT_EQ(core::features::cleanup_period(), r.cleanup) << r.config;
        EXPECT_EQ(core::features::wim_parallel_packets_count(), r.packets) << r.config;
    }

    ASSERT_TRUE(quorixlib::testing::set_values(R"({"im-zstd-dict-request": "https://d.invalid/r.zdict", "max_delete_files": 5000000000,
        "im-zstd-compression-level": 9, "encryption_enabled": false})"));
    EXPECT_EQ(core::features::zstd_dict_request(), "https://d.invalid/r.zdict");
    EXPECT_EQ(core::features::max_delete_files(), 5000000000);
    EXPECT_EQ(core::features::remote_int_value("max_delete_files"), 5000000000);
    EXPECT_EQ(core::features::zstd_compression_level(), 9);
    EXPECT_FALSE(core::features::encryption_enabled());
}

TEST_F(features_test, an_organisation_flag_is_a_lower_bound_for_the_remote_value)
{
    // flag off, no override: the remote value alone
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"threads_enabled": true, "silent_message_delete": false})"));
    EXPECT_TRUE(core::features::threads_enabled());

    // flag on through the external configuration: the remote service cannot switch it off
    override_flags({{config::features::silent_message_delete, true}});
    EXPECT_TRUE(core::features::silent_message_delete());

    // flag off through the external configuration: the remote value still switches it on
    override_flags({{config::features::threads_enabled, false}});
    EXPECT_TRUE(core::features::threads_enabled());
}

TEST_F(features_test, scheduled_messages_need_options_and_api_version_118)
{
    struct row
    {
        const char* config;
        int32_t api_version;
        bool expected;
    };
    const row rows[] = {
        {R"({"scheduled-messages": {"enabled": true, "config": {"options": []}}})", 118, false},
        {R"({"scheduled-messages": {"enabled": true, "config": {"options": [1]}}})", 117, false},
        {R"({"scheduled-messages": {"enabled": true, "config": {"options": [1]}}})", 118, true},
        {R"({"scheduled-messages": {"enabled": 1, "config": {"options": [1]}}})", 118, false},
        {R"({"scheduled-messages": "not json"})", 118, false},
    };
    for (const auto& r : rows)
    {
        ASSERT_TRUE(quorixlib::testing::set_values(r.config));
        core::wim::set_effective_api_version_source([v = r.api_version] { return v; });
        EXPECT_EQ(core::features::scheduled_messages_enabled(), r.expected) << r.config << " " << r.api_version;
    }
}
