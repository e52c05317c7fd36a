#include <atomic>
#include <chrono>
#include <vector>

#include <QLoggingCategory>

#include "common.shared/config/config.h"
#include "common.shared/versioninfo.h"
#include "core/connections/wim/packets/start_session.h"
#include "service_request_fixture.h"
#include "tests/support/log_capture.h"

using core::urls::url_type;
using core::wim::start_session;
using wim_testing::session_params;

namespace
{
    class start_session_test : public wim_testing::service_request_test
    {
    protected:
        static QString start_path() { return path_of(url_type::wim, "aim/startSession"); }

        static core::wim::wim_packet_params start_params()
        {
            auto params = session_params();
            params.aimsid.clear(); // no session yet
            params.atoken = "a+token=1";
            return params;
        }

        static std::shared_ptr<start_session> make(core::wim::wim_packet_params _params = start_params(), std::string _language = "de-de")
        {
            return std::make_shared<start_session>(std::move(_params), "device/1", std::move(_language), 0, nullptr);
        }

        static int64_t now_seconds()
        {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        }

        static void set_user_state_subscribe(bool _on)
        {
            ASSERT_TRUE(quorixlib::testing::set_values(
                std::string(R"({"one_domain_url":"api-domain.invalid","enable-user-state-subscribe":)") + (_on ? "true" : "false") + "}"));
        }

        wim_testing::form_fields send_and_read_form(std::shared_ptr<start_session> _packet)
        {
            EXPECT_TRUE(service_->clear());
            EXPECT_TRUE(service_->script_route(
                "POST", start_path(),
                answer(R"({"response": {"statusCode": 200, "data": {"ts": 1, "aimsid": "s", "fetchBaseURL": "f"}}})")));
            EXPECT_TRUE(_packet->is_valid());
            EXPECT_EQ(_packet->execute(), 0);
            const auto received = service_->requests();
            EXPECT_EQ(received.size(), 1u);
            return received.empty() ? wim_testing::form_fields() : wim_testing::parse_form(received[0].body);
        }
    };
} // namespace

TEST_F(start_session_test, the_form_names_client_capabilities_and_events)
{
    auto params = start_params();
    params.timeoffset = 500;
    const auto before = now_seconds();
    auto fields = send_and_read_form(make(params));
    const auto after = now_seconds();

    const auto ts = std::stoll(fields["ts"]);
    EXPECT_GE(ts, before - 500);
    EXPECT_LE(ts, after - 500);
    EXPECT_EQ(fields["nonce"].size(), 36u);
    fields.erase("ts");
    fields.erase("nonce");

    const VersionInfo version;
    const wim_testing::form_fields expected = {
        {"f", "json"},
        {"k", "dev-Id_1"},
        {"a", "a+token=1"},
        {"clientName", std::string(config::get().string_value(config::values::app_name_win))},
        {"imf", "plain"},
        {"buildNumber", std::to_string(version.revision())},
        {"majorVersion", std::to_string(version.major())},
        {"minorVersion", std::to_string(version.minor())},
        {"pointVersion", std::to_string(version.build())},
        {"clientVersion", "5000"},
        {"events", "myInfo,presence,buddylist,typing,dataIM,userAddedToBuddyList,webrtcMsg,mchat,hist,hiddenChat,diff,permitDeny,"
                   "imState,notification,apps"},
        {"includePresenceFields", start_session::presence_fields_list()},
        {"assertCaps", start_session::assert_caps_list()},
        {"interestCaps", start_session::interest_caps_list()},
        {"invisible", "false"},
        {"language", "de-de"},
        {"mobile", "0"},
        {"rawMsg", "0"},
        {"deviceId", "device/1"},
        {"sessionTimeout", "7776000"},
        {"inactiveView", "offline"},
        {"activeTimeout", "180"},
        {"view", "online"},
        {"subscriptions", R"([{"type":"status"}])"},
    };
    EXPECT_EQ(fields, expected);

    const auto caps = start_session::assert_caps_list();
    EXPECT_EQ(caps.size(), 498u);
    EXPECT_EQ(caps.substr(caps.size() - 36), "2381B328-7AA4-4979-A9A2-573EA646B5DE");
    EXPECT_EQ(start_session::interest_caps_list().size(), 164u);
    EXPECT_EQ(start_session::interest_caps_list().substr(0, 33), "8eec67ce70d041009409a7c1602a5c84,");
}

