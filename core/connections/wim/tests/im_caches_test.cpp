#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common.shared/config/config.h"
#include "common.shared/encryption/cipher.h"
#include "core/archive/local_history.h"
#include "common.shared/versioninfo.h"
#include "core/archive/call_log_cache.h"
#include "core/archive/storage.h"
#include "core/connections/wim/active_dialogs.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/caches/chats_threads_cache.h"
#include "core/connections/wim/caches/threads_unread_cache.h"
#include "core/connections/wim/contacts_cache.h"
#include "core/connections/wim/fetch_parameters.h"
#include "core/connections/wim/mailbox_storage.h"
#include "core/connections/wim/mini_apps_settings.h"
#include "core/connections/wim/my_info.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "core/smartreply/suggest_storage.h"
#include "core/tasks/task_storage.h"
#include "core/tools/binary_stream.h"
#include "im_fixture.h"
#include "manual_scheduler.h"
#include "libquorix/src/quorix.h"
#include "tests/support/log_capture.h"

namespace
{
    namespace fs = std::filesystem;
    using namespace im_testing;
    using core::wim::contactlist;
    using core::wim::force_save;
    using core::wim::im;

    constexpr std::string_view own_info = R"({"info":{"aimId":"me@corp.org","friendly":"Me"}})";

    std::string read_file(const fs::path& _path)
    {
        std::ifstream in(_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void write_plain(const fs::path& _path, std::string_view _bytes)
    {
        fs::create_directories(_path.parent_path());
        std::ofstream out(_path, std::ios::binary | std::ios::trunc);
        out.write(_bytes.data(), std::streamsize(_bytes.size()));
    }

    class im_caches_test : public im_session_test
    {
    protected:
        void SetUp() override
        {
            im_session_test::SetUp();
            im::reset_presence_save_skips();
            // the organisation's configuration, which an encryption switch loads again, comes from the
            // fake service: its preset host is never looked up in the machine's name service
            auto overrides = std::make_shared<config::external_configuration>();
            overrides->value_overrides.emplace_back(config::values::external_config_preset_url,
                                                    QStringLiteral("127.0.0.1:%1").arg(service_->https_port()).toStdString());
            config::set_external_configuration(overrides, false);
        }

        void TearDown() override
        {
            quorixlib::testing::clear_values();
            im_session_test::TearDown();
        }

        static QString start_path() { return path_of(core::urls::url_type::wim, "aim/startSession"); }

        fs::path data_path(const std::shared_ptr<im>& _im)
        {
            fs::path path;
            on_core([&] { path = _im->get_im_data_path(); });
            return path;
        }

        // A cache file as the session writes them (mode 3).
        static void write_cache(const fs::path& _path, std::string_view _json)
        {
            core::tools::binary_stream data;
            data.write(_json);
            ASSERT_TRUE(core::archive::storage::save_to_file(_path, data, core::archive::encryption_mode::master_key_if_enabled, {}));
        }

        // The stored authorisation of a session that started with this build and language.
        void sign_in_stored(const std::shared_ptr<im>& _im, std::string _version = VersionInfo().toString())
        {
            on_core(
                [&]
                {
                    auto& auth = *_im->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.atoken = "STORED";
                    auth.devid = "dev";
                    auth.aimsid = "001.2.3:4";
                    auth.app_version = _version;
                    auth.locale = core::g_core->get_locale();
                });
        }

        // Runs the session's queued file work to its end: a task behind it has completed on the core thread.
        void drain(const std::shared_ptr<im>& _im)
        {
            bool done = false;
            on_core([&] { _im->load_tasks()->on_result = [&done](int32_t) { done = true; }; });
            ASSERT_TRUE(eventually(
                [&]
                {
                    bool seen = false;
                    on_core([&] { seen = done; });
                    return seen;
                }));
        }

        size_t index_of(const std::string& _name) const
        {
            const auto names = posted_names();
            return size_t(std::find(names.begin(), names.end(), _name) - names.begin());
        }
    };
} // namespace

TEST_F(im_caches_test, a_hot_start_from_matching_caches_posts_them_and_signs_in_no_more)
{
    ASSERT_TRUE(service_->script_route("POST", start_path(), answer("{}")));
    const QString fetch_path = QStringLiteral("/bos/fetchEvents");
    const auto fetch_url = service_->base_url().toStdString() + fetch_path.toStdString() + "?aimsid=001.2.3:4";
    const auto fetch_answer = [&](const std::string& _data)
    {
        return answer(QByteArray::fromStdString(R"({"response": {"statusCode": 200, "data": {"ts": )" + std::to_string(std::time(nullptr)) +
                                                R"(, "fetchBaseURL": ")" + fetch_url + "\"" + _data + "}}}"));
    };
    auto held = fetch_answer("");
    held.hold_seconds = 30;
    ASSERT_TRUE(service_->script_route("GET", fetch_path, {fetch_answer(R"(, "hotstartDataComplete": false)"), held}));
    auto session = make_im(31);
    on_core([&] { session->get_fetch_parameters()->fetch_url = fetch_url; });
    const auto data = data_path(session);
    write_cache(data / "contacts/cache.cl",
                R"({"groups":[{"name":"Team","id":1,"buddies":[{"aimId":"ann@corp.org","friendly":"Ann"}]}],"ignorelist":[]})");
    write_cache(data / "info/cache", own_info);
    write_cache(data / "mailboxes/cache2", R"({"mailboxes":[{"email":"me@corp.org","unreadCount":3}]})");
    write_cache(data / "dialogs/cache2", R"({"dialogs":[{"aimId":"ann@corp.org"},{"aimId":"bob@corp.org"}]})");
    sign_in_stored(session);

    on_core([&] { session->connect_with_stored_auth(); });
    ASSERT_TRUE(wait_for("cachedobjects/loaded"));

    // each cache reaches the GUI in the chain's order, before the end mark
    const std::vector<std::string> order = {"contactlist", "mailboxes/status", "my_info", "contacts/get_ignore/result",
                                            "cachedobjects/loaded"};
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(index_of(order[i - 1]), index_of(order[i])) << order[i - 1] << " before " << order[i];
    const auto mailboxes = posted("mailboxes/status");
    ASSERT_EQ(mailboxes.size(), 1u);
    EXPECT_EQ(mailboxes[0].seq, 0);
    EXPECT_TRUE(mailboxes[0].params.get_value_as_bool("init"));
    EXPECT_TRUE(mailboxes[0].params.is_value_exist("mailboxes"));
    EXPECT_STREQ(posted("my_info").at(0).params.get_value_as_string("friendly"), "Me");
    EXPECT_EQ(posted("friendly/update").size(), 2u) << "the contact list's names, then the own one";
    EXPECT_TRUE(posted("active_dialogs_are_empty").empty());
    EXPECT_EQ(posted("contacts/get_ignore/result").at(0).seq, 0);
    EXPECT_STREQ(posted("connection/state").at(0).params.get_value_as_string("state"), "connecting");
    on_core([&] { EXPECT_EQ(session->get_active_dialogs()->size(), 2u); });

    // the stored session is resumed at once, not started again, while the service has more to send
    ASSERT_EQ(service_->held(fetch_path, 1, 20000), 1);
    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests)
    {
        EXPECT_EQ(r.path, fetch_path);
        EXPECT_EQ(r.query_item(QStringLiteral("hotstart")), QStringLiteral("1"));
        EXPECT_EQ(r.query_item(QStringLiteral("timeout")), QStringLiteral("1"));
    }
    destroy(session);
}

