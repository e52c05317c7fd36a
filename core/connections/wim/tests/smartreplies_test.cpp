#include "core/auto_callback.h"
#include "core/smartreply/smartreply_suggest.h"
#include "session_marks_fixture.h"

using core::smartreply::suggest;

namespace
{
    using namespace marks_testing;
    constexpr const char* reply_chat = "carol@corp.org";

    std::vector<std::string> reply_data_of(const core::coll_helper& _coll)
    {
        std::vector<std::string> out;
        const auto* array = _coll.get_value_as_array("suggests");
        for (int32_t i = 0; array && i < array->size(); ++i)
            out.emplace_back(core::coll_helper(array->get_at(i)->get_as_collection(), false).get_value_as_string("data"));
        return out;
    }

    class smartreplies_test : public session_marks_test
    {
    };
} // namespace

TEST_F(smartreplies_test, asked_suggestions_come_in_the_order_of_the_types_or_as_an_error)
{
    ASSERT_TRUE(service_->script_route(
        "POST", rapi("getSmartReply"),
        std::vector<testing_support::fake_response>{
            answer(
                R"({"status": {"code": 20000}, "results": {"sticker-smartreply": ["ext:1:sticker:2"], "text-smartreply": ["hi", "ok"]}})"),
            answer(R"({"status": {"code": 40000}})"),
        }));
    on_core([&] { session_->get_smartreplies(reply_chat, 42, {3, 1}); });
    ASSERT_TRUE(wait_for("smartreply/get/result"));
    on_core([&] { session_->get_smartreplies(reply_chat, 43, {3, 9}); });
    ASSERT_TRUE(wait_for("smartreply/get/result", 2));

    const auto sent = requests_to("getSmartReply");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(params_of(sent[0]).value("suggestTypes").toArray(), (QJsonArray{"text-smartreply", "sticker-smartreply"}));
    EXPECT_EQ(params_of(sent[1]).value("suggestTypes").toArray(), (QJsonArray{"text-smartreply", ""})) << "an unknown type keeps its place";

    const auto results = posted("smartreply/get/result");
    EXPECT_EQ(results[0].seq, 0);
    EXPECT_EQ(std::string(results[0].params.get_value_as_string("contact")), reply_chat);
    EXPECT_EQ(results[0].params.get_value_as_int64("msgid"), 42);
    EXPECT_EQ(reply_data_of(results[0].params), (std::vector<std::string>{"hi", "ok", "ext:1:sticker:2"}));
    EXPECT_FALSE(results[0].params.is_value_exist("error"));
    EXPECT_EQ(results[1].params.get_value_as_int64("msgid"), 43);
    EXPECT_TRUE(results[1].params.is_value_exist("error"));
    EXPECT_FALSE(results[1].params.is_value_exist("suggests"));
}

TEST_F(smartreplies_test, pushed_suggestions_for_a_message_the_user_has_answered_are_dropped_silently)
{
    core::archive::dlg_state state;
    state.set_last_msgid(20);
    core::archive::history_message last;
    last.set_msgid(20);
    last.set_outgoing(true);
    state.set_last_message(last);
    store_state(reply_chat, state);

    auto codes = std::make_shared<std::vector<int32_t>>();
    const auto callback = [codes] { return std::make_shared<core::auto_callback>([codes](int32_t _code) { codes->push_back(_code); }); };
    const auto pushed = [](int64_t _msg_id) {
        return std::make_shared<std::vector<suggest>>(std::vector<suggest>{{reply_chat, core::smartreply::type::text, _msg_id, "thanks"}});
    };
    on_core(
        [&]
        {
            session_->show_instant_smartreplies(pushed(10), callback());
            session_->show_instant_smartreplies(pushed(30), callback());
            session_->show_instant_smartreplies(std::make_shared<std::vector<suggest>>(), callback());
        });
    ASSERT_TRUE(wait_for("smartreply/suggests/instant"));
    settle_archive();

    const auto shown = posted("smartreply/suggests/instant");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(std::string(shown[0].params.get_value_as_string("contact")), reply_chat);
    EXPECT_EQ(reply_data_of(shown[0].params), std::vector<std::string>{"thanks"});
    on_core([&] { EXPECT_EQ(codes->size(), 3u); });
}
