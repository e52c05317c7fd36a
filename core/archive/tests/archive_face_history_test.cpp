#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "common.shared/config/config.h"
#include "core/archive/contact_archive.h"
#include "core/archive/history_file_reader.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/configuration/app_config.h"
#include "core/tests/core_thread_fixture.h"
#include "core/tools/binary_stream.h"
#include "storage_test_support.h"
#include "tests/support/log_capture.h"

namespace archive_face_history_testing
{
    namespace fs = std::filesystem;
    using core::archive::archive_hole;
    using core::archive::archive_hole_error;
    using core::archive::face;
    using core::archive::history_block;
    using core::archive::history_message;
    using core::archive::local_history;

    core::archive::history_message_sptr face_test_message(int64_t _id, int64_t _prev, std::string _text = {})
    {
        auto m = std::make_shared<history_message>();
        m->set_msgid(_id);
        m->set_prev_msgid(_prev);
        m->set_text(_text.empty() ? "message " + std::to_string(_id) : std::move(_text));
        m->set_time(1700000000 + _id);
        return m;
    }

    // Messages _first.._last, each linked to the one before, the first to nothing older.
    std::shared_ptr<history_block> face_test_chain(int64_t _first, int64_t _last)
    {
        auto block = std::make_shared<history_block>();
        for (int64_t id = _first; id <= _last; ++id)
            block->push_back(face_test_message(id, id == _first ? -1 : id - 1));
        return block;
    }

    std::vector<int64_t> face_test_ids(const history_block& _block)
    {
        std::vector<int64_t> ids;
        for (const auto& m : _block)
            ids.push_back(m->get_msgid());
        return ids;
    }

    std::vector<int64_t> face_test_ids(const core::archive::unreadable_ids& _pairs)
    {
        std::vector<int64_t> ids;
        for (const auto& [id, reason] : _pairs)
            ids.push_back(id);
        return ids;
    }

    // What one get_messages delivered.
    struct face_test_window
    {
        std::vector<int64_t> ids;
        std::vector<std::string> texts;
        core::archive::first_load loaded = -1;
        core::archive::unreadable_ids unreadable;
    };

    // A facade on a fresh archive folder; each helper posts one operation on the core thread and
    // waits for its completion.
    class archive_face_history_test : public core_testing::core_thread_test
    {
    protected:
        void SetUp() override
        {
            core_thread_test::SetUp();
            open();
        }

        void TearDown() override
        {
            close();
            core_thread_test::TearDown();
        }

        fs::path root() const { return fs::path(dir_.path().toStdString()) / "archive"; }

        void open()
        {
            on_core_thread([this] { face_ = std::make_shared<face>(root()); });
        }

        void close()
        {
            on_core_thread([this] { face_.reset(); });
        }

        // Runs _post on the core thread; it hands the promise's value to the handler it sets.
        template <typename T, typename Post> T ask(Post _post)
        {
            auto promise = std::make_shared<std::promise<T>>();
            auto result = promise->get_future();
            on_core_thread([&] { _post(*face_, promise); });
            EXPECT_EQ(result.wait_for(core_testing::patience), std::future_status::ready);
            return result.get();
        }

        void store(const std::string& _contact, std::shared_ptr<history_block> _block)
        {
            const bool stored = ask<bool>(
                [&](face& _f, auto _p)
                {
                    _f.update_history(_contact, _block, -1, local_history::has_older_message_id::no)->on_result =
                        [_p](std::shared_ptr<core::archive::headers_list>, const core::archive::dlg_state&,
                             const core::archive::dlg_state_changes&, core::archive::storage::result_type _r)
                    { _p->set_value(_r.success); };
                });
            ASSERT_TRUE(stored);
        }

        // Waits for a handlers-style operation posted by _post.
        template <typename Post> int32_t run(Post _post)
        {
            return ask<int32_t>([&](face& _f, auto _p) { _post(_f)->on_result = [_p](int32_t _r) { _p->set_value(_r); }; });
        }

