#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "common.shared/utils/paths.h"
#include "core/core_settings.h"
#include "core/gui_settings.h"
#include "core/theme_settings.h"
#include "core/tools/binary_stream.h"
#include "core_bridge_fixture.h"
#include "tests/support/log_capture.h"

using namespace std::chrono_literals;
using core_testing::core_bridge_test;
namespace fs = std::filesystem;

namespace
{
    fs::path data_folder()
    {
        return fs::path(common::utils::getProductDataPath().toStdString());
    }

    fs::path settings_folder()
    {
        return data_folder() / "settings";
    }

    // The bytes stored under _name in a message's "values" list; nullopt when absent.
    std::optional<std::string> value_in(const core::coll_helper& _c, std::string_view _name)
    {
        const core::iarray* values = _c.get_value_as_array("values");
        for (int32_t i = 0; values && i < values->size(); ++i)
        {
            const core::coll_helper entry(values->get_at(i)->get_as_collection(), false);
            if (entry.get_value_as_string("name") != std::string(_name))
                continue;
            core::istream* s = entry.get_value_as_stream("value");
            const auto size = s->size();
            return std::string(reinterpret_cast<const char*>(s->read(size)), size);
        }
        return std::nullopt;
    }

    std::set<std::string> names_in(const fs::path& _folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(_folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    void touch(const fs::path& _file)
    {
        fs::create_directories(_file.parent_path());
        std::ofstream(_file) << "x";
    }

    template <typename F> bool start_eventually(F _done)
    {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!_done())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    void set_gui_value(core::coll_helper& _c, const std::string& _name, std::string_view _bytes)
    {
        _c.set_value_as_string("name", _name);
        core::istream* s = _c.get()->create_stream();
        s->write(reinterpret_cast<const uint8_t*>(_bytes.data()), _bytes.size());
        _c.set_value_as_stream("value", s);
        s->release();
    }
} // namespace

TEST_F(core_bridge_test, CleanProfileStartsWithFiveMessagesInOrder)
{
    link({32, "10", "de-DE"});
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    const auto messages = gui_->messages();
    const std::vector<std::string> expected = {"app_config", "themes/settings", "gui_settings", "proxy_change", "core/logins"};
    ASSERT_EQ(messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(messages[i].name, expected[i]);
        EXPECT_EQ(messages[i].seq, 0);
    }

    const auto& gui = messages[2].params;
    EXPECT_EQ(value_in(gui, "first_run"), std::string(1, '\1'));
    EXPECT_EQ(gui.get_value_as_string("data_path"), common::utils::getProductDataPath().toStdString());
    EXPECT_NE(std::string(gui.get_value_as_string("user_agent")).find("%1"), std::string::npos);

    const auto& logins = messages[4].params;
    EXPECT_FALSE(logins.is_value_exist("login"));
    EXPECT_FALSE(logins.get_value_as_bool("has_valid_login"));
    EXPECT_FALSE(logins.get_value_as_bool("locked"));
    EXPECT_TRUE(messages[1].params.is_value_exist("user_folders"));
    EXPECT_FALSE(messages[1].params.is_value_exist("meta"));
    EXPECT_EQ(messages[3].params.get_value_as_int("settings_proxy_type"), -1);

    std::string device_id, locale;
    ASSERT_TRUE(on_core(
        [&]
        {
            device_id = core::g_core->get_device_id();
            locale = core::g_core->get_locale();
        }));
    EXPECT_GE(device_id.size(), 10u);
    EXPECT_EQ(locale, "de-DE");
    unlink();

    EXPECT_TRUE(fs::exists(settings_folder() / "core.stg"));
    EXPECT_TRUE(fs::exists(settings_folder() / "ui2.stg"));

    // the second start finds the stores: not a first run, and the stored language wins
    auto second = new core_testing::test_gui_connector();
    connector_->link(second, {32, "10", "fr-FR"});
    ASSERT_TRUE(second->wait_for(core_testing::start_message_count));
    EXPECT_EQ(value_in(second->messages()[2].params, "first_run"), std::string(1, '\0'));
    std::string device_id_again, locale_again;
    ASSERT_TRUE(on_core(
        [&]
        {
            device_id_again = core::g_core->get_device_id();
            locale_again = core::g_core->get_locale();
        }));
    EXPECT_EQ(device_id_again, device_id);
    EXPECT_EQ(locale_again, "de-DE");
    connector_->unlink();
    second->release();
}

TEST_F(core_bridge_test, ThemeMetadataAndUserFolders)
{
    const fs::path themes = data_folder() / "themes";
    for (const char* name : {"u12345", "ua.b@mail.ru", "u+79001234567", "x12345", "ua@mailru", "u12a"})
        fs::create_directories(themes / name);
    {
        std::ofstream(themes / "themes.json", std::ios::binary) << "{}";
    }
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    const auto messages = gui_->messages(); // a copy: the message list goes on growing
    const auto& theme = messages[1].params;

    core::istream* meta = theme.get_value_as_stream("meta");
    ASSERT_NE(meta, nullptr);
    const auto size = meta->size();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(meta->read(size)), size), std::string("{}\0\0\0\0", 6));

