#include "chat_event_reader.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common.shared/tasks/task_enums.h"
#include "core/tools/record_helpers.h"

namespace core::archive
{
    namespace
    {
        // Members of another JSON type than expected count as absent throughout.

        using tools::records::find;

        const rapidjson::Value* object_member(const rapidjson::Value& _object, const char* _name)
        {
            const auto value = find(_object, _name);
            return value && value->IsObject() ? value : nullptr;
        }

        std::optional<std::string> event_string_member(const rapidjson::Value& _object, const char* _name)
        {
            std::string value;
            if (!tools::records::read_string(_object, _name, value))
                return std::nullopt;
            return value;
        }

        std::optional<bool> flag_member(const rapidjson::Value& _object, const char* _name)
        {
            const auto value = find(_object, _name);
            return value ? tools::records::as_flag(*value) : std::nullopt;
        }

        std::string sender_of(const rapidjson::Value& _object)
        {
            return event_string_member(_object, "sender").value_or(std::string());
        }

        bool is_channel(const rapidjson::Value& _object)
        {
            const auto type = find(_object, "type");
            return type && type->IsString() && std::string_view(type->GetString(), type->GetStringLength()) == "channel";
        }

        // Tags list: set only by a non-empty array; non-strings are skipped.
        std::optional<std::vector<std::string>> tags_member(const rapidjson::Value& _object, const char* _name)
        {
            const auto value = find(_object, _name);
            if (!value || !value->IsArray() || value->Empty())
                return std::nullopt;
            std::vector<std::string> tags;
            for (const auto& tag : value->GetArray())
            {
                if (tag.IsString())
                    tags.emplace_back(tag.GetString(), tag.GetStringLength());
            }
            return tags;
        }

        constexpr std::array<std::string_view, 6> task_change_names = {
            "taskStatusChanged", "taskAssigneeChanged", "taskEndDateChanged",
            "taskTitleChanged",  "taskTagsChanged",     "taskPriorityChanged",
        };

        constexpr std::array<const char*, 9> chat_info_names = {
            "name", "rules", "avatarLastModified", "about", "stamp", "joinModeration", "public", "trustRequired", "threadsEnabled",
        };

        bool has_member(const rapidjson::Value& _object, const char* _name)
        {
            return find(_object, _name) != nullptr;
        }
    } // namespace

    chat_event_class classify_chat_event(const rapidjson::Value& _message)
    {
        if (!_message.IsObject())
            return chat_event_class::none;

        if (has_member(_message, "addedToBuddyList"))
            return chat_event_class::added_to_buddy_list;
        if (has_member(_message, "buddyReg"))
            return chat_event_class::buddy_reg;
        if (has_member(_message, "bday"))
            return chat_event_class::birthday;
        if (has_member(_message, "buddyFound"))
            return chat_event_class::buddy_found;

        if (const auto chat = object_member(_message, "chat"))
        {
            if (const auto info = object_member(*chat, "modifiedInfo"))
            {
                for (const auto name : chat_info_names)
                {
                    if (has_member(*info, name))
                        return chat_event_class::chat_info;
                }
            }
            if (has_member(*chat, "memberEvent"))
                return chat_event_class::member_event;
        }

        if (const auto event = object_member(_message, "event"))
        {
            if (const auto type = event_string_member(*event, "type"))
            {
                if (*type == "warnAboutStranger")
                    return chat_event_class::warn_about_stranger;
                if (*type == "noLongerStranger")
                    return chat_event_class::no_longer_stranger;
                if (*type == "statusReply")
                    return chat_event_class::status_reply;
                if (*type == "customStatusReply")
                    return chat_event_class::custom_status_reply;
                for (const auto name : task_change_names)
                {
                    if (*type == name)
                        return chat_event_class::task;
                }
                if (*type == "communicationRestricted")
                    return chat_event_class::communication_restricted;
            }
        }

        const auto text = event_string_member(_message, "text");
        if (text && !text->empty() && !has_member(_message, "voip") &&
            event_string_member(_message, "class") == std::optional<std::string>("event"))
            return chat_event_class::generic;

        return chat_event_class::none;
    }