        face_test_window messages(const std::string& _contact, int64_t _from, int64_t _early, int64_t _later)
        {
            return ask<face_test_window>(
                [&](face& _f, auto _p)
                {
                    _f.get_messages(_contact, _from, _early, _later)->on_result = [_p](std::shared_ptr<history_block> _m,
                                                                                       core::archive::first_load _l,
                                                                                       std::shared_ptr<core::archive::unreadable_ids> _u)
                    {
                        face_test_window w{face_test_ids(*_m), {}, _l, *_u};
                        for (const auto& m : *_m)
                            w.texts.push_back(m->get_text());
                        _p->set_value(std::move(w));
                    };
                });
        }

        std::pair<std::shared_ptr<archive_hole>, archive_hole_error> next_hole(const std::string& _contact, int64_t _from, int64_t _depth)
        {
            return ask<std::pair<std::shared_ptr<archive_hole>, archive_hole_error>>(
                [&](face& _f, auto _p)
                {
                    _f.get_next_hole(_contact, _from, _depth)->on_result = [_p](std::shared_ptr<archive_hole> _h, archive_hole_error _e) {
                        _p->set_value({_h, _e});
                    };
                });
        }

        testing_support::temp_data_dir dir_;
        std::shared_ptr<face> face_;
    };

    std::tuple<int64_t, int64_t, int64_t> face_test_hole_fields(const archive_hole& _hole)
    {
        return {_hole.from, _hole.to, _hole.depth};
    }
} // namespace archive_face_history_testing

using namespace archive_face_history_testing;

TEST_F(archive_face_history_test, holes_are_found_from_the_index_in_memory_and_validated)
{
    // a chat never loaded in this run looks empty to the hole queries, whatever its files hold
    auto block =
        std::make_shared<history_block>(history_block{face_test_message(70, 60), face_test_message(90, 80), face_test_message(100, 90)});
    store("bob@x", block);
    close();
    open();
    auto [fresh, fresh_error] = next_hole("bob@x", -1, -1);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh_error, archive_hole_error::ok);
    EXPECT_EQ(face_test_hole_fields(*fresh), std::make_tuple(int64_t(-1), int64_t(-1), int64_t(0)));
    EXPECT_TRUE(ask<bool>([](face& _f, auto _p)
                          { _f.has_hole_in_range("bob@x", 100, 100, 101)->on_result = [_p](bool _h) { _p->set_value(_h); }; }));

    // once the history is read, the gap between 90 and 70 is found
    messages("bob@x", -1, 10, 0);
    auto [hole, error] = next_hole("bob@x", -1, -1);
    ASSERT_TRUE(hole);
    EXPECT_EQ(error, archive_hole_error::ok);
    EXPECT_EQ(face_test_hole_fields(*hole), std::make_tuple(int64_t(90), int64_t(70), int64_t(2)));

    auto [shallow, shallow_error] = next_hole("bob@x", -1, 1);
    EXPECT_FALSE(shallow);
    EXPECT_EQ(shallow_error, archive_hole_error::depth_reached);

    testing_support::log_capture log;
    auto [missing, missing_error] = next_hole("bob@x", 85, -1);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing_error, archive_hole_error::not_found);
    EXPECT_TRUE(log.contains(QStringLiteral("cache index not found for message ID: 85")));

    const auto validated = [this](const archive_hole& _hole, int32_t _count)
    {
        return ask<int64_t>([&](face& _f, auto _p)
                            { _f.validate_hole_request("bob@x", _hole, _count)->on_result = [_p](int64_t _id) { _p->set_value(_id); }; });
    };
    EXPECT_EQ(validated(*hole, -50), 70);
    EXPECT_EQ(validated(*hole, 1), 90) << "a request of one message is not moved";
}

