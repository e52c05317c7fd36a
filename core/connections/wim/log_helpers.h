#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace core::wim
{
    class fetch;

    // What a history-holes request says about itself in the log.
    struct hole_request_summary
    {
        int64_t from = -1;
        int64_t depth = 0;
        int32_t recursion = 0;
    };

    // The session's recurring log lines, in one wording. Any thread; no state.
    void write_fetch_time_warning_in_log(int64_t _difference);
    void write_offset_in_log(int64_t _offset);
    void write_time_offests_in_log(const std::shared_ptr<fetch>& _packet);
    void write_files_error_in_log(std::string_view _name, int32_t _error);
    // A heading, then one line per (id, error).
    void write_files_error_in_log(std::string_view _name, const std::vector<std::pair<int64_t, int32_t>>& _errors);
    void write_ignore_download_holes(std::string_view _contact, std::string_view _reason, std::optional<int32_t> _error = std::nullopt,
                                     std::optional<hole_request_summary> _request = std::nullopt);
    void write_add_opened_dialog(std::string_view _contact);
    void write_remove_opened_dialog(std::string_view _contact);
} // namespace core::wim
