#include <filesystem>
#include <fstream>
#include <mutex>

#include <QDateTime>
#include <QJsonObject>

#include "core/archive/storage.h"
#include "core/async_task.h"
#include "core/connections/wim/avatar_loader.h"
#include "core/connections/wim/tests/service_request_fixture.h"
#include "core/core_thread_runner.h"
#include "core/main_thread.h"
#include "core/tests/core_thread_fixture.h"
#include "core/tools/file_utils.h"

using namespace core::wim;

namespace
{
    struct avatar_event
    {
        std::string kind; // "completed", "updated" or "failed"
        std::string contact;
        std::string bytes;
        int32_t error = 0;
    };

    class avatar_loader_test : public wim_testing::core_thread_request_test
    {
    protected:
        void SetUp() override
        {
            core_thread_request_test::SetUp();
            folder_ = QString(dir_.path() + QStringLiteral("/avatars/")).toStdWString();
            on_core([this] { loader_ = std::make_shared<avatar_loader>(); });
        }

        void TearDown() override
        {
            on_core([this] { loader_.reset(); });
            core_thread_request_test::TearDown();
        }

        static QString avatar_path() { return path_of(core::urls::url_type::files_avatar, "/get"); }

        void serve_avatar(const std::string& _contact, int _size, int _seed, qint64 _last_modified = 0)
        {
            QJsonObject c{{"cmd", "avatar"}, {"path", avatar_path()}, {"target", QString::fromStdString(_contact)},
                          {"size", _size},   {"seed", _seed},         {"last_modified", double(_last_modified)}};
            ASSERT_TRUE(service_->call(c).value(QStringLiteral("ok")).toBool());
        }

        void request(const std::string& _contact, int32_t _size, bool _force = false, int64_t _seq = 1)
        {
            on_core(
                [&]
                {
                    auto context = std::make_shared<avatar_context>();
                    context->contact = _contact;
                    context->size = _size;
                    context->force = _force;
                    context->avatars_data_path = folder_;
                    const auto handlers = loader_->get_contact_avatar(_seq, wim_testing::session_params(), context);
                    const auto take = [this](const char* _kind)
                    {
                        return [this, _kind](std::shared_ptr<avatar_context> _c)
                        {
                            const auto bytes = std::string(_c->avatar_data.read_available());
                            _c->avatar_data.reset();
                            add({_kind, _c->contact, bytes, 0});
                        };
                    };
                    handlers->completed = take("completed");
                    handlers->updated = take("updated");
                    handlers->failed = [this](std::shared_ptr<avatar_context> _c, int32_t _e) { add({"failed", _c->contact, {}, _e}); };
                });
        }

        std::vector<avatar_event> wait_events(size_t _count)
        {
            EXPECT_TRUE(core_testing::eventually([&] { return events().size() >= _count; })) << events().size();
            return events();
        }

        // Returns once the loader has nothing in flight and nothing queued.
        void wait_idle()
        {
            ASSERT_TRUE(core_testing::eventually(
                [&]
                {
                    bool idle = false;
                    on_core([&] { idle = !loader_->is_working() && loader_->queue_size() == 0; });
                    return idle;
                }));
        }

        std::vector<avatar_event> events()
        {
            std::lock_guard lock(mutex_);
            return events_;
        }

        std::vector<std::string> requested_contacts()
        {
            std::vector<std::string> out;
            for (const auto& r : service_->requests())
            {
                if (r.path == avatar_path())
                    out.push_back(r.query_item("targetSn").toStdString());
            }
            return out;
        }

        void add(avatar_event _e)
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(_e));
        }

        std::wstring folder_;
        std::shared_ptr<avatar_loader> loader_;
        std::mutex mutex_;
        std::vector<avatar_event> events_;
    };

    std::string host_bytes(size_t _size, int _seed)
    {
        std::string pattern;
        for (int i = 0; i < 251; ++i)
            pattern += static_cast<char>((i * 7 + _seed) % 251);
        std::string out;
        while (out.size() < _size)
            out += pattern;
        out.resize(_size);
        return out;
    }
} // namespace

