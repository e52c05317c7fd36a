#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>

#include "core/archive/search_pattern_history.h"
#include "core/async_task.h"
#include "core/tests/core_thread_fixture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using core::search::search_pattern_history;
using patterns = std::vector<std::string>;

namespace
{
    class search_pattern_history_test : public core_testing::core_thread_test
    {
    protected:
        void SetUp() override
        {
            core_thread_test::SetUp();
            executer_ = std::make_shared<core::async_executer>("im async tasks", 1);
            root_ = fs::path(dir_.path().toStdString()) / "search";
            store_ = std::make_shared<search_pattern_history>(root_);
        }

        void TearDown() override
        {
            store_.reset();
            executer_.reset();
            core_thread_test::TearDown();
        }

        patterns get(const std::string& _contact)
        {
            std::promise<patterns> result;
            auto future = result.get_future();
            // set on the core thread, as real callers do: the answer is delivered there and could
            // otherwise arrive before the callback is in place
            on_core_thread(
                [&]
                { store_->get_patterns(_contact, executer_)->on_result = [&result](const patterns& _list) { result.set_value(_list); }; });
            if (future.wait_for(core_testing::patience) != std::future_status::ready)
            {
                ADD_FAILURE() << "no answer for " << _contact;
                return {};
            }
            return future.get();
        }

        // Waits until everything queued on the executer has run.
        void drain()
        {
            std::promise<void> done;
            auto future = done.get_future();
            on_core_thread([&] { executer_->run_async_function([] { return 0; })->on_result = [&done](int32_t) { done.set_value(); }; });
            ASSERT_EQ(future.wait_for(core_testing::patience), std::future_status::ready);
        }

        void write_file(const std::string& _contact, std::string_view _bytes)
        {
            const auto path = store_->file_path_for(_contact);
            fs::create_directories(path.parent_path());
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(_bytes.data(), std::streamsize(_bytes.size()));
        }

        std::string read_file(const std::string& _contact)
        {
            std::ifstream in(store_->file_path_for(_contact), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }

        testing_support::temp_data_dir dir_;
        fs::path root_;
        std::shared_ptr<core::async_executer> executer_;
        std::shared_ptr<search_pattern_history> store_;
    };
} // namespace

TEST_F(search_pattern_history_test, adding_moves_a_pattern_to_the_front_whatever_its_case_and_keeps_ten)
{
    store_->add_pattern("world", "c", executer_);
    store_->add_pattern("hello", "c", executer_);
    store_->add_pattern("", "c", executer_);
    EXPECT_EQ(get("c"), (patterns{"hello", "world"}));

    store_->add_pattern("Hello", "c", executer_);
    EXPECT_EQ(get("c"), (patterns{"Hello", "world"}));

    // Cyrillic letters lower-case as well
    store_->add_pattern("\xD0\x9F\xD1\x80\xD0\xB8", "c", executer_);
    store_->add_pattern("\xD0\xBF\xD0\xA0\xD0\x98", "c", executer_);
    EXPECT_EQ(get("c"), (patterns{"\xD0\xBF\xD0\xA0\xD0\x98", "Hello", "world"}));

    for (int i = 0; i < 10; ++i)
        store_->add_pattern("p" + std::to_string(i), "c", executer_);
    const auto list = get("c");
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "p9");
    EXPECT_EQ(list.back(), "p0");
    EXPECT_EQ(get("other"), patterns{});
}

TEST_F(search_pattern_history_test, files_are_read_line_by_line_trimmed_and_cut_to_ten)
{
    write_file("a", " a \r\n\r\nb\r\n");
    EXPECT_EQ(get("a"), (patterns{"a", "b"}));

    std::string twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += "line" + std::to_string(i) + "\n";
    write_file("b", twelve);
    const auto list = get("b");
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "line1");
    EXPECT_EQ(list.back(), "line10");

    write_file("empty", "");
    EXPECT_EQ(get("empty"), patterns{});
}

