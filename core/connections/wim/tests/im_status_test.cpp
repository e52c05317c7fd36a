#include <QJsonDocument>
#include <QJsonObject>

#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/my_info.h"
#include "im_fixture.h"
#include "manual_scheduler.h"

namespace
{
    using namespace im_testing;
    using core::wim::im;

    constexpr const char* status_session_id = "001.2.3:4";

    // The own status and the mail key. The GUI's messages reach these operations through the IM
    // container, whose routing its own tests cover.
    class im_status_test : public im_session_test
    {
    protected:
        void TearDown() override
        {
            if (session_)
                destroy(session_);
            im_session_test::TearDown();
        }

        static QString status_path() { return path_of(core::urls::url_type::rapi, "status/set"); }
        static QString key_path() { return path_of(core::urls::url_type::wim, "ostim/getKey"); }

        // A signed-in session on a clock of the test.
        std::shared_ptr<im> signed_in()
        {
            session_ = make_im();
            on_core(
                [&]
                {
                    session_->set_scheduler(clock_);
                    auto& auth = *session_->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.aimsid = status_session_id;
                });
            return session_;
        }

        std::vector<QJsonObject> status_requests() const
        {
            std::vector<QJsonObject> out;
            for (const auto& r : service_->requests())
            {
                if (r.path == status_path())
                    out.push_back(QJsonDocument::fromJson(r.body).object().value(QStringLiteral("params")).toObject());
            }
            return out;
        }

        void set_status(const char* _status, int64_t _duration, const char* _description)
        {
            on_core([&] { session_->set_status(_status, _duration, _description); });
        }

        static QByteArray ok() { return R"({"status": {"code": 20000}})"; }

        std::shared_ptr<manual_scheduler> clock_ = std::make_shared<manual_scheduler>();
        std::shared_ptr<im> session_;
    };
} // namespace

TEST_F(im_status_test, the_chosen_status_is_sent_again_for_what_is_left_of_it_when_the_session_comes_back_online)
{
    ASSERT_TRUE(service_->script_route("POST", status_path(), answer(ok())));
    auto session = signed_in();
    on_core([&] { session->set_connection_state(3); });

    set_status("busy", 600, "in a meeting");
    ASSERT_TRUE(eventually([&] { return status_requests().size() == 1; }));
    EXPECT_EQ(status_requests()[0], (QJsonObject{{"type", "emoji"}, {"media", "busy"}, {"text", "in a meeting"}, {"duration", 600}}));
    ASSERT_TRUE(eventually(
        [&]
        {
            bool confirmed = false;
            on_core([&] { confirmed = !session->get_my_info_cache()->get_status().is_sending(); });
            return confirmed;
        }));

    // the connection drops for four minutes and comes back
    clock_->advance(std::chrono::minutes(4));
    on_core(
        [&]
        {
            session->set_connection_state(0);
            session->set_connection_state(1);
        });
    on_core([] {});
    EXPECT_EQ(status_requests().size(), 1u) << "not while connecting or updating";
    on_core([&] { session->set_connection_state(3); });
    ASSERT_TRUE(eventually([&] { return status_requests().size() == 2; }));
    EXPECT_EQ(status_requests()[1], (QJsonObject{{"type", "emoji"}, {"media", "busy"}, {"text", "in a meeting"}, {"duration", 360}}));

    // staying online sends nothing more; a status that has run out is not brought back
    on_core([&] { session->set_connection_state(2); });
    clock_->advance(std::chrono::minutes(7));
    on_core(
        [&]
        {
            session->set_connection_state(0);
            session->set_connection_state(3);
        });
    on_core([] {});
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(status_requests().size(), 2u);

    // a status without an end is sent as it is; a cleared one as cleared
    for (const char* status : {"away", ""})
    {
        SCOPED_TRACE(status);
        const auto before = status_requests().size();
        set_status(status, 0, "");
        ASSERT_TRUE(eventually([&] { return status_requests().size() == before + 1; }));
        ASSERT_TRUE(eventually(
            [&]
            {
                bool confirmed = false;
                on_core([&] { confirmed = !session->get_my_info_cache()->get_status().is_sending(); });
                return confirmed;
            }));
        on_core(
            [&]
            {
                session->set_connection_state(0);
                session->set_connection_state(3);
            });
        const auto expected = *status ? QJsonObject{{"type", "predefined"}, {"media", status}} : QJsonObject{{"type", "empty"}};
        if (*status)
        {
            ASSERT_TRUE(eventually([&] { return status_requests().size() == before + 2; }));
            EXPECT_EQ(status_requests().back(), expected);
        }
        else
        {
            on_core([] {});
            std::this_thread::sleep_for(100ms);
            EXPECT_EQ(status_requests().size(), before + 1) << "no status chosen: nothing to send again";
            EXPECT_EQ(status_requests().back(), expected);
        }
    }
}