TEST_F(im_caches_test, a_changed_build_or_language_or_a_missing_cache_signs_in_again)
{
    const VersionInfo running;
    const auto version = [](int _major, int _minor, int _build, int _revision)
    { return VersionInfo(_major, _minor, _build, _revision).toString(); };
    const struct
    {
        const char* name;
        std::string version;
        bool other_language;
        const char* missing;
    } cases[] = {
        {"major", version(running.major() + 1, running.minor(), running.build(), running.revision()), false, nullptr},
        {"minor", version(running.major(), running.minor() - 1, running.build(), running.revision()), false, nullptr},
        {"build", version(running.major(), running.minor(), running.build() + 1, running.revision()), false, nullptr},
        {"revision", version(running.major(), running.minor(), running.build(), running.revision() - 1), false, nullptr},
        {"no version stored", std::string(), false, nullptr},
        {"language", running.toString(), true, nullptr},
        {"no contact list", running.toString(), false, "contacts/cache.cl"},
        {"no own info", running.toString(), false, "info/cache"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mark_ = gui_->messages().size();
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route("POST", start_path(), answer("{}")));
        auto session = make_im(32);
        const auto data = data_path(session);
        fs::remove_all(data);
        for (const char* file : {"contacts/cache.cl", "info/cache", "mailboxes/cache2"})
        {
            if (!c.missing || std::string_view(file) != c.missing)
                write_cache(data / file, std::string_view(file) == "info/cache" ? own_info : std::string_view(R"({"mailboxes":[]})"));
        }
        sign_in_stored(session, c.version);
        if (c.other_language)
            on_core([&] { session->get_auth_parameters()->locale = "xx-yy"; });

        on_core([&] { session->connect_with_stored_auth(); });
        const auto requests = service_->wait_for_requests(1, 20000);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].path, start_path());
        EXPECT_NE(requests[0].body.indexOf("a=STORED"), -1);
        EXPECT_TRUE(posted("cachedobjects/loaded").empty());
        // the chain stops at the contact list, or runs on to the own info behind the mailboxes
        EXPECT_EQ(posted("mailboxes/status").size(), c.missing && std::string_view(c.missing) == "info/cache" ? 1u : 0u);
        destroy(session);
    }
}

