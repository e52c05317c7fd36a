#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/archive/poll.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/tools/record_helpers.h"

using core::archive::poll_data;

namespace
{
    poll_data from_json(const char* _json, poll_data _start = {})
    {
        rapidjson::Document doc;
        doc.Parse(_json);
        EXPECT_TRUE(_start.unserialize(doc));
        return _start;
    }
} // namespace

TEST(poll_test, a_service_poll_keeps_what_it_could_read)
{
    const auto full = from_json(R"({"id": "p1", "type": "anon", "myAnswerId": "a2", "closed": true, "canStop": true,
        "answers": [{"answerId": "a1", "text": "yes", "votes": 3}, "bare", {"answerId": "a3", "votes": "7"}, {"votes": 1.5}]})");
    EXPECT_EQ(full.id, "p1");
    EXPECT_EQ(full.type, "anon");
    EXPECT_EQ(full.my_answer_id, "a2");
    EXPECT_TRUE(full.closed);
    EXPECT_TRUE(full.can_stop);
    ASSERT_EQ(full.answers.size(), 4u);
    EXPECT_EQ(full.answers[0].answer_id, "a1");
    EXPECT_EQ(full.answers[0].text, "yes");
    EXPECT_EQ(full.answers[0].votes, 3);
    for (size_t i = 1; i < 4; ++i)
    {
        EXPECT_EQ(full.answers[i].votes, 0) << i;
        EXPECT_EQ(full.answers[i].text, "") << i;
    }
    EXPECT_EQ(full.answers[2].answer_id, "a3");

    poll_data start;
    start.id = "kept";
    start.closed = true;
    for (const char* json : {R"({"type": "t", "answers": {"a": 1}})", R"({"type": "t", "closed": "no", "id": 5})"})
    {
        const auto read = from_json(json, start);
        EXPECT_EQ(read.id, "kept");
        EXPECT_EQ(read.type, "t");
        EXPECT_TRUE(read.closed);
        EXPECT_TRUE(read.answers.empty());
    }
}

TEST(poll_test, the_gui_collection_leaves_out_empty_texts)
{
    poll_data poll;
    poll.answers = {{4, "yes", "a1"}, {0, "", ""}};
    core::coll_helper coll(new core::collection(), true);
    poll.serialize(coll);

    ASSERT_TRUE(coll.is_value_exist("poll"));
    core::coll_helper written(coll.get_value_as_collection("poll"), false);
    for (const char* absent : {"id", "type", "my_answer_id"})
        EXPECT_FALSE(written.is_value_exist(absent)) << absent;
    EXPECT_FALSE(written.get_value_as_bool("closed"));
    EXPECT_FALSE(written.get_value_as_bool("can_stop"));
    const auto answers = core::tools::records::get_collection_array(written, "answers");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].get_value_as_int64("votes"), 4);
    EXPECT_STREQ(answers[0].get_value_as_string("answer"), "yes");
    EXPECT_STREQ(answers[0].get_value_as_string("answer_id"), "a1");
    EXPECT_TRUE(answers[1].is_value_exist("votes"));
    EXPECT_FALSE(answers[1].is_value_exist("answer"));
    EXPECT_FALSE(answers[1].is_value_exist("answer_id"));
}

TEST(poll_test, a_poll_from_the_gui_gives_answers_without_ids)
{
    poll_data sent;
    sent.id = "p9";
    sent.type = "open";
    sent.my_answer_id = "mine";
    sent.closed = true;
    sent.can_stop = true;
    sent.answers = {{0, "yes", "x1"}, {2, "no", "x2"}};
    core::coll_helper coll(new core::collection(), true);
    sent.serialize(coll);

    poll_data read;
    EXPECT_TRUE(read.unserialize(core::coll_helper(coll.get_value_as_collection("poll"), false)));
    EXPECT_EQ(read.id, "p9");
    EXPECT_EQ(read.type, "open");
    EXPECT_EQ(read.my_answer_id, "");
    EXPECT_FALSE(read.closed);
    EXPECT_FALSE(read.can_stop);
    ASSERT_EQ(read.answers.size(), 2u);
    EXPECT_EQ(read.answers[0].text, "yes");
    EXPECT_EQ(read.answers[1].text, "no");
    EXPECT_EQ(read.answers[1].votes, 2);
    EXPECT_EQ(read.answers[0].answer_id, "");
}