TEST(avatar_loader_paths, sizes_and_cache_files)
{
    struct
    {
        int32_t size;
        const char* name;
    } sizes[] = {{1, "128"}, {128, "128"}, {129, "256"}, {256, "256"}, {257, "1024"}, {0, "1024"}, {-5, "1024"}};
    for (const auto& s : sizes)
        EXPECT_EQ(avatar_loader::size_name(s.size), s.name) << s.size;

    EXPECT_EQ(avatar_loader::get_avatar_path(L"/d/avatars/", "a|b", "128"), L"/d/avatars/a_b/128.jpg");
    EXPECT_EQ(avatar_loader::get_avatar_path(L"/d/avatars/", "a|b", {}), L"/d/avatars/a_b");
    // an id never leaves the avatar folder
    EXPECT_EQ(avatar_loader::get_avatar_path(L"/d/avatars/", "../x", "128"), L"/d/avatars/..%2Fx/128.jpg");
    EXPECT_EQ(avatar_loader::get_avatar_path(L"/d/avatars/", "..", {}), L"/d/avatars/%2E%2E");
}

TEST_F(avatar_loader_test, a_download_is_cached_and_then_answered_from_the_cache)
{
    serve_avatar("a|b", 300, 3, 1000);
    request("a|b", 64);
    auto got = wait_events(1);
    ASSERT_EQ(got[0].kind, "completed");
    EXPECT_EQ(got[0].bytes, host_bytes(300, 3));
    wait_idle();

    const auto file = core::tools::path_from_wide(folder_) / "a_b" / "128.jpg";
    core::tools::binary_stream cached;
    ASSERT_TRUE(core::archive::storage::load_from_file(file, cached, core::archive::encryption_mode::master_key_if_enabled, {}));
    EXPECT_EQ(std::string(cached.read_available()), host_bytes(300, 3));
    const auto first = service_->requests();
    EXPECT_EQ(first.back().query_item("size"), "128");
    EXPECT_TRUE(first.back().header("If-Modified-Since").isEmpty());

    // cached and not modified since: the cache answers, the service says 304, nothing more is heard
    request("a|b", 100);
    got = wait_events(2);
    EXPECT_EQ(got[1].kind, "completed");
    EXPECT_EQ(got[1].bytes, host_bytes(300, 3));
    wait_idle();
    EXPECT_FALSE(service_->requests().back().header("If-Modified-Since").isEmpty());
    EXPECT_EQ(events().size(), 2u);

    // sequence -1: the cache only
    const auto count = requested_contacts().size();
    request("a|b", 64, false, -1);
    wait_events(3);
    wait_idle();
    EXPECT_EQ(requested_contacts().size(), count);

    // a newer image on the service replaces the cached one
    serve_avatar("a|b", 200, 9, QDateTime::currentSecsSinceEpoch() + 86400);
    request("a|b", 64);
    got = wait_events(5);
    EXPECT_EQ(got[3].kind, "completed");
    EXPECT_EQ(got[4].kind, "updated");
    EXPECT_EQ(got[4].bytes, host_bytes(200, 9));
    wait_idle();
    core::tools::binary_stream replaced;
    ASSERT_TRUE(core::archive::storage::load_from_file(file, replaced, core::archive::encryption_mode::master_key_if_enabled, {}));
    EXPECT_EQ(std::string(replaced.read_available()), host_bytes(200, 9));
}