TEST_F(im_caches_test, without_usable_caches_the_best_stored_credential_signs_in)
{
    const QString client_login = path_of(core::urls::url_type::wim, "auth/clientLogin");
    const struct
    {
        const char* name;
        std::function<void(core::wim::auth_parameters&)> fill;
        QString path;
        const char* field;
    } cases[] = {
        {"token and device", [](auto& _a) { _a.atoken = "STORED", _a.devid = "dev"; }, start_path(), "a=STORED"},
        {"installation token", [](auto& _a) { _a.hollistoken = "HT", _a.productguid = "pg"; }, client_login, "installationToken=HT"},
        {"password digest", [](auto& _a) { _a.password_md5 = "digest"; }, client_login, "pwd=digest"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route("POST", start_path(), answer("{}")));
        ASSERT_TRUE(service_->script_route("POST", client_login, answer("{}")));
        auto session = make_im(42);
        on_core(
            [&]
            {
                auto& auth = *session->get_auth_parameters();
                auth.login = "me@corp.org";
                c.fill(auth);
                session->connect_with_stored_auth();
            });
        const auto requests = service_->wait_for_requests(1, 20000);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].path, c.path);
        EXPECT_NE(requests[0].body.indexOf(c.field), -1) << requests[0].body.constData();
        destroy(session);
    }
}

TEST_F(im_caches_test, a_session_destroyed_during_the_hot_start_posts_nothing_and_signs_in_no_more)
{
    auto session = make_im(33);
    const auto data = data_path(session);
    write_cache(data / "contacts/cache.cl", "{}");
    write_cache(data / "info/cache", own_info);
    sign_in_stored(session);

    on_core(
        [&]
        {
            session->connect_with_stored_auth();
            session.reset();
        });
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(posted("cachedobjects/loaded").empty());
    EXPECT_TRUE(posted("mailboxes/status").empty());
    EXPECT_TRUE(service_->requests().empty());
}

