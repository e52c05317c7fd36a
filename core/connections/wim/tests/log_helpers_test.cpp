#include <gtest/gtest.h>

#include "core/connections/wim/log_helpers.h"
#include "tests/support/log_capture.h"

namespace wim = core::wim;

TEST(log_helpers_test, lines_keep_their_wording)
{
    struct case_t
    {
        const char* name;
        std::function<void()> write;
        QStringList expected;
    };
    const std::vector<case_t> cases = {
        {"negative difference",
         [] { wim::write_fetch_time_warning_in_log(-7); },
         {"abnormal fetch time difference detected; skip offset correction this time; difference is -7"}},
        {"offset", [] { wim::write_offset_in_log(-3600); }, {"new offset is -3600"}},
        {"one file error", [] { wim::write_files_error_in_log("get_messages", 5); }, {"get_messages error is 5"}},
        {"no file errors",
         [] { wim::write_files_error_in_log("update_history", std::vector<std::pair<int64_t, int32_t>>{}); },
         {"update_history errors: "}},
        {"two file errors",
         [] {
             wim::write_files_error_in_log("update_history", {{10, 1}, {-2, 3}});
         },
         {"update_history errors: ", "id: 10 error: 1;", "id: -2 error: 3;"}},
        {"holes, reason only",
         [] { wim::write_ignore_download_holes("c@x", "depth_tail"); },
         {"ignore download holes for c@x: depth_tail;"}},
        {"holes, error 0",
         [] { wim::write_ignore_download_holes("c@x", "is_request_obsolete", 0); },
         {"ignore download holes for c@x: is_request_obsolete; error: 0;"}},
        {"holes, request",
         [] {
             wim::write_ignore_download_holes("c@x", "!_first_request", std::nullopt, wim::hole_request_summary{-1, 30, 2});
         },
         {"ignore download holes for c@x: !_first_request; from: -1; depth: 30; recursion: 2"}},
        {"opened", [] { wim::write_add_opened_dialog("a%sb"); }, {"a%sb has been added to opened dialogs"}},
        {"closed", [] { wim::write_remove_opened_dialog("a"); }, {"a has been removed from opened dialogs"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing_support::log_capture log;
        c.write();
        QStringList lines;
        for (const auto& line : log.lines())
            for (const auto& e : c.expected)
                if (line.endsWith(e))
                    lines.push_back(e);
        EXPECT_EQ(lines, c.expected) << log.lines().join('\n').toStdString();
    }
}
