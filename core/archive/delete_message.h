#pragma once

#include <cstdint>
#include <string>

namespace core::archive
{
    // One deletion still to be sent to the service.
    struct delete_message
    {
        // Delete the chat's messages from message_id on.
        static constexpr int32_t operation_from = 2;
        static constexpr int32_t operation_for_me = 3;
        static constexpr int32_t operation_for_all = 4;

        delete_message() = default;
        // A deletion the user asked for: for every participant, or only for this user.
        delete_message(int64_t _message_id, std::string _internal_id, bool _for_all)
            : message_id(_message_id), internal_id(std::move(_internal_id)), operation(_for_all ? operation_for_all : operation_for_me)
        {
        }
        delete_message(std::string _contact, int64_t _message_id, std::string _internal_id, int32_t _operation)
            : contact(std::move(_contact)), message_id(_message_id), internal_id(std::move(_internal_id)), operation(_operation)
        {
        }

        bool is_for_all() const { return operation == operation_for_all; }

        std::string contact;
        int64_t message_id = -1;
        std::string internal_id;
        int32_t operation = 0;

        // The same deletion of the same message.
        bool operator==(const delete_message& _other) const { return message_id == _other.message_id && operation == _other.operation; }
        bool operator!=(const delete_message& _other) const { return !(*this == _other); }
    };
} // namespace core::archive
