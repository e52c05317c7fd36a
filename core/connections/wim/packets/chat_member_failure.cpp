#include "chat_member_failure.h"

#include <utility>

#include "core/tools/record_helpers.h"

namespace core::wim
{
    chat_member_failure chat_member_failure_from_string(std::string_view _word)
    {
        static const std::pair<std::string_view, chat_member_failure> words[] = {
            {"user_waiting_for_approve", chat_member_failure::user_waiting_for_approve},
            {"user_must_join_by_link", chat_member_failure::user_must_join_by_link},
            {"user_blocked_confirmation_required", chat_member_failure::user_blocked_confirmation_required},
            {"user_must_be_added_by_admin", chat_member_failure::user_must_be_added_by_admin},
            {"user_captcha", chat_member_failure::user_captcha},
            {"user_already_added", chat_member_failure::user_already_added},
            {"bot_setjoingroups_false", chat_member_failure::bot_setjoingroups_false},
            {"user_not_found", chat_member_failure::user_not_found},
            {"not_member", chat_member_failure::not_member},
            {"user_is_blocked_already", chat_member_failure::user_is_blocked_already},
            {"user_not_blocked", chat_member_failure::user_not_blocked},
            {"permission_denied", chat_member_failure::permission_denied},
            {"remote_federation_error", chat_member_failure::remote_federation_error},
        };
        for (const auto& [word, failure] : words)
        {
            if (word == _word)
                return failure;
        }
        return chat_member_failure::invalid;
    }

    rapidjson::Value make_member_ids(const std::vector<std::string>& _members, rapidjson::Document::AllocatorType& _a)
    {
        rapidjson::Value ids(rapidjson::kArrayType);
        ids.Reserve(rapidjson::SizeType(_members.size()), _a);
        for (const auto& id : _members)
            ids.PushBack(tools::records::make_string(id, _a), _a);
        return ids;
    }

    void read_chat_member_failures(const rapidjson::Value& _results, chat_member_failures& _failures)
    {
        using namespace tools::records;
        const auto list = find(_results, "failures");
        if (!list || !list->IsArray())
            return;
        for (const auto& element : list->GetArray())
        {
            std::string word;
            std::string id;
            if (!read_string(element, "error", word) || !read_string(element, "id", id) || id.empty())
                continue;
            const auto reason = chat_member_failure_from_string(word);
            if (reason == chat_member_failure::invalid)
                continue;
            _failures[int32_t(reason)].push_back(std::move(id));
        }
    }
} // namespace core::wim
