#include "core/configuration/app_config.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using core::configuration::Options;

namespace
{
    void write_file(const QString& _path, const QByteArray& _text)
    {
        QFile file(_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(_text);
    }

    class app_config_test : public ::testing::Test
    {
    protected:
        QString ini() const { return dir_.file(QStringLiteral("app.ini")); }

        // Each text goes into a file of its own: Qt's settings cache could take a rewritten file of the same size for unchanged.
        std::shared_ptr<core::configuration::app_config> load(const QByteArray& _text, const QString& _name = QStringLiteral("app.ini"))
        {
            write_file(dir_.file(_name), _text);
            core::configuration::load_app_config(dir_.file(_name));
            return core::configuration::get_app_config();
        }

        testing_support::temp_data_dir dir_;
    };
} // namespace

TEST_F(app_config_test, missing_file_gives_every_default_and_is_not_created)
{
    core::configuration::load_app_config(ini());
    const auto config = core::configuration::get_app_config();
    ASSERT_TRUE(config);
    EXPECT_FALSE(QFile::exists(ini()));

    const QMap<QString, QVariant> expected = {
        {"disable_server_history", false},
        {"gui/force_dpi", 0},
        {"enable_crash", false},
        {"enable_testing", false},
        {"fulllog", false},
        {"dev/unlock_context_menu_features", false},
        {"dev/show_message_ids", false},
        {"dev/save_rtp_dumps", false},
        {"gdpr/user_has_agreed", false},
        {"gdpr/agreement_reported_to_server", 3},
        {"gdpr/user_has_logged_in_ever", false},
        {"dev/cache_history_pages_secs", 300},
        {"dev/server_search", true},
        {"updateble", true},
        {"dev_id", QString()},
        {"update_interval", 0u},
        {"curl_log", false},
        {"task_trace", false},
        {"dev/hide_keyword_pattern", false},
        {"show_hidden_themes", false},
        {"sys_crash_handler_enabled", false},
        {"dev/watch_gui_memory", false},
        {"dev/app_update_interval_secs", 86400u},
        {"dev/net_compression", true},
        {"dev/cache_history_pages_check_interval_secs", 60},
        {"dev/webview_ssl_check", true},
        {"dev/curl_timeout", 8},
        {"dev/curl_connection_timeout", 5},
        {"dev/mini_app_update_interval_secs", 3600u},
        {"gui/recents_scrolling_scale", 2.5},
        {"gui/ruvavivuv_plugin_enabled", true},
    };
    const auto actual = config->as_qmap();
    ASSERT_EQ(actual.size(), 31);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
    {
        ASSERT_TRUE(actual.contains(it.key())) << it.key().toStdString();
        EXPECT_EQ(actual[it.key()], it.value()) << it.key().toStdString();
        EXPECT_EQ(actual[it.key()].userType(), it.value().userType()) << it.key().toStdString();
    }
    EXPECT_EQ(config->curl_timeout(), 8);
    EXPECT_EQ(config->curl_connection_timeout(), 5);
}

TEST_F(app_config_test, option_names_follow_the_identifiers)
{
    EXPECT_STREQ(core::configuration::option_name(Options::disable_server_history), "disable_server_history");
    EXPECT_STREQ(core::configuration::option_name(Options::curl_timeout), "dev/curl_timeout");
    EXPECT_STREQ(core::configuration::option_name(Options::ruvavivuv_plugin_enabled), "gui/ruvavivuv_plugin_enabled");

    testing_support::log_capture log;
    EXPECT_STREQ(core::configuration::option_name(static_cast<Options>(31)), "");
    EXPECT_TRUE(log.contains("unhandled option for option_name()"));
}

TEST_F(app_config_test, a_file_setting_one_option_leaves_the_others_at_their_defaults)
{
    const auto config = load("[General]\nfulllog=true\n");
    EXPECT_TRUE(config->is_full_log_enabled());
    EXPECT_FALSE(config->is_curl_log_enabled());
    EXPECT_EQ(config->curl_timeout(), 8);
    EXPECT_EQ(config->app_update_interval_secs(), 86400u);
    EXPECT_TRUE(config->is_net_compression_enabled());
}

TEST_F(app_config_test, values_convert_the_way_qt_converts_them)
{
    const auto config = load("[General]\n"
                             "fulllog=yes\n"
                             "curl_log=FALSE\n"
                             "update_interval=soon\n"
                             "dev_id=abc-123\n"
                             "[dev]\n"
                             "curl_timeout=20\n"
                             "curl_connection_timeout=3\n"
                             "cache_history_pages_secs=lots\n"
                             "[gui]\n"
                             "recents_scrolling_scale=1.25\n");
    EXPECT_TRUE(config->is_full_log_enabled());
    EXPECT_FALSE(config->is_curl_log_enabled());
    EXPECT_EQ(config->update_interval(), 0u);
    EXPECT_EQ(config->device_id(), "abc-123");
    EXPECT_EQ(config->curl_timeout(), 20);
    EXPECT_EQ(config->curl_connection_timeout(), 3);
    EXPECT_EQ(config->cache_history_pages_secs(), 0);
    EXPECT_DOUBLE_EQ(config->recents_scrolling_scale(), 1.25);
}

TEST_F(app_config_test, a_forced_dpi_outside_the_accepted_values_loads_as_zero_silently)
{
    testing_support::log_capture log;
    auto config = load("[gui]\nforce_dpi=110\n");
    EXPECT_EQ(config->get_forced_dpi(), 0);
    EXPECT_FALSE(log.contains("Invalid DPI"));

    config = load("[gui]\nforce_dpi=125\n", QStringLiteral("other.ini"));
    EXPECT_EQ(config->get_forced_dpi(), 125);
    core::coll_helper coll(new core::collection(), true);
    config->serialize(coll);
    EXPECT_EQ(coll.get_value_as_int("gui/force_dpi"), 125);
    EXPECT_FALSE(log.contains("Invalid DPI"));
}

TEST_F(app_config_test, an_invalid_dpi_is_reported_by_the_option_map_and_by_the_message)
{
    testing_support::log_capture log;
    const core::configuration::app_config config({{Options::force_dpi, 110}});
    EXPECT_EQ(log.count("Invalid DPI: 110"), 1);

    core::coll_helper coll(new core::collection(), true);
    config.serialize(coll);
    EXPECT_FALSE(coll.is_value_exist("gui/force_dpi"));
    EXPECT_EQ(log.count("Invalid DPI: 110"), 2);
}

TEST_F(app_config_test, the_app_config_message_carries_every_option_with_its_type)
{
    const auto config =
        load("[General]\nupdate_interval=42\ndisable_server_history=true\n[dev]\ncurl_timeout=20\ncurl_connection_timeout=3\n");
    core::coll_helper coll(new core::collection(), true);
    config->serialize(coll);

    EXPECT_FALSE(coll.get_value_as_bool("history.is_server_history_enabled"));
    EXPECT_FALSE(coll.is_value_exist("disable_server_history"));
    EXPECT_FALSE(coll.is_value_exist("gui/force_dpi"));
    EXPECT_FALSE(coll.is_value_exist("dev_id"));
    EXPECT_EQ(coll.get_value_as_int("dev/curl_timeout"), 20);
    EXPECT_EQ(coll.get_value_as_int("dev/curl_connection_timeout"), 3);
    EXPECT_EQ(coll.get_value_as_int("gdpr/agreement_reported_to_server"), 3);
    EXPECT_TRUE(coll.get_value_as_bool("dev/server_search"));
    EXPECT_DOUBLE_EQ(coll.get_value_as_double("gui/recents_scrolling_scale"), 2.5);
    // The unsigned options travel in the raw-pointer slot.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(coll.get_value_as_pointer("update_interval")), 42u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(coll.get_value_as_pointer("dev/app_update_interval_secs")), 86400u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(coll.get_value_as_pointer("dev/mini_app_update_interval_secs")), 3600u);
    // 29 options under their own keys plus the history flag; the URLs only when the product has them.
    EXPECT_GE(coll.count(), 30);
}

TEST_F(app_config_test, saving_writes_every_option_and_keeps_foreign_keys)
{
    load("[General]\nfulllog=true\nmy_own=1\n[dev]\nsomething_else=kept\n");
    core::configuration::set_app_option(Options::gdpr_user_has_agreed, true);
    core::configuration::set_app_option(Options::gdpr_agreement_reported_to_server, 1);
    core::configuration::set_app_option(Options::dev_id, "device");
    ASSERT_TRUE(core::configuration::save_app_config(ini()));

    const QSettings file(ini(), QSettings::IniFormat);
    EXPECT_EQ(file.value("my_own").toString(), "1");
    EXPECT_EQ(file.value("dev/something_else").toString(), "kept");
    for (int32_t id = 0; id < core::configuration::options_count; ++id)
        EXPECT_TRUE(file.contains(core::configuration::option_name(static_cast<Options>(id)))) << id;

    core::configuration::load_app_config(ini());
    const auto reloaded = core::configuration::get_app_config();
    EXPECT_TRUE(reloaded->is_full_log_enabled());
    EXPECT_TRUE(reloaded->gdpr_user_has_agreed());
    EXPECT_EQ(reloaded->gdpr_agreement_reported_to_server(), 1);
    EXPECT_EQ(reloaded->device_id(), "device");
    EXPECT_EQ(reloaded->as_qmap(), core::configuration::get_app_config()->as_qmap());
}

TEST_F(app_config_test, the_first_save_creates_the_file_and_its_folder)
{
    core::configuration::load_app_config(ini());
    const auto nested = dir_.file(QStringLiteral("a/b/app.ini"));
    ASSERT_TRUE(core::configuration::save_app_config(nested));
    const QSettings file(nested, QSettings::IniFormat);
    EXPECT_EQ(file.allKeys().size(), 31);
    EXPECT_EQ(file.value("dev/curl_timeout").toInt(), 8);
}

TEST_F(app_config_test, a_save_whose_folder_cannot_be_made_changes_nothing)
{
    core::configuration::load_app_config(ini());
    write_file(dir_.file(QStringLiteral("blocker")), "x");
    EXPECT_FALSE(core::configuration::save_app_config(dir_.file(QStringLiteral("blocker/app.ini"))));
    core::configuration::set_app_option(Options::full_log, true);
    EXPECT_TRUE(core::configuration::get_app_config()->is_full_log_enabled());
}