    chat_event_type member_event_type(std::string_view _name)
    {
        static constexpr std::pair<std::string_view, chat_event_type> names[] = {
            {"addMembers", chat_event_type::mchat_add_members},
            {"invite", chat_event_type::mchat_invite},
            {"leave", chat_event_type::mchat_leave},
            {"delMembers", chat_event_type::mchat_del_members},
            {"kicked", chat_event_type::mchat_kicked},
            {"admGranted", chat_event_type::mchat_adm_granted},
            {"admRevoked", chat_event_type::mchat_adm_revoked},
            {"allowedToWrite", chat_event_type::mchat_allowed_to_write},
            {"disallowedToWrite", chat_event_type::mchat_disallowed_to_write},
            {"waitingForApprove", chat_event_type::mchat_waiting_for_approve},
            {"joiningApproved", chat_event_type::mchat_joining_approved},
            {"joiningRejected", chat_event_type::mchat_joining_rejected},
            {"waitingCanceled", chat_event_type::mchat_joining_canceled},
        };
        for (const auto& [name, type] : names)
        {
            if (name == _name)
                return type;
        }
        return chat_event_type::invalid;
    }

    std::shared_ptr<chat_event_data> read_member_event(const rapidjson::Value& _chat)
    {
        auto sender = sender_of(_chat);
        if (sender.empty())
            return nullptr;
        const auto channel = is_channel(_chat);

        const auto member_event = object_member(_chat, "memberEvent");
        if (!member_event)
            return nullptr;
        const auto name = event_string_member(*member_event, "type");
        if (!name)
            return nullptr;
        const auto type = member_event_type(*name);
        if (type == chat_event_type::invalid)
            return nullptr;

        std::vector<std::string> members;
        if (const auto list = find(*member_event, "members"); list && list->IsArray())
        {
            for (const auto& member : list->GetArray())
            {
                if (member.IsString() && member.GetStringLength() != 0)
                    members.emplace_back(member.GetString(), member.GetStringLength());
            }
        }

        auto event = std::make_shared<chat_event_data>(type);
        event->set_sender(std::move(sender));
        event->set_channel(channel);
        event->set_members(std::move(members));
        if (auto requested_by = event_string_member(*member_event, "requestedBy"))
            event->set_requested_by(std::move(*requested_by));
        return event;
    }

    std::shared_ptr<chat_event_data> read_chat_info_change(const rapidjson::Value& _chat)
    {
        auto sender = sender_of(_chat);
        if (sender.empty())
            return nullptr;
        const auto channel = is_channel(_chat);

        const auto info = object_member(_chat, "modifiedInfo");
        if (!info)
            return nullptr;

        // The service names one change per message; should it name several, the last of this order stands alone.
        std::shared_ptr<chat_event_data> event;
        const auto make = [&event](chat_event_type _type) {
            event = std::make_shared<chat_event_data>(_type);
            return event.get();
        };
        if (auto value = event_string_member(*info, "name"))
            make(chat_event_type::chat_name_modified)->set_new_name(std::move(*value));
        if (has_member(*info, "avatarLastModified"))
            make(chat_event_type::avatar_modified);
        if (auto value = event_string_member(*info, "about"))
            make(chat_event_type::chat_description_modified)->set_new_description(std::move(*value));
        if (auto value = event_string_member(*info, "rules"))
            make(chat_event_type::chat_rules_modified)->set_new_rules(std::move(*value));
        if (auto value = event_string_member(*info, "stamp"))
            make(chat_event_type::chat_stamp_modified)->set_new_stamp(std::move(*value));
        if (const auto value = flag_member(*info, "joinModeration"))
            make(chat_event_type::chat_join_moderation_modified)->set_new_join_moderation(*value);
        if (const auto value = flag_member(*info, "public"))
            make(chat_event_type::chat_public_modified)->set_new_public(*value);
        if (const auto value = flag_member(*info, "trustRequired"))
            make(chat_event_type::chat_trust_required_modified)->set_new_trust_required(*value);
        if (const auto value = flag_member(*info, "threadsEnabled"))
            make(chat_event_type::chat_threads_enabled_modified)->set_new_threads_enabled(*value);

        if (event)
        {
            event->set_sender(std::move(sender));
            event->set_channel(channel);
        }
        return event;
    }

    std::shared_ptr<chat_event_data> read_status_reply(const rapidjson::Value& _event)
    {
        auto event = std::make_shared<chat_event_data>(chat_event_type::status_reply);
        if (const auto reply = object_member(_event, "statusReply"))
        {
            event->set_sender(sender_of(*reply));
            if (auto status = event_string_member(*reply, "senderStatus"))
                event->set_sender_status(std::move(*status));
            if (auto status = event_string_member(*reply, "ownerStatus"))
                event->set_owner_status(std::move(*status));
        }
        return event;
    }

