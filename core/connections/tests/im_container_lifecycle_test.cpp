#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include <QFile>

#include "common.shared/utils/paths.h"
#include "core/connections/im_container.h"
#include "core/connections/login_info.h"
#include "core/connections/null_im.h"
#include "core/tests/core_bridge_fixture.h"
#include "core/tests/core_dispatcher_test_access.h"
#include "core/tests/core_thread_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
    namespace fs = std::filesystem;

    // A session that signs out at once and records what the container asks of it.
    class recording_session : public core::null_im
    {
    public:
        using core::null_im::null_im;

        std::string get_login() const override { return "me@palvex.invalid"; }
        void connect() override { record("connect"); }
        void logout(completion _done) override
        {
            record("logout");
            _done();
        }
        void erase_auth_data() override { record("erase_auth_data"); }
        void get_draft(const std::string& _contact) override { record("draft " + _contact); }
        // with the count of searches in flight as the session sees it
        void search_contacts_local(int64_t _seq, const core::search::search_patterns&) override
        {
            record("search " + std::to_string(_seq) + " in flight " +
                   std::to_string(core::core_dispatcher_test_access::local_search_count(*core::g_core)));
        }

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

    class container_lifecycle : public core_testing::core_bridge_test
    {
    protected:
        void SetUp() override
        {
            core_bridge_test::SetUp();
            core::im_container::set_session_factory(
                [this](const core::im_login_id& _entry, auto _voip, auto _stats) -> std::shared_ptr<core::base_im>
                {
                    auto im = std::make_shared<recording_session>(_entry, _voip, _stats);
                    std::lock_guard<std::mutex> lock(mutex_);
                    made_.emplace_back(_entry.id, im);
                    return im;
                });
        }
        void TearDown() override
        {
            core_bridge_test::TearDown();
            core::im_container::set_session_factory({});
        }

        std::vector<std::pair<int32_t, std::shared_ptr<recording_session>>> made() const
        {
            std::lock_guard<std::mutex> lock(mutex_);
            return made_;
        }

        std::vector<std::string> names_after(size_t _from) const
        {
            std::vector<std::string> out;
            const auto all = gui_->messages();
            for (size_t i = _from; i < all.size(); ++i)
                out.push_back(all[i].name);
            return out;
        }

        static fs::path data_folder() { return fs::path(QFile::encodeName(common::utils::getProductDataPath()).toStdString()); }
        static fs::path settings_folder() { return data_folder() / "settings"; }
        static void touch(const fs::path& _path)
        {
            fs::create_directories(_path.parent_path());
            std::ofstream(_path) << "x";
        }
        static std::set<std::string> names_in(const fs::path& _folder)
        {
            std::set<std::string> names;
            for (const auto& e : fs::directory_iterator(_folder))
                names.insert(e.path().filename().string());
            return names;
        }

        bool finished() const
        {
            return core_testing::eventually(
                [this]
                {
                    for (const auto& m : gui_->messages())
                        if (m.name == "session_finished")
                            return true;
                    return false;
                });
        }

        mutable std::mutex mutex_;
        std::vector<std::pair<int32_t, std::shared_ptr<recording_session>>> made_;
    };

    size_t count_of(const std::vector<std::string>& _names, const std::string& _name)
    {
        return size_t(std::count(_names.begin(), _names.end(), _name));
    }
} // namespace

TEST_F(container_lifecycle, StartMakesAndConnectsTheSessionOfTheSavedLogin)
{
    // written with encryption off, as the profile's (absent) setting has it at start
    core::core_dispatcher_test_access::set_encryption_switch(*core::g_core, false);
    core::im_login_list list(core::im_login_list::default_file_name());
    list.entries() = {{"saved@palvex.invalid", 3}, {"older@palvex.invalid", 1}};
    list.save();

    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    ASSERT_TRUE(on_core([] {}));
    const auto sessions = made();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].first, 3);
    EXPECT_EQ(sessions[0].second->calls(), std::vector<std::string>{"connect"});
    EXPECT_EQ(count_of(names_after(0), "app_config"), 2u) << "the first sign-in ever is reported once more";
    unlink();

    // the option is stored: the next start reports nothing further
    gui_->release();
    gui_ = new core_testing::test_gui_connector();
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    EXPECT_EQ(count_of(names_after(0), "app_config"), 1u);
}

TEST_F(container_lifecycle, StartWithoutSavedLoginsMakesABlankSession)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    ASSERT_TRUE(on_core([] {}));
    const auto sessions = made();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].first, 1);
    EXPECT_EQ(sessions[0].second->calls(), std::vector<std::string>{"connect"});
    EXPECT_EQ(count_of(names_after(0), "app_config"), 1u);
    EXPECT_TRUE(fs::exists(data_folder() / "app.ini"));
}

TEST_F(container_lifecycle, UnknownNamesAreIgnoredWithoutATrace)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    ASSERT_TRUE(on_core([] {}));
    const auto before = gui_->messages().size();

    testing_support::log_capture log;
    send("Draft/Get", 7, [](core::coll_helper& _c) { _c.set_value_as_string("contact", "a@x"); });
    send("draft/get/", 8, [](core::coll_helper& _c) { _c.set_value_as_string("contact", "a@x"); });
    ASSERT_TRUE(on_core([] {}));

    EXPECT_EQ(gui_->messages().size(), before) << "no answer";
    EXPECT_TRUE(made()[0].second->calls() == std::vector<std::string>{"connect"}) << "the session is not reached";
    EXPECT_TRUE(log.contains("GUI->CORE: Req=7 message=Draft/Get"));
    EXPECT_TRUE(log.contains("GUI->CORE: Req=8 message=draft/get/"));
    // the core's own line is the only one about them (other parts of the core may log meanwhile)
    for (const auto& line : log.lines())
    {
        if (line.contains(QStringLiteral("Draft/Get")) || line.contains(QStringLiteral("draft/get/")))
        {
            EXPECT_TRUE(line.contains(QStringLiteral("GUI->CORE"))) << "another line: " << line.toStdString();
        }
    }

    send("draft/get", 9, [](core::coll_helper& _c) { _c.set_value_as_string("contact", "a@x"); });
    ASSERT_TRUE(on_core([] {}));
    EXPECT_EQ(made()[0].second->calls(), (std::vector<std::string>{"connect", "draft a@x"}));
}

