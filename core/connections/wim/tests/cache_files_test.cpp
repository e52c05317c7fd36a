#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "common.shared/encryption/cipher.h"
#include "core/async_task.h"
#include "core/connections/wim/mini_apps_settings.h"
#include "core/connections/wim/wim_im.h"
#include "core/core.h"
#include "core/tools/record_helpers.h"
#include "libquorix/src/quorix.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace
{
    // A cache as the session keeps them: a value, a changed flag and a scripted read result.
    struct test_cache
    {
        std::string value;
        bool changed = false;
        int32_t unserialize_result = 0;
        int unserialize_calls = 0;
        std::thread::id serialized_on;

        bool is_changed() const { return changed; }
        void set_changed(bool _changed) { changed = _changed; }

        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a)
        {
            serialized_on = std::this_thread::get_id();
            core::tools::records::add_string(_node, "value", value, _a);
        }

        int32_t unserialize(const rapidjson::Document& _doc)
        {
            ++unserialize_calls;
            core::tools::records::read_string(_doc, "value", value);
            return unserialize_result;
        }
    };

    std::string read_file(const fs::path& _path)
    {
        std::ifstream in(_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void write_file(const fs::path& _path, std::string_view _bytes)
    {
        std::ofstream out(_path, std::ios::binary | std::ios::trunc);
        out.write(_bytes.data(), std::streamsize(_bytes.size()));
    }

    class cache_files_test : public ::testing::Test
    {
    protected:
        fs::path path(const char* _relative) const { return fs::path(dir_.path().toStdString()) / _relative; }

        // Runs every queued write to its end.
        void drain() { executer_.reset(); }

        testing_support::temp_data_dir dir_;
        std::shared_ptr<core::async_executer> executer_ = std::make_shared<core::async_executer>("im async tasks", 1);
    };
} // namespace

TEST_F(cache_files_test, a_changed_cache_is_serialised_here_and_written_on_the_executer)
{
    testing_support::log_capture log;
    const auto file = path("dialogs/cache2");

    // Hold the executer so the write cannot run before the checks below.
    std::promise<void> release;
    auto gate = release.get_future().share();
    executer_->run_async_function(
        [gate]()
        {
            gate.wait();
            return 0;
        });

    auto cache = std::make_shared<test_cache>();
    cache->value = "snapshot";
    cache->changed = true;
    core::wim::save_to_disk(cache, file, executer_, true);

    EXPECT_EQ(cache->serialized_on, std::this_thread::get_id());
    EXPECT_FALSE(cache->changed);
    cache->value = "changed after the save point";
    EXPECT_FALSE(fs::exists(file)) << "the write waits for the executer";
    EXPECT_TRUE(log.contains(QString("begin save json to disk: ") + QString::fromStdString(file.string())));
    EXPECT_TRUE(log.contains(QString("end save json to disk. file info: ") + QString::fromStdString(fs::absolute(file).string()) +
                             ", exists=0"))
        << "the file as it is when the write is posted";

    release.set_value();
    drain();
    EXPECT_EQ(read_file(file), R"({"value":"snapshot"})");
    EXPECT_EQ(fs::directory_iterator(file.parent_path())->path(), file) << "no temporary file is left beside it";

    auto loaded = std::make_shared<test_cache>();
    loaded->unserialize_result = 7;
    EXPECT_EQ(core::wim::load_from_disk(file, loaded), 7) << "the cache's own result passes through";
    EXPECT_EQ(loaded->value, "snapshot");
}

TEST_F(cache_files_test, unchanged_and_missing_caches_write_nothing)
{
    testing_support::log_capture log;
    const auto file = path("info/cache");

    auto cache = std::make_shared<test_cache>();
    core::wim::save_to_disk(cache, file, executer_, true);
    EXPECT_EQ(log.count("save json to disk"), 0);

    core::wim::save_to_disk(std::shared_ptr<test_cache>(), file, executer_, true);
    EXPECT_TRUE(log.contains(QString("Error saving to file %1, storage is nullptr").arg(QString::fromStdString(file.string()))));

    cache->changed = true;
    core::wim::save_to_disk(cache, file, executer_, true);
    core::wim::save_to_disk(cache, file, executer_, true);
    EXPECT_EQ(log.count("begin save json to disk"), 1) << "the second save finds the flag clear";
    drain();
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(cache_files_test, an_empty_text_keeps_the_flag_for_the_next_try)
{
    testing_support::log_capture log;
    const auto file = path("tasks/cache2");
    bool changed = true;
    std::string text;
    const auto save = [&]()
    {
        core::wim::cache_detail::save_to_disk(
            file, true, changed, [&text]() { return text; }, [&changed]() { changed = false; }, executer_, true);
    };

    save();
    EXPECT_TRUE(changed);
    EXPECT_TRUE(log.contains(QString("Error saving to file %1, data is empty").arg(QString::fromStdString(file.string()))));
    EXPECT_FALSE(log.contains("end save json to disk"));

    text = "{}";
    save();
    EXPECT_FALSE(changed);
    EXPECT_EQ(log.count("begin save json to disk"), 2);
    drain();
    EXPECT_EQ(read_file(file), "{}");
}

TEST_F(cache_files_test, load_accepts_exactly_one_json_value)
{
    const struct
    {
        const char* name;
        std::optional<std::string> bytes;
        int32_t result;
        int calls;
    } cases[] = {
        {"missing file", std::nullopt, -1, 0},
        {"empty file", std::string(), -1, 0},
        {"only spaces", std::string("  \n"), -1, 0},
        {"empty object", std::string("{}"), 3, 1},
        {"object and spaces", std::string("{\"value\":\"v\"}\n"), 3, 1},
        {"second value", std::string("{}{}"), -1, 0},
        {"second value after a space", std::string("{\"value\":\"v\"} 1"), -1, 0},
        {"cut off", std::string("{\"value\":"), -1, 0},
        {"array root", std::string("[1]"), 3, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto file = path("smartreply.cache");
        fs::remove(file);
        if (c.bytes)
            write_file(file, *c.bytes);
        auto cache = std::make_shared<test_cache>();
        cache->unserialize_result = 3;
        EXPECT_EQ(core::wim::load_from_disk(file, cache), c.result);
        EXPECT_EQ(cache->unserialize_calls, c.calls);
    }
}

TEST_F(cache_files_test, the_encrypted_flag_follows_the_archive_switch)
{
    // A core whose archive encryption is on, undone however the test ends.
    struct encryption_scope
    {
        encryption_scope()
        {
            common::encryption::set_master_key("cache files key");
            quorixlib::testing::set_values(R"({"encryption_enabled":true})");
            core::g_core = std::make_unique<core::core_dispatcher>();
        }
        ~encryption_scope()
        {
            core::g_core.reset();
            quorixlib::testing::clear_values();
            common::encryption::set_master_key({});
        }
    } scope;

    auto cache = std::make_shared<test_cache>();
    cache->value = "secret";
    cache->changed = true;
    const auto encrypted = path("favorites/cache2");
    core::wim::save_to_disk(cache, encrypted, executer_, true);

    auto settings = std::make_shared<core::wim::mini_apps_settings>();
    ASSERT_EQ(settings->unserialize_from_text(R"({"inc_id": 3, "policy_id": "p", "miniapps": [1]})"), 0);
    ASSERT_TRUE(settings->need_save());
    const auto plain = path("mini_apps/settings");
    core::wim::save_to_disk(settings, plain, executer_, false);
    EXPECT_FALSE(settings->need_save());

    drain();
    EXPECT_EQ(read_file(plain), R"({"miniapps":[1]})") << "written as it stands";
    const auto cipher_text = read_file(encrypted);
    EXPECT_FALSE(cipher_text.empty());
    EXPECT_EQ(cipher_text.find("secret"), std::string::npos);

    auto loaded = std::make_shared<test_cache>();
    EXPECT_EQ(core::wim::load_from_disk(encrypted, loaded), 0);
    EXPECT_EQ(loaded->value, "secret");
}
