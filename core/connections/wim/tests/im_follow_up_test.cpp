#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fstream>

#include "common.shared/utils/paths.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/configuration/app_config.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/utils.h"
#include "im_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
    using namespace im_testing;
    using core::wim::im;

    // A session whose replay targets only write down that they were called, in order.
    class recording_im : public im
    {
    public:
        using im::im;

        std::vector<std::string> calls() const
        {
            std::lock_guard lock(mutex_);
            return calls_;
        }

        std::set<std::string> shown_uploads;

        void send_pending_messages() override { record("send_pending_messages"); }
        void send_pending_delete_messages(bool _force) override { record("send_pending_delete_messages " + std::to_string(_force)); }
        void send_pending_drafts() override { record("send_pending_drafts"); }
        void resume_upload_loader() override { record("resume_upload_loader"); }
        void set_avatar_loader_params(const core::wim::wim_packet_params&) override { record("avatar_loader_params"); }
        void set_async_loader_params(const core::wim::wim_packet_params&) override { record("async_loader_params"); }
        void download_holes(const std::string& _contact, int64_t _from, int64_t _depth, int32_t _recursion) override
        {
            record("download_holes " + _contact + " " + std::to_string(_from) + " " + std::to_string(_depth) + " " + std::to_string(_recursion));
        }
        void get_messages_for_update(const std::string& _contact) override { record("get_messages_for_update " + _contact); }
        void get_fs_stickers_by_ids(int64_t _seq, std::vector<std::pair<int32_t, int32_t>> _ids) override
        {
            std::string text = "get_fs_stickers_by_ids " + std::to_string(_seq);
            for (const auto& [set, sticker] : _ids)
                text += " " + std::to_string(set) + ":" + std::to_string(sticker);
            record(text);
        }
        void download_stickers() override { record("download_stickers"); }
        void request_stickers_index(int64_t _seq, const std::string& _size, const std::string&) override
        {
            record("request_stickers_index " + std::to_string(_seq) + " " + _size);
        }
        void set_attention_attribute(int64_t _seq, std::string _contact, bool _value, bool _skip_local_update) override
        {
            record("set_attention_attribute " + std::to_string(_seq) + " " + _contact + " " + std::to_string(_value) + " " +
                   std::to_string(_skip_local_update));
        }
        void get_poll(int64_t _seq, const std::string& _id) override { record("get_poll " + std::to_string(_seq) + " " + _id); }
        void group_subscribe(int64_t _seq, std::string_view _stamp, std::string_view _aimid) override
        {
            record("group_subscribe " + std::to_string(_seq) + " stamp=" + std::string(_stamp) + " aimid=" + std::string(_aimid));
        }
        void get_reactions(int64_t _seq, const std::string& _chat, std::shared_ptr<std::vector<int64_t>> _ids, bool _first_load) override
        {
            std::string text = "get_reactions " + std::to_string(_seq) + " " + _chat;
            for (const auto id : *_ids)
                text += " " + std::to_string(id);
            record(text + " first_load=" + std::to_string(_first_load));
        }
        void get_tasks_miniapp_aimsid(std::string_view _id, bool _force) override
        {
            record("get_tasks_miniapp_aimsid " + std::string(_id) + " " + std::to_string(_force));
        }
        void start_file_sharing_upload(const core::archive::not_sent_message_sptr& _message) override
        {
            record("start_file_sharing_upload " + _message->get_internal_id());
        }
        std::shared_ptr<core::async_task_handlers> post_dlg_state_to_gui(const std::string& _contact, bool _add, bool _message,
                                                                         bool _friendly) override
        {
            record("post_dlg_state_to_gui " + _contact + " " + std::to_string(_add) + std::to_string(_message) + std::to_string(_friendly));
            return std::make_shared<core::async_task_handlers>();
        }
        void post_pending_message_to_gui(int64_t _seq, const core::archive::not_sent_message_sptr& _message) override
        {
            record("post_pending_message_to_gui " + std::to_string(_seq) + " " + _message->get_internal_id());
        }
        bool is_upload_shown_to_gui(const std::string& _internal_id) const override { return shown_uploads.count(_internal_id) != 0; }

    private:
        void record(std::string _call)
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(_call));
        }

        mutable std::mutex mutex_;
        std::vector<std::string> calls_;
    };

    class im_follow_up_test : public im_session_test
    {
    protected:
        void TearDown() override
        {
            // the agreement options are the process's: later tests find the defaults again
            using core::configuration::Options;
            core::configuration::set_app_option(Options::gdpr_user_has_agreed, false);
            core::configuration::set_app_option(Options::gdpr_agreement_reported_to_server, 3);
            core::configuration::save_app_config(core::utils::get_app_ini_path());
            im_session_test::TearDown();
        }

        std::shared_ptr<recording_im> make_recording_im()
        {
            std::shared_ptr<recording_im> session;
            on_core(
                [&]
                {
                    session = std::make_shared<recording_im>(core::im_login_id(std::string(), 5), nullptr, nullptr);
                    attach(*session);
                });
            return session;
        }

        template <typename T> void destroy_session(std::shared_ptr<T>& _session)
        {
            on_core([&] { _session.reset(); });
        }

        // Stores the state and waits until the archive has it.
        void store_state(const std::shared_ptr<im>& _session, const std::string& _contact, int64_t _read, int64_t _mention)
        {
            auto stored = std::make_shared<std::promise<void>>();
            auto done = stored->get_future();
            on_core(
                [&]
                {
                    core::archive::dlg_state state;
                    state.set_yours_last_read(_read);
                    state.set_last_read_mention(_mention);
                    state.set_attention(true);
                    _session->get_archive_face()->set_dlg_state(_contact, state)->on_result =
                        [stored](const core::archive::dlg_state&, const core::archive::dlg_state_changes&) { stored->set_value(); };
                });
            ASSERT_EQ(done.wait_for(20s), std::future_status::ready);
        }

        std::vector<std::string> pending_uploads(const std::shared_ptr<im>& _session)
        {
            auto answer = std::make_shared<std::promise<std::vector<std::string>>>();
            auto result = answer->get_future();
            on_core(
                [&]
                {
                    _session->get_archive_face()->get_pending_file_sharing()->on_result =
                        [answer](const std::list<core::archive::not_sent_message_sptr>& _messages)
                    {
                        std::vector<std::string> ids;
                        for (const auto& m : _messages)
                            ids.push_back(m->get_internal_id());
                        answer->set_value(ids);
                    };
                });
            EXPECT_EQ(result.wait_for(20s), std::future_status::ready);
            return result.get();
        }

        // The results the handlers of the uploads got, in order of arrival.
        struct results
        {
            std::mutex mutex;
            std::vector<int32_t> codes;
            size_t size()
            {
                std::lock_guard lock(mutex);
                return codes.size();
            }
        };

        void upload(const std::shared_ptr<im>& _session, const std::string& _contact, int64_t _read, const std::shared_ptr<results>& _results)
        {
            on_core(
                [&]
                {
                    core::wim::set_dlg_state_params params;
                    params.aimid = _contact;
                    params.last_read = _read;
                    _session->set_dlg_state(std::move(params))->on_result = [r = _results](int32_t _code)
                    {
                        std::lock_guard lock(r->mutex);
                        r->codes.push_back(_code);
                    };
                });
        }

        static QJsonObject params_of(const testing_support::fake_request& _request)
        {
            return QJsonDocument::fromJson(_request.body).object().value("params").toObject();
        }

        static QString rapi_path(const std::string& _method) { return path_of(core::urls::url_type::rapi, _method); }

        static testing_support::fake_response ok() { return answer(R"({"status": {"code": 20000}})"); }
    };
} // namespace