    std::set<std::string> folders;
    const core::iarray* list = theme.get_value_as_array("user_folders");
    for (int32_t i = 0; list && i < list->size(); ++i)
        folders.insert(list->get_at(i)->get_as_string());
    EXPECT_EQ(folders, (std::set<std::string>{"u12345", "ua.b@mail.ru", "u+79001234567"}));
}

TEST_F(core_bridge_test, GuiMessagesAreLoggedExceptUnderscoreNames)
{
    testing_support::log_capture log;
    link();
    send("some/unknown", 7, [](core::coll_helper& _c) { _c.set_value_as_string("contact", "buddy"); });
    send("_hidden/name", 8);
    send("archive/buddies/get", 9,
         [](core::coll_helper& _c)
         {
             core::iarray* ids = _c.get()->create_array();
             for (int64_t id : {5, 7})
             {
                 core::ivalue* v = _c.get()->create_value();
                 v->set_as_int64(id);
                 ids->push_back(v);
                 v->release();
             }
             _c.set_value_as_array("ids", ids);
             ids->release();
             _c.set_value_as_string("hint", "scroll");
         });
    send("draft/set", 10, [](core::coll_helper& _c) { _c.set_value_as_int64("timestamp", 42); });
    ASSERT_TRUE(on_core([] {}));

    EXPECT_TRUE(log.contains("GUI->CORE: Req=7 message=some/unknown <buddy>"));
    EXPECT_FALSE(log.contains("_hidden/name"));
    EXPECT_TRUE(log.contains("GUI->CORE: Req=9 message=archive/buddies/get ids: 5; 7; hint: scroll"));
    EXPECT_TRUE(log.contains("GUI->CORE: Req=10 message=draft/set time 42 sync no"));

    // unknown and underscore names go on to the container; the core's own names do not
    send("settings/save", 11);
    ASSERT_TRUE(on_core([] {}));
    std::vector<std::string> routed;
    for (const auto& m : core::im_container::take_received())
        routed.push_back(m.name);
    EXPECT_EQ(routed, (std::vector<std::string>{"some/unknown", "_hidden/name", "archive/buddies/get", "draft/set"}));
}

TEST_F(core_bridge_test, SignOutWithoutKeepLoggedInLeavesOnlyTheThreeStores)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    touch(settings_folder() / "ims.stg");
    touch(settings_folder() / "quorix.stg");
    touch(settings_folder() / "sub" / "file");
    touch(data_folder() / "12345" / "archive" / "db");
    touch(data_folder() / "12345.bak" / "x");
    touch(data_folder() / "12a" / "x");
    touch(data_folder() / "stats" / "stats_sn.stg");
    send("settings/value/set", 1, [](core::coll_helper& _c) { set_gui_value(_c, "keep_logged_in", std::string_view("\0", 1)); });
    send("settings/value/set", 2, [](core::coll_helper& _c) { set_gui_value(_c, "login_page_last_entered_uin", "12345"); });
    send("themes/default/scheme", 3, [](core::coll_helper& _c) { _c.set_value_as_string("scheme", "blue"); });
    unlink();

    EXPECT_EQ(names_in(settings_folder()), (std::set<std::string>{"core.stg", "ui2.stg", "theme.stg"}));
    EXPECT_FALSE(fs::exists(data_folder() / "12345"));
    EXPECT_FALSE(fs::exists(data_folder() / "12345.bak"));
    EXPECT_TRUE(fs::exists(data_folder() / "12a"));
    EXPECT_FALSE(fs::exists(data_folder() / "stats"));

    // the user's own values are gone from the saved store, the choice itself is kept
    core::gui_settings stored(settings_folder() / "ui2.stg", {});
    ASSERT_TRUE(stored.load());
    std::string bytes;
    EXPECT_FALSE(stored.get_value("login_page_last_entered_uin", bytes));
    ASSERT_TRUE(stored.get_value("keep_logged_in", bytes));
    EXPECT_EQ(bytes, std::string(1, '\0'));
}

TEST_F(core_bridge_test, KeepLoggedInKeepsEverything)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    touch(settings_folder() / "ims.stg");
    touch(data_folder() / "12345" / "db");
    ASSERT_TRUE(on_core([] { core::g_core->forceLogout(true, false, "packet need relogin"); }));
    ASSERT_TRUE(on_core([] {}));
    unlink();
    EXPECT_TRUE(fs::exists(settings_folder() / "ims.stg"));
    EXPECT_TRUE(fs::exists(data_folder() / "12345" / "db"));
    bool need_login = false;
    for (const auto& m : gui_->messages())
        need_login |= m.name == "need_login" && m.params.get_value_as_bool("is_auth_error");
    EXPECT_TRUE(need_login);
}

