#include <QFile>

#include <filesystem>

#include "core/configuration/app_config.h"
#include "history_fixture.h"
#include "libquorix/src/quorix.h"

namespace
{
    using namespace history_testing;

    class holes_test : public history_test
    {
    protected:
        void TearDown() override
        {
            quorixlib::testing::clear_values();
            history_test::TearDown();
        }

        // 100 knows 60 before it and 50 knows 40: the archive sees a hole under 100 and one under
        // 50 that nothing the service sends can close.
        void store_gapped(const std::shared_ptr<core::wim::im>& _session, const std::string& _contact)
        {
            store(_session, _contact, {stored_message(50, 40), stored_message(100, 60)});
        }

        size_t requests_for(const std::string& _contact) const
        {
            size_t n = 0;
            for (const auto& params : history_requests())
                n += params.value("sn").toString().toStdString() == _contact ? 1 : 0;
            return n;
        }

        // The download of the chat ended for that reason; otherwise what the log says of the chat.
        ::testing::AssertionResult ended(const std::string& _contact, const std::string& _reason)
        {
            const auto line = QString::fromStdString("ignore download holes for " + _contact + ": " + _reason + ";");
            if (eventually([&] { return log_.contains(line); }))
                return ::testing::AssertionSuccess();
            auto failure = ::testing::AssertionFailure() << "no \"" << line.toStdString() << "\" in:";
            for (const auto& l : log_.lines())
            {
                if (l.contains(QString::fromStdString(_contact)))
                    failure << "\n" << l.toStdString();
            }
            return failure;
        }
    };
} // namespace

TEST_F(holes_test, an_archive_that_always_has_a_hole_stops_at_the_safety_limit)
{
    auto session = signed_in_im();
    // the service says there is more below every page and never sends it
    serve_history({{"gap@corp.org", {}}, {"late@corp.org", {}}}, {{"olderMsgId", 30}});
    store_gapped(session, "gap@corp.org");
    store_gapped(session, "late@corp.org");

    auto finished = std::make_shared<std::atomic<int>>(0);
    on_core(
        [&]
        {
            session->download_holes_step("gap@corp.org", 100, -1, 29998)->on_result = [finished](int32_t _result)
            {
                if (_result == 0)
                    ++*finished;
            };
            session->download_holes("late@corp.org", 100, -1, 30001);
        });
    // steps 29998, 29999 and 30000 ask the service; step 30001 is refused
    ASSERT_TRUE(ended("gap@corp.org", "safety_limit_reached"));
    EXPECT_TRUE(log_.contains("recursion: 30001"));
    EXPECT_EQ(requests_for("gap@corp.org"), 3u);
    ASSERT_TRUE(eventually([&] { return finished->load() == 1; }));

    ASSERT_TRUE(ended("late@corp.org", "safety_limit_reached"));
    EXPECT_EQ(requests_for("late@corp.org"), 0u);
    destroy(session);
}

TEST_F(holes_test, a_hole_in_the_deleted_part_is_obsolete)
{
    struct row
    {
        const char* contact;
        int64_t del_up_to;
        bool obsolete;
    };
    // the hole runs from 100 down to 50
    const std::vector<row> rows = {
        {"to@corp.org", 50, true},
        {"below@corp.org", 49, false},
        {"from@corp.org", 100, true},
    };
    auto session = signed_in_im();
    std::map<std::string, std::vector<int64_t>> chats;
    for (const auto& r : rows)
        chats[r.contact] = id_range(40, 100);
    serve_history(chats);
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.contact);
        store_gapped(session, r.contact);
        core::archive::dlg_state state;
        state.set_last_msgid(100);
        state.set_del_up_to(r.del_up_to);
        set_state(session, r.contact, state);
        on_core([&] { session->download_holes(r.contact, 100, -1, 0); });
        if (r.obsolete)
        {
            ASSERT_TRUE(ended(r.contact, "is_request_obsolete"));
            EXPECT_EQ(requests_for(r.contact), 0u);
        }
        else
        {
            ASSERT_TRUE(eventually([&] { return requests_for(r.contact) > 0; }));
        }
    }
    destroy(session);
}