TEST_F(im_caches_test, a_save_point_writes_the_changed_caches_and_skips_the_rest)
{
    testing_support::log_capture log;
    auto session = make_im(34);
    const auto data = data_path(session);

    on_core([&] { session->save_cached_objects(force_save::no); });
    drain(session);
    EXPECT_EQ(log.count("begin save json to disk"), 0) << "nothing changed, threads feature off";
    EXPECT_TRUE(log.contains("contact-list-debug save_cached_objects force=no"));

    on_core(
        [&]
        {
            session->get_my_info_cache()->set_changed(true);
            session->get_active_dialogs()->set_changed(true);
            session->get_favorites()->set_changed(true);
            session->get_tasks()->set_changed(true);
            session->get_group_members("a/b@chat.agent")->set_contacts("members", {core::wim::cached_contact{"x@corp.org", {}, {}}});
            session->get_group_members("чат@chat.agent");
            session->get_mini_apps_settings()->set_need_save(true);
            session->save_cached_objects(force_save::no);
        });
    drain(session);
    for (const char* file : {"info/cache", "dialogs/cache2", "favorites/cache2", "tasks/cache2", "mini_apps/settings",
                             "archive/a%2Fb@chat.agent/group_members.cache"})
    {
        SCOPED_TRACE(file);
        EXPECT_TRUE(fs::exists(data / file));
        EXPECT_TRUE(log.contains(QString("begin save json to disk: ") + QString::fromStdString((data / file).string())));
    }
    EXPECT_TRUE(log.contains(QStringLiteral("end save json to disk. file info: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("active_dialogs_ size: 0")));
    EXPECT_FALSE(fs::exists(data / "archive" / "чат@chat.agent")) << "an unchanged chat writes nothing";
    EXPECT_FALSE(fs::exists(data / "dialogs/threads_unread.cache"));
    EXPECT_FALSE(fs::exists(data / "dialogs/chats_threads.cache"));
    EXPECT_TRUE(log.contains(
        QString("Error saving to file %1, storage is nullptr").arg(QString::fromStdString((data / "mailboxes/cache2").string()))));

    const auto begun = log.count("begin save json to disk");
    on_core([&] { session->save_cached_objects(force_save::no); });
    drain(session);
    EXPECT_EQ(log.count("begin save json to disk"), begun) << "written once per change";
    destroy(session);
}

TEST_F(im_caches_test, group_member_files_keep_their_chat_in_one_folder_of_the_archive)
{
    auto session = make_im(35);
    const auto data = data_path(session);
    const struct
    {
        std::string chat;
        std::string folder;
    } cases[] = {
        {"123@chat.agent", "123@chat.agent"},
        {"чат@chat.agent", "чат@chat.agent"},
        {"../../key", "..%2F..%2Fkey"},
        {"..", "%2E%2E"},
        {"a\\b", "a%5Cb"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chat);
        fs::path file;
        on_core([&] { file = session->get_group_members_file_name(c.chat); });
        EXPECT_EQ(file, data / "archive" / fs::u8path(c.folder) / "group_members.cache");
    }
    destroy(session);
}

TEST_F(im_caches_test, the_contact_list_presence_saves_are_throttled_and_a_written_list_is_left_alone)
{
    testing_support::log_capture log;
    auto session = make_im(36);
    const auto file = data_path(session) / "contacts/cache.cl";
    const auto written = [&] { return log.count("contact-list-debug save_contact_list async save_json_to_disk"); };
    const auto set_status = [&](contactlist::changed_status _status)
    { on_core([&] { session->get_contact_list()->set_changed_status(_status); }); };
    const auto save = [&](force_save _force) { on_core([&] { session->save_contact_list(_force); }); };

    set_status(contactlist::changed_status::presence);
    for (int i = 0; i < 59; ++i)
        save(force_save::no);
    EXPECT_EQ(written(), 0) << "not on the 59th call";
    save(force_save::no);
    EXPECT_EQ(written(), 1) << "on the 60th";
    EXPECT_EQ(im::get_presence_save_skips(), 0);

    set_status(contactlist::changed_status::presence);
    save(force_save::no);
    save(force_save::yes);
    EXPECT_EQ(written(), 2) << "a forced save writes presence at once";
    EXPECT_EQ(im::get_presence_save_skips(), 0) << "and starts the count again";

    set_status(contactlist::changed_status::none);
    save(force_save::yes);
    EXPECT_EQ(written(), 2) << "a list handed to the writer is never written again";

    set_status(contactlist::changed_status::full);
    save(force_save::no);
    EXPECT_EQ(written(), 3);
    contactlist::changed_status status{};
    on_core([&] { status = session->get_contact_list()->get_changed_status(); });
    EXPECT_EQ(status, contactlist::changed_status::none);
    drain(session);
    EXPECT_TRUE(fs::exists(file));
    destroy(session);
}

TEST_F(im_caches_test, a_failed_write_marks_its_cache_changed_again)
{
    auto session = make_im(37);
    const auto data = data_path(session);
    // files where the folders should be: no cache file can be created below them
    write_plain(data / "info", "in the way");
    write_plain(data / "contacts", "in the way");

    on_core(
        [&]
        {
            session->get_my_info_cache()->set_changed(true);
            session->get_contact_list()->set_changed_status(contactlist::changed_status::presence);
            session->save_cached_objects(force_save::yes);
            EXPECT_FALSE(session->get_my_info_cache()->is_changed());
            EXPECT_EQ(session->get_contact_list()->get_changed_status(), contactlist::changed_status::none);
        });
    drain(session);
    on_core(
        [&]
        {
            EXPECT_TRUE(session->get_my_info_cache()->is_changed());
            EXPECT_EQ(session->get_contact_list()->get_changed_status(), contactlist::changed_status::presence);
        });
    destroy(session);
}

TEST_F(im_caches_test, destroying_the_session_writes_every_changed_cache)
{
    auto session = make_im(38);
    const auto data = data_path(session);
    on_core(
        [&]
        {
            session->get_contact_list()->set_changed_status(contactlist::changed_status::presence);
            session->get_active_dialogs()->set_changed(true);
        });
    destroy(session);
    EXPECT_TRUE(fs::exists(data / "contacts/cache.cl")) << "presence only, whatever the count";
    EXPECT_TRUE(fs::exists(data / "dialogs/cache2"));
}

TEST_F(im_caches_test, the_threads_caches_follow_the_feature_and_the_mini_app_settings_stay_plain)
{
    common::encryption::set_master_key("im caches test key");
    on_core([] { core::g_core->recover_encryption_switch(true); });
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"threads_enabled": true})"));

    auto session = make_im(39);
    const auto data = data_path(session);
    on_core(
        [&]
        {
            session->get_mini_apps_settings()->unserialize_from_text(R"({"inc_id": 3, "policy_id": "p", "miniapps": [1]})");
            session->get_active_dialogs()->set_changed(true);
            session->save_cached_objects(force_save::no);
        });
    drain(session);
    EXPECT_TRUE(fs::exists(data / "dialogs/chats_threads.cache")) << "written on every call";
    EXPECT_FALSE(fs::exists(data / "dialogs/threads_unread.cache")) << "nothing loaded, nothing to write";
    EXPECT_EQ(read_file(data / "mini_apps/settings"), R"({"miniapps":[1]})");
    EXPECT_NE(read_file(data / "dialogs/cache2").front(), '{') << "enciphered";

    fs::remove(data / "dialogs/chats_threads.cache");
    on_core([&] { session->save_cached_objects(force_save::no); });
    drain(session);
    EXPECT_TRUE(fs::exists(data / "dialogs/chats_threads.cache")) << "again, unchanged";
    destroy(session);

    on_core([] { core::g_core->recover_encryption_switch(false); });
    common::encryption::set_master_key({});
}

TEST_F(im_caches_test, loads_post_what_they_read)
{
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"threads_enabled": true})"));
    auto session = make_im(40);
    const auto data = data_path(session);
    ASSERT_TRUE(core::archive::call_log_cache(data / "calls/call_log.cache").save());
    write_cache(data / "dialogs/threads_unread.cache", "{}");

    std::vector<int32_t> results;
    on_core(
        [&]
        {
            session->load_active_dialogs()->on_result = [&](int32_t _r) { results.push_back(_r); };
            session->load_call_log()->on_result = [&](int32_t _r) { results.push_back(_r); };
            session->load_threads_unread()->on_result = [&](int32_t _r) { results.push_back(_r); };
        });
    ASSERT_TRUE(wait_for("threads/unread_count"));
    on_core([&] { EXPECT_EQ(results, (std::vector<int32_t>{-1, 0, 0})); });
    EXPECT_EQ(posted("active_dialogs_are_empty").size(), 1u) << "a missing file still says so";
    ASSERT_EQ(posted("call_log/log").size(), 1u);
    EXPECT_EQ(posted("call_log/log")[0].seq, 0);
    const auto unread = posted("threads/unread_count");
    EXPECT_EQ(unread[0].params.get_value_as_int("threads"), 0);
    EXPECT_EQ(unread[0].params.get_value_as_int("mentions"), 0);

    // the threads of chats are replaced even by a failed read
    std::shared_ptr<core::wim::chats_threads_cache> before;
    bool loaded = false;
    on_core(
        [&]
        {
            before = session->get_chats_threads();
            session->load_chats_threads()->on_result = [&](int32_t _r) { loaded = _r == -1; };
        });
    ASSERT_TRUE(eventually(
        [&]
        {
            bool seen = false;
            on_core([&] { seen = loaded; });
            return seen;
        }));
    on_core([&] { EXPECT_NE(session->get_chats_threads(), before); });
    destroy(session);
}

