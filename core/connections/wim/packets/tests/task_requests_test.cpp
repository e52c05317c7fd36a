#include <gtest/gtest.h>

#include "core/connections/wim/packets/create_task.h"
#include "core/connections/wim/packets/edit_task.h"
#include "request_family_fixture.h"

namespace
{
    using namespace core::wim;
    using wim_testing::session_params;

    class task_requests_test : public family_testing::request_family_test
    {
    };
} // namespace

TEST_F(task_requests_test, tasks_go_to_the_tasks_path_with_their_record_as_params)
{
    set_versions(71, 71);
    core::tasks::task task;
    task.id = "t1";
    task.data.title = "Write";
    task.data.tags = {"", "x"};

    core::tasks::task_change title_only;
    title_only.id = "t1";
    title_only.title = "New";

    core::tasks::task_change empty_lists;
    empty_lists.id = "t1";
    empty_lists.tags = std::vector<std::string>{};
    empty_lists.added_tags = std::vector<std::string>{"", "a"};

    struct case_t
    {
        const char* what;
        std::shared_ptr<wim_packet> packet;
        const char* path;
        const char* params;
    };
    const case_t cases[] = {
        {"edit of the title", std::make_shared<edit_task>(session_params(), title_only), "/api/v71/tasks/edit",
         R"({"taskId":"t1","title":"New"})"},
        {"edit of tag lists", std::make_shared<edit_task>(session_params(), empty_lists), "/api/v71/tasks/edit",
         R"({"taskId":"t1","tags":[],"added_tags":["a"]})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto e = run(*c.packet, ok());
        EXPECT_EQ(e.result, 0);
        EXPECT_TRUE(e.received.path.endsWith(c.path)) << e.received.path.toStdString();
        EXPECT_EQ(e.params(), c.params);
        EXPECT_TRUE(c.packet->resend_after_temporary_error());
    }

    auto add = std::make_shared<create_task>(session_params(), task);
    const auto e = run(*add, status(40300));
    EXPECT_EQ(e.result, 45);
    EXPECT_TRUE(e.received.path.endsWith("/api/v71/tasks/add")) << e.received.path.toStdString();
    ASSERT_TRUE(e.body["params"].IsObject());
    EXPECT_STREQ(e.body["params"]["taskId"].GetString(), "t1");
    EXPECT_EQ(testing_support::json_text(e.body["params"]["tags"]), R"(["","x"])") << "a new task keeps every tag";
    EXPECT_TRUE(e.body.HasMember("aimsid"));
    EXPECT_TRUE(e.body.HasMember("reqId"));
}
