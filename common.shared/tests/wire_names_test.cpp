#include <gtest/gtest.h>

#include "common.shared/archive/thread_parent_topic_type.h"
#include "common.shared/smartreply/smartreply_type.h"
#include "common.shared/tasks/task_enums.h"

using namespace core::tasks;

TEST(TaskWireNames, RoundTripAndFallbacks)
{
    for (int v = 1; v <= 5; ++v)
        EXPECT_EQ(static_cast<int>(status_from_string(status_to_string(static_cast<task_status>(v)))), v);
    for (int v = 0; v <= 3; ++v)
        EXPECT_EQ(static_cast<int>(priority_from_string(priority_to_string(static_cast<task_priority>(v)))), v);
    for (int v = 0; v <= 7; ++v)
        EXPECT_EQ(static_cast<int>(label_from_string(label_to_string(static_cast<task_label>(v)))), v);

    EXPECT_EQ(status_to_string(task_status::in_progress), "in_progress");
    EXPECT_EQ(status_to_string(static_cast<task_status>(0)), "new");
    EXPECT_EQ(status_from_string(""), task_status::new_task);
    EXPECT_EQ(priority_to_string(static_cast<task_priority>(7)), "medium");
    EXPECT_EQ(priority_from_string("High"), task_priority::medium);
    EXPECT_EQ(priority_from_string("critical"), task_priority::critical);
    EXPECT_EQ(label_to_string(task_label::none), "none");
    EXPECT_EQ(label_from_string("none"), task_label::none);
    EXPECT_EQ(label_from_string("grey"), task_label::grey);
    EXPECT_EQ(label_from_string("gray"), task_label::none);
}

TEST(TaskWireNames, AllowedStatuses)
{
    using s = task_status;
    using list = std::vector<task_status>;
    EXPECT_EQ(allowed_statuses(s::ready, task_role::creator), (list{s::new_task, s::in_progress, s::rejected, s::closed}));
    EXPECT_EQ(allowed_statuses(static_cast<s>(9), task_role::creator),
              (list{s::new_task, s::in_progress, s::ready, s::rejected, s::closed}));
    EXPECT_EQ(allowed_statuses(s::new_task, task_role::assignee), (list{s::in_progress, s::rejected}));
    EXPECT_EQ(allowed_statuses(s::in_progress, task_role::assignee), (list{s::new_task, s::ready, s::rejected}));
    EXPECT_EQ(allowed_statuses(s::ready, task_role::assignee), (list{s::new_task, s::in_progress}));
    EXPECT_EQ(allowed_statuses(s::rejected, task_role::assignee), (list{s::new_task, s::in_progress}));
    EXPECT_EQ(allowed_statuses(s::closed, task_role::assignee), (list{s::new_task}));
    EXPECT_TRUE(allowed_statuses(static_cast<s>(0), task_role::assignee).empty());
    EXPECT_TRUE(allowed_statuses(s::new_task, task_role::other).empty());
    EXPECT_TRUE(allowed_statuses(s::new_task, static_cast<task_role>(7)).empty());
}

TEST(ThreadParentTopicWireNames, ExactNamesOnly)
{
    using t = core::archive::thread_parent_topic_type;
    EXPECT_EQ(t::type_to_string(t::type::message), "message");
    EXPECT_EQ(t::type_to_string(t::type::call), "call");
    EXPECT_EQ(t::type_to_string(t::type::unknown), "");
    EXPECT_EQ(t::type_to_string(static_cast<t::type>(4)), "");
    EXPECT_EQ(t::type_from_string("task"), t::type::task);
    for (const char* other : {"conference", "Task", "", "messages"})
        EXPECT_EQ(t::type_from_string(other), t::type::unknown) << other;
}

TEST(SmartreplyWireNames, NamesAndGroups)
{
    using namespace core::smartreply;
    EXPECT_EQ(type_to_string(type::sticker), "sticker-smartreply");
    EXPECT_EQ(type_to_string(type::sticker_by_text), "sticker-by-text");
    EXPECT_EQ(type_to_string(type::text), "text-smartreply");
    EXPECT_EQ(type_to_string(type::invalid), "");
    EXPECT_EQ(string_to_type("sticker-by-text"), type::sticker_by_text);
    EXPECT_EQ(string_to_type("stickers"), type::invalid);
    EXPECT_EQ(type_to_group(type::sticker), "stickers");
    EXPECT_EQ(type_to_group(type::sticker_by_text), "stickers");
    EXPECT_EQ(type_to_group(type::text), "text");
    EXPECT_EQ(type_to_group(static_cast<type>(9)), "");
}
