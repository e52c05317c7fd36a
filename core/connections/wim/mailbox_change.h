#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace core::wim
{
    // One change of an e-mail mailbox bound to the account, as a "notification" event carries it.
    struct mailbox_change
    {
        enum class type
        {
            status = 0,
            new_mail = 1,
            read = 2,
        };

        explicit mailbox_change(type _type) : type_(_type) {}
        virtual ~mailbox_change() = default;

        virtual uint32_t unread_count() const { return 0; }

        const type type_;
        std::string email_;
    };

    struct mailbox_status_change : mailbox_change
    {
        mailbox_status_change() : mailbox_change(type::status) {}
        uint32_t unread_count() const override { return unread_count_; }

        uint32_t unread_count_ = 0;
    };

    struct mailbox_new_mail_change : mailbox_change
    {
        mailbox_new_mail_change() : mailbox_change(type::new_mail) {}
        uint32_t unread_count() const override { return unread_count_; }

        uint32_t unread_count_ = 0;
        std::string uidl_;
        std::string from_;
        std::string subject_;
    };

    struct mailbox_read_change : mailbox_change
    {
        mailbox_read_change() : mailbox_change(type::read) {}

        std::string uidl_;
    };

    using mailbox_changes = std::vector<std::shared_ptr<mailbox_change>>;

    // Reads the mailbox changes of one element of a "notification" event's "fields" and appends them;
    // true when at least one was appended.
    bool parse_mailbox_changes(const rapidjson::Value& _field, mailbox_changes& _changes);
} // namespace core::wim