TEST_F(start_session_test, the_token_language_and_presence_fields_follow_the_session)
{
    auto both = start_params();
    both.o2token = "o2+tok";
    auto fields = send_and_read_form(make(both));
    EXPECT_EQ(fields["o2token"], "o2+tok");
    EXPECT_EQ(fields.count("a"), 0u);

    auto neither = start_params();
    neither.atoken.clear();
    neither.aimsid = "old.session.id";
    fields = send_and_read_form(make(neither, ""));
    EXPECT_EQ(fields.count("a"), 0u);
    EXPECT_EQ(fields.count("o2token"), 0u);
    EXPECT_EQ(fields["language"], "en-us");

    set_user_state_subscribe(false);
    fields = send_and_read_form(make());
    EXPECT_TRUE(QString::fromStdString(fields["includePresenceFields"]).endsWith(",counterEnabled,lastseen"));
    EXPECT_EQ(QString::fromStdString(fields["includePresenceFields"]).split(',').size(), 32);
    set_user_state_subscribe(true);
    fields = send_and_read_form(make());
    EXPECT_TRUE(QString::fromStdString(fields["includePresenceFields"]).endsWith(",nick,bot,counterEnabled"));
}

TEST_F(start_session_test, answers_become_result_codes_and_flags)
{
    struct case_t
    {
        int http;
        QByteArray body;
        int32_t expected;
        bool relogin;
        bool correct_ts;
        int64_t ts;
    };
    const case_t cases[] = {
        {200, R"({"response": {"statusCode": 200, "data": {"ts": 1700000000, "aimsid": "sid", "fetchBaseURL": "https://f/e"}}})", 0, false,
         false, 1700000000},
        {200, R"({"response": {"statusCode": 200, "data": {"aimsid": "sid", "fetchBaseURL": "https://f/e"}}})", 15, false, false, 0},
        {200, R"({"response": {"statusCode": 200, "data": {"ts": -5, "aimsid": "sid", "fetchBaseURL": "https://f/e"}}})", 15, false, false,
         0},
        {200, R"({"response": {"statusCode": 200, "data": {"ts": 7, "fetchBaseURL": "https://f/e"}}})", 15, false, false, 7},
        {200, R"({"response": {"statusCode": 200, "data": {"ts": 7, "aimsid": "sid"}}})", 15, false, false, 7},
        {200, R"({"response": {"statusCode": 200}})", 5, false, false, 0},
        {200, R"({"response": {"statusCode": 400, "statusDetailCode": 1015, "data": {"ts": 1600000000}}})", 10, false, true, 1600000000},
        {200, R"({"response": {"statusCode": 400, "statusDetailCode": 1000}})", 10, true, false, 0},
        {200, R"({"response": {"statusCode": 401, "data": {"ts": 9}}})", 9, true, false, 9},
        {200, R"({"response": {"statusCode": 408}})", 11, false, false, 0},
        {200, R"({"response": {"statusCode": 430}})", 17, false, false, 0},
        {200, R"({"response": {"statusCode": 607}})", 17, false, false, 0},
        {200, R"({"response": {"statusCode": 440}})", 13, true, false, 0},
        {200, R"({"response": {"statusCode": 500, "data": {"ts": "9"}}})", 14, true, false, 0},
        {200, R"({"response": {"statusCode": 40107}})", 1002, false, false, 0},
        {200, "not json", 15, false, false, 0},
        {200, "", 4, false, false, 0},
        {404, "", 3, false, false, 0},
        {503, "", 3, false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.http << " " << c.body.constData());
        ASSERT_TRUE(service_->script_route("POST", start_path(), answer(c.body, c.http)));
        auto packet = make();
        EXPECT_EQ(packet->execute(), c.expected);
        EXPECT_EQ(packet->need_relogin(), c.relogin);
        EXPECT_EQ(packet->need_correct_ts(), c.correct_ts);
        EXPECT_EQ(packet->get_ts(), c.ts);
    }
}

TEST_F(start_session_test, the_session_id_event_url_and_own_ids_are_learnt)
{
    ASSERT_TRUE(service_->script_route(
        "POST", start_path(),
        std::vector<testing_support::fake_response>{
            answer(R"({"response": {"statusCode": 200, "data": {"ts": 5, "aimsid": "001.2.3:4", "fetchBaseURL": "https://f/e?x=1",
                "myInfo": {"aimId": "me@corp.org", "tenantId": "tenant-7"}}}})"),
            answer(
                R"({"response": {"statusCode": 200, "data": {"ts": 5, "aimsid": "s", "fetchBaseURL": "u", "myInfo": {"aimId": 5}}}})")}));
    auto packet = make();
    ASSERT_EQ(packet->execute(), 0);
    EXPECT_EQ(packet->get_aimsid(), "001.2.3:4");
    EXPECT_EQ(packet->get_fetch_url(), "https://f/e?x=1");
    EXPECT_EQ(packet->get_aim_id(), "me@corp.org");
    EXPECT_EQ(packet->get_tenant_id(), "tenant-7");

    auto second = make();
    ASSERT_EQ(second->execute(), 0);
    EXPECT_EQ(second->get_aim_id(), "");
    EXPECT_EQ(second->get_tenant_id(), "");
}

