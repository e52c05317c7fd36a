#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/connections/login_info.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace
{
    using login_entries = std::vector<std::pair<int32_t, std::string>>;

    login_entries listed(const core::im_login_list& _list)
    {
        login_entries out;
        for (const auto& e : _list.entries())
            out.emplace_back(e.id, e.login);
        return out;
    }
} // namespace

TEST(LoginListAdd, KnownLoginsMoveFirstWithTheirIdNewOnesGetTheNextId)
{
    testing_support::temp_data_dir dir;
    core::im_login_list list(core::im_login_list::default_file_name());
    list.entries() = {{"a", 3}, {"b", 7}, {"c", 5}};

    {
        testing_support::log_capture log;
        core::im_login_id first("a", 0);
        EXPECT_TRUE(list.add_login(first));
        EXPECT_EQ(first.id, 3);
        EXPECT_FALSE(log.contains(QStringLiteral("saved ims"))); // nothing changed, nothing saved
    }
    {
        testing_support::log_capture log;
        core::im_login_id third("c", 0);
        EXPECT_TRUE(list.add_login(third));
        EXPECT_EQ(third.id, 5);
        EXPECT_EQ(listed(list), (login_entries{{5, "c"}, {3, "a"}, {7, "b"}}));
        EXPECT_TRUE(log.contains(QStringLiteral("saved ims: 5-c;3-a;7-b;")));
    }

    core::im_login_id fresh("d", 0);
    EXPECT_FALSE(list.add_login(fresh));
    EXPECT_EQ(fresh.id, 8);

    core::im_login_list back(core::im_login_list::default_file_name());
    ASSERT_TRUE(back.load());
    EXPECT_EQ(listed(back), (login_entries{{8, "d"}, {5, "c"}, {3, "a"}, {7, "b"}}));

    core::im_login_list empty(dir.file("other.stg").toStdString());
    core::im_login_id first("x", 0);
    EXPECT_FALSE(empty.add_login(first));
    EXPECT_EQ(first.id, 1);
}
