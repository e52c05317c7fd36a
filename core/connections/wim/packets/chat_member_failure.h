#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

namespace core::wim
{
    // Why the service could not handle one member of a member operation.
    enum class chat_member_failure : int32_t
    {
        invalid = 0,
        user_waiting_for_approve = 1,
        user_must_join_by_link = 2,
        user_blocked_confirmation_required = 3,
        user_must_be_added_by_admin = 4,
        user_captcha = 5,
        user_already_added = 6,
        bot_setjoingroups_false = 7,
        user_not_found = 8,
        not_member = 9,
        user_is_blocked_already = 10,
        user_not_blocked = 11,
        permission_denied = 12,
        remote_federation_error = 13,
    };

    // Exact, case-sensitive match of the service's word; any other word is invalid.
    chat_member_failure chat_member_failure_from_string(std::string_view _word);

    // Member ids by failure reason, reasons in ascending order.
    using chat_member_failures = std::map<int32_t, std::vector<std::string>>;

    // The status code of a member operation that the service handled only in part.
    inline constexpr int32_t status_partial_success = 20070;

    // A JSON array of the member ids, in order.
    rapidjson::Value make_member_ids(const std::vector<std::string>& _members, rapidjson::Document::AllocatorType& _a);

    // Appends the entries of a partial success's "failures" array that carry a known "error" word
    // and a non-empty "id"; anything else is skipped.
    void read_chat_member_failures(const rapidjson::Value& _results, chat_member_failures& _failures);
} // namespace core::wim