TEST_F(holes_test, pages_have_the_configured_size_and_at_least_one_message)
{
    struct row
    {
        const char* contact;
        const char* config;
        int count;
    };
    const std::vector<row> rows = {
        {"default@corp.org", "{}", -100},
        {"seven@corp.org", R"({"history_request_page_size": 7})", -7},
        {"zero@corp.org", R"({"history_request_page_size": 0})", -1},
        {"negative@corp.org", R"({"history_request_page_size": -5})", -1},
    };
    auto session = signed_in_im();
    std::map<std::string, std::vector<int64_t>> chats;
    for (const auto& r : rows)
        chats[r.contact] = id_range(40, 100);
    serve_history(chats);
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.contact);
        ASSERT_TRUE(quorixlib::testing::set_values(r.config));
        store_gapped(session, r.contact);
        on_core([&] { session->download_holes(r.contact, 100, -1, 0); });
        ASSERT_TRUE(eventually([&] { return requests_for(r.contact) > 0; }));
        for (const auto& params : history_requests())
        {
            if (params.value("sn").toString().toStdString() == r.contact)
            {
                EXPECT_EQ(params.value("count").toInt(), r.count);
                EXPECT_EQ(params.value("fromMsgId").toInt(), 100);
                EXPECT_EQ(params.value("tillMsgId").toInt(), 50);
                break;
            }
        }
    }
    destroy(session);
}

TEST_F(holes_test, the_depth_shrinks_by_the_hole_and_grows_by_a_page)
{
    auto session = signed_in_im();
    serve_history({{"deep@corp.org", id_range(1, 1100)}, {"tail@corp.org", id_range(40, 100)}});
    store(session, "deep@corp.org", linked_messages(1, 1000));
    store_gapped(session, "tail@corp.org");
    on_core(
        [&]
        {
            // a start above the newest stored message meets a hole at the newest end, depth 0
            session->download_holes("deep@corp.org", 2000, 250, 0);
            session->download_holes("tail@corp.org", 100, 1, 0);
        });
    ASSERT_TRUE(eventually([&] { return log_.contains("attempt to download next hole, contact=deep@corp.org, depth=351"); }));
    ASSERT_TRUE(eventually([&] { return stored_ids(session, "deep@corp.org") == id_range(1, 1100); }));
    ASSERT_TRUE(ended("tail@corp.org", "depth_tail"));
    EXPECT_EQ(requests_for("tail@corp.org"), 0u);
    destroy(session);
}

TEST_F(holes_test, one_download_per_chat_and_none_with_server_history_off)
{
    auto session = signed_in_im();
    serve_history({{"once@corp.org", id_range(1, 50)}});
    on_core(
        [&]
        {
            session->download_holes("once@corp.org");
            session->download_holes("once@corp.org");
            EXPECT_TRUE(session->is_holes_download_running("once@corp.org"));
        });
    ASSERT_TRUE(ended("once@corp.org", "!_hole"));
    ASSERT_TRUE(eventually(
        [&]
        {
            bool running = true;
            on_core([&] { running = session->is_holes_download_running("once@corp.org"); });
            return !running;
        }));
    EXPECT_EQ(requests_for("once@corp.org"), 1u);
    EXPECT_EQ(stored_ids(session, "once@corp.org"), id_range(1, 50));

    using core::configuration::Options;
    core::configuration::set_app_option(Options::disable_server_history, true);
    on_core([&] { session->download_holes("off@corp.org"); });
    core::configuration::set_app_option(Options::disable_server_history, false);
    ASSERT_TRUE(ended("off@corp.org", "is_server_history_enabled"));
    destroy(session);
}

