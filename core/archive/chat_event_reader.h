#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <rapidjson/document.h>

#include "core/archive/chat_event_data.h"

namespace core::archive
{
    // What kind of service event a message object of the history JSON stands for.
    enum class chat_event_class : int32_t
    {
        none = 1,
        added_to_buddy_list = 2,
        chat_info = 3,
        member_event = 4,
        buddy_reg = 5,
        buddy_found = 6,
        birthday = 7,
        generic = 8,
        warn_about_stranger = 9,
        no_longer_stranger = 10,
        status_reply = 11,
        custom_status_reply = 12,
        task = 13,
        communication_restricted = 14,
    };

    // The first sign of an event that the message object carries.
    chat_event_class classify_chat_event(const rapidjson::Value& _message);

    // The event type of a member-event name; invalid for a name the service does not define.
    chat_event_type member_event_type(std::string_view _name);

    // Null when the "chat" object lacks a sender or a known member event.
    std::shared_ptr<chat_event_data> read_member_event(const rapidjson::Value& _chat);
    // Null when the "chat" object lacks a sender or a known changed property.
    std::shared_ptr<chat_event_data> read_chat_info_change(const rapidjson::Value& _chat);

    std::shared_ptr<chat_event_data> read_status_reply(const rapidjson::Value& _event);
    std::shared_ptr<chat_event_data> read_custom_status_reply(const rapidjson::Value& _event);
    std::shared_ptr<chat_event_data> read_task_event(const rapidjson::Value& _event);

    // A non-string value gives an empty text.
    std::shared_ptr<chat_event_data> make_generic_event(const rapidjson::Value& _text);
    std::shared_ptr<chat_event_data> make_chat_event(chat_event_type _type);

    // The event a message object stands for, or null; _owner_aimid is the dialog the message belongs to.
    std::shared_ptr<chat_event_data> read_chat_event(const rapidjson::Value& _message, std::string_view _owner_aimid);
} // namespace core::archive
