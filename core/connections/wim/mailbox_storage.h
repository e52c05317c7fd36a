#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <rapidjson/document.h>

#include "core/connections/wim/mailbox_change.h"

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // One row of the storage.
    struct mailbox
    {
        std::string email_;
        uint32_t unread_count_ = 0;
    };

    // Unread counts of the e-mail mailboxes bound to the account: per address, the last count a
    // status or new-mail change reported. Counts are replaced, never added up.
    class mailbox_storage
    {
    public:
        // Receives each GUI collection with its kind: status ("mailboxes/status") or new_mail ("mailboxes/new").
        using callback = std::function<void(core::coll_helper, mailbox_change::type)>;

        bool is_changed() const { return changed_; }
        void set_changed(bool _changed) { changed_ = _changed; }

        // Applies the changes in order; marks the storage changed even when none counts.
        void process(const mailbox_changes& _changes, const callback& _callback);

        // The whole table under "mailboxes".
        void serialize(core::coll_helper& _coll) const;
        // The file form.
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        // Reads a parsed file: 0 when it held a table, -1 otherwise (the table then stays as it was).
        int32_t unserialize(const rapidjson::Value& _node);
        // Reads the file; -1 when it cannot be read or holds no table.
        int32_t load(const std::filesystem::path& _path);

        const std::map<std::string, mailbox>& get_mailboxes() const { return mailboxes_; }

    private:
        bool changed_ = false;
        std::map<std::string, mailbox> mailboxes_;
    };
} // namespace core::wim
