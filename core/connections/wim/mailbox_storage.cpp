#include "core/connections/wim/mailbox_storage.h"

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/wim_im.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    using namespace core::tools::records;

    namespace
    {
        coll_helper make_collection()
        {
            return coll_helper(new collection(), true);
        }
    } // namespace

    void mailbox_storage::process(const mailbox_changes& _changes, const callback& _callback)
    {
        changed_ = true;

        for (const auto& change : _changes)
        {
            if (!change)
                continue;

            switch (change->type_)
            {
            case mailbox_change::type::status:
            {
                const bool is_new = mailboxes_.find(change->email_) == mailboxes_.end();
                mailboxes_[change->email_] = mailbox{change->email_, change->unread_count()};

                coll_helper coll = make_collection();
                serialize(coll);
                coll.set_value_as_bool("init", is_new);
                if (_callback)
                    _callback(coll, mailbox_change::type::status);
                break;
            }
            case mailbox_change::type::new_mail:
            {
                const auto& mail = static_cast<const mailbox_new_mail_change&>(*change);
                mailboxes_[mail.email_] = mailbox{mail.email_, mail.unread_count()};

                coll_helper coll = make_collection();
                const auto set = [&coll](std::string_view _name, const std::string& _value)
                {
                    if (!_value.empty())
                        coll.set_value_as_string(_name, _value);
                };
                set("email", mail.email_);
                set("from", mail.from_);
                set("subj", mail.subject_);
                set("uidl", mail.uidl_);
                if (_callback)
                    _callback(coll, mailbox_change::type::new_mail);

                coll_helper counts = make_collection();
                serialize(counts);
                if (_callback)
                    _callback(counts, mailbox_change::type::status);
                break;
            }
            default:
                break;
            }
        }
    }

    void mailbox_storage::serialize(coll_helper& _coll) const
    {
        std::vector<coll_helper> rows;
        rows.reserve(mailboxes_.size());
        for (const auto& [email, row] : mailboxes_)
        {
            auto child = make_child(_coll);
            if (!row.email_.empty())
                child.set_value_as_string("email", row.email_);
            // The collection has no unsigned number: the count travels bit for bit.
            child.set_value_as_int("unreads", static_cast<int32_t>(row.unread_count_));
            rows.push_back(std::move(child));
        }
        add_collection_array(_coll, "mailboxes", rows);
    }

    void mailbox_storage::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        if (!_node.IsObject())
            _node.SetObject();
        rapidjson::Value rows(rapidjson::kArrayType);
        rows.Reserve(rapidjson::SizeType(mailboxes_.size()), _a);
        for (const auto& [email, row] : mailboxes_)
        {
            rapidjson::Value object(rapidjson::kObjectType);
            add_string(object, "email", row.email_, _a);
            object.AddMember("unreadCount", row.unread_count_, _a);
            rows.PushBack(object, _a);
        }
        _node.AddMember("mailboxes", rows, _a);
    }

    int32_t mailbox_storage::unserialize(const rapidjson::Value& _node)
    {
        const auto rows = find(_node, "mailboxes");
        if (!rows || !rows->IsArray())
            return -1;

        for (const auto& element : rows->GetArray())
        {
            std::string email;
            if (!read_string(element, "email", email) || email.empty())
                continue;
            uint32_t count = 0;
            if (const auto v = find(element, "unreadCount"); v && v->IsUint())
                count = v->GetUint();
            mailboxes_[email] = mailbox{email, count};
        }
        return 0;
    }

    int32_t mailbox_storage::load(const std::filesystem::path& _path)
    {
        return cache_detail::load_from_disk(_path, [this](rapidjson::Document& _doc) { return unserialize(_doc); });
    }
} // namespace core::wim