TEST_F(holes_test, a_network_failure_keeps_one_request_per_chat_for_the_retry)
{
    auto session = signed_in_im();
    store_gapped(session, "net@corp.org");
    ASSERT_TRUE(service_->script_route("POST", rapi_path("getHistory"), answer("down", 500)));

    const auto stored = [&]
    {
        std::optional<core::wim::im::holes_request> request;
        on_core(
            [&]
            {
                const auto& failed = session->failed_holes_requests();
                if (const auto it = failed.find("net@corp.org"); it != failed.end())
                    request = it->second;
            });
        return request;
    };
    on_core([&] { session->download_holes("net@corp.org", 100, 40, 3); });
    ASSERT_TRUE(eventually([&] { return stored().has_value(); }));
    EXPECT_EQ(stored()->from, 100);
    EXPECT_EQ(stored()->depth, 40);
    EXPECT_EQ(stored()->recursion, 3);

    // a second failure of the chat widens the stored request to the whole chat
    on_core([&] { session->download_holes("net@corp.org", 100, 40, 4); });
    ASSERT_TRUE(eventually([&] { return stored() && stored()->from == -1; }));
    EXPECT_EQ(stored()->depth, -1);

    serve_history({{"net@corp.org", id_range(1, 100)}});
    const auto before = requests_for("net@corp.org");
    on_core([&] { session->retry_failed_holes_requests(); });
    EXPECT_FALSE(stored().has_value());
    ASSERT_TRUE(eventually([&] { return requests_for("net@corp.org") > before; }));
    destroy(session);
}

// Reads of a chat whose data file is larger than one 4 MiB read block, stored plain and encrypted.
class large_archive_test : public history_test, public ::testing::WithParamInterface<bool>
{
protected:
    // the archive's switch as the core has it, before the session writes anything
    void SetUp() override
    {
        history_test::SetUp();
        on_core([&] { core::g_core->set_encryption_enabled(GetParam()); });
        ASSERT_TRUE(eventually(
            [&]
            {
                bool enabled = !GetParam();
                on_core([&] { enabled = core::g_core->is_encryption_enabled(); });
                return enabled == GetParam();
            }));
    }

    void TearDown() override
    {
        on_core([] { core::g_core->set_encryption_enabled(false); });
        history_test::TearDown();
    }
};

INSTANTIATE_TEST_SUITE_P(plain_and_encrypted, large_archive_test, ::testing::Bool());

TEST_P(large_archive_test, windows_of_a_chat_over_four_mebibytes)
{
    auto session = signed_in_im();
    auto block = linked_messages(1, 2600);
    const std::string filler(2000, 'x');
    for (const auto& m : block)
        m->set_text("message " + std::to_string(m->get_msgid()) + " " + filler);
    store(session, "big@corp.org", block);

    std::filesystem::path archive_folder;
    std::filesystem::path largest;
    on_core([&] { archive_folder = session->get_im_data_path() / "archive"; });
    for (const auto& entry : std::filesystem::recursive_directory_iterator(archive_folder))
    {
        if (entry.is_regular_file() && (largest.empty() || entry.file_size() > std::filesystem::file_size(largest)))
            largest = entry.path();
    }
    ASSERT_FALSE(largest.empty());
    EXPECT_GT(std::filesystem::file_size(largest), uintmax_t(4) << 20);
    QFile data(QString::fromStdString(largest.string()));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_EQ(data.read(1 << 20).contains(QByteArray::fromStdString(filler)), !GetParam()) << "stored in the clear: " << !GetParam();

    struct row
    {
        int64_t from, early, later;
        int64_t first, last;
    };
    int64_t seq = 300;
    for (const auto& r : {row{-1, 30, 0, 2571, 2600}, row{100, 50, 50, 50, 150}, row{2, 5, 0, 1, 2}})
    {
        SCOPED_TRACE(r.from);
        ++seq;
        on_core([&] { session->get_archive_messages(seq, "big@corp.org", r.from, r.early, r.later, false, false, false); });
        const auto page = answer_to("archive/messages/get/result", seq);
        ASSERT_TRUE(page.params.get());
        const auto* messages = page.params.get_value_as_array("messages");
        ASSERT_TRUE(messages);
        ASSERT_GT(messages->size(), 0);
        const auto text_of = [&](int32_t _index)
        {
            core::coll_helper item(const_cast<core::icollection*>(messages->get_at(_index)->get_as_collection()), false);
            return std::make_pair(item.get_value_as_int64("id"), std::string(item.get_value_as_string("text")));
        };
        const auto [first_id, first_text] = text_of(0);
        const auto [last_id, last_text] = text_of(messages->size() - 1);
        EXPECT_EQ(first_id, r.first);
        EXPECT_LE(last_id, r.last);
        EXPECT_GE(last_id, r.last - 1);
        EXPECT_EQ(first_text, "message " + std::to_string(first_id) + " " + filler);
    }
    destroy(session);
}