TEST_F(search_pattern_history_test, save_all_writes_changed_lists_only)
{
    write_file("kept", "x\ny");
    EXPECT_EQ(get("kept"), (patterns{"x", "y"}));
    store_->remove_pattern("not there", "kept", executer_);
    store_->add_pattern("world", "c", executer_);
    store_->add_pattern("hello", "c", executer_);
    // an old time stamp on the untouched list's file shows whether it was rewritten
    const auto kept = store_->file_path_for("kept");
    const auto before = fs::last_write_time(kept) - std::chrono::hours(24);
    fs::last_write_time(kept, before);
    store_->save_all(executer_);
    drain();
    EXPECT_EQ(read_file("c"), "hello\nworld");
    EXPECT_EQ(fs::last_write_time(kept), before);

    // Removing is case-blind; the next store reads what was saved.
    store_->remove_pattern("WORLD", "c", executer_);
    store_->save_all(executer_);
    drain();
    EXPECT_EQ(read_file("c"), "hello");

    auto reread = std::make_shared<search_pattern_history>(root_);
    std::swap(reread, store_);
    EXPECT_EQ(get("c"), patterns{"hello"});
}

TEST_F(search_pattern_history_test, a_list_emptied_by_removal_does_not_come_back)
{
    store_->add_pattern("only", "c", executer_);
    store_->save_all(executer_);
    drain();
    ASSERT_TRUE(fs::exists(store_->file_path_for("c")));

    store_->remove_pattern("ONLY", "c", executer_);
    store_->save_all(executer_);
    drain();
    EXPECT_FALSE(fs::exists(store_->file_path_for("c")));
    store_ = std::make_shared<search_pattern_history>(root_);
    EXPECT_EQ(get("c"), patterns{});
}

TEST_F(search_pattern_history_test, free_dialog_saves_a_changed_list_before_forgetting_it)
{
    store_->add_pattern("kept", "c", executer_);
    store_->free_dialog("c", executer_);
    drain();
    EXPECT_EQ(read_file("c"), "kept");
    EXPECT_EQ(get("c"), patterns{"kept"});

    // an unchanged list is not written again
    const auto before = fs::last_write_time(store_->file_path_for("c"));
    fs::last_write_time(store_->file_path_for("c"), before - std::chrono::hours(1));
    store_->free_dialog("c", executer_);
    drain();
    EXPECT_EQ(fs::last_write_time(store_->file_path_for("c")), before - std::chrono::hours(1));
}

TEST_F(search_pattern_history_test, added_patterns_are_trimmed_and_kept_on_one_line)
{
    const std::vector<std::pair<std::string, patterns>> cases{
        {"  two words \t", {"two words"}},
        {"first\nsecond", {"first second", "two words"}},
        {"a\r\nb\rc", {"a b c", "first second", "two words"}},
        {" \n ", {"a b c", "first second", "two words"}},
    };
    for (const auto& [added, expected] : cases)
    {
        SCOPED_TRACE(added);
        store_->add_pattern(added, "c", executer_);
        EXPECT_EQ(get("c"), expected);
    }
    store_->save_all(executer_);
    drain();
    EXPECT_EQ(read_file("c"), "a b c\nfirst second\ntwo words");
}

TEST_F(search_pattern_history_test, chat_ids_name_one_folder_below_the_root)
{
    EXPECT_EQ(store_->file_path_for("a|b"), store_->file_path_for("a_b"));
    EXPECT_EQ(store_->file_path_for("a|b"), root_ / "a_b" / "hst");
    for (const std::string id : {"..", "../x", "a/b", "/abs"})
    {
        SCOPED_TRACE(id);
        const auto path = store_->file_path_for(id);
        EXPECT_EQ(path.parent_path().parent_path(), root_);
        EXPECT_NE(path.parent_path().filename(), "..");
    }
}

TEST_F(search_pattern_history_test, nothing_is_delivered_once_the_store_is_gone)
{
    core_testing::gate gate;
    executer_->run_async_function(
        [&gate]
        {
            gate.wait();
            return 0;
        });
    bool called = false;
    store_->get_patterns("c", executer_)->on_result = [&called](const patterns&) { called = true; };
    store_->add_pattern("x", "c", executer_);
    store_.reset();
    gate.open();
    drain();
    flush_core_thread();
    EXPECT_FALSE(called);
}
