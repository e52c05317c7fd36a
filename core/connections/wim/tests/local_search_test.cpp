#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/archive/history_message.h"
#include "core/archive/local_history.h"
#include "core/archive/search_pattern_history.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/caches/chats_threads_cache.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "core/search/search_data.h"
#include "core/statistics.h"
#include "im_fixture.h"
#include "libquorix/src/quorix.h"
#include "manual_scheduler.h"
#include "tests/support/log_capture.h"

namespace local_search_testing
{
    namespace fs = std::filesystem;
    using namespace im_testing;
    using core::archive::history_block;
    using core::wim::im;

    constexpr int64_t search_time_offset = 3600;
    constexpr int64_t search_server_time = 1700000000;

    // One found message as the GUI received it.
    struct search_hit
    {
        std::string contact;
        int64_t id = 0;
        std::string text;
        std::vector<std::string> highlights;
        int32_t time = 0;

        bool operator<(const search_hit& _other) const { return std::tie(contact, id) < std::tie(_other.contact, _other.id); }
    };

    core::archive::history_message_sptr local_search_message(int64_t _id, std::string _text)
    {
        auto m = std::make_shared<core::archive::history_message>();
        m->set_msgid(_id);
        m->set_prev_msgid(-1);
        m->set_time(search_server_time + _id);
        m->set_text(std::move(_text));
        return m;
    }

    class local_search_test : public im_session_test
    {
    protected:
        void SetUp() override
        {
            im_session_test::SetUp();
            session_ = make_im(71);
            scheduler_ = std::make_shared<manual_scheduler>();
            on_core(
                [this]
                {
                    session_->set_scheduler(scheduler_);
                    auto& auth = *session_->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.timeoffset = search_time_offset;
                });
        }

        void TearDown() override
        {
            destroy(session_);
            im_session_test::TearDown();
        }

        void store(const std::string& _contact, history_block _messages)
        {
            auto block = std::make_shared<history_block>(std::move(_messages));
            auto stored = std::make_shared<std::atomic<bool>>(false);
            on_core(
                [&]
                {
                    session_->get_archive_face()
                        ->update_history(_contact, block, -1, core::archive::local_history::has_older_message_id::no)
                        ->on_result = [stored](auto, const auto&, const auto&, auto) { *stored = true; };
                });
            ASSERT_TRUE(eventually([&] { return stored->load(); }));
        }

