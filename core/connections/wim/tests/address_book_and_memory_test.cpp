#include <QJsonArray>
#include <QJsonObject>

#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/packets/sync_ab.h"
#include "im_fixture.h"

namespace
{
    using namespace im_testing;

    class address_book_and_memory_test : public im_session_test
    {
    protected:
        std::shared_ptr<core::wim::im> signed_in_im()
        {
            auto session = make_im();
            on_core([&] { session->get_auth_parameters()->aimsid = "001.1234567890.0987654321:55555"; });
            return session;
        }

        static QString sync_path() { return path_of(core::urls::url_type::rapi, "contacts/sync"); }

        static testing_support::fake_response ok() { return answer(R"({"status": {"code": 20000}, "results": {}})"); }
    };
} // namespace

TEST_F(address_book_and_memory_test, the_entry_goes_out_as_one_update_and_the_gui_hears_of_it)
{
    struct entry_case
    {
        std::string name;
        std::vector<std::string> phones;
        QJsonObject expected;
    };
    const std::vector<entry_case> cases = {
        {"Ann Lee", {"+491701234567", "+491709999999"}, {{"name", "Ann Lee"}, {"phoneList", QJsonArray{"+491701234567", "+491709999999"}}}},
        {"Ann", {}, {{"name", "Ann"}}},
        {"", {"+15550100"}, {{"name", ""}, {"phoneList", QJsonArray{"+15550100"}}}},
    };
    auto session = signed_in_im();
    ASSERT_TRUE(service_->script_route("POST", sync_path(), ok()));
    int64_t seq = 10;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto before = service_->requests().size();
        on_core([&] { session->sync_address_book(seq, c.name, c.phones); });
        ASSERT_TRUE(wait_for("addressbook/sync/update", size_t(seq - 9)));
        const auto update = posted("addressbook/sync/update").back();
        EXPECT_EQ(update.seq, seq);
        EXPECT_EQ(update.params.get(), nullptr);
        const auto requests = service_->requests();
        ASSERT_EQ(requests.size(), before + 1);
        const auto params = requests.back().json.toObject().value("params").toObject();
        EXPECT_EQ(params, (QJsonObject{{"update", QJsonArray{c.expected}}}));
        ++seq;
    }
}

TEST_F(address_book_and_memory_test, an_empty_entry_sends_nothing_but_still_closes_the_gui_wait)
{
    auto session = signed_in_im();
    ASSERT_TRUE(service_->script_route("POST", sync_path(), ok()));
    on_core([&] { session->sync_address_book(7, {}, {}); });
    ASSERT_TRUE(wait_for("addressbook/sync/update"));
    EXPECT_EQ(posted("addressbook/sync/update")[0].seq, 7);
    EXPECT_TRUE(service_->requests().empty());
}

TEST_F(address_book_and_memory_test, every_http_failure_is_a_plain_http_error)
{
    struct status_case
    {
        int http;
        int32_t result;
    };
    // a server error is 3 here too, unlike other JSON requests
    const std::vector<status_case> cases = {{200, 0}, {500, 3}, {503, 3}, {404, 3}};
    auto session = signed_in_im();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.http);
        ASSERT_TRUE(service_->script_route("POST", sync_path(), answer(R"({"status": {"code": 20000}, "results": {}})", c.http)));
        auto result = std::make_shared<std::atomic<int32_t>>(-100);
        on_core(
            [&]
            {
                session
                    ->post_packet(
                        std::make_shared<core::wim::sync_ab>(session->build_packet_params(), "Ann", std::vector<std::string>{"+15550100"}))
                    ->on_result = [result](int32_t _r) { *result = _r; };
            });
        ASSERT_TRUE(eventually([&] { return result->load() != -100; }));
        EXPECT_EQ(result->load(), c.result);
    }
}

TEST_F(address_book_and_memory_test, memory_usage_answers_with_the_request_number_even_after_the_session_is_gone)
{
    auto session = make_im();
    on_core(
        [&]
        {
            session->get_ram_usage(42);
            session.reset();
        });
    ASSERT_TRUE(wait_for("ram_usage_response"));
    const auto answer = posted("ram_usage_response")[0];
    EXPECT_EQ(answer.seq, 42);
    ASSERT_NE(answer.params.get(), nullptr);
    EXPECT_GT(answer.params.get_value_as_int64("ram_used"), 0);
    EXPECT_GT(answer.params.get_value_as_int64("real_mem"), 0);
    EXPECT_EQ(answer.params.get_value_as_int64("archive_index"), 0);
    EXPECT_EQ(answer.params.get_value_as_int64("archive_gallery"), 0);
    // no call engine in this build
    ASSERT_TRUE(answer.params.is_value_exist("voip_initialization"));
    EXPECT_EQ(answer.params.get_value_as_int64("voip_initialization"), 0);
}