TEST_F(start_session_test, the_delay_is_waited_out_before_the_request_is_sent)
{
    ASSERT_TRUE(service_->script_route(
        "POST", start_path(), answer(R"({"response": {"statusCode": 200, "data": {"ts": 1, "aimsid": "s", "fetchBaseURL": "f"}}})")));
    std::vector<int64_t> waits;
    size_t requests_while_waiting = 99;
    auto packet = std::make_shared<start_session>(start_params(), "device", "", 3 * 1000,
                                                  [&](std::chrono::milliseconds _delay)
                                                  {
                                                      waits.push_back(_delay.count());
                                                      requests_while_waiting = service_->requests().size();
                                                      return true;
                                                  });
    EXPECT_EQ(packet->execute(), 0);
    EXPECT_EQ(waits, std::vector<int64_t>{3000});
    EXPECT_EQ(requests_while_waiting, 0u);
    EXPECT_EQ(service_->requests().size(), 1u);
}

TEST_F(start_session_test, tokens_and_the_session_id_are_masked_in_the_log)
{
    ASSERT_TRUE(service_->script_route(
        "POST", start_path(),
        answer(R"({"response":{"statusCode":200,"data":{"ts":1,"aimsid":"001.1234567890.0987654321:55555","fetchBaseURL":"f"}}})")));
    auto o2 = start_params();
    o2.o2token = "O2-SECRET";
    testing_support::log_capture log;
    QLoggingCategory::setFilterRules(QStringLiteral("curl.info=true"));
    EXPECT_EQ(make()->execute(), 0);
    EXPECT_EQ(make(o2)->execute(), 0);
    QLoggingCategory::setFilterRules(QString());

    EXPECT_TRUE(log.contains(QStringLiteral("deviceId=device%2F1")));
    EXPECT_FALSE(log.contains(QStringLiteral("a%2Btoken")));
    EXPECT_FALSE(log.contains(QStringLiteral("O2-SECRET")));
    EXPECT_FALSE(log.contains(QStringLiteral("1234567890")));
    EXPECT_TRUE(log.contains(QStringLiteral(":55555")));
}
