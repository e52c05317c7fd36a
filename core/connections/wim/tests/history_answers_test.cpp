#include "core/connections/wim/packets/get_history.h"
#include "history_fixture.h"

namespace
{
    using namespace history_testing;

    // A session that notes the chats whose history it was told to drop.
    class dropping_im : public core::wim::im
    {
    public:
        using im::im;

        void notify_history_droppped(const std::string& _contact, int64_t) override
        {
            std::lock_guard lock(mutex_);
            dropped_.push_back(_contact);
        }

        std::vector<std::string> dropped() const
        {
            std::lock_guard lock(mutex_);
            return dropped_;
        }

    private:
        mutable std::mutex mutex_;
        std::vector<std::string> dropped_;
    };

    class history_answers_test : public history_test
    {
    protected:
        std::shared_ptr<dropping_im> make_session()
        {
            std::shared_ptr<dropping_im> session;
            on_core(
                [&]
                {
                    session = std::make_shared<dropping_im>(core::im_login_id(std::string(), 5), nullptr, nullptr);
                    attach(*session);
                    session->get_auth_parameters()->aimsid = "001.1234567890.0987654321:55555";
                    session->get_auth_parameters()->aimid = "me@corp.org";
                });
            return session;
        }

        template <typename T> void drop(std::shared_ptr<T>& _session)
        {
            on_core([&] { _session.reset(); });
        }

        // Loads a page and waits for the chain's end; the code it ended with, -100 when it never ended.
        int32_t load(const std::shared_ptr<dropping_im>& _session, core::wim::get_history_params _params, bool _wait = true)
        {
            auto result = std::make_shared<std::atomic<int32_t>>(-100);
            on_core([&] { _session->get_history_from_server(_params)->on_result = [result](int32_t _code, auto&&) { *result = _code; }; });
            if (_wait)
                eventually([&] { return result->load() != -100; });
            return result->load();
        }
    };
} // namespace

TEST_F(history_answers_test, a_newest_page_older_than_the_archive_drops_the_history)
{
    struct row
    {
        const char* contact;
        int64_t service_newest;
        bool dropped;
    };
    const std::vector<row> rows = {
        {"same@corp.org", 10, false},
        {"behind@corp.org", 9, true},
    };
    auto session = make_session();
    std::map<std::string, std::vector<int64_t>> chats;
    for (const auto& r : rows)
        chats[r.contact] = id_range(1, r.service_newest);
    serve_history(chats);
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.contact);
        store(session, r.contact, linked_messages(1, 10));
        core::wim::get_history_params params(r.contact, -1, -1, -5, "none");
        const auto code = load(session, params, !r.dropped);
        if (r.dropped)
        {
            ASSERT_TRUE(eventually([&] { return session->dropped() == std::vector<std::string>{r.contact}; }));
            EXPECT_EQ(code, -100) << "a dropped history ends the chain without a result";
        }
        else
        {
            EXPECT_EQ(code, 0);
        }
    }
    drop(session);
}

TEST_F(history_answers_test, pages_reach_the_gui_only_for_opened_chats)
{
    auto session = make_session();
    serve_history({{"open@corp.org", id_range(1, 20)}, {"closed@corp.org", id_range(1, 20)}});
    on_core([&] { session->add_opened_dialog("open@corp.org"); });
    core::wim::get_history_params open("open@corp.org", 10, -1, -5, "none", 4);
    EXPECT_EQ(load(session, open), 0);
    const auto page = last("messages/received/server");
    EXPECT_EQ(page.seq, 4);
    EXPECT_EQ(std::string(page.params.get_value_as_string("contact")), "open@corp.org");
    EXPECT_EQ(page.params.get_value_as_array("ids")->size(), 5);

    core::wim::get_history_params closed("closed@corp.org", 10, -1, -5, "none", 5);
    EXPECT_EQ(load(session, closed), 0);
    EXPECT_EQ(stored_ids(session, "closed@corp.org"), id_range(6, 10));
    EXPECT_EQ(posted("messages/received/server").size(), 1u);
    drop(session);
}

TEST_F(history_answers_test, a_cleared_history_is_dropped_and_downloaded_again)
{
    auto session = make_session();
    store(session, "clear@corp.org", linked_messages(1, 5));
    serve_history({{"clear@corp.org", id_range(1, 5)}}, {{"patch", QJsonArray{QJsonObject{{"msgId", 3}, {"type", "clear"}}}}});
    on_core([&] { session->add_opened_dialog("clear@corp.org"); });
    core::wim::get_history_params params("clear@corp.org", 5, -1, -5, "none");
    load(session, params, false);
    const auto clear = last("messages/clear");
    EXPECT_EQ(clear.seq, 0);
    EXPECT_TRUE(clear.params.get_value_as_bool("result"));
    EXPECT_EQ(std::string(clear.params.get_value_as_string("contact")), "clear@corp.org");
    EXPECT_TRUE(eventually([&] { return log_.contains("start download_holes for clear@corp.org"); }));
    EXPECT_TRUE(posted("messages/received/server").empty());
    drop(session);
}

TEST_F(history_answers_test, a_new_patch_version_reloads_and_names_the_patched_messages)
{
    auto session = make_session();
    serve_history({{"patched@corp.org", id_range(1, 10)}},
                  {{"patch", QJsonArray{QJsonObject{{"msgId", 4}, {"type", "delete"}}, QJsonObject{{"msgId", 6}, {"type", "modify"}},
                                        QJsonObject{{"msgId", 7}, {"type", "pinned"}}}}});
    on_core([&] { session->on_history_patch_version_changed("patched@corp.org", "pv2"); });
    const auto modified = last("messages/received/patched/modified");
    EXPECT_EQ(modified.seq, 0);
    const auto* ids = modified.params.get_value_as_array("msg_ids");
    ASSERT_TRUE(ids);
    ASSERT_EQ(ids->size(), 2);
    EXPECT_EQ(ids->get_at(0)->get_as_int64(), 4);
    EXPECT_EQ(ids->get_at(1)->get_as_int64(), 6);
    const auto sent = history_requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("patchVersion").toString(), "pv2");
    EXPECT_EQ(sent[0].value("fromMsgId").toInt(), -1);
    drop(session);
}

TEST_F(history_answers_test, messages_still_marked_updated_wait_for_the_next_follow_up)
{
    auto session = make_session();
    store(session, "upd@corp.org", linked_messages(1, 10));
    // every answer says message 5 has changed again
    serve_history({{"upd@corp.org", id_range(1, 10)}}, {{"patch", QJsonArray{QJsonObject{{"msgId", 5}, {"type", "update"}}}}});
    core::wim::get_history_params params("upd@corp.org", 10, -1, -3, "none");
    EXPECT_EQ(load(session, params), 0);

    // the page asked for the updated message once; the refresh did not ask again by itself
    const auto batches = batch_requests();
    ASSERT_EQ(batches.size(), 1u);
    const auto subreqs = batches[0].value("subreqs").toArray();
    ASSERT_EQ(subreqs.size(), 1);
    EXPECT_EQ(subreqs[0].toObject().value("fromMsgId").toInt(), 4);
    ASSERT_TRUE(eventually(
        [&]
        {
            bool marked = false;
            on_core([&] { marked = session->failed_messages_update().count("upd@corp.org") != 0; });
            return marked;
        }));
    EXPECT_EQ(batch_requests().size(), 1u);
    drop(session);
}
