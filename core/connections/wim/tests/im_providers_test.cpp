#include <QJsonDocument>
#include <QJsonObject>

#include "core/collection.h"
#include "core/connections/login_info.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/glenta/provider_info.h"
#include "core/connections/wim/im_oauth_state.h"
#include "im_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
    using namespace im_testing;
    using core::wim::im;

    class im_providers_test : public im_session_test
    {
    protected:
        std::shared_ptr<im> signed_in_im()
        {
            auto session = make_im();
            on_core(
                [&]
                {
                    auto& auth = *session->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.aimsid = "001.2.3:4";
                });
            return session;
        }
    };
} // namespace

TEST_F(im_providers_test, the_list_is_asked_by_login_before_a_session_and_by_status_after)
{
    ASSERT_TRUE(service_->script_route("POST", idm_path("provider/list"), answer(R"({"providers": [{"type": "t1", "available": true}]})")));
    ASSERT_TRUE(service_->script_route("POST", idm_path("provider/status"),
                                       answer(R"({"status": {"code": 20000}, "results": {"providers": []}})")));

    auto before = make_im();
    on_core(
        [&]
        {
            auto& auth = *before->get_auth_parameters();
            auth.aimid = "me@corp.org";
            // without a session only a bearer token lets the request out
            auth.access_token = "acc";
            before->get_providers_list(21);
        });
    ASSERT_TRUE(wait_for("glenta/providers/result"));
    auto after = signed_in_im();
    on_core([&] { after->get_providers_list(22); });
    ASSERT_TRUE(wait_for("glenta/providers/result", 2));

    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(QJsonDocument::fromJson(requests[0].body).object().value(QStringLiteral("email")).toString(), QStringLiteral("me@corp.org"));
    EXPECT_TRUE(requests[1].body.isEmpty());

    const auto results = posted("glenta/providers/result");
    EXPECT_EQ(results[0].seq, 21);
    core::coll_helper providers(results[0].params.get_value_as_array("providers")->get_at(0)->get_as_collection(), false);
    EXPECT_STREQ(providers.get_value_as_string("type"), "t1");
    EXPECT_TRUE(providers.get_value_as_bool("available"));
    EXPECT_FALSE(providers.is_value_exist("iconUrl"));
    EXPECT_EQ(results[1].seq, 22);
    EXPECT_EQ(results[1].params.get_value_as_array("providers")->size(), 0);
    destroy(before);
    destroy(after);
}

TEST_F(im_providers_test, a_failed_list_waits_for_the_resend_and_is_answered_once_with_its_sequence)
{
    ASSERT_TRUE(service_->script_route("POST", idm_path("provider/status"), {answer("", 503), answer(R"({"providers": []})")}));
    auto session = signed_in_im();
    on_core([&] { session->get_providers_list(23); });
    ASSERT_TRUE(eventually(
        [&]
        {
            size_t n = 0;
            on_core([&] { n = session->get_repeat_queue_size(); });
            return n == 1;
        }));
    EXPECT_TRUE(posted("glenta/providers/result").empty());
    on_core([&] { session->resend_repeat_queue(); });
    ASSERT_TRUE(wait_for("glenta/providers/result"));
    std::this_thread::sleep_for(100ms);
    const auto results = posted("glenta/providers/result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].seq, 23);
    destroy(session);
}

TEST_F(im_providers_test, linking_an_already_linked_provider_and_editing)
{
    ASSERT_TRUE(service_->script_route("POST", idm_path("auth/token"), answer(R"({"access_token": "ONCE", "token_type": "Bearer"})")));
    ASSERT_TRUE(service_->script_route("POST", idm_path("provider/create"), answer(R"({"status": {"code": 40001}})")));
    ASSERT_TRUE(service_->script_route("POST", idm_path("provider/delete"), answer(R"({"status": {"code": 20000}})")));
    ASSERT_TRUE(service_->script_route("POST", idm_path("provider/status"), answer(R"({"providers": []})")));
    auto session = signed_in_im();

    testing_support::log_capture log;
    on_core([&] { session->provider_edit_auth_callback(31, "CODE", "s", "link", "corp"); });
    ASSERT_TRUE(wait_for("provider/already_linked_error"));
    EXPECT_TRUE(log.contains(QStringLiteral("provider/create error: 52")));

    on_core([&] { session->provider_edit_auth_callback(32, "CODE", "s", "unlink", "corp"); });
    ASSERT_TRUE(wait_for("glenta/providers/result"));
    const auto edited = posted("provider/edit/result");
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].seq, 0);
    EXPECT_STREQ(edited[0].params.get_value_as_string("type"), "corp");
    EXPECT_STREQ(edited[0].params.get_value_as_string("action"), "unlinked");
    EXPECT_EQ(posted("glenta/providers/result")[0].seq, 0);

    std::vector<std::string> paths;
    for (const auto& r : service_->requests())
        paths.push_back(r.path.section('/', -2).toStdString());
    EXPECT_EQ(paths, (std::vector<std::string>{"auth/token", "provider/create", "auth/token", "provider/delete", "provider/status"}));
    const auto create = service_->requests()[1];
    EXPECT_EQ(QJsonDocument::fromJson(create.body).object().value(QStringLiteral("token")).toString(), QStringLiteral("ONCE"));
    EXPECT_FALSE(log.contains(QStringLiteral("ONCE"))) << "the one-time token is masked";
    destroy(session);
}

