#include "core/configuration/host_config.h"

#include <algorithm>

#include <QFile>
#include <gtest/gtest.h>

#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "libquorix/src/quorix.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using config::hosts::dns_entry;
using config::hosts::host_mode;

namespace
{
    // The map text in a fixed order: the map's own order is not kept across a reload.
    std::vector<std::string> items(const std::string& _text)
    {
        std::vector<std::string> result;
        size_t start = 0;
        while (start <= _text.size())
        {
            const auto end = std::min(_text.find(';', start), _text.size());
            result.push_back(_text.substr(start, end - start));
            start = end + 1;
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    struct recorded_event
    {
        int32_t id;
        std::string error;
    };

    class host_config_test : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            config::hosts::testing::reset_dns_state();
            config::hosts::testing::set_event_sink(
                [this](int32_t _id, std::vector<std::pair<std::string, std::string>> _props)
                {
                    ASSERT_EQ(_props.size(), 1u);
                    EXPECT_EQ(_props[0].first, "error");
                    events_.push_back({_id, _props[0].second});
                });
            config::hosts::testing::set_resolver([this](const std::string& _host, auto _callback)
                                                 { resolutions_.emplace_back(_host, std::move(_callback)); });
        }

        void TearDown() override
        {
            config::hosts::testing::set_event_sink({});
            config::hosts::testing::set_resolver({});
            config::hosts::testing::reset_dns_state();
            quorixlib::testing::clear_values();
        }

        static void set_workaround(bool _on, bool _fallback = true)
        {
            ASSERT_TRUE(quorixlib::testing::set_values(std::string(R"({"dns_workaround_enabled": )") + (_on ? "true" : "false") +
                                                       R"(, "fallback_to_ip_mode_enabled": )" + (_fallback ? "true" : "false") + "}"));
        }

        std::vector<recorded_event> events_;
        std::vector<std::pair<std::string, std::function<void(const std::string&, int32_t)>>> resolutions_;
        testing_support::temp_data_dir dir_;
    };
} // namespace

TEST_F(host_config_test, map_text_keeps_items_with_a_colon_and_known_addresses)
{
    config::hosts::parse_dns_list(";a.example:1.2.3.4;garbage;b.example:;c.example:fe80::1;a.example:");
    EXPECT_EQ(config::hosts::find_dns_entry("a.example"), (dns_entry{"1.2.3.4", host_mode::ip}));
    EXPECT_EQ(config::hosts::find_dns_entry("b.example"), (dns_entry{"", host_mode::ip}));
    EXPECT_EQ(config::hosts::find_dns_entry("c.example"), (dns_entry{"fe80::1", host_mode::ip}));
    EXPECT_FALSE(config::hosts::find_dns_entry("garbage"));

    const auto text = config::hosts::dns_list_to_string();
    config::hosts::testing::reset_dns_state();
    config::hosts::parse_dns_list(text);
    EXPECT_EQ(items(config::hosts::dns_list_to_string()), items(text));
    EXPECT_EQ(items(text), items("a.example:1.2.3.4;b.example:;c.example:fe80::1"));
}

TEST_F(host_config_test, resolve_entries_pin_only_while_the_workaround_is_on)
{
    const dns_entry pinned{"10.0.0.1", host_mode::ip};
    const dns_entry by_name{"10.0.0.1", host_mode::dns};

    // never on: no resolve list at all
    EXPECT_EQ(config::hosts::make_resolve_entry("h.example", pinned), "");

    set_workaround(true);
    EXPECT_EQ(config::hosts::make_resolve_entry("h.example", pinned), "h.example:443:10.0.0.1");
    EXPECT_EQ(config::hosts::make_resolve_entry("h.example", by_name), "-h.example:443");
    EXPECT_EQ(config::hosts::make_resolve_entry("h.example", dns_entry{"", host_mode::ip}), "-h.example:443");

    // switched off after having been on: earlier pinnings are removed from curl's cache
    set_workaround(false);
    EXPECT_EQ(config::hosts::make_resolve_entry("h.example", pinned), "-h.example:443");
}