TEST_F(im_follow_up_test, read_marks_upload_once_when_they_agree_and_twice_mention_first_when_they_differ)
{
    auto session = make_im();
    on_core([&] { session->get_auth_parameters()->aimsid = "001.1234567890.0987654321:55555"; });

    // server errors keep the chat for the replay, once however often it fails
    ASSERT_TRUE(service_->script_route("POST", rapi_path("setDlgState"), answer("{}", 503)));
    auto failed = std::make_shared<results>();
    upload(session, "100@chat.hollis", 100, failed);
    upload(session, "100@chat.hollis", 100, failed);
    upload(session, "alice", 100, failed);
    ASSERT_TRUE(eventually([&] { return failed->size() == 3; }));
    EXPECT_EQ(failed->codes, (std::vector<int32_t>{39, 39, 39}));

    // a refusal is final: the chat is not kept
    ASSERT_TRUE(service_->script_route("POST", rapi_path("setDlgState"), answer("{}", 400)));
    auto refused = std::make_shared<results>();
    upload(session, "bob", 100, refused);
    ASSERT_TRUE(eventually([&] { return refused->size() == 1; }));
    EXPECT_FALSE(core::wim::is_temporary_error(refused->codes.front()));

    std::set<std::string> kept;
    on_core([&] { kept = session->get_failed_last_read(); });
    EXPECT_EQ(kept, (std::set<std::string>{"100@chat.hollis", "alice"}));

    store_state(session, "100@chat.hollis", 100, 100);
    store_state(session, "alice", 100, 90);

    ASSERT_TRUE(service_->clear());
    ASSERT_TRUE(service_->script_route("POST", rapi_path("setDlgState"), ok()));
    on_core([&] { session->run_follow_up_sequence(); });
    const auto requests = service_->wait_for_requests(3);
    ASSERT_EQ(requests.size(), 3u);

    struct expected
    {
        QString sn;
        qint64 last_read;
        QJsonArray exclude;
    };
    const std::vector<expected> table = {
        {"100@chat.hollis", 100, {}},
        {"alice", 90, QJsonArray{"text"}},
        {"alice", 100, QJsonArray{"mention"}},
    };
    // the chats go in id order; within one the mention mark comes first
    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE(i);
        const auto params = params_of(requests[i]);
        EXPECT_EQ(params.value("sn").toString(), table[i].sn);
        EXPECT_EQ(params.value("lastRead").toVariant().toLongLong(), table[i].last_read);
        EXPECT_EQ(params.value("exclude").toArray(), table[i].exclude);
        EXPECT_FALSE(params.contains("lastDelivered"));
    }

    on_core([&] { kept = session->get_failed_last_read(); });
    EXPECT_TRUE(kept.empty());

    // nothing is held back any more: another replay uploads nothing
    on_core([&] { session->run_follow_up_sequence(); });
    on_core([] {});
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(service_->requests().size(), 3u);
    destroy(session);
}