namespace
{
    using core::archive::encryption_mode;

    void write_records(const fs::path& _path, const std::vector<std::string>& _records, encryption_mode _mode)
    {
        core::archive::storage file(_path);
        core::archive::storage_options options;
        options.truncate = true;
        ASSERT_TRUE(file.open(options, _mode, {}, true));
        for (const auto& text : _records)
        {
            core::tools::binary_stream record;
            record.write(std::string_view(text));
            int64_t offset = 0;
            ASSERT_TRUE(file.write_data_block(record, offset).success);
        }
    }

    std::vector<std::string> read_records(const fs::path& _path, encryption_mode _mode)
    {
        core::archive::storage file(_path);
        core::archive::storage_options options;
        options.must_exist = true;
        std::vector<std::string> out;
        if (!file.open(options, _mode, {}, true))
            return out;
        for (;;)
        {
            core::tools::binary_stream record;
            if (!file.read_data_block(-1, record))
                break;
            const auto bytes = record.read_available();
            out.emplace_back(bytes.data(), bytes.size());
        }
        return out;
    }

    std::string read_whole(const fs::path& _path, encryption_mode _mode)
    {
        core::tools::binary_stream data;
        if (!core::archive::storage::load_from_file(_path, data, _mode, {}))
            return {};
        const auto bytes = data.read_available();
        return std::string(bytes.data(), bytes.size());
    }
} // namespace