TEST_F(im_status_test, a_status_lost_on_the_network_is_tried_again_while_unconfirmed)
{
    testing_support::fake_response dropped;
    dropped.drop = testing_support::fake_response::drop_mode::before_headers;
    ASSERT_TRUE(service_->script_route("POST", status_path(), dropped));
    auto session = signed_in();
    on_core([&] { session->set_delayed_runner({}); });
    set_status("busy", 60, "call me");

    // the retry waits for the clock and keeps the status, its duration and its description
    ASSERT_TRUE(eventually([&] { return !clock_->timers().empty(); }));
    ASSERT_TRUE(service_->script_route("POST", status_path(), answer(ok())));
    const auto before = status_requests().size();
    clock_->advance(clock_->timers().begin()->second.period);
    on_core([&] { clock_->run_due(); });
    ASSERT_TRUE(eventually([&] { return status_requests().size() == before + 1; }));
    EXPECT_EQ(status_requests().back(), (QJsonObject{{"type", "emoji"}, {"media", "busy"}, {"text", "call me"}, {"duration", 60}}));
}

TEST_F(im_status_test, the_mail_key_is_answered_only_when_the_service_gives_one)
{
    struct case_t
    {
        const char* name;
        testing_support::fake_response answer;
        const char* key; // posted, or none
    };
    const std::vector<case_t> cases = {
        {"a key", answer(R"({"response": {"statusCode": 20000, "data": {"ostimkey": "K-1"}}})"), "K-1"},
        {"an empty key", answer(R"({"response": {"statusCode": 20000, "data": {"ostimkey": ""}}})"), nullptr},
        {"another status", answer(R"({"response": {"statusCode": 200, "data": {"ostimkey": "K-2"}}})"), nullptr},
        {"no key", answer(R"({"response": {"statusCode": 20000, "data": {}}})"), nullptr},
        {"a failure", answer("", 500), nullptr},
    };
    auto session = signed_in();
    int64_t seq = 80;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route("GET", key_path(), c.answer));
        mark_ = gui_->messages().size();
        ++seq;
        on_core([&] { session->get_ostim_key(seq, "a+b@corp.org"); });
        const auto requests = service_->wait_for_requests(1, 20000);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, QStringLiteral("GET"));
        EXPECT_EQ(requests[0].query_item(QStringLiteral("aimsid")), QString::fromUtf8(status_session_id));
        EXPECT_EQ(requests[0].query_item(QStringLiteral("f")), QStringLiteral("json"));
        EXPECT_TRUE(requests[0].query.contains(QStringLiteral("email=a%2Bb%40corp.org"))) << requests[0].query.toStdString();
        if (c.key)
        {
            ASSERT_TRUE(wait_for("ostim/get_key/result"));
            const auto result = posted("ostim/get_key/result").at(0);
            EXPECT_EQ(result.seq, seq);
            EXPECT_STREQ(result.params.get_value_as_string("key"), c.key);
            EXPECT_FALSE(result.params.is_value_exist("error"));
        }
        else
        {
            // the request has been answered; its completion would be queued by now
            std::this_thread::sleep_for(200ms);
            on_core([] {});
            EXPECT_TRUE(posted("ostim/get_key/result").empty());
        }
    }
}
