#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include <QFile>

#include "common.shared/utils/paths.h"
#include "core/connections/null_im.h"
#include "core/connections/im_container.h"
#include "core/connections/login_info.h"
#include "core/tests/core_bridge_fixture.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlvpack.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace
{
    namespace fs = std::filesystem;
    using core::im_login_id;

    fs::path data_folder()
    {
        return fs::path(QFile::encodeName(common::utils::getProductDataPath()).toStdString());
    }

    fs::path ims_file()
    {
        return core::im_login_list::default_file_name();
    }

    std::string read_bytes(const fs::path& _path)
    {
        std::ifstream in(_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void write_bytes(const fs::path& _path, const std::string& _bytes)
    {
        fs::create_directories(_path.parent_path());
        std::ofstream(_path, std::ios::binary) << _bytes;
    }

    std::string le32(uint32_t _v)
    {
        return {char(_v & 0xff), char((_v >> 8) & 0xff), char((_v >> 16) & 0xff), char(_v >> 24)};
    }

    std::string record(uint32_t _type, const std::string& _value)
    {
        return le32(_type) + le32(uint32_t(_value.size())) + _value;
    }

    // One saved entry as the file holds it.
    std::string entry(int32_t _id, const std::string& _login)
    {
        return record(0, le32(uint32_t(_id))) + record(1, _login);
    }

    void write_list(const std::vector<im_login_id>& _entries)
    {
        std::string bytes;
        uint32_t n = 1;
        for (const auto& e : _entries)
            bytes += record(n++, entry(e.id, e.login));
        write_bytes(ims_file(), bytes);
    }

    std::vector<std::pair<int32_t, std::string>> loaded()
    {
        core::im_login_list list(ims_file());
        list.load();
        std::vector<std::pair<int32_t, std::string>> out;
        for (const auto& e : list.entries())
            out.emplace_back(e.id, e.login);
        return out;
    }

    using entries = std::vector<std::pair<int32_t, std::string>>;
} // namespace

TEST(LoginList, FileBytesAreTheDocumentedLayout)
{
    testing_support::temp_data_dir dir;
    core::im_login_list list(ims_file());
    list.entries().emplace_back("abc", 1);
    list.save();

    const std::string expected("\x01\x00\x00\x00\x17\x00\x00\x00"
                               "\x00\x00\x00\x00\x04\x00\x00\x00\x01\x00\x00\x00"
                               "\x01\x00\x00\x00\x03\x00\x00\x00"
                               "abc",
                               31);
    EXPECT_EQ(read_bytes(ims_file()), expected);

    core::im_login_list back(ims_file());
    ASSERT_TRUE(back.load());
    ASSERT_EQ(back.entries().size(), 1u);
    EXPECT_EQ(back.entries()[0].id, 1);
    EXPECT_EQ(back.entries()[0].login, "abc");
}

TEST(LoginList, LoadCases)
{
    struct
    {
        const char* what;
        std::string bytes;
        bool result;
        entries expected;
    } cases[] = {
        {"two entries in file order", record(1, entry(3, "a@x")) + record(2, entry(1, "b@x")), true, {{3, "a@x"}, {1, "b@x"}}},
        {"a short id reads 0", record(1, record(0, "\x05\x00") + record(1, "a")), true, {{0, "a"}}},
        {"an entry without its id is skipped alone",
         record(1, entry(3, "a")) + record(2, record(1, "b")) + record(3, entry(1, "c")),
         false,
         {{3, "a"}, {1, "c"}}},
        {"an entry without its login is skipped alone", record(1, record(0, le32(4))) + record(2, entry(1, "c")), false, {{1, "c"}}},
        {"a damaged entry is skipped alone",
         record(1, entry(3, "a")) + record(2, le32(0) + le32(99)) + record(3, entry(1, "c")),
         false,
         {{3, "a"}, {1, "c"}}},
        {"not a pack", std::string("\x01\x00\x00\x00\xff\x00\x00\x00", 8), false, {}},
    };
    for (const auto& c : cases)
    {
        testing_support::temp_data_dir dir;
        write_bytes(ims_file(), c.bytes);
        core::im_login_list list(ims_file());
        EXPECT_EQ(list.load(), c.result) << c.what;
        entries got;
        for (const auto& e : list.entries())
            got.emplace_back(e.id, e.login);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(LoginList, LoadReplacesWhatWasLoadedBefore)
{
    testing_support::temp_data_dir dir;
    write_list({{"a", 3}, {"b", 1}});
    core::im_login_list list(ims_file());
    ASSERT_TRUE(list.load());
    ASSERT_TRUE(list.load());
    EXPECT_EQ(list.entries().size(), 2u) << "a second load does not append the file again";

    fs::remove(ims_file());
    EXPECT_FALSE(list.load());
    EXPECT_TRUE(list.entries().empty());
}

TEST(LoginList, MissingFileIsLoggedAndAnEmptyListKeepsTheFile)
{
    testing_support::temp_data_dir dir;
    testing_support::log_capture log;
    core::im_login_list list(ims_file());
    EXPECT_FALSE(list.load());
    EXPECT_TRUE(log.contains("failed to load"));

    write_list({{"kept", 2}});
    core::im_login_list empty(ims_file());
    empty.save();
    EXPECT_EQ(loaded(), (entries{{2, "kept"}}));
}

TEST(ImContainer, UpdateLoginFollowsTheIdRule)
{
    struct
    {
        const char* what;
        std::vector<im_login_id> saved;
        std::vector<int32_t> folders;
        std::string login;
        bool known;
        int32_t id;
        entries after;
        bool written;
    } cases[] = {
        {"new login on an empty list", {}, {}, "new", false, 1, {{1, "new"}}, true},
        {"new login gets the highest id plus one", {{"a", 3}, {"b", 1}}, {}, "new", false, 4, {{4, "new"}, {3, "a"}, {1, "b"}}, true},
        {"already first: nothing is written", {{"a", 3}, {"b", 1}}, {}, "a", true, 3, {{3, "a"}, {1, "b"}}, false},
        {"further down moves first with its id", {{"a", 3}, {"b", 1}}, {}, "b", true, 1, {{1, "b"}, {3, "a"}}, true},
        {"only negative ids give 0", {{"a", -5}}, {}, "new", false, 0, {{0, "new"}, {-5, "a"}}, true},
        {"a folder left by another account is not reused", {{"a", 3}}, {4, 5}, "new", false, 6, {{6, "new"}, {3, "a"}}, true},
        {"nor on an empty list", {}, {1}, "new", false, 2, {{2, "new"}}, true},
    };
    for (const auto& c : cases)
    {
        testing_support::temp_data_dir dir;
        if (!c.saved.empty())
            write_list(c.saved);
        for (const auto id : c.folders)
            fs::create_directories(data_folder() / core::base_im::account_folder_name(id));
        const std::string before = read_bytes(ims_file());

        auto container = std::make_shared<core::im_container>(nullptr, nullptr);
        container->connect();
        testing_support::log_capture log;
        im_login_id e(c.login, -1);
        EXPECT_EQ(container->update_login(e), c.known) << c.what;
        EXPECT_EQ(e.id, c.id) << c.what;
        EXPECT_EQ(container->get_first_login(), c.login) << c.what;
        EXPECT_EQ(log.contains("saved ims: "), c.written) << c.what;
        if (c.written)
            EXPECT_EQ(loaded(), c.after) << c.what;
        else
            EXPECT_EQ(read_bytes(ims_file()), before) << c.what;
    }
}

TEST(ImContainer, ReplaceUinInLoginReplacesOnlyTheFirstEntryKeepingItsId)
{
    testing_support::temp_data_dir dir;
    write_list({{"a", 3}, {"b", 1}});
    auto container = std::make_shared<core::im_container>(nullptr, nullptr);
    container->connect();

    container->replace_uin_in_login(im_login_id("b", 1), im_login_id("c", 9));
    EXPECT_EQ(loaded(), (entries{{3, "a"}, {1, "b"}}));

    container->replace_uin_in_login(im_login_id("a", 3), im_login_id("a2", 9));
    EXPECT_EQ(loaded(), (entries{{3, "a2"}, {1, "b"}}));
    EXPECT_EQ(container->get_first_login(), "a2");

    fs::remove(ims_file());
    auto empty = std::make_shared<core::im_container>(nullptr, nullptr);
    empty->connect();
    empty->replace_uin_in_login(im_login_id("", 1), im_login_id("x", 1));
    EXPECT_EQ(empty->get_first_login(), "");
    EXPECT_FALSE(fs::exists(ims_file()));
}

namespace
{
    // Records what the routing asks of the session.
    class routed_session : public core::null_im
    {
    public:
        routed_session() : core::null_im(im_login_id(std::string(), 1), nullptr, nullptr) {}

        std::string get_login() const override { return "first@palvex.invalid"; }
        void set_last_user_activity(int64_t _time) override { record("activity " + std::to_string(_time)); }
        void get_draft(const std::string& _contact) override { record("draft " + _contact); }
        std::vector<std::string> calls() const
        {
            std::lock_guard<std::mutex> lock(mutex_);
            return calls_;
        }

    private:
        void record(std::string _call)
        {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back(std::move(_call));
        }
        mutable std::mutex mutex_;
        std::vector<std::string> calls_;
    };

    class container_routing : public core_testing::core_bridge_test
    {
    protected:
        void TearDown() override
        {
            core_bridge_test::TearDown();
            core::im_container::set_session_factory({});
        }

        void with_session()
        {
            session_ = std::make_shared<routed_session>();
            core::im_container::set_session_factory([s = session_](const im_login_id&, auto, auto) { return s; });
        }

        std::vector<core_testing::test_gui_connector::message> named(const std::string& _name) const
        {
            std::vector<core_testing::test_gui_connector::message> out;
            for (const auto& m : gui_->messages())
                if (m.name == _name)
                    out.push_back(m);
            return out;
        }

        std::shared_ptr<routed_session> session_;
    };
} // namespace

TEST_F(container_routing, DispatcherNamesReachTheDispatcherWithANullSession)
{
    link({32, "10", "en-US"});
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    int resets = 0;
    ASSERT_TRUE(on_core(
        [&]
        {
            auto links = core::core_dispatcher::service_links{};
            links.reset_connections = [&resets] { ++resets; };
            core::g_core->set_service_links(links);
        }));

    send("recent_avatars_size/update", 1, [](core::coll_helper& _c) { _c.set_value_as_int("size", 77); });
    send("recent_avatars_size/update", 2); // no "size": nothing
    send("connection/reset", 3);
    send("updates/run", 4);
    send("updates/sparkle_response", 5);
    send("set_user_proxy_settings", 6,
         [](core::coll_helper& _c)
         {
             _c.set_value_as_int("settings_proxy_type", 0);
             _c.set_value_as_string("settings_proxy_server", "proxy.invalid");
             _c.set_value_as_int("settings_proxy_port", 3128);
         });
    send("localpin/state", 9, [](core::coll_helper& _c) { _c.set_value_as_bool("locked", true); });
    send("updates/init", 11);
    send("updates/check", 12);

    int32_t avatars = 0;
    ASSERT_TRUE(on_core([&] { avatars = core::g_core->get_gui_settings_record().recents_avatars_size; }));
    EXPECT_EQ(avatars, 77);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(named("updates/failed").size(), 1u) << "the manager exists and has nothing to run";
    const auto proxy = named("proxy_change");
    ASSERT_EQ(proxy.size(), 2u);
    EXPECT_EQ(proxy[1].params.get_value_as_int("settings_proxy_type"), 0);
    EXPECT_EQ(std::string(proxy[1].params.get_value_as_string("settings_proxy_server")), "proxy.invalid");
}

TEST_F(container_routing, SessionNamesReachTheSession)
{
    with_session();
    link({32, "10", "en-US"});
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));

    send("set_locale", 1, [](core::coll_helper& _c) { _c.set_value_as_string("locale", "fr-FR"); });
    send("ui_activity_state", 2,
         [](core::coll_helper& _c)
         {
             _c.set_value_as_bool("active", true);
             _c.set_value_as_int64("time", 1234);
         });
    send("ui_activity_state", 3, [](core::coll_helper& _c) { _c.set_value_as_int64("time", 99); }); // inactive
    send("draft/get", 4, [](core::coll_helper& _c) { _c.set_value_as_string("contact", "c@x"); });

    std::string locale;
    ASSERT_TRUE(on_core([&] { locale = core::g_core->get_locale(); }));
    EXPECT_EQ(locale, "fr-FR");
    EXPECT_EQ(session_->calls(), (std::vector<std::string>{"activity 1234", "draft c@x"}));
}

TEST_F(container_routing, RememberedLoginIsSavedAndReportedAtTheNextStart)
{
    with_session();
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));

    im_login_id first("first@palvex.invalid", -1), again("first@palvex.invalid", -1), other("other@palvex.invalid", -1);
    ASSERT_TRUE(on_core(
        [&]
        {
            core::g_core->remember_login(first);
            core::g_core->remember_login(again);
            core::g_core->remember_login(other);
        }));
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(again.id, 1);
    EXPECT_EQ(other.id, 2);
    EXPECT_EQ(named("login_new_user").size(), 2u) << "not for a login already saved";
    EXPECT_EQ(loaded(), (entries{{2, "other@palvex.invalid"}, {1, "first@palvex.invalid"}}));

    im_login_id saved;
    ASSERT_TRUE(on_core([&] { core::g_core->update_first_saved_login(im_login_id("first@palvex.invalid", 5), saved); }));
    EXPECT_EQ(saved.login, "") << "not the first entry: nothing";
    ASSERT_TRUE(on_core([&] { core::g_core->update_first_saved_login(im_login_id("other@palvex.invalid", 2), saved); }));
    EXPECT_EQ(saved.login, "other@palvex.invalid");
    unlink();

    // the next start reports the saved login; the session holds no valid authorisation
    core::im_container::set_session_factory({});
    gui_->release();
    gui_ = new core_testing::test_gui_connector();
    link();
    // a saved login makes the start post more than the usual messages: wait for the list itself
    for (size_t n = core_testing::start_message_count; named("core/logins").empty() && gui_->wait_for(n, std::chrono::seconds(5)); ++n)
    {
    }
    const auto logins = named("core/logins");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(std::string(logins[0].params.get_value_as_string("login")), "other@palvex.invalid");
    EXPECT_FALSE(logins[0].params.get_value_as_bool("has_valid_login"));
}