TEST_F(im_caches_test, switching_the_encryption_rewrites_the_kept_stores_before_the_rest_goes)
{
    common::encryption::set_master_key("im caches switch key");
    on_core([] { core::g_core->recover_encryption_switch(false); });

    // records as the pending store writes them: one outer record each, type 0
    const auto pack = [](const std::string& _text)
    {
        std::string out(8, '\0');
        out[4] = char(_text.size());
        return out + _text;
    };
    const std::vector<std::string> unsent{pack("first unsent"), pack("second unsent")};

    auto session = make_im(41);
    const auto data = data_path(session);
    write_plain(data / "key/value.au", "authorisation");
    write_plain(data / "favorites/cache2", R"({"favorites":[]})");
    write_plain(data / "unimportant/cache2", R"({"unimportant":[]})");
    write_plain(data / "content.cache/file", "downloaded");
    write_plain(data / "stickers/set", "sticker");
    write_plain(data / "archive/chat@chat.agent/_idx", "index");
    write_plain(data / "dialogs/cache2", "{}");
    write_records(data / "archive/pending.db", unsent, encryption_mode::none);
    write_records(data / "archive/pending.drafts.db", {"draft"}, encryption_mode::none);
    // not a record file: left exactly as it is rather than emptied
    write_plain(data / "archive/pending.delete.db", "torn");

    on_core(
        [&]
        {
            core::g_core->recover_encryption_switch(true);
            session->on_encryption_changed();
        });
    drain(session);

    EXPECT_EQ(read_records(data / "archive/pending.db", encryption_mode::master_key), unsent);
    EXPECT_EQ(read_records(data / "archive/pending.drafts.db", encryption_mode::master_key), (std::vector<std::string>{"draft"}));
    EXPECT_EQ(read_file(data / "archive/pending.delete.db"), "torn");
    EXPECT_EQ(read_whole(data / "favorites/cache2", encryption_mode::master_key), R"({"favorites":[]})");
    EXPECT_EQ(read_whole(data / "unimportant/cache2", encryption_mode::master_key), R"({"unimportant":[]})");
    EXPECT_EQ(read_file(data / "content.cache/file"), "downloaded");
    EXPECT_FALSE(fs::exists(data / "stickers"));
    EXPECT_FALSE(fs::exists(data / "archive/chat@chat.agent"));
    // the caches are written whole again, in the new mode
    for (const char* file : {"dialogs/cache2", "info/cache", "contacts/cache.cl"})
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(read_whole(data / file, encryption_mode::master_key).substr(0, 1), "{");
    }
    EXPECT_EQ(read_file(data / "key/value.au"), "authorisation");

    // and back, with the archive facade busy: its queued work runs before the rewrite
    on_core(
        [&]
        {
            session->get_archive_face()->get_dlg_state("chat@chat.agent");
            core::g_core->recover_encryption_switch(false);
            session->on_encryption_changed();
        });
    drain(session);
    EXPECT_EQ(read_records(data / "archive/pending.db", encryption_mode::none), unsent);
    // the archive could not read the torn store: it was moved aside and survives the switch
    EXPECT_FALSE(fs::exists(data / "archive/pending.delete.db"));
    EXPECT_EQ(read_file(data / "archive/pending.delete.db.bad"), "torn");
    EXPECT_EQ(read_file(data / "favorites/cache2"), R"({"favorites":[]})");
    destroy(session);
    common::encryption::set_master_key({});
}