TEST_F(im_follow_up_test, the_request_sends_only_the_marks_it_holds)
{
    auto session = make_im();
    on_core([&] { session->get_auth_parameters()->aimsid = "001.1234567890.0987654321:55555"; });
    ASSERT_TRUE(service_->script_route("POST", rapi_path("setDlgState"), ok()));

    using params = core::wim::set_dlg_state_params;
    struct row
    {
        params state;
        QJsonObject expected;
    };
    const auto make = [](int64_t _read, int64_t _delivered, uint64_t _exclude, std::optional<bool> _stranger)
    {
        params p;
        p.aimid = "carol";
        p.last_read = _read;
        p.last_delivered = _delivered;
        p.exclude = _exclude;
        p.stranger = _stranger;
        return p;
    };
    const std::vector<row> table = {
        {make(0, -1, 0, std::nullopt), QJsonObject{{"sn", "carol"}}},
        {make(7, 5, params::exclude_text | params::exclude_ptt_listen, false),
         QJsonObject{{"sn", "carol"}, {"lastRead", 7}, {"lastDelivered", 5}, {"stranger", false}, {"exclude", QJsonArray{"text", "pttListen"}}}},
        {make(-3, 0, uint64_t(1) << 10, true), QJsonObject{{"sn", "carol"}, {"stranger", true}, {"exclude", QJsonArray{}}}},
    };
    for (const auto& r : table)
    {
        on_core([&] { session->set_dlg_state(r.state); });
    }
    const auto requests = service_->wait_for_requests(int(table.size()));
    ASSERT_EQ(requests.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE(i);
        const auto body = QJsonDocument::fromJson(requests[i].body).object();
        EXPECT_EQ(body.value("params").toObject(), table[i].expected);
        EXPECT_EQ(body.value("aimsid").toString(), "001.1234567890.0987654321:55555");
    }
    destroy(session);
}

