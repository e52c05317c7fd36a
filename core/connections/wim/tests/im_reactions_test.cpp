#include <vector>

#include "core/archive/history_message.h"
#include "core/archive/local_history.h"
#include "im_fixture.h"

namespace
{
    using namespace im_testing;
    using core::archive::history_message;

    core::archive::history_message_sptr message(int64_t _id, const char* _reactions_json)
    {
        auto m = std::make_shared<history_message>();
        std::string json = R"({"msgId":)" + std::to_string(_id);
        if (_reactions_json)
            json += std::string(R"(,"reactions":)") + _reactions_json;
        json += "}";
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        m->unserialize(doc, "c@chat");
        return m;
    }

    class im_reactions_test : public im_session_test
    {
    protected:
        // The stored reactions of _ids as (message id, first reaction) pairs, read after all queued work.
        std::vector<std::pair<int64_t, std::string>> stored(const std::shared_ptr<core::wim::im>& _im, std::vector<int64_t> _ids)
        {
            std::vector<std::pair<int64_t, std::string>> out;
            bool done = false;
            on_core(
                [&]
                {
                    _im->get_archive_face()->get_reactions("c@chat", std::make_shared<std::vector<int64_t>>(_ids))->on_result =
                        [&out, &done](std::shared_ptr<core::archive::reactions_vector> _found, std::shared_ptr<std::vector<int64_t>>)
                    {
                        for (const auto& r : *_found)
                            out.emplace_back(r.msg_id, r.reactions.empty() ? std::string() : r.reactions.front().reaction);
                        done = true;
                    };
                });
            EXPECT_TRUE(eventually(
                [&]
                {
                    bool seen = false;
                    on_core([&] { seen = done; });
                    return seen;
                }));
            return out;
        }
    };

    TEST_F(im_reactions_test, only_reactions_from_the_service_are_stored_under_their_message)
    {
        auto session = make_im(70);
        // the record names another message: the message's own id wins
        const char* with_data = R"({"exist":true,"data":{"msgId":1,"chatId":"c@chat","reactions":[{"reaction":"+1","counter":2}]}})";
        const core::archive::history_block block = {message(10, with_data), message(11, R"({"exist":true})"), message(12, nullptr),
                                                    nullptr};

        on_core([&] { session->store_server_reactions("c@chat", block, false); });
        EXPECT_TRUE(stored(session, {10, 11, 12}).empty());

        on_core([&] { session->store_server_reactions("c@chat", block, true); });
        EXPECT_EQ(stored(session, {1, 10, 11, 12}), (std::vector<std::pair<int64_t, std::string>>{{10, "+1"}}));
    }
} // namespace