TEST_F(im_caches_test, a_created_session_saves_every_ten_seconds_and_at_shutdown)
{
    testing_support::log_capture log;
    auto scheduler = std::make_shared<manual_scheduler>();
    auto session = make_im(43);
    const auto data = data_path(session);
    const auto saves = [&] { return log.count("contact-list-debug save_cached_objects force=no"); };
    on_core(
        [&]
        {
            session->set_scheduler(scheduler);
            session->on_im_created();
            session->get_my_info_cache()->set_changed(true);
        });

    scheduler->advance(9'999ms);
    on_core([&] { scheduler->run_due(); });
    EXPECT_EQ(saves(), 0);
    scheduler->advance(1ms);
    on_core([&] { scheduler->run_due(); });
    EXPECT_EQ(saves(), 1);
    EXPECT_TRUE(log.contains(QString("begin save json to disk: ") + QString::fromStdString((data / "info/cache").string())));
    scheduler->advance(10'000ms);
    on_core([&] { scheduler->run_due(); });
    EXPECT_EQ(saves(), 2);

    on_core([&] { session->get_active_dialogs()->set_changed(true); });
    destroy(session);
    EXPECT_TRUE(scheduler->timers().empty()) << "the timers stop first";
    EXPECT_TRUE(log.contains("contact-list-debug save_cached_objects force=yes"));
    EXPECT_TRUE(fs::exists(data / "dialogs/cache2"));
}