TEST_F(archive_face_history_test, windows_report_the_first_load_and_unusable_bodies)
{
    store("bob@x", face_test_chain(1, 10));
    close();
    open();

    const auto first = messages("bob@x", -1, 3, 0);
    EXPECT_EQ(first.ids, (std::vector<int64_t>{8, 9, 10}));
    EXPECT_EQ(first.loaded, 1);
    EXPECT_TRUE(first.unreadable.empty());
    EXPECT_EQ(messages("bob@x", -1, 3, 0).loaded, 0);

    // two older and one newer around 5, and 5 itself
    EXPECT_EQ(run([](face& _f) { return _f.invalidate_message_data("bob@x", 5, 2, 2); }), 0);
    const auto all = messages("bob@x", -1, 10, 0);
    EXPECT_EQ(face_test_ids(all.unreadable), (std::vector<int64_t>{3, 4, 5, 6}));
    EXPECT_EQ(all.texts[2], core::archive::messages_data::invalid_text);

    // unreadable bodies are fetched again
    const auto for_update = ask<std::vector<int64_t>>(
        [](face& _f, auto _p)
        { _f.get_messages_for_update("bob@x")->on_result = [_p](std::shared_ptr<std::vector<int64_t>> _ids) { _p->set_value(*_ids); }; });
    EXPECT_EQ(for_update, (std::vector<int64_t>{3, 4, 5, 6}));
}

TEST_F(archive_face_history_test, deleted_and_unknown_ids_are_filtered_out)
{
    auto deleted = face_test_message(7, 5);
    deleted->set_deleted(true);
    store("bob@x", std::make_shared<history_block>(history_block{face_test_message(5, -1), deleted}));
    close();
    open();
    const auto kept = ask<std::pair<std::vector<int64_t>, core::archive::first_load>>(
        [](face& _f, auto _p)
        {
            _f.filter_deleted_messages("bob@x", {5, 6, 7})->on_result = [_p](const std::vector<int64_t>& _ids, core::archive::first_load _l)
            {
                _p->set_value({_ids, _l});
            };
        });
    EXPECT_EQ(kept.first, (std::vector<int64_t>{5}));
    EXPECT_EQ(kept.second, 1);
}

TEST_F(archive_face_history_test, history_is_cut_invalidated_and_dropped)
{
    store("bob@x", face_test_chain(1, 5));
    close();
    open();
    run([](face& _f) { return _f.delete_messages_up_to("bob@x", 3); });
    EXPECT_EQ(messages("bob@x", -1, 10, 0).ids, (std::vector<int64_t>{4, 5}));

    // the newest part reads as a hole above the newest message
    run([](face& _f) { return _f.invalidate_history("bob@x"); });
    auto [hole, error] = next_hole("bob@x", -1, -1);
    ASSERT_TRUE(hole);
    EXPECT_EQ(hole->to, 5);

    run([](face& _f) { return _f.drop_history("bob@x"); });
    EXPECT_TRUE(messages("bob@x", -1, 10, 0).ids.empty());
    close();
    open();
    EXPECT_TRUE(messages("bob@x", -1, 10, 0).ids.empty());
}

TEST_F(archive_face_history_test, the_locale_follows_the_newest_texts)
{
    store("ru@x", std::make_shared<history_block>(history_block{face_test_message(1, -1, "hello"), face_test_message(2, 1, "ёлка")}));
    store("en@x", std::make_shared<history_block>(history_block{face_test_message(1, -1, "hello")}));
    const auto locale = [this](const std::string& _contact)
    {
        return ask<std::optional<std::string>>(
            [&](face& _f, auto _p) { _f.get_locale(_contact)->on_result = [_p](std::optional<std::string> _l) { _p->set_value(_l); }; });
    };
    EXPECT_EQ(locale("ru@x"), std::optional<std::string>("ru_RU"));
    EXPECT_EQ(locale("en@x"), std::nullopt);
    EXPECT_EQ(locale("nobody@x"), std::nullopt);
}