TEST_F(im_follow_up_test, the_sequence_replays_every_held_back_list_in_order_and_empties_it)
{
    using core::configuration::Options;
    // an agreement report is owed
    core::configuration::set_app_option(Options::gdpr_user_has_agreed, true);
    core::configuration::set_app_option(Options::gdpr_agreement_reported_to_server, 2);
    auto session = make_recording_im();
    core::configuration::set_app_option(Options::gdpr_user_has_agreed, false);
    take_delayed();
    on_core(
        [&]
        {
            session->failed_holes_requests()["h2"] = {30, -1, 4};
            session->failed_holes_requests()["h1"] = {10, 5, 2};
            session->failed_messages_update() = {"m2", "m1"};
            session->failed_sticker_requests() = {{1, 2}, {3, 4}};
            session->set_sticker_downloads_interrupted(true);
            session->set_sticker_index_requery(true);
            session->failed_attention().insert("att");
            session->failed_polls() = {"p1"};
            session->failed_group_subscriptions() = {{7, "public_name"}, {8, "123@chat.hollis"}};
            session->failed_reactions()["r1"] = {5, 3};
            session->set_tasks_aimsid_retry("tasks_app");
        });
    store_state(session, "att", -1, -1);

    const std::vector<std::string> expected = {
        "send_pending_messages",
        "send_pending_delete_messages 0",
        "send_pending_drafts",
        "resume_upload_loader",
        "avatar_loader_params",
        "download_holes h1 10 5 2",
        "download_holes h2 30 -1 4",
        "get_messages_for_update m1",
        "get_messages_for_update m2",
        "get_fs_stickers_by_ids 0 1:2 3:4",
        "download_stickers",
        "request_stickers_index 0 small",
        "get_poll 0 p1",
        "group_subscribe 7 stamp=public_name aimid=",
        "group_subscribe 8 stamp= aimid=123@chat.hollis",
        "get_reactions 0 r1 3 5 first_load=0",
        "get_tasks_miniapp_aimsid tasks_app 0",
        "async_loader_params",
    };
    on_core([&] { session->run_follow_up_sequence(); });
    // the attention mark comes after its state was read, the upload loader after the pending uploads
    ASSERT_TRUE(eventually([&] { return session->calls().size() >= expected.size() + 2; }));
    on_core([] {});

    auto calls = session->calls();
    ASSERT_GE(calls.size(), expected.size() + 2);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + expected.size()), expected);
    const std::set<std::string> later(calls.begin() + expected.size(), calls.end());
    EXPECT_EQ(later, (std::set<std::string>{"set_attention_attribute 0 att 1 1", "resume_upload_loader"}));
    // the report waits for a session id, a second later
    const auto delayed = take_delayed();
    ASSERT_EQ(delayed.size(), 1u);
    EXPECT_EQ(delayed[0].delay, 1000ms);

    on_core(
        [&]
        {
            EXPECT_TRUE(session->failed_holes_requests().empty());
            EXPECT_TRUE(session->failed_messages_update().empty());
            EXPECT_TRUE(session->failed_sticker_requests().empty());
            EXPECT_TRUE(session->failed_attention().empty());
            EXPECT_TRUE(session->failed_polls().empty());
            EXPECT_TRUE(session->failed_group_subscriptions().empty());
            EXPECT_TRUE(session->failed_reactions().empty());
        });

    // with nothing held back only the restarts run
    const auto before = calls.size();
    on_core([&] { session->run_follow_up_sequence(); });
    ASSERT_TRUE(eventually([&] { return session->calls().size() >= before + 7; }));
    on_core([] {});
    calls = session->calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + before, calls.end()),
              (std::vector<std::string>{"send_pending_messages", "send_pending_delete_messages 0", "send_pending_drafts", "resume_upload_loader",
                                        "avatar_loader_params", "async_loader_params", "resume_upload_loader"}));
    destroy_session(session);
}