TEST_F(avatar_loader_test, the_newest_request_is_served_first)
{
    testing_support::fake_response held;
    held.body = "A";
    held.hold_seconds = 30;
    ASSERT_TRUE(service_->script_route("GET", avatar_path(), held, {{"targetSn", "A"}}));
    serve_avatar("B", 10, 1);
    serve_avatar("C", 10, 2);

    request("A", 64);
    ASSERT_EQ(service_->held(avatar_path(), 1), 1);
    request("B", 64);
    request("C", 64);
    ASSERT_TRUE(core_testing::eventually(
        [&]
        {
            size_t queued = 0;
            on_core([&] { queued = loader_->queue_size(); });
            return queued == 3;
        }));
    service_->release(avatar_path());
    wait_events(3);
    EXPECT_EQ(requested_contacts(), (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(avatar_loader_test, shown_avatars_wait_behind_the_others)
{
    testing_support::fake_response held;
    held.body = "A";
    held.hold_seconds = 30;
    ASSERT_TRUE(service_->script_route("GET", avatar_path(), held, {{"targetSn", "A"}}));
    for (const char* c : {"B", "C", "D"})
        serve_avatar(c, 10, 1);

    request("A", 64);
    ASSERT_EQ(service_->held(avatar_path(), 1), 1);
    request("B", 64);
    request("C", 64);
    request("D", 64);
    ASSERT_TRUE(core_testing::eventually(
        [&]
        {
            size_t queued = 0;
            on_core([&] { queued = loader_->queue_size(); });
            return queued == 4;
        }));
    on_core(
        [&]
        {
            loader_->show_contact_avatar("D", 64);
            loader_->show_contact_avatar("D", 256); // no such task: nothing moves
            loader_->show_contact_avatar("nobody", 64);
        });
    service_->release(avatar_path());
    wait_events(4);
    EXPECT_EQ(requested_contacts(), (std::vector<std::string>{"A", "C", "B", "D"}));
}

TEST_F(avatar_loader_test, a_network_failure_suspends_until_resume_and_retries_first)
{
    testing_support::fake_response dropped;
    dropped.drop = testing_support::fake_response::drop_mode::before_headers;
    ASSERT_TRUE(service_->script_route("GET", avatar_path(), dropped, {{"targetSn", "X"}}));
    request("X", 64);
    auto got = wait_events(1);
    EXPECT_EQ(got[0].kind, "failed");
    EXPECT_EQ(got[0].error, 2);
    ASSERT_TRUE(core_testing::eventually(
        [&]
        {
            bool suspended = false;
            on_core([&] { suspended = loader_->is_suspended(); });
            return suspended;
        }));

    // while suspended, requests only queue
    serve_avatar("Y", 10, 4);
    const auto sent = requested_contacts().size();
    request("Y", 64);
    ASSERT_TRUE(core_testing::eventually(
        [&]
        {
            size_t queued = 0;
            on_core([&] { queued = loader_->queue_size(); });
            return queued == 2;
        }));
    EXPECT_EQ(requested_contacts().size(), sent);

    // the resume sends both, newest first; X gets its second answer for the same request
    serve_avatar("X", 10, 5);
    on_core([&] { loader_->resume(wim_testing::session_params()); });
    got = wait_events(3);
    wait_idle();
    const auto contacts = requested_contacts();
    ASSERT_EQ(contacts.size(), sent + 2);
    EXPECT_EQ(contacts[sent], "Y");
    EXPECT_EQ(contacts[sent + 1], "X");
    EXPECT_EQ(got[2].contact, "X");
    EXPECT_EQ(got[2].kind, "completed");
    EXPECT_EQ(got[2].bytes, host_bytes(10, 5));

    // a resume while not suspended changes nothing
    on_core([&] { loader_->resume(wim_testing::session_params()); });
    wait_idle();
    EXPECT_EQ(requested_contacts().size(), sent + 2);
}

TEST_F(avatar_loader_test, other_failures_are_reported_and_the_queue_goes_on)
{
    ASSERT_TRUE(service_->script_route("GET", avatar_path(), answer("gone", 404), {{"targetSn", "gone"}}));
    ASSERT_TRUE(service_->script_route("GET", avatar_path(), answer({}, 200), {{"targetSn", "empty"}}));
    request("gone", 64);
    auto got = wait_events(1);
    EXPECT_EQ(got[0].kind, "failed");
    EXPECT_EQ(got[0].error, 400);
    request("empty", 64);
    got = wait_events(2);
    EXPECT_EQ(got[1].kind, "failed");
    EXPECT_EQ(got[1].error, 4000);
    wait_idle();
    on_core([&] { EXPECT_FALSE(loader_->is_suspended()); });
}

TEST_F(avatar_loader_test, removal_empties_only_the_contact_folder)
{
    const auto root = core::tools::path_from_wide(folder_);
    std::filesystem::create_directories(root / "a_b" / "sub");
    std::ofstream(root / "a_b" / "128.jpg") << "x";
    std::ofstream(root / "a_b" / "sub" / "f") << "x";
    std::ofstream(root / "keep.jpg") << "x";
    std::filesystem::create_directories(root.parent_path().parent_path() / "outside");
    std::ofstream(root.parent_path().parent_path() / "outside" / "f") << "x";

    for (const char* contact : {"a|b", "..", "../outside", ""})
    {
        std::promise<int32_t> done;
        on_core([&] { loader_->remove_contact_avatars(contact, folder_)->on_result = [&done](int32_t _r) { done.set_value(_r); }; });
        auto result = done.get_future();
        ASSERT_EQ(result.wait_for(core_testing::patience), std::future_status::ready);
        EXPECT_EQ(result.get(), 0);
    }
    EXPECT_TRUE(std::filesystem::is_directory(root / "a_b"));
    EXPECT_TRUE(std::filesystem::is_empty(root / "a_b"));
    EXPECT_TRUE(std::filesystem::exists(root / "keep.jpg"));
    EXPECT_TRUE(std::filesystem::exists(root.parent_path().parent_path() / "outside" / "f"));
}