TEST_F(core_bridge_test, ForcedLogoutRemovingDataKeepsTheStatistics)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    touch(settings_folder() / "ims.stg");
    touch(data_folder() / "777" / "db");
    touch(data_folder() / "stats" / "stats_sn.stg");
    bool keep_at_once = true;
    ASSERT_TRUE(on_core(
        [&]
        {
            core::g_core->forceLogout(false, true, "Invalid refresh token");
            keep_at_once = core::g_core->is_keep_logged_in();
        }));
    ASSERT_TRUE(on_core([] {}));
    EXPECT_FALSE(keep_at_once);
    EXPECT_FALSE(fs::exists(settings_folder() / "ims.stg"));
    EXPECT_FALSE(fs::exists(data_folder() / "777"));
    EXPECT_TRUE(fs::exists(data_folder() / "stats" / "stats_sn.stg"));
}

TEST_F(core_bridge_test, CoreSettingsValues)
{
    link({32, "10", ""});
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    ASSERT_TRUE(on_core(
        []
        {
            auto& d = *core::g_core;
            EXPECT_FALSE(d.verify_local_pin("1234")) << "nothing set yet";
            d.set_local_pin("1234");
            EXPECT_TRUE(d.verify_local_pin("1234"));
            EXPECT_FALSE(d.verify_local_pin("4321"));

            for (const int64_t t : {int64_t(0), int64_t(-1), INT64_MIN, INT64_MAX})
            {
                d.set_last_stat_send_time(t);
                EXPECT_EQ(d.get_last_stat_send_time(), t);
            }

            const auto settings = d.get_core_settings();
            const auto stored = d.get_locale();
            ASSERT_FALSE(stored.empty()) << "filled from the system locale";
            EXPECT_TRUE(d.set_locale(stored));
            EXPECT_FALSE(settings->get_bool(core::core_settings_values::locale_changed, true));
            EXPECT_TRUE(d.set_locale("xx-yy"));
            EXPECT_TRUE(settings->get_bool(core::core_settings_values::locale_changed, false));
            EXPECT_EQ(d.get_locale(), "xx-yy");
        }));
    unlink();

    core::core_settings reread(settings_folder() / "core.stg", {});
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.get_int64(core::core_settings_values::last_stat_send_time, 0), INT64_MAX);
    EXPECT_EQ(reread.get_string(core::core_settings_values::locale), std::string("xx-yy"));
    EXPECT_EQ(reread.get_string(core::core_settings_values::local_pin_hash)->size(), 64u);
}

TEST_F(core_bridge_test, ThemeMessagesAndTheImageValue)
{
    {
        core::theme_settings before(settings_folder() / "theme.stg");
        before.set_value("image", "old");
        before.set_value("id", "7");
        before.set_value("global_wp_id", "9");
    } // written at destruction
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    EXPECT_FALSE(value_in(gui_->messages()[1].params, "image")) << "never survives a restart";
    send("themes/default/wallpaper/id", 1);
    send("themes/default/id", 2, [](core::coll_helper& _c) { _c.set_value_as_string("id", "dark"); });
    ASSERT_TRUE(on_core([] {}));
    unlink();

    core::theme_settings after(settings_folder() / "theme.stg");
    ASSERT_TRUE(after.load());
    std::string bytes;
    EXPECT_FALSE(after.get_value("global_wp_id", bytes));
    EXPECT_FALSE(after.get_value("id", bytes));
    EXPECT_FALSE(after.get_value("image", bytes));
    ASSERT_TRUE(after.get_value("theme", bytes));
    EXPECT_EQ(bytes, "dark");
}

TEST_F(core_bridge_test, FailedBackgroundSaveLeavesTheStoreChanged)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    // a folder where the file should be makes the rename fail
    const fs::path blocked = data_folder() / "blocked.stg";
    fs::create_directories(blocked / "inside");
    std::shared_ptr<core::gui_settings> store;
    ASSERT_TRUE(on_core(
        [&]
        {
            store = std::make_shared<core::gui_settings>(blocked, fs::path());
            store->set_value("a", "b");
            store->save_if_needed(false);
            EXPECT_FALSE(store->is_changed()) << "cleared when the save starts";
        }));
    EXPECT_TRUE(start_eventually(
        [&]
        {
            bool changed = false;
            on_core([&] { changed = store->is_changed(); });
            return changed;
        }));

    // once the path is free, the next save goes through
    fs::remove_all(blocked);
    ASSERT_TRUE(on_core([&] { store->save_if_needed(false); }));
    EXPECT_TRUE(start_eventually([&] { return fs::is_regular_file(blocked); }));
    ASSERT_TRUE(on_core([&] { EXPECT_FALSE(store->is_changed()); }));
    ASSERT_TRUE(on_core([&] { store.reset(); }));
}
