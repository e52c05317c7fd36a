#include "core/connections/wim/mailbox_change.h"

#include "core/tools/record_helpers.h"

namespace core::wim
{
    using namespace core::tools::records;

    namespace
    {
        void read_count(const rapidjson::Value& _object, const char* _name, uint32_t& _out)
        {
            if (const auto v = find(_object, _name); v && v->IsUint())
                _out = v->GetUint();
        }

        // The embedded JSON text of a member, or null when the member is not a non-empty string.
        // A text that does not parse leaves a document that is no object, so every key stays at its default.
        bool parse_embedded(const rapidjson::Value& _field, const char* _name, rapidjson::Document& _doc)
        {
            const auto v = find(_field, _name);
            if (!v || !v->IsString() || v->GetStringLength() == 0)
                return false;
            _doc.Parse(v->GetString(), v->GetStringLength());
            return true;
        }
    } // namespace

    bool parse_mailbox_changes(const rapidjson::Value& _field, mailbox_changes& _changes)
    {
        const auto size_before = _changes.size();

        if (rapidjson::Document doc; parse_embedded(_field, "mailbox.status", doc))
        {
            auto change = std::make_shared<mailbox_status_change>();
            read_string(doc, "email", change->email_);
            read_count(doc, "unreadCount", change->unread_count_);
            _changes.push_back(std::move(change));
        }

        if (rapidjson::Document doc; parse_embedded(_field, "mailbox.messageReaded", doc))
        {
            auto change = std::make_shared<mailbox_read_change>();
            read_string(doc, "email", change->email_);
            read_string(doc, "uidl", change->uidl_);
            _changes.push_back(std::move(change));
        }

        if (rapidjson::Document doc; parse_embedded(_field, "mailbox.newMessage", doc))
        {
            auto change = std::make_shared<mailbox_new_mail_change>();
            read_string(doc, "email", change->email_);
            read_count(doc, "unreadCount", change->unread_count_);
            read_string(doc, "uidl", change->uidl_);
            read_string(doc, "from", change->from_);
            read_string(doc, "subject", change->subject_);
            _changes.push_back(std::move(change));
        }

        return _changes.size() > size_before;
    }
} // namespace core::wim