TEST_F(im_follow_up_test, a_pending_upload_whose_file_was_deleted_leaves_the_pending_store)
{
    auto session = make_recording_im();
    const auto folder = std::filesystem::u8path(QDir::tempPath().toStdString()) / ("follow_up_" + core::utils::generate_uuid());
    std::filesystem::create_directories(folder);
    const auto kept_file = folder / "kept.txt";
    std::ofstream(kept_file) << "x";
    const auto gone_file = folder / "gone.txt";

    session->shown_uploads = {"shown"};
    auto kept = std::make_shared<core::archive::not_sent_message>("dave", "kept", kept_file);
    auto shown = std::make_shared<core::archive::not_sent_message>("dave", "shown", kept_file);
    auto gone = std::make_shared<core::archive::not_sent_message>("erin", "gone", gone_file);
    auto text = std::make_shared<core::archive::not_sent_message>("erin", "text");
    on_core(
        [&]
        {
            auto face = session->get_archive_face();
            for (const auto& m : {kept, shown, gone, text})
                face->insert_not_sent_message(m->get_contact(), m);
        });
    EXPECT_EQ(pending_uploads(session), (std::vector<std::string>{"kept", "shown", "gone"}));

    on_core([&] { session->resume_pending_uploads(); });
    ASSERT_TRUE(eventually([&] { return session->calls().size() >= 4; }));
    EXPECT_EQ(session->calls(), (std::vector<std::string>{"start_file_sharing_upload kept", "post_pending_message_to_gui 0 shown",
                                                          "start_file_sharing_upload shown", "resume_upload_loader"}));
    EXPECT_EQ(pending_uploads(session), (std::vector<std::string>{"kept", "shown"}));

    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    destroy_session(session);
}

TEST_F(im_follow_up_test, the_agreement_report_is_pending_only_when_agreed_and_owed)
{
    struct row
    {
        bool agreed;
        int32_t reported;
        bool pending;
    };
    for (const auto& r : std::vector<row>{{true, 2, true}, {true, 0, false}, {true, 1, false}, {true, 3, false}, {false, 2, false}})
    {
        SCOPED_TRACE(std::to_string(r.agreed) + " " + std::to_string(r.reported));
        core::configuration::set_app_option(core::configuration::Options::gdpr_user_has_agreed, r.agreed);
        core::configuration::set_app_option(core::configuration::Options::gdpr_agreement_reported_to_server, r.reported);
        auto session = make_im();
        EXPECT_EQ(session->is_gdpr_report_pending(), r.pending);
        destroy(session);
    }
}