TEST_F(archive_face_history_test, a_body_update_is_stored_and_read_back)
{
    store("bob@x", face_test_chain(1, 3));
    close();
    open();
    auto changed = *face_test_message(2, 1, "edited");
    run([&](face& _f) { return _f.update_message_data("bob@x", changed); });
    EXPECT_EQ(messages("bob@x", -1, 3, 0).texts[1], "edited");
}

TEST_F(archive_face_history_test, the_loading_metrics_need_the_full_log)
{
    core::configuration::load_app_config(QString::fromStdString((root() / "app.ini").string()));
    store("bob@x", face_test_chain(1, 3));
    for (const bool full : {false, true})
    {
        SCOPED_TRACE(full);
        close();
        open();
        core::configuration::set_app_option(core::configuration::Options::full_log, full);
        testing_support::log_capture log;
        messages("bob@x", -1, 3, 0);
        messages("bob@x", -1, 3, 0);
        EXPECT_EQ(log.count(QStringLiteral("Local archive loading metrics for bob@x; index: ")), full ? 1 : 0);
    }
    core::configuration::set_app_option(core::configuration::Options::full_log, false);
}

TEST_F(archive_face_history_test, a_window_is_not_delivered_once_the_facade_is_gone)
{
    store("bob@x", face_test_chain(1, 3));
    bool delivered = false;
    bool synced = false;
    on_core_thread(
        [&]
        {
            face_->get_messages("bob@x", -1, 3, 0)->on_result = [&delivered](auto, auto, auto) { delivered = true; };
            face_->sync_with_history()->on_result = [&synced](int32_t) { synced = true; };
            face_.reset();
        });
    flush_core_thread();
    EXPECT_TRUE(synced);
    EXPECT_FALSE(delivered);
}

namespace archive_face_history_testing
{
    struct face_test_history_read
    {
        core::archive::history_file_layout layout;
        std::vector<std::string> rest;
        std::vector<std::pair<std::string, int64_t>> chats;
        std::shared_ptr<core::tools::binary_stream> data;
    };
} // namespace archive_face_history_testing

TEST_F(archive_face_history_test, a_history_read_fills_one_buffer_of_4_mib_in_chat_order)
{
    constexpr int64_t mib = 1048576;
    const std::vector<std::pair<std::string, int64_t>> sizes{{"c1@x", mib}, {"c3@x", 3 * mib}, {"c2@x", 2 * mib}};
    for (const auto& [contact, size] : sizes)
    {
        const auto file = core::archive::contact_archive::chat_folder(root(), contact) / core::archive::contact_archive::get_db_filename();
        fs::create_directories(file.parent_path());
        storage_testing::write_file(file, std::string(size_t(size), contact[1]));
    }

    const auto read = [this, &sizes](std::function<bool()> _cancelled)
    {
        auto chats = std::make_shared<core::archive::history_file_chats>();
        for (const auto& [contact, size] : sizes)
            chats->emplace_back(contact, std::make_shared<int64_t>(0), std::make_shared<int64_t>(0));
        auto rest = std::make_shared<core::archive::history_file_chats>();
        auto data = std::make_shared<core::tools::binary_stream>();
        data->resize(core::archive::history_block_max_size);
        return ask<face_test_history_read>(
            [&](face& _f, auto _p)
            {
                _f.get_history_block(chats, rest, data, _cancelled)->on_result =
                    [_p, chats](std::shared_ptr<core::archive::history_file_layout> _layout,
                                std::shared_ptr<core::archive::history_file_chats> _rest, std::shared_ptr<core::tools::binary_stream> _data)
                {
                    face_test_history_read r{*_layout, {}, {}, _data};
                    for (const auto& chat : *_rest)
                        r.rest.push_back(std::get<0>(chat));
                    for (const auto& chat : *chats)
                        r.chats.emplace_back(std::get<0>(chat), *std::get<1>(chat));
                    _p->set_value(std::move(r));
                };
            });
    };

    const auto full = read({});
    EXPECT_EQ(full.layout, (core::archive::history_file_layout{{"c1@x", 0}, {"c3@x", mib}, {"", 4 * mib}}));
    EXPECT_EQ(full.rest, (std::vector<std::string>{"c2@x"}));
    EXPECT_EQ(full.chats, (std::vector<std::pair<std::string, int64_t>>{{"c1@x", -1}, {"c3@x", -1}}));
    const auto* bytes = full.data->get_data();
    EXPECT_EQ(bytes[mib - 1], '1');
    EXPECT_EQ(bytes[mib], '3');
    EXPECT_EQ(bytes[4 * mib - 1], '3');

    const auto cancelled = read([] { return true; });
    EXPECT_TRUE(cancelled.layout.empty());
    EXPECT_TRUE(cancelled.rest.empty());
    EXPECT_EQ(cancelled.chats.size(), 3u);
}