    std::shared_ptr<chat_event_data> read_custom_status_reply(const rapidjson::Value& _event)
    {
        auto event = std::make_shared<chat_event_data>(chat_event_type::custom_status_reply);
        if (const auto reply = object_member(_event, "customStatusReply"))
        {
            event->set_sender(sender_of(*reply));
            if (const auto status = object_member(*reply, "senderStatus"))
            {
                if (auto media = event_string_member(*status, "media"))
                    event->set_sender_status(std::move(*media));
                if (auto text = event_string_member(*status, "text"))
                    event->set_sender_status_description(std::move(*text));
            }
            if (const auto status = object_member(*reply, "ownerStatus"))
            {
                if (auto media = event_string_member(*status, "media"))
                    event->set_owner_status(std::move(*media));
                if (auto text = event_string_member(*status, "text"))
                    event->set_owner_status_description(std::move(*text));
            }
        }
        return event;
    }

    std::shared_ptr<chat_event_data> read_task_event(const rapidjson::Value& _event)
    {
        auto event = std::make_shared<chat_event_data>(chat_event_type::task_changed);
        const auto data = object_member(_event, "data");
        if (!data)
            return event;

        task_event_data task_event;
        auto& change = task_event.change;
        task_event.editor = event_string_member(*data, "user").value_or(std::string());
        change.title = event_string_member(*data, "title");
        change.assignee = event_string_member(*data, "assignee");
        if (const auto status = event_string_member(*data, "status"))
            change.status = static_cast<int32_t>(core::tasks::status_from_string(*status));
        if (const auto time = find(*data, "time"); time && time->IsInt64())
            change.set_end_time(time->GetInt64());
        if (const auto priority = event_string_member(*data, "priority"))
            change.priority = static_cast<int32_t>(core::tasks::priority_from_string(*priority));
        change.added_tags = tags_member(*data, "addedTags");
        change.removed_tags = tags_member(*data, "removedTags");
        event->set_task_event(std::move(task_event));
        return event;
    }

    std::shared_ptr<chat_event_data> make_generic_event(const rapidjson::Value& _text)
    {
        auto event = std::make_shared<chat_event_data>(chat_event_type::generic);
        if (_text.IsString())
            event->set_generic_text(std::string(_text.GetString(), _text.GetStringLength()));
        return event;
    }

    std::shared_ptr<chat_event_data> make_chat_event(chat_event_type _type)
    {
        return std::make_shared<chat_event_data>(_type);
    }

    std::shared_ptr<chat_event_data> read_chat_event(const rapidjson::Value& _message, std::string_view _owner_aimid)
    {
        static const rapidjson::Value no_value;
        const auto text = [&_message]() -> const rapidjson::Value& {
            const auto value = find(_message, "text");
            return value ? *value : no_value;
        };
        const auto chat = [&_message]() -> const rapidjson::Value& {
            const auto value = object_member(_message, "chat");
            return value ? *value : no_value;
        };
        const auto event = [&_message]() -> const rapidjson::Value& {
            const auto value = object_member(_message, "event");
            return value ? *value : no_value;
        };

        switch (classify_chat_event(_message))
        {
        case chat_event_class::added_to_buddy_list:
        {
            auto result = make_chat_event(chat_event_type::added_to_buddy_list);
            result->set_sender(std::string(_owner_aimid));
            return result;
        }
        case chat_event_class::buddy_reg:
            return make_chat_event(chat_event_type::buddy_reg);
        case chat_event_class::birthday:
            return make_chat_event(chat_event_type::birthday);
        case chat_event_class::buddy_found:
            return make_chat_event(chat_event_type::buddy_found);
        case chat_event_class::chat_info:
            return read_chat_info_change(chat());
        case chat_event_class::member_event:
            return read_member_event(chat());
        case chat_event_class::warn_about_stranger:
            return make_chat_event(chat_event_type::warn_about_stranger);
        case chat_event_class::no_longer_stranger:
            return make_chat_event(chat_event_type::no_longer_stranger);
        case chat_event_class::status_reply:
            return read_status_reply(event());
        case chat_event_class::custom_status_reply:
            return read_custom_status_reply(event());
        case chat_event_class::task:
        {
            auto result = read_task_event(event());
            // A task event that changes nothing is shown as the service's own text.
            if (!result->get_task_event().change.has_changes())
                return make_generic_event(text());
            return result;
        }
        case chat_event_class::communication_restricted:
            return make_chat_event(chat_event_type::communication_restricted);
        case chat_event_class::generic:
            return make_generic_event(text());
        case chat_event_class::none:
            break;
        }
        return nullptr;
    }
} // namespace core::archive