TEST_F(im_providers_test, the_silent_token_answer_always_carries_the_http_status)
{
    ASSERT_TRUE(service_->script_route("POST", idm_path("auth/token/silent"),
                                       {answer(R"({"silent_token": "S", "token_type": "Bearer"})"), answer("{}", 403)}));
    auto session = signed_in_im();
    on_core([&] { session->get_silent_token(41, "app"); });
    ASSERT_TRUE(wait_for("silent_token/get/result"));
    on_core([&] { session->get_silent_token(42, "app"); });
    ASSERT_TRUE(wait_for("silent_token/get/result", 2));
    const auto results = posted("silent_token/get/result");
    EXPECT_EQ(results[0].seq, 41);
    EXPECT_EQ(results[0].params.get_value_as_int("httpCode"), 200);
    EXPECT_STREQ(results[0].params.get_value_as_string("silent_token"), "S");
    EXPECT_EQ(results[1].seq, 42);
    EXPECT_EQ(results[1].params.get_value_as_int("httpCode"), 403);
    EXPECT_FALSE(results[1].params.is_value_exist("silent_token"));
    for (const auto& r : results)
        EXPECT_FALSE(r.params.is_value_exist("error"));
    destroy(session);
}

TEST_F(im_providers_test, a_provider_sign_in_needs_the_state_of_the_pending_browser_sign_in)
{
    ASSERT_TRUE(
        service_->script_route("POST", idm_path("auth/token"),
                               answer(R"({"access_token": "acc", "refresh_token": "ref", "id_token": "idt", "token_type": "Bearer"})")));
    ASSERT_TRUE(service_->script_route("POST", path_of(core::urls::url_type::wim, "aim/startSession"), answer("{}", 500)));

    {
        SCOPED_TRACE("nothing pending, then a wrong state: refused without a request");
        send("glenta/auth/callback", 51,
             [](core::coll_helper& c) { c.set_value_as_string("code", "C"), c.set_value_as_string("state", "x"); });
        ASSERT_TRUE(wait_for("need_login"));
        send("login_via_browser", 52);
        ASSERT_TRUE(wait_for("login/require_oauth_no_login"));
        send("glenta/auth/callback", 53,
             [](core::coll_helper& c) { c.set_value_as_string("code", "C"), c.set_value_as_string("state", "x"); });
        ASSERT_TRUE(wait_for("need_login", 2));
        EXPECT_TRUE(posted("need_login").back().params.get_value_as_bool("is_auth_error"));
        EXPECT_TRUE(service_->requests().empty());
    }

    send("login_via_browser", 54);
    ASSERT_TRUE(wait_for("login/require_oauth_no_login", 2));
    const QUrlQuery query(QUrl(QString::fromUtf8(posted("login/require_oauth_no_login").back().params.get_value_as_string("auth_url"))));
    const auto state = query.queryItemValue(QStringLiteral("state")).toStdString();
    const auto challenge = query.queryItemValue(QStringLiteral("code_challenge")).toStdString();
    send("glenta/auth/callback", 55,
         [&](core::coll_helper& c) { c.set_value_as_string("code", "C"), c.set_value_as_string("state", state); });
    ASSERT_TRUE(wait_for("login_result"));
    EXPECT_EQ(posted("login_result")[0].seq, 55);
    EXPECT_TRUE(posted("login_result")[0].params.get_value_as_bool("result"));

    const auto requests = service_->wait_for_requests(2);
    ASSERT_GE(requests.size(), 1u);
    const auto form = wim_testing::parse_form(requests[0].body);
    ASSERT_EQ(form.count("code_verifier"), 1u);
    EXPECT_EQ(core::wim::make_code_challenge(form.at("code_verifier")), challenge);

    // the state is good for one callback only
    send("glenta/auth/callback", 56,
         [&](core::coll_helper& c) { c.set_value_as_string("code", "C"), c.set_value_as_string("state", state); });
    ASSERT_TRUE(wait_for("need_login", 3));
}