TEST_F(im_follow_up_test, the_agreement_report_waits_for_a_session_and_records_its_outcome)
{
    using core::configuration::Options;
    core::configuration::set_app_option(Options::gdpr_user_has_agreed, true);
    core::configuration::set_app_option(Options::gdpr_agreement_reported_to_server, 2);
    auto session = make_im();
    ASSERT_TRUE(session->is_gdpr_report_pending());

    // without a session id it is tried again a second later
    on_core([&] { session->report_gdpr_agreement(0); });
    auto delayed = take_delayed();
    ASSERT_EQ(delayed.size(), 1u);
    EXPECT_EQ(delayed[0].delay, 1000ms);
    EXPECT_TRUE(service_->requests().empty());

    // a failure stays owed; without a GUI request only the options are posted
    ASSERT_TRUE(service_->script_route("POST", rapi_path("setUserAgreement"), answer("{}", 400)));
    on_core([&] { session->get_auth_parameters()->aimsid = "001.1234567890.0987654321:55555"; });
    on_core([&] { delayed[0].function(); });
    ASSERT_TRUE(wait_for("app_config"));
    EXPECT_TRUE(session->is_gdpr_report_pending());
    EXPECT_EQ(core::configuration::get_app_config()->gdpr_agreement_reported_to_server(), 2);
    EXPECT_TRUE(posted("user_accept_gdpr_result").empty());
    const auto first = service_->requests();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(params_of(first[0]), (QJsonObject{{"name", "gdpr_pp"}, {"enable", true}}));

    // the follow-up sends it again; success is answered to the GUI request
    ASSERT_TRUE(service_->script_route("POST", rapi_path("setUserAgreement"), ok()));
    on_core([&] { session->report_gdpr_agreement(9); });
    ASSERT_TRUE(wait_for("user_accept_gdpr_result"));
    EXPECT_EQ(posted("user_accept_gdpr_result").front().seq, 9);
    EXPECT_EQ(posted("app_config").size(), 2u);
    EXPECT_FALSE(session->is_gdpr_report_pending());
    EXPECT_EQ(core::configuration::get_app_config()->gdpr_agreement_reported_to_server(), 0);

    // once reported nothing more is sent
    on_core([&] { session->report_gdpr_agreement(0); });
    on_core([] {});
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(service_->requests().size(), 2u);
    EXPECT_TRUE(take_delayed().empty());
    destroy(session);
}

TEST_F(im_follow_up_test, removing_a_wallpaper_removes_its_folder_and_nothing_else)
{
    const auto themes = std::filesystem::path(QFile::encodeName(common::utils::getProductDataPath()).toStdString()) / "themes";
    std::filesystem::create_directories(themes / "123" / "inner");
    // a sibling the loader's stale clean-up keeps too: its name does not start with a digit
    std::filesystem::create_directories(themes / "custom");
    std::ofstream(themes / "themes.json") << "{}";
    auto session = make_im();

    on_core(
        [&]
        {
            session->remove_wallpaper_files("123");
            // ids that would name the themes folder or what lies above it
            session->remove_wallpaper_files("..");
            session->remove_wallpaper_files("");
            session->remove_wallpaper_files("../themes");
        });
    ASSERT_TRUE(eventually([&] { return !std::filesystem::exists(themes / "123"); }));
    // the removals run in order on one executer: a later one has had its turn too
    on_core([&] { session->remove_wallpaper_files("none"); });
    wait_for_session_tasks(session);
    EXPECT_TRUE(std::filesystem::exists(themes / "custom"));
    EXPECT_TRUE(std::filesystem::exists(themes / "themes.json"));
    destroy(session);
}