        void set_contact_list(const std::vector<std::string>& _contacts)
        {
            std::string json = R"({"groups":[{"id":1,"name":"General","buddies":[)";
            for (size_t i = 0; i < _contacts.size(); ++i)
                json += (i ? "," : "") + std::string(R"({"aimId":")") + _contacts[i] + R"("})";
            json += "]}]}";
            rapidjson::Document doc;
            doc.Parse(json.c_str());
            on_core([&] { session_->get_contact_list()->unserialize(doc); });
        }

        // Starts a search as the IM container does for the GUI's request.
        void search(int64_t _seq, const std::string& _keyword, const std::vector<std::string>& _contacts = {})
        {
            on_core(
                [&]
                {
                    session_->setup_search_params(_seq, core::search::search_kind_dialogs);
                    session_->search_dialogs_local(_keyword, _contacts);
                });
        }

        // Every worker of the kind has ended: its matches are merged and passed on.
        void wait_until_searched(int32_t _kind = core::search::search_kind_dialogs)
        {
            ASSERT_TRUE(eventually(
                [&]
                {
                    bool idle = false;
                    on_core([&] { idle = session_->get_local_search(_kind)->idle_workers == core::search::search_workers; });
                    return idle;
                }));
        }

        // One tick of the 100 ms flush.
        void flush()
        {
            on_core(
                [this]
                {
                    scheduler_->advance(std::chrono::milliseconds(100));
                    scheduler_->run_due();
                });
        }

        std::vector<core_testing::test_gui_connector::message> posted_with(const std::string& _name, int64_t _seq) const
        {
            auto all = posted(_name);
            all.erase(std::remove_if(all.begin(), all.end(), [_seq](const auto& _m) { return _m.seq != _seq; }), all.end());
            return all;
        }

        static std::vector<search_hit> hits_of(const core_testing::test_gui_connector::message& _result)
        {
            std::vector<search_hit> hits;
            auto* messages = _result.params.get_value_as_array("messages");
            for (int32_t i = 0; messages && i < messages->size(); ++i)
            {
                core::coll_helper entry(messages->get_at(i)->get_as_collection(), false);
                core::coll_helper message(entry.get_value_as_collection("message"), false);
                search_hit h;
                h.contact = entry.get_value_as_string("contact");
                h.id = message.get_value_as_int64("id");
                h.text = message.get_value_as_string("text");
                h.time = message.get_value_as_int("time");
                auto* highlights = entry.get_value_as_array("highlights");
                for (int32_t k = 0; highlights && k < highlights->size(); ++k)
                    h.highlights.push_back(highlights->get_at(k)->get_as_string());
                hits.push_back(std::move(h));
            }
            return hits;
        }

        // All hits posted under _seq so far, ordered by chat and id.
        std::vector<search_hit> hits(int64_t _seq, const std::string& _name = "dialogs/search/local/result") const
        {
            std::vector<search_hit> all;
            for (const auto& result : posted_with(_name, _seq))
            {
                const auto part = hits_of(result);
                all.insert(all.end(), part.begin(), part.end());
            }
            std::sort(all.begin(), all.end());
            return all;
        }

        static std::vector<std::pair<std::string, int64_t>> ids_of(const std::vector<search_hit>& _hits)
        {
            std::vector<std::pair<std::string, int64_t>> ids;
            for (const auto& h : _hits)
                ids.emplace_back(h.contact, h.id);
            return ids;
        }

        // Usage statistics are off unless the remote configuration turns them on.
        void start_statistics()
        {
            quorixlib::testing::set_values(R"({"statistics_statlyn":true})");
            on_core([] { core::g_core->start_statistics(); });
            ASSERT_TRUE(core::g_core->get_statistics());
        }

        int no_history_events() const
        {
            int count = 0;
            for (const auto& e : core::g_core->get_statistics()->recorded_events())
                count += e.id == 11010 ? 1 : 0;
            return count;
        }

        std::shared_ptr<im> session_;
        std::shared_ptr<manual_scheduler> scheduler_;
    };
} // namespace local_search_testing

using namespace local_search_testing;

TEST_F(local_search_test, matches_in_any_case_reach_the_gui_together_at_the_next_flush)
{
    store("ann@corp.org",
          {local_search_message(1, "Hello there"), local_search_message(2, "nothing here"), local_search_message(3, "Say HELLO to Bob")});
    store("100@chat.corp",
          {local_search_message(10, "привет, Мир"), local_search_message(11, "hello world"), local_search_message(12, "ПРИВЕТ всем")});
    store("bob@corp.org", {local_search_message(20, "helo, not quite")});
    set_contact_list({"100@chat.corp", "ann@corp.org", "bob@corp.org", "empty@corp.org"});

    struct
    {
        int64_t seq;
        const char* keyword;
        std::vector<std::pair<std::string, int64_t>> found;
    } const cases[] = {
        {101, "hello", {{"100@chat.corp", 11}, {"ann@corp.org", 1}, {"ann@corp.org", 3}}},
        {102, "HeLLo", {{"100@chat.corp", 11}, {"ann@corp.org", 1}, {"ann@corp.org", 3}}},
        {103, "Привет", {{"100@chat.corp", 10}, {"100@chat.corp", 12}}},
        {104, "мир", {{"100@chat.corp", 10}}},
        {105, "lo, n", {{"bob@corp.org", 20}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keyword);
        search(c.seq, c.keyword);
        wait_until_searched();
        EXPECT_TRUE(posted_with("dialogs/search/local/result", c.seq).empty()) << "results wait for the flush";
        flush();
        ASSERT_TRUE(eventually([&] { return !posted_with("dialogs/search/local/result", c.seq).empty(); }));
        ASSERT_EQ(posted_with("dialogs/search/local/result", c.seq).size(), 1u) << "one batch";
        const auto found = hits(c.seq);
        EXPECT_EQ(ids_of(found), c.found);
        for (const auto& h : found)
        {
            EXPECT_EQ(h.highlights, std::vector<std::string>{c.keyword});
            EXPECT_EQ(h.time, search_server_time + h.id + search_time_offset) << "shown in local time";
        }
        const auto& result = posted_with("dialogs/search/local/result", c.seq).front();
        EXPECT_EQ(result.params.get_value_as_int("total_count"), -1);
        EXPECT_FALSE(result.params.is_value_exist("cursor_next"));
        EXPECT_TRUE(posted_with("dialogs/search/local/empty", c.seq).empty());

        // a tick with nothing new stops the timer
        flush();
        EXPECT_EQ(posted_with("dialogs/search/local/result", c.seq).size(), 1u);
        on_core([&] { EXPECT_EQ(session_->get_local_search(0)->flush_timer, -1); });
    }

    // one chat only, as the search inside a chat asks
    search(106, "hello", {"ann@corp.org"});
    wait_until_searched();
    flush();
    EXPECT_EQ(ids_of(hits(106)), (std::vector<std::pair<std::string, int64_t>>{{"ann@corp.org", 1}, {"ann@corp.org", 3}}));
}

TEST_F(local_search_test, nothing_found_posts_the_empty_message_with_the_search_id)
{
    store("ann@corp.org", {local_search_message(1, "Hello there")});
    set_contact_list({"ann@corp.org", "never@corp.org"});
    on_core([&] { session_->get_chats_threads()->add_thread("100@chat.corp", 5, "thread-5"); });
    start_statistics();

    struct
    {
        const char* name;
        int64_t seq;
        std::function<void()> start;
        const char* empty;
    } const cases[] = {
        {"no match", 201,
         [&]
         {
             session_->setup_search_params(201, 0);
             session_->search_dialogs_local("absent", {});
         },
         "dialogs/search/local/empty"},
        {"a chat without history", 202,
         [&]
         {
             session_->setup_search_params(202, 0);
             session_->search_dialogs_local("hello", {"never@corp.org"});
         },
         "dialogs/search/local/empty"},
        {"a chat without known threads", 203,
         [&]
         {
             session_->setup_search_params(203, 1);
             session_->search_threads_local("hello", "200@chat.corp");
         },
         "threads/search/local/empty"},
        {"threads without history", 204,
         [&]
         {
             session_->setup_search_params(204, 1);
             session_->search_threads_local("hello", "100@chat.corp");
         },
         "threads/search/local/empty"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int events = no_history_events();
        on_core(c.start);
        wait_until_searched(std::string(c.empty).rfind("threads", 0) == 0 ? 1 : 0);
        ASSERT_TRUE(eventually([&] { return !posted_with(c.empty, c.seq).empty(); }));
        flush();
        EXPECT_EQ(posted_with(c.empty, c.seq).size(), 1u);
        EXPECT_TRUE(posted_with("dialogs/search/local/result", c.seq).empty());
        EXPECT_TRUE(posted_with("threads/search/local/result", c.seq).empty());
        EXPECT_TRUE(eventually([&] { return no_history_events() == events + 1; }));
    }
    quorixlib::testing::clear_values();
}

TEST_F(local_search_test, the_100_matches_with_the_greatest_ids_are_kept)
{
    history_block first;
    history_block second;
    for (int64_t id = 1; id <= 150; ++id)
        (id % 2 ? first : second).push_back(local_search_message(id, "match " + std::to_string(id)));
    store("ann@corp.org", first);
    store("bob@corp.org", second);
    set_contact_list({"ann@corp.org", "bob@corp.org"});

    search(301, "match");
    wait_until_searched();
    flush();
    std::set<int64_t> ids;
    for (const auto& h : hits(301))
        ids.insert(h.id);
    ASSERT_EQ(ids.size(), 100u);
    EXPECT_EQ(*ids.begin(), 51);
    EXPECT_EQ(*ids.rbegin(), 150);
}

TEST_F(local_search_test, a_second_search_of_a_kind_silences_the_first_and_leaves_the_other_kind_alone)
{
    history_block messages;
    for (int64_t id = 1; id <= 40; ++id)
        messages.push_back(local_search_message(id, "topic " + std::to_string(id)));
    store("ann@corp.org", messages);
    store("thread-7", {local_search_message(500, "topic in a thread")});
    set_contact_list({"ann@corp.org"});
    on_core([&] { session_->get_chats_threads()->add_thread("100@chat.corp", 7, "thread-7"); });

    on_core(
        [&]
        {
            session_->setup_search_params(401, 1);
            session_->search_threads_local("topic", "100@chat.corp");
            // a threads-feed search and a dialog search share their kind
            session_->setup_search_params(402, 0);
            session_->search_thread_feed_local("topic", "100@chat.corp");
            session_->setup_search_params(403, 0);
            session_->search_dialogs_local("topic", {});
        });
    wait_until_searched(0);
    wait_until_searched(1);
    flush();
    flush();

    EXPECT_EQ(hits(401, "threads/search/local/result").size(), 1u) << "the threads search runs beside";
    EXPECT_TRUE(posted_with("dialogs/search/local/result", 402).empty());
    EXPECT_TRUE(posted_with("dialogs/search/local/empty", 402).empty());
    EXPECT_EQ(hits(403).size(), 40u);

    // an explicit end stops the flush and nothing more arrives
    search(404, "topic");
    on_core([&] { session_->clear_search_params(0); });
    wait_until_searched();
    flush();
    EXPECT_TRUE(posted_with("dialogs/search/local/result", 404).empty());
    EXPECT_TRUE(posted_with("dialogs/search/local/empty", 404).empty());
    on_core([&] { EXPECT_EQ(session_->get_local_search(0)->flush_timer, -1); });
}

TEST_F(local_search_test, a_hit_deleted_before_it_is_passed_on_is_not_posted)
{
    store("ann@corp.org",
          {local_search_message(1, "secret plan"), local_search_message(2, "secret recipe"), local_search_message(3, "public plan")});
    set_contact_list({"ann@corp.org"});

    on_core(
        [&]
        {
            session_->setup_search_params(501, 0);
            session_->search_dialogs_local("secret", {});
            // queued on the archive's thread after the read and before the deletion filter
            const auto deleted = core::archive::history_message::make_deleted_patch(2, std::string());
            session_->get_archive_face()->update_history("ann@corp.org", std::make_shared<history_block>(history_block{deleted}), -1,
                                                         core::archive::local_history::has_older_message_id::no);
        });
    wait_until_searched();
    flush();
    EXPECT_EQ(ids_of(hits(501)), (std::vector<std::pair<std::string, int64_t>>{{"ann@corp.org", 1}}));

    // when every hit was deleted the search ends as one that found nothing
    on_core(
        [&]
        {
            session_->setup_search_params(502, 0);
            session_->search_dialogs_local("recipe", {});
        });
    wait_until_searched();
    flush();
    EXPECT_TRUE(hits(502).empty());
    EXPECT_EQ(posted_with("dialogs/search/local/empty", 502).size(), 1u);
}

TEST_F(local_search_test, search_patterns_are_kept_per_chat)
{
    on_core(
        [&]
        {
            session_->add_search_pattern("first", "ann@corp.org");
            session_->add_search_pattern("second", "ann@corp.org");
            session_->remove_search_pattern("first", "ann@corp.org");
            session_->add_search_pattern("other", "bob@corp.org");
        });
    on_core([&] { session_->save_cached_objects(core::wim::force_save::yes); });
    wait_for_session_tasks(session_);
    std::shared_ptr<core::search::search_pattern_history> history;
    on_core([&] { history = session_->get_search_history(); });
    ASSERT_TRUE(history);
    EXPECT_EQ(core::search::search_pattern_history::load_patterns(history->file_path_for("ann@corp.org")),
              std::vector<std::string>{"second"});
    EXPECT_EQ(core::search::search_pattern_history::load_patterns(history->file_path_for("bob@corp.org")),
              std::vector<std::string>{"other"});
}

TEST_F(local_search_test, keywords_and_texts_stay_out_of_the_log)
{
    store("ann@corp.org", {local_search_message(1, "quarterly zebra numbers")});
    set_contact_list({"ann@corp.org"});
    testing_support::log_capture log;
    search(601, "zebra");
    wait_until_searched();
    flush();
    ASSERT_EQ(hits(601).size(), 1u);
    // the GUI's requests pass the message log too
    send("dialogs/search/local", 602, [](core::coll_helper& _c) { _c.set_value_as_string("keyword", "zebra"); });
    send("dialogs/search/add_pattern", 603,
         [](core::coll_helper& _c)
         {
             _c.set_value_as_string("contact", "ann@corp.org");
             _c.set_value_as_string("pattern", "zebra");
         });
    ASSERT_TRUE(eventually([&] { return log.contains(QStringLiteral("message=dialogs/search/add_pattern")); }));
    EXPECT_TRUE(log.contains(QStringLiteral("message=dialogs/search/local")));
    EXPECT_FALSE(log.contains(QStringLiteral("zebra")));
}

namespace local_search_testing
{
    // Chats whose data files together pass one 4 MiB block, one of them larger than 4 MiB alone,
    // stored plain or encrypted.
    class local_search_large_test : public local_search_test, public ::testing::WithParamInterface<bool>
    {
    protected:
        void SetUp() override
        {
            local_search_test::SetUp();
            if (GetParam())
                on_core([] { core::g_core->set_encryption_enabled(true); });
        }

        void TearDown() override
        {
            if (GetParam())
                on_core([] { core::g_core->set_encryption_enabled(false); });
            local_search_test::TearDown();
        }

        // _count messages of about 100 KB from _first on; those _matches picks carry the keyword.
        static history_block large_messages(int64_t _first, int _count, const std::function<bool(int64_t)>& _matches)
        {
            history_block block;
            for (int64_t id = _first; id < _first + _count; ++id)
            {
                std::string text(100000, 'x');
                text.replace(size_t(id % 50000), 5, _matches(id) ? "Kiwi!" : "apple");
                block.push_back(local_search_message(id, std::move(text)));
            }
            return block;
        }
    };
} // namespace local_search_testing

TEST_P(local_search_large_test, every_record_of_files_over_4_mib_is_read_once)
{
    const auto all = [](int64_t) { return true; };
    const auto not_tenth = [](int64_t _id) { return _id % 10 != 0; };
    // 5 MB: its last 4 MiB first, then the rest from the start
    store("big@corp.org", large_messages(1, 50, not_tenth));
    // 2.5 MB each: the second is cut by the block's budget and read on in the next block
    store("mid1@corp.org", large_messages(1001, 25, all));
    store("mid2@corp.org", large_messages(2001, 25, all));
    store("small@corp.org", {local_search_message(3001, "a kiwi"), local_search_message(3002, "no fruit")});
    if (GetParam())
    {
        const auto file = fs::path(session_->get_im_data_path()) / "archive";
        bool encrypted_seen = false;
        for (const auto& entry : fs::recursive_directory_iterator(file))
        {
            if (entry.is_regular_file() && entry.file_size() > 4000000)
            {
                std::ifstream in(entry.path(), std::ios::binary);
                std::string head(8, '\0');
                in.read(head.data(), 8);
                // a plain data file starts with a record's length twice
                encrypted_seen = encrypted_seen || head.substr(0, 4) != head.substr(4, 4);
            }
        }
        EXPECT_TRUE(encrypted_seen);
    }
    set_contact_list({"big@corp.org", "mid1@corp.org", "mid2@corp.org", "small@corp.org"});

    search(701, "KIWI");
    wait_until_searched();
    flush();
    std::map<std::string, std::vector<int64_t>> found;
    for (const auto& h : hits(701))
        found[h.contact].push_back(h.id);

    std::vector<int64_t> big;
    for (int64_t id = 1; id <= 50; ++id)
    {
        if (not_tenth(id))
            big.push_back(id);
    }
    // 96 matches in all: below the 100 a search keeps
    std::vector<int64_t> mid1(25);
    std::vector<int64_t> mid2(25);
    for (int64_t i = 0; i < 25; ++i)
    {
        mid1[size_t(i)] = 1001 + i;
        mid2[size_t(i)] = 2001 + i;
    }
    EXPECT_EQ(found["big@corp.org"], big);
    EXPECT_EQ(found["mid1@corp.org"], mid1);
    EXPECT_EQ(found["mid2@corp.org"], mid2);
    EXPECT_EQ(found["small@corp.org"], std::vector<int64_t>{3001});
}

INSTANTIATE_TEST_SUITE_P(plain_and_encrypted, local_search_large_test, ::testing::Bool());

TEST_F(local_search_test, a_flush_timer_outliving_its_session_stops_itself)
{
    store("ann@corp.org", {local_search_message(1, "late result")});
    set_contact_list({"ann@corp.org"});
    search(801, "late");
    wait_until_searched();
    const auto flushes = [this]
    {
        const auto periods = scheduler_->periods();
        return std::count(periods.begin(), periods.end(), std::chrono::milliseconds(100));
    };
    ASSERT_EQ(flushes(), 1);
    destroy(session_);
    flush();
    EXPECT_EQ(flushes(), 0);
    EXPECT_TRUE(posted_with("dialogs/search/local/result", 801).empty());
}