TEST_F(im_providers_test, a_provider_sign_in_begins_the_pending_sign_in_its_callback_needs)
{
    ASSERT_TRUE(
        service_->script_route("POST", idm_path("auth/token"),
                               answer(R"({"access_token": "acc", "refresh_token": "ref", "id_token": "idt", "token_type": "Bearer"})")));
    ASSERT_TRUE(service_->script_route("POST", path_of(core::urls::url_type::wim, "aim/startSession"), answer("{}", 500)));

    auto session = make_im();
    core::login_info info;
    info.login_type = 4;
    info.login = "ann@corp.org";
    on_core([&] { session->login(61, info); });
    ASSERT_TRUE(wait_for("login/require_provider_login"));
    const auto asked = posted("login/require_provider_login")[0].params;
    EXPECT_STREQ(asked.get_value_as_string("login"), "ann@corp.org");
    const std::string state = asked.get_value_as_string("state");
    const std::string challenge = asked.get_value_as_string("code_challenge");
    EXPECT_EQ(state.size(), 43u);
    EXPECT_EQ(challenge.size(), 43u);

    send("glenta/auth/callback", 62,
         [&](core::coll_helper& c) { c.set_value_as_string("code", "C"), c.set_value_as_string("state", state); });
    ASSERT_TRUE(wait_for("login_result"));
    EXPECT_TRUE(posted("login_result")[0].params.get_value_as_bool("result"));
    const auto requests = service_->wait_for_requests(1);
    ASSERT_GE(requests.size(), 1u);
    const auto form = wim_testing::parse_form(requests[0].body);
    ASSERT_EQ(form.count("code_verifier"), 1u);
    EXPECT_EQ(core::wim::make_code_challenge(form.at("code_verifier")), challenge);
    destroy(session);
}

TEST(oauth_state_test, a_state_is_single_use_and_expires_after_ten_minutes)
{
    auto now = std::chrono::steady_clock::now();
    core::wim::set_oauth_authorization_clock([&now] { return now; });
    auto first = core::wim::begin_oauth_authorization();
    EXPECT_FALSE(core::wim::take_oauth_code_verifier("other"));
    EXPECT_FALSE(core::wim::take_oauth_code_verifier(first.state)) << "a wrong state ended the pending sign-in";

    auto second = core::wim::begin_oauth_authorization();
    EXPECT_NE(second.state, first.state);
    now += core::wim::oauth_authorization_lifetime + std::chrono::seconds(1);
    EXPECT_FALSE(core::wim::take_oauth_code_verifier(second.state));

    auto third = core::wim::begin_oauth_authorization();
    now += core::wim::oauth_authorization_lifetime;
    const auto verifier = core::wim::take_oauth_code_verifier(third.state);
    ASSERT_TRUE(verifier);
    EXPECT_EQ(core::wim::make_code_challenge(*verifier), third.code_challenge);
    core::wim::set_oauth_authorization_clock({});
}

TEST(provider_info_test, answers_are_read_leniently)
{
    struct case_t
    {
        const char* json;
        int32_t result;
        std::vector<std::tuple<bool, std::string, std::string>> providers; // available, type, icon
    };
    const std::vector<case_t> cases = {
        {R"({"providers": [{"type": "t1", "available": true, "iconUrl": "i"}]})", 0, {{true, "t1", "i"}}},
        {R"({"providers": []})", 0, {}},
        {R"({})", 5, {}},
        {R"({"providers": "x"})", 0, {}},
        {R"({"providers": [{"available": 1}, {"available": "yes"}, 7, {"available": 2}, {"available": 0}, {"available": 1.5}]})",
         0,
         {{true, "", ""}, {false, "", ""}, {false, "", ""}, {true, "", ""}, {false, "", ""}, {false, "", ""}}},
        {R"({"providers": [{"type": 5, "createdAt": "2024", "iconUrl": null}]})", 0, {{false, "", ""}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        rapidjson::Document doc;
        doc.Parse(c.json);
        core::wim::glenta::provider_info info({});
        EXPECT_EQ(info.parse_results(doc), c.result);
        ASSERT_EQ(info.get_providers().size(), c.providers.size());
        for (size_t i = 0; i < c.providers.size(); ++i)
        {
            EXPECT_EQ(info.get_providers()[i].available, std::get<0>(c.providers[i]));
            EXPECT_EQ(info.get_providers()[i].type, std::get<1>(c.providers[i]));
            EXPECT_EQ(info.get_providers()[i].icon_url, std::get<2>(c.providers[i]));
        }
    }
}