TEST_F(container_lifecycle, LocalContactSearchIsCountedInFlightBeforeTheSessionSearches)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    ASSERT_TRUE(on_core([] {}));
    int before = -1;
    ASSERT_TRUE(on_core([&] { before = core::core_dispatcher_test_access::local_search_count(*core::g_core); }));
    ASSERT_EQ(before, 0);

    const auto search = [](core::coll_helper& _c) { _c.set_value_as_string("init_pattern", "ann"); };
    send("contacts/search/local", 7, search);
    send("contacts/search/local", 8, search);
    int after = -1;
    ASSERT_TRUE(on_core([&] { after = core::core_dispatcher_test_access::local_search_count(*core::g_core); }));

    // the session never finishes them, so both stay in flight
    EXPECT_EQ(after, 2);
    EXPECT_EQ(made()[0].second->calls(), (std::vector<std::string>{"connect", "search 7 in flight 1", "search 8 in flight 2"}));
}

TEST_F(container_lifecycle, LogoutPostsNeedLoginFirstAndSessionFinishedLast)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    ASSERT_TRUE(on_core([] {}));
    touch(settings_folder() / "ims.stg");
    touch(settings_folder() / "quorix.stg");
    touch(settings_folder() / "sub" / "file");
    if (!fs::exists(settings_folder() / "theme.stg"))
        touch(settings_folder() / "theme.stg");
    touch(data_folder() / "0001" / "archive" / "db");
    const auto before = gui_->messages().size();

    send("logout", 5, [](core::coll_helper& _c) { _c.set_value_as_bool("clear", true); });
    ASSERT_TRUE(finished());
    ASSERT_TRUE(on_core([] {}));

    const auto names = names_after(before);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "need_login");
    EXPECT_EQ(names.back(), "session_finished");
    EXPECT_EQ(made()[0].second->calls(), (std::vector<std::string>{"connect", "logout", "erase_auth_data"}));

    // afterwards requests find no session and get no answer
    send("draft/get", 6, [](core::coll_helper& _c) { _c.set_value_as_string("contact", "a@x"); });
    ASSERT_TRUE(on_core([] {}));
    EXPECT_EQ(made()[0].second->calls().size(), 3u);
    EXPECT_EQ(names_after(before).size(), names.size());

    unlink(); // every queued save has run
    EXPECT_EQ(names_in(settings_folder()), (std::set<std::string>{"core.stg", "ui2.stg", "theme.stg"}));
    EXPECT_TRUE(fs::exists(data_folder() / "0001" / "archive" / "db")) << "\"clear\" keeps the account's history";
}

TEST_F(container_lifecycle, LogoutWithoutClearKeepsTheSettings)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    touch(settings_folder() / "ims.stg");
    send("logout", 5);
    ASSERT_TRUE(finished());
    EXPECT_TRUE(fs::exists(settings_folder() / "ims.stg"));
}

TEST_F(container_lifecycle, ForcedSignOutErasesWithoutSigningOutAtTheService)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    ASSERT_TRUE(on_core([] {}));
    const auto before = gui_->messages().size();

    core::g_core->forceLogout(true, false, "test");
    ASSERT_TRUE(finished());
    ASSERT_TRUE(on_core([] {}));

    const auto all = gui_->messages();
    std::vector<core_testing::test_gui_connector::message> tail(all.begin() + before, all.end());
    ASSERT_GE(tail.size(), 2u);
    EXPECT_EQ(tail.front().name, "need_login");
    EXPECT_TRUE(tail.front().params.get_value_as_bool("is_auth_error"));
    EXPECT_EQ(tail.back().name, "session_finished");
    EXPECT_EQ(made()[0].second->calls(), (std::vector<std::string>{"connect", "erase_auth_data"}));
}

TEST_F(container_lifecycle, ExternalConfigurationSignInWithoutADomainIsRefused)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    ASSERT_TRUE(on_core([] {}));
    const auto before = gui_->messages().size();

    for (const char* login : {"name", "name@"})
    {
        send("login_by_password", 3,
             [login](core::coll_helper& _c)
             {
                 _c.set_value_as_string("login", login);
                 _c.set_value_as_string("password", "secret");
                 _c.set_value_as_int("token_type", 1);
             });
    }
    ASSERT_TRUE(on_core([] {}));

    const auto all = gui_->messages();
    std::vector<core_testing::test_gui_connector::message> tail(all.begin() + before, all.end());
    ASSERT_EQ(tail.size(), 2u);
    for (const auto& m : tail)
    {
        EXPECT_EQ(m.name, "external_url_config/error");
        EXPECT_EQ(m.seq, 0);
        EXPECT_EQ(m.params.get_value_as_int("error"), 1);
    }
    EXPECT_EQ(made().size(), 1u) << "no session is made";
}