namespace archive_face_history_testing
{
    core::archive::dlg_state face_test_unread_state(uint32_t _unreads)
    {
        core::archive::dlg_state state;
        state.set_unreads(_unreads);
        state.set_last_msgid(50);
        return state;
    }

    class archive_face_state_test : public archive_face_history_test
    {
    protected:
        void set_state(const std::string& _contact, const core::archive::dlg_state& _state)
        {
            ask<bool>([&](face& _f, auto _p)
                      { _f.set_dlg_state(_contact, _state)->on_result = [_p](const auto&, const auto&) { _p->set_value(true); }; });
        }

        core::archive::unreads unreads(const std::string& _contact)
        {
            return ask<core::archive::unreads>(
                [&](face& _f, auto _p) { _f.get_unreads(_contact)->on_result = [_p](core::archive::unreads _u) { _p->set_value(_u); }; });
        }
    };
} // namespace archive_face_history_testing

TEST_F(archive_face_state_test, states_are_read_per_requested_chat_in_order)
{
    set_state("amy@x", face_test_unread_state(2));
    set_state("bob@x", face_test_unread_state(7));
    const auto states = ask<std::vector<uint32_t>>(
        [](face& _f, auto _p)
        {
            _f.get_dlg_states({"bob@x", "nobody@x", "bob@x", "amy@x"})->on_result = [_p](const std::vector<core::archive::dlg_state>& _s)
            {
                std::vector<uint32_t> counts;
                for (const auto& s : _s)
                    counts.push_back(s.get_unreads());
                _p->set_value(counts);
            };
        });
    EXPECT_EQ(states, (std::vector<uint32_t>{7, 0, 7, 2}));
}

TEST_F(archive_face_state_test, clearing_or_flagging_a_state_never_read_keeps_the_file_consistent)
{
    set_state("bob@x", face_test_unread_state(3));
    set_state("amy@x", face_test_unread_state(4));
    close();
    open();

    // neither chat's state was read in this run
    run([](face& _f) { return _f.clear_dlg_state("bob@x"); });
    run([](face& _f) { return _f.update_attention_attribute("amy@x", true); });
    close();
    open();
    const auto bob = unreads("bob@x");
    EXPECT_EQ(std::make_tuple(bob.attention, bob.unread_count), std::make_tuple(false, 0));
    const auto amy = unreads("amy@x");
    EXPECT_EQ(std::make_tuple(amy.attention, amy.unread_count), std::make_tuple(true, 4)) << "the other face_test_hole_fields stay";
}