TEST_F(host_config_test, mode_switches_follow_failed_urls_and_report_events)
{
    config::hosts::parse_dns_list("api.example:1.1.1.1;x-api.example:2.2.2.2;other.example:3.3.3.3");

    config::hosts::switch_to_dns_mode("https://x-api.example/wim", 2);
    EXPECT_TRUE(events_.empty()) << "nothing happens while the workaround is off";

    set_workaround(true);
    testing_support::log_capture log;
    // the longer host contains the shorter one: both switch
    config::hosts::switch_to_dns_mode("https://x-api.example/wim", 2);
    EXPECT_EQ(config::hosts::find_dns_entry("api.example")->mode, host_mode::dns);
    EXPECT_EQ(config::hosts::find_dns_entry("x-api.example")->mode, host_mode::dns);
    EXPECT_EQ(config::hosts::find_dns_entry("x-api.example")->ip, "2.2.2.2");
    EXPECT_EQ(config::hosts::find_dns_entry("other.example")->mode, host_mode::ip);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[0].id, 80000);
    EXPECT_TRUE(log.contains(QStringLiteral("DNS: switched to dns mode for x-api.example")));

    events_.clear();
    config::hosts::switch_to_ip_mode("https://api.example/", 44);
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].id, 80002);
    EXPECT_EQ(events_[0].error, "Error(Domain=api.example, Code=44)");
    EXPECT_EQ(config::hosts::find_dns_entry("api.example")->mode, host_mode::ip);
    EXPECT_TRUE(log.contains(QStringLiteral("DNS: switched to ip mode for api.example")));

    set_workaround(true, false);
    events_.clear();
    config::hosts::switch_to_ip_mode("https://x-api.example/", 3);
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(config::hosts::find_dns_entry("x-api.example")->mode, host_mode::dns);
    EXPECT_TRUE(log.contains(QStringLiteral("DNS: failed to automatically resolve x-api.example")));
}

TEST_F(host_config_test, background_resolution_refreshes_addresses_and_reports_failures)
{
    config::hosts::parse_dns_list("a.example:1.1.1.1;b.example:2.2.2.2");
    config::hosts::set_dns_entry("b.example", {}, host_mode::dns);
    set_workaround(true);

    config::hosts::resolve_hosts(0);
    ASSERT_EQ(resolutions_.size(), 2u);
    for (auto& [host, callback] : resolutions_)
    {
        if (host == "a.example")
            callback("9.9.9.9", 0);
        else
            callback("", -2);
    }
    EXPECT_EQ(config::hosts::find_dns_entry("a.example")->ip, "9.9.9.9");
    EXPECT_EQ(config::hosts::find_dns_entry("b.example")->ip, "2.2.2.2");
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].id, 80001) << "a host in DNS mode";
    EXPECT_EQ(events_[0].error, "Error(Domain=b.example, Code=-2)");

    // a host in IP mode outside the start-up pass
    resolutions_.clear();
    events_.clear();
    config::hosts::resolve_hosts(0);
    for (auto& [host, callback] : resolutions_)
        if (host == "a.example")
            callback("", 6);
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].id, 80003);
}

TEST_F(host_config_test, the_cache_file_is_one_tlv_record_and_survives_a_restart)
{
    set_workaround(true);
    config::hosts::parse_dns_list("api.example:1.2.3.4;bin.example:5.6.7.8");
    testing_support::log_capture log;
    config::hosts::save_dns_cache_task();
    EXPECT_TRUE(log.contains(QStringLiteral("DNS: cache was saved on disk")));

    const auto path = config::hosts::dns_cache_file_path();
    EXPECT_EQ(path.filename(), "dns_.cache");
    EXPECT_EQ(path.parent_path().filename(), "cache");
    core::tools::binary_stream data;
    ASSERT_TRUE(data.load_from_file(path));
    core::tools::tlvpack pack;
    ASSERT_TRUE(pack.unserialize(data));
    ASSERT_EQ(pack.size(), 1u);
    EXPECT_EQ(pack.get_item(1)->get_value_string(), config::hosts::dns_list_to_string());

    // a new run starts with an empty map
    const auto saved = config::hosts::dns_list_to_string();
    config::hosts::testing::reset_dns_state();
    config::hosts::load_dns_cache_task();
    EXPECT_TRUE(log.contains(QStringLiteral("DNS: cache was loaded from disk")));
    EXPECT_EQ(config::hosts::find_dns_entry("bin.example"), (dns_entry{"5.6.7.8", host_mode::ip}));
    EXPECT_EQ(items(config::hosts::dns_list_to_string()), items(saved));
    EXPECT_EQ(resolutions_.size(), 2u) << "every loaded host is resolved again";
}

TEST_F(host_config_test, a_missing_or_empty_cache_falls_back_to_the_built_in_seed)
{
    set_workaround(true);
    testing_support::log_capture log;
    config::hosts::load_dns_cache_task();
    EXPECT_TRUE(log.contains(QStringLiteral("DNS: failed to load cache from disk")));

    // an empty map is saved as a pack without records, which reads back as no cache
    config::hosts::save_dns_cache_task();
    log.clear();
    config::hosts::load_dns_cache_task();
    EXPECT_TRUE(log.contains(QStringLiteral("DNS: failed to load cache from disk")));
}
