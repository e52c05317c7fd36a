#include "local_history.h"

#include <algorithm>
#include <future>
#include <iterator>
#include <type_traits>

#include <QtGlobal>

#include "core/async_task.h"
#include "core/configuration/app_config.h"
#include "core/tools/path_escape.h"

namespace core::archive
{
    local_history::local_history(std::filesystem::path _archive_path) : archive_path_(std::move(_archive_path)) {}

    local_history::~local_history() = default;

    dlg_state local_history::get_dlg_state(const std::string& _contact) const
    {
        const auto it = dlg_states_.find(_contact);
        return it == dlg_states_.end() ? dlg_state() : it->second;
    }

    void local_history::set_dlg_state(const std::string& _contact, const dlg_state& _state, dlg_state& _stored, dlg_state_changes&)
    {
        auto& stored = dlg_states_[_contact];
        stored = _state;
        _stored = stored;
    }

    void local_history::insert_not_sent_message(const std::string& _contact, const not_sent_message_sptr& _message)
    {
        if (_message)
            not_sent_[_contact].push_back(_message);
    }

    void local_history::remove_messages_from_not_sent(const std::string& _contact, bool, const history_block& _messages)
    {
        const auto it = not_sent_.find(_contact);
        if (it == not_sent_.end())
            return;
        auto& list = it->second;
        for (const auto& message : _messages)
        {
            if (!message)
                continue;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&message](const not_sent_message_sptr& _entry)
                                      { return _entry->get_internal_id() == message->get_internal_id(); }),
                       list.end());
        }
    }

    void local_history::get_pending_file_sharing(std::list<not_sent_message_sptr>& _out) const
    {
        for (const auto& [contact, list] : not_sent_)
        {
            for (const auto& entry : list)
            {
                if (entry->is_file_sharing())
                    _out.push_back(entry);
            }
        }
    }

    std::filesystem::path local_history::chat_folder(const std::string& _contact) const
    {
        auto folder = _contact;
        std::replace(folder.begin(), folder.end(), '|', '_');
        // the id comes from outside: it must stay one folder below the archive
        return archive_path_ / tools::escape_path_component(folder);
    }

    reactions_storage& local_history::get_reactions_storage(const std::string& _contact)
    {
        auto& storage = reactions_[_contact];
        if (!storage)
        {
            const auto folder = chat_folder(_contact);
            storage = std::make_unique<reactions_storage>(folder / "_reactions_idx1", folder / "_reactions_db1");
        }
        return *storage;
    }

    void local_history::insert_reactions(const std::string& _contact, const reactions_vector& _reactions)
    {
        reactions_vector records;
        records.reserve(_reactions.size());
        // a record names its message; one without cannot be found again
        std::copy_if(_reactions.begin(), _reactions.end(), std::back_inserter(records), [](const auto& _r) { return _r.msg_id != 0; });
        if (!records.empty())
            get_reactions_storage(_contact).insert(records);
    }

    void local_history::get_reactions(const std::string& _contact, const std::vector<int64_t>& _ids, reactions_vector& _found,
                                      std::vector<int64_t>& _missing)
    {
        get_reactions_storage(_contact).get(_ids, _found, _missing);
    }

    draft_storage& local_history::get_draft_storage(const std::string& _contact)
    {
        auto& storage = drafts_[_contact];
        if (!storage)
            storage = std::make_unique<draft_storage>(chat_folder(_contact) / "_draft1");
        return *storage;
    }

    draft local_history::get_draft(const std::string& _contact)
    {
        return get_draft_storage(_contact).get_draft();
    }

    void local_history::set_draft(const std::string& _contact, const draft& _draft)
    {
        get_draft_storage(_contact).update(_draft);
    }

    pending_draft_contacts& local_history::get_pending_drafts()
    {
        if (!pending_drafts_)
            pending_drafts_ = std::make_unique<pending_draft_contacts>(archive_path_ / "pending.drafts.db");
        return *pending_drafts_;
    }

    void local_history::add_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp)
    {
        get_pending_drafts().add(_contact, _local_timestamp);
    }

    std::string local_history::get_next_pending_draft_contact()
    {
        return get_pending_drafts().get_next();
    }

    void local_history::remove_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp)
    {
        get_pending_drafts().remove(_contact, _local_timestamp);
    }

    face::face(const std::filesystem::path& _archive_path) : history_(std::make_shared<local_history>(_archive_path))
    {
        const auto options = configuration::get_app_config();
        thread_ = std::make_shared<async_executer>("face", 1, options && options->is_task_trace_enabled());
    }

    face::~face()
    {
        // the executer runs what is queued and joins before the history is released
        thread_.reset();
    }

    namespace
    {
        // Reads a value on the facade's thread and hands it to the handler on the core thread.
        template <class Handler, class Read>
        std::shared_ptr<Handler> answer(async_executer& _thread, std::shared_ptr<local_history> _history, Read _read, const char* _name)
        {
            using value_type = std::decay_t<decltype(_read(*_history))>;
            auto handler = std::make_shared<Handler>();
            auto value = std::make_shared<value_type>();
            _thread.run_async_function(
                       [history = std::move(_history), value, read = std::move(_read)]()
                       {
                           *value = read(*history);
                           return 0;
                       },
                       _name)
                ->on_result = [handler, value](int32_t)
            {
                if (handler->on_result)
                    handler->on_result(*value);
            };
            return handler;
        }
    } // namespace

    std::shared_ptr<request_dlg_state_handler> face::get_dlg_state(const std::string& _contact, bool _debug)
    {
        return answer<request_dlg_state_handler>(
            *thread_, history_,
            [_contact, _debug](local_history& _history)
            {
                if (_debug)
                    qDebug(" -> get_dlg_state(%s)", _contact.c_str());
                return _history.get_dlg_state(_contact);
            },
            "face::get_dlg_state");
    }

    std::shared_ptr<set_dlg_state_handler> face::set_dlg_state(const std::string& _contact, const dlg_state& _state)
    {
        auto handler = std::make_shared<set_dlg_state_handler>();
        auto stored = std::make_shared<dlg_state>();
        auto changes = std::make_shared<dlg_state_changes>();
        thread_->run_async_function(
                   [history = history_, stored, changes, _contact, _state]()
                   {
                       history->set_dlg_state(_contact, _state, *stored, *changes);
                       return 0;
                   },
                   "face::set_dlg_state")
            ->on_result = [handler, stored, changes](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*stored, *changes);
        };
        return handler;
    }

    std::shared_ptr<async_task_handlers> face::run(std::function<void(local_history&)> _work, const char* _name)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        thread_->run_async_function(
                   [history = history_, work = std::move(_work)]()
                   {
                       work(*history);
                       return 0;
                   },
                   _name)
            ->on_result = [handlers](int32_t _result)
        {
            if (handlers->on_result)
                handlers->on_result(_result);
        };
        return handlers;
    }

    std::shared_ptr<async_task_handlers> face::insert_not_sent_message(const std::string& _contact, const not_sent_message_sptr& _message)
    {
        return run([_contact, _message](local_history& _history) { _history.insert_not_sent_message(_contact, _message); },
                   "face::insert_not_sent_message");
    }

    std::shared_ptr<async_task_handlers> face::remove_messages_from_not_sent(const std::string& _contact, bool _force,
                                                                             const history_block& _messages)
    {
        return run([_contact, _force, _messages](local_history& _history)
                   { _history.remove_messages_from_not_sent(_contact, _force, _messages); },
                   "face::remove_messages_from_not_sent");
    }

    std::shared_ptr<async_task_handlers> face::remove_messages_from_not_sent(const std::string& _contact, bool _force,
                                                                             const history_message_sptr& _message)
    {
        return remove_messages_from_not_sent(_contact, _force, history_block{_message});
    }

    std::shared_ptr<pending_messages_handler> face::get_pending_file_sharing()
    {
        // always answered, also with an empty list
        return answer<pending_messages_handler>(
            *thread_, history_,
            [](local_history& _history)
            {
                std::list<not_sent_message_sptr> messages;
                _history.get_pending_file_sharing(messages);
                return messages;
            },
            "face::get_pending_file_sharing");
    }

    std::shared_ptr<async_task_handlers> face::insert_reactions(const std::string& _contact, reactions_vector _reactions)
    {
        return run([_contact, reactions = std::move(_reactions)](local_history& _history) { _history.insert_reactions(_contact, reactions); },
                   "face::insert_reactions");
    }

    std::shared_ptr<reactions_handler> face::get_reactions(const std::string& _contact, std::vector<int64_t> _ids)
    {
        auto handler = std::make_shared<reactions_handler>();
        auto found = std::make_shared<reactions_vector>();
        auto missing = std::make_shared<std::vector<int64_t>>();
        thread_->run_async_function(
                   [history = history_, _contact, ids = std::move(_ids), found, missing]()
                   {
                       history->get_reactions(_contact, ids, *found, *missing);
                       return 0;
                   },
                   "face::get_reactions")
            ->on_result = [handler, found, missing](int32_t) { handler->on_result(*found, *missing); };
        return handler;
    }

    std::shared_ptr<request_draft_handler> face::get_draft(const std::string& _contact)
    {
        return answer<request_draft_handler>(
            *thread_, history_, [_contact](local_history& _history) { return _history.get_draft(_contact); }, "face::get_draft");
    }

    std::shared_ptr<async_task_handlers> face::set_draft(const std::string& _contact, const draft& _draft)
    {
        return run([_contact, _draft](local_history& _history) { _history.set_draft(_contact, _draft); }, "face::set_draft");
    }

    std::shared_ptr<async_task_handlers> face::add_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp)
    {
        return run([_contact, _local_timestamp](local_history& _history) { _history.add_pending_draft_contact(_contact, _local_timestamp); },
                   "face::add_pending_draft_contact");
    }

    std::shared_ptr<request_pending_draft_contact_handler> face::get_next_pending_draft_contact()
    {
        return answer<request_pending_draft_contact_handler>(
            *thread_, history_, [](local_history& _history) { return _history.get_next_pending_draft_contact(); },
            "face::get_next_pending_draft_contact");
    }

    std::shared_ptr<async_task_handlers> face::remove_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp)
    {
        return run([_contact, _local_timestamp](local_history& _history)
                   { _history.remove_pending_draft_contact(_contact, _local_timestamp); },
                   "face::remove_pending_draft_contact");
    }

    void face::wait_idle()
    {
        auto idle = std::make_shared<std::promise<void>>();
        auto done = idle->get_future();
        thread_->run_async_function(
            [idle]()
            {
                idle->set_value();
                return 0;
            },
            "face::wait_idle");
        done.wait();
    }

    std::shared_ptr<async_task_handlers> face::sync_with_history()
    {
        return run([](local_history&) {}, "face::sync_with_history");
    }
} // namespace core::archive
