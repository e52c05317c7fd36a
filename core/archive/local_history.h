#pragma once

#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dlg_state.h"
#include "draft.h"
#include "history_message.h"
#include "message_records_storage.h"
#include "not_sent_messages.h"
#include "pending_draft_contacts.h"
#include "reactions.h"

namespace core
{
    class async_executer;
    struct async_task_handlers;
} // namespace core

namespace core::archive
{
    // The archive service of one account: the chats' dialog states and the pending store. Only
    // the facade's thread touches it.
    class local_history : public std::enable_shared_from_this<local_history>
    {
    public:
        explicit local_history(std::filesystem::path _archive_path);
        virtual ~local_history();

        const std::filesystem::path& get_archive_path() const { return archive_path_; }

        // A default state for a chat never stored.
        dlg_state get_dlg_state(const std::string& _contact) const;
        void set_dlg_state(const std::string& _contact, const dlg_state& _state, dlg_state& _stored, dlg_state_changes& _changes);

        void insert_not_sent_message(const std::string& _contact, const not_sent_message_sptr& _message);
        // Drops the contact's pending messages that carry the request ids of _messages.
        void remove_messages_from_not_sent(const std::string& _contact, bool _force, const history_block& _messages);
        // Every pending message, all chats in id order, whose file is still to be uploaded.
        void get_pending_file_sharing(std::list<not_sent_message_sptr>& _out) const;

        // A record replaces the stored one of the same message.
        void insert_reactions(const std::string& _contact, const reactions_vector& _reactions);
        // The stored records of _ids, in their order; the ids with none go to _missing.
        void get_reactions(const std::string& _contact, const std::vector<int64_t>& _ids, reactions_vector& _found,
                           std::vector<int64_t>& _missing);
        // Drafts: one file per chat, "_draft1" in the chat's folder.
        draft get_draft(const std::string& _contact);
        // Keeps the newer of the stored draft and _draft.
        void set_draft(const std::string& _contact, const draft& _draft);
        // Chats whose drafts the service does not have yet, each with the local time of its draft.
        void add_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp);
        // The chat with the oldest draft left pending by an earlier run; empty when none.
        std::string get_next_pending_draft_contact();
        // A newer draft of the chat (a later local time) stays pending.
        void remove_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp);

    private:
        std::filesystem::path archive_path_;
        std::map<std::string, dlg_state> dlg_states_;
        std::map<std::string, std::vector<not_sent_message_sptr>> not_sent_;
        // The chat's folder in the archive.
        std::filesystem::path chat_folder(const std::string& _contact) const;
        reactions_storage& get_reactions_storage(const std::string& _contact);
        std::map<std::string, std::unique_ptr<reactions_storage>> reactions_;

        draft_storage& get_draft_storage(const std::string& _contact);
        std::map<std::string, std::unique_ptr<draft_storage>> drafts_;
        pending_draft_contacts& get_pending_drafts();
        // Read on first use, on the facade's thread.
        std::unique_ptr<pending_draft_contacts> pending_drafts_;
    };

    struct request_dlg_state_handler
    {
        std::function<void(const dlg_state&)> on_result = [](const dlg_state&) {};
    };

    struct set_dlg_state_handler
    {
        std::function<void(const dlg_state&, const dlg_state_changes&)> on_result = [](const dlg_state&, const dlg_state_changes&) {};
    };

    struct pending_messages_handler
    {
        std::function<void(const std::list<not_sent_message_sptr>&)> on_result = [](const std::list<not_sent_message_sptr>&) {};
    };

    struct reactions_handler
    {
        std::function<void(const reactions_vector& _found, const std::vector<int64_t>& _missing)> on_result =
            [](const reactions_vector&, const std::vector<int64_t>&) {};
    };

    struct request_draft_handler
    {
        std::function<void(const draft&)> on_result = [](const draft&) {};
    };

    struct request_pending_draft_contact_handler
    {
        std::function<void(const std::string&)> on_result = [](const std::string&) {};
    };

    // The session's door to the archive: every operation runs on the facade's own thread and
    // answers on the core thread through the handler it returns. Call it on the core thread only.
    class face : public std::enable_shared_from_this<face>
    {
    public:
        explicit face(const std::filesystem::path& _archive_path);
        ~face();

        std::shared_ptr<request_dlg_state_handler> get_dlg_state(const std::string& _contact, bool _debug = false);
        std::shared_ptr<set_dlg_state_handler> set_dlg_state(const std::string& _contact, const dlg_state& _state);

        std::shared_ptr<async_task_handlers> insert_not_sent_message(const std::string& _contact, const not_sent_message_sptr& _message);
        std::shared_ptr<async_task_handlers> remove_messages_from_not_sent(const std::string& _contact, bool _force,
                                                                           const history_block& _messages);
        std::shared_ptr<async_task_handlers> remove_messages_from_not_sent(const std::string& _contact, bool _force,
                                                                           const history_message_sptr& _message);
        std::shared_ptr<pending_messages_handler> get_pending_file_sharing();

        std::shared_ptr<async_task_handlers> insert_reactions(const std::string& _contact, reactions_vector _reactions);
        std::shared_ptr<reactions_handler> get_reactions(const std::string& _contact, std::vector<int64_t> _ids);
        std::shared_ptr<request_draft_handler> get_draft(const std::string& _contact);
        std::shared_ptr<async_task_handlers> set_draft(const std::string& _contact, const draft& _draft);
        std::shared_ptr<async_task_handlers> add_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp);
        // Answers an empty id when no draft is pending.
        std::shared_ptr<request_pending_draft_contact_handler> get_next_pending_draft_contact();
        std::shared_ptr<async_task_handlers> remove_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp);

        // Completes after every operation posted before it.
        std::shared_ptr<async_task_handlers> sync_with_history();

        // Blocks until every operation posted before it has run on the facade's thread; the
        // encryption switch rewrites the files only once nothing can still write the old mode.
        void wait_idle();

    private:
        // Runs _work on the facade's thread; the handlers hear 0 on the core thread once it ran.
        std::shared_ptr<async_task_handlers> run(std::function<void(local_history&)> _work, const char* _name);

        std::shared_ptr<local_history> history_;
        std::shared_ptr<async_executer> thread_;
    };
} // namespace core::archive