TEST(archive_delivery_statistics, a_delivered_state_closes_the_waiting_statistics_of_its_chat)
{
    testing_support::temp_data_dir dir;
    local_history history(fs::path(dir.path().toStdString()));
    std::vector<std::pair<int32_t, std::string>> events;
    core::archive::message_statistics::set_sink_for_testing(
        [&events](int32_t _event, std::vector<std::pair<std::string, std::string>> _props)
        { events.emplace_back(_event, _props.empty() ? std::string() : _props[0].second); });

    const auto now = std::chrono::steady_clock::now();
    const auto delivered_up_to = [&](const std::string& _contact, int64_t _id)
    {
        core::archive::dlg_state state;
        state.set_theirs_last_delivered(_id);
        core::archive::dlg_state stored;
        core::archive::dlg_state_changes changes;
        history.set_dlg_state(_contact, state, now + std::chrono::milliseconds(51), stored, changes);
    };
    delivered_up_to("bob@x", 5);
    for (const int64_t id : {10, 20})
    {
        const auto iid = "m" + std::to_string(id);
        auto m = std::make_shared<core::archive::not_sent_message>(std::nullopt, "bob@x", "hi", core::data::format(), 2, 1000, iid);
        m->set_track_stat_time(true);
        ASSERT_TRUE(history.insert_not_sent_message("bob@x", m));
        auto confirmed = history_message::make_updated(id, iid);
        confirmed->set_updated(false);
        history.remove_messages_from_not_sent("bob@x", false, {confirmed}, m->get_create_time());
    }
    ASSERT_EQ(history.get_delivery_wait_list().size(), 2u);
    events.clear();

    struct row
    {
        const char* contact;
        int64_t delivered;
        size_t events;
        std::vector<int64_t> waiting;
    };
    const std::vector<row> rows{
        {"g@chat.hollis", 100, 0, {10, 20}}, // a group chat's state never closes them
        {"bob@x", -1, 0, {10, 20}},          // nothing delivered
        {"amy@x", 100, 0, {10, 20}},         // another chat
        {"bob@x", 15, 1, {20}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(std::string(r.contact) + " " + std::to_string(r.delivered));
        delivered_up_to(r.contact, r.delivered);
        EXPECT_EQ(events.size(), r.events);
        std::vector<int64_t> waiting;
        for (const auto& record : history.get_delivery_wait_list())
            waiting.push_back(record.message_id);
        EXPECT_EQ(waiting, r.waiting);
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, core::archive::message_statistics::created_to_delivered_event);
    core::archive::message_statistics::set_sink_for_testing({});
}

TEST_F(archive_face_state_test, a_chat_never_seen_has_empty_side_data)
{
    const auto mentions = ask<std::pair<size_t, core::archive::first_load>>(
        [](face& _f, auto _p)
        {
            _f.get_mentions("new@x")->on_result = [_p](std::shared_ptr<history_block> _m, core::archive::first_load _l) {
                _p->set_value({_m->size(), _l});
            };
        });
    EXPECT_EQ(mentions, std::make_pair(size_t(0), 1));

    // a mention without a positive id is not kept
    run([](face& _f) { return _f.add_mention("new@x", face_test_message(0, -1)); });
    run([](face& _f) { return _f.add_mention("new@x", face_test_message(9, -1)); });
    const auto kept = ask<std::vector<int64_t>>(
        [](face& _f, auto _p)
        {
            _f.get_mentions("new@x")->on_result = [_p](std::shared_ptr<history_block> _m, core::archive::first_load)
            { _p->set_value(face_test_ids(*_m)); };
        });
    EXPECT_EQ(kept, (std::vector<int64_t>{9}));

    const auto ids = std::make_shared<std::vector<int64_t>>(std::vector<int64_t>{3, 4});
    const auto reactions = ask<std::pair<size_t, std::vector<int64_t>>>(
        [&](face& _f, auto _p)
        {
            _f.get_reactions("new@x", ids)->on_result = [_p](std::shared_ptr<core::archive::reactions_vector> _found,
                                                             std::shared_ptr<std::vector<int64_t>> _missing) {
                _p->set_value({_found->size(), *_missing});
            };
        });
    EXPECT_EQ(reactions, std::make_pair(size_t(0), std::vector<int64_t>{3, 4}));
    const auto threads = ask<std::pair<size_t, std::vector<int64_t>>>(
        [&](face& _f, auto _p)
        {
            _f.get_thread_updates("new@x", ids)->on_result = [_p](const std::vector<core::archive::thread_update>& _found,
                                                                  const std::vector<int64_t>& _missing) {
                _p->set_value({_found.size(), _missing});
            };
        });
    EXPECT_EQ(threads, std::make_pair(size_t(0), std::vector<int64_t>{3, 4}));
    const auto scheduled = ask<std::string>(
        [](face& _f, auto _p)
        { _f.get_scheduled_state("new@x")->on_result = [_p](core::archive::scheduled_state _s) { _p->set_value(_s.history_version); }; });
    EXPECT_EQ(scheduled, core::archive::scheduled_state().history_version);
}

TEST_F(archive_face_history_test, holes_are_cut_only_in_develop_mode)
{
    store("bob@x", face_test_chain(1, 64));
    for (const bool develop : {false, true})
    {
        SCOPED_TRACE(develop);
        config::set_develop(develop);
        run([](face& _f) { return _f.make_holes("bob@x"); });
        const auto left = messages("bob@x", -1, 100, 0).ids.size();
        // each entry goes with a chance of one half: keeping all 64 is a 2^-64 chance
        EXPECT_EQ(left == 64, !develop);
    }
    config::set_develop(false);
}

namespace archive_face_history_testing
{
    // A gallery answer of the service with image entries of the given message ids, newest first.
    core::archive::gallery_storage face_test_gallery_answer(const std::vector<int64_t>& _ids)
    {
        std::string json = R"({"galleryState":{"galleryPatchVersion":"v1","lastEntryId":{"mid":100,"seq":1}},"tail":{"entries":[)";
        for (size_t i = 0; i < _ids.size(); ++i)
            json += std::string(i ? "," : "") + R"({"id":{"mid":)" + std::to_string(_ids[i]) + R"(,"seq":1},"type":"image"})";
        json += "]}}";
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        core::archive::gallery_storage answer;
        EXPECT_EQ(answer.unserialize(doc, true), 0);
        return answer;
    }
} // namespace archive_face_history_testing

TEST_F(archive_face_history_test, the_gallery_cache_is_merged_paged_and_cut)
{
    const auto changes = ask<size_t>(
        [](face& _f, auto _p)
        {
            _f.merge_gallery_from_server("bob@x", face_test_gallery_answer({5, 4, 3}), {}, {})->on_result =
                [_p](const std::vector<core::archive::gallery_item>& _c) { _p->set_value(_c.size()); };
        });
    EXPECT_EQ(changes, 3u);
    close();
    open();

    const auto page = [this]
    {
        return ask<std::pair<std::vector<int64_t>, bool>>(
            [](face& _f, auto _p)
            {
                _f.get_gallery_entries("bob@x", {}, {"image"}, 10)->on_result =
                    [_p](const std::vector<core::archive::gallery_item>& _items, bool _exhausted)
                {
                    std::vector<int64_t> ids;
                    for (const auto& item : _items)
                        ids.push_back(item.id.msg_id);
                    _p->set_value({ids, _exhausted});
                };
            });
    };
    EXPECT_EQ(page().first, (std::vector<int64_t>{5, 4, 3}));
    const auto by_message = ask<std::tuple<size_t, int, int>>(
        [](face& _f, auto _p)
        {
            _f.get_gallery_entries_by_msg("bob@x", {"image"}, 4)->on_result = [_p](const std::vector<core::archive::gallery_item>& _items,
                                                                                   int _index, int _total) {
                _p->set_value({_items.size(), _index, _total});
            };
        });
    EXPECT_EQ(by_message, std::make_tuple(size_t(1), 1, 3));
    const auto version = ask<std::string>(
        [](face& _f, auto _p)
        { _f.get_gallery_state("bob@x")->on_result = [_p](const core::archive::gallery_state& _s) { _p->set_value(_s.patch_version); }; });
    EXPECT_EQ(version, "v1");

    config::set_develop(true);
    run([](face& _f) { return _f.make_gallery_hole("bob@x", -1, -1); });
    config::set_develop(false);
    const auto emptied = page();
    EXPECT_TRUE(emptied.first.empty());
    EXPECT_TRUE(emptied.second);
}