TEST_F(im_follow_up_test, persons_of_messages_are_collected_first_name_kept)
{
    rapidjson::Document doc;
    doc.Parse(R"({"msgId": 10, "text": "hi",
                  "parts": [{"mediaType": "quote", "sn": "q_sender", "text": "t",
                             "chat": {"sn": "q@chat.hollis", "name": "Quote Chat"}}],
                  "mentions": ["men"],
                  "chat": {"sender": "snd"}})");
    ASSERT_FALSE(doc.HasParseError());
    auto first = std::make_shared<core::archive::history_message>();
    first->unserialize(doc, "group@chat.hollis");
    auto persons = std::make_shared<std::map<std::string, core::archive::person>>();
    (*persons)["snd"] = core::archive::person{"Sender", "sender_nick", true};
    (*persons)["q_sender"] = core::archive::person{"Quoted", {}, {}};
    (*persons)["men"] = core::archive::person{"Mentioned", {}, {}};
    first->apply_persons(persons);

    auto second = std::make_shared<core::archive::history_message>();
    second->set_mentions({{"men", "Other name"}, {"late", "Late"}, {"nameless", ""}});

    const auto collected = im::collect_message_persons({first, nullptr, second});
    std::map<std::string, std::string> names;
    for (const auto& [id, p] : *collected)
        names[id] = p.friendly;
    EXPECT_EQ(names.count("nameless"), 0u);
    EXPECT_EQ(names["men"], "Mentioned") << "the first message's name stays";
    EXPECT_EQ(names["late"], "Late");
    EXPECT_EQ(names["q_sender"], "Quoted");
    EXPECT_EQ(names["q@chat.hollis"], "Quote Chat");
    EXPECT_EQ(names["snd"], "Sender");
    EXPECT_EQ(collected->at("snd").nick, "sender_nick");
}

TEST_F(im_follow_up_test, a_failed_configuration_download_is_retried_only_after_a_failed_transfer)
{
    testing_support::log_capture log;
    auto session = make_im();

    struct row
    {
        std::string address;
        int32_t error;
        bool retry;
    };
    ASSERT_TRUE(service_->script_route("GET", "/brixel-config.json", answer("{}", 500)));
    const std::vector<row> table = {
        {QString(service_->base_url() + "/brixel-config.json").toStdString(), 2, false},
        // an address that is refused is never transferred
        {"ftp://127.0.0.1/brixel-config.json", 1, true},
    };
    for (const auto& r : table)
    {
        SCOPED_TRACE(r.address);
        on_core([&] { core::g_core->set_external_config_url(r.address); });
        const auto line = QString::fromStdString("load brixel-config.json failed: url = " + r.address + ", error = " + std::to_string(r.error));
        on_core([&] { session->load_external_config(); });
        ASSERT_TRUE(eventually([&] { return log.contains(line); }));
        bool retry = !r.retry;
        on_core([&] { retry = session->is_external_config_retry(); });
        EXPECT_EQ(retry, r.retry);
    }
    on_core([&] { core::g_core->set_external_config_url({}); });
    destroy(session);
}

TEST_F(im_follow_up_test, an_updated_message_replaces_the_stored_last_message_only_when_it_is_that_one)
{
    auto session = make_recording_im();
    auto stored = std::make_shared<std::promise<void>>();
    on_core(
        [&]
        {
            core::archive::dlg_state state;
            state.set_last_msgid(10);
            session->get_archive_face()->set_dlg_state("frank", state)->on_result =
                [stored](const core::archive::dlg_state&, const core::archive::dlg_state_changes&) { stored->set_value(); };
        });
    ASSERT_EQ(stored->get_future().wait_for(20s), std::future_status::ready);

    const auto message = [](int64_t _id, const char* _text)
    {
        auto m = std::make_shared<core::archive::history_message>();
        m->set_msgid(_id);
        m->set_text(_text);
        return m;
    };
    on_core(
        [&]
        {
            session->update_stored_last_message("frank", message(11, "other"));
            session->update_stored_last_message("frank", message(10, "edited"));
        });
    ASSERT_TRUE(eventually([&] { return !session->calls().empty(); }));
    on_core([] {});
    EXPECT_EQ(session->calls(), std::vector<std::string>{"post_dlg_state_to_gui frank 010"});

    auto text = std::make_shared<std::promise<std::string>>();
    on_core([&] { session->get_archive_face()->get_dlg_state("frank")->on_result = [text](const core::archive::dlg_state& _s)
                  { text->set_value(_s.get_last_message().get_text()); }; });
    auto answer = text->get_future();
    ASSERT_EQ(answer.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(answer.get(), "edited");
    destroy_session(session);
}
