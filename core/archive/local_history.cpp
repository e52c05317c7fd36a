#include "local_history.h"

#include <algorithm>
#include <future>
#include <iterator>
#include <type_traits>

#include <QtGlobal>

#include "contact_archive.h"
#include "core/async_task.h"
#include "core/configuration/app_config.h"
#include "core/tools/path_escape.h"

namespace core::archive
{
    local_history::local_history(std::filesystem::path _archive_path)
        : archive_path_(std::move(_archive_path)),
          pending_operations_(std::make_unique<pending_operations>(archive_path_ / "pending.db", archive_path_ / "pending.delete.db")),
          pending_drafts_(std::make_unique<pending_draft_contacts>(archive_path_ / "pending.drafts.db"))
    {
    }

    local_history::~local_history() = default;

    std::shared_ptr<contact_archive> local_history::get_contact_archive(const std::string& _contact)
    {
        // the facade's thread holds the mutex already; the registry is changed only there
        auto& archive = archives_[_contact];
        if (!archive)
            archive = std::make_shared<contact_archive>(contact_archive::chat_folder(archive_path_, _contact), _contact);
        return archive;
    }

    int64_t local_history::get_last_message_id(const std::string& _contact)
    {
        std::lock_guard lock(mutex_);
        return get_contact_archive(_contact)->last_id();
    }

    int32_t local_history::free_dialog(const std::string& _contact)
    {
        const auto archive = get_contact_archive(_contact);
        if (archive->is_data_file_too_big())
        {
            // only the history: messages and deletions not yet sent must still reach the service
            archive->drop_history();
            return 1;
        }
        archive->free_dialog();
        return 0;
    }

    std::pair<int64_t, int64_t> local_history::get_memory_usage() const
    {
        std::pair<int64_t, int64_t> total{0, 0};
        for (const auto& [contact, archive] : archives_)
        {
            total.first += archive->get_index_memory_usage();
            total.second += archive->get_gallery_memory_usage();
        }
        return total;
    }

    void local_history::drop_history(const std::string& _contact)
    {
        get_contact_archive(_contact)->drop_history();
        pending_operations_->drop(_contact);
        bool matched = false;
        for (auto& record : delivery_wait_list_)
        {
            if (record.contact == _contact)
            {
                record.track_stat_time = false;
                matched = true;
            }
        }
        if (matched)
            prune_delivery_wait_list();
    }

    void local_history::add_to_delivery_wait_list(const message_stat_time& _record)
    {
        const bool known =
            std::any_of(delivery_wait_list_.begin(), delivery_wait_list_.end(),
                        [&_record](const auto& _r) { return _r.message_id == _record.message_id && _r.contact == _record.contact; });
        if (!known)
            delivery_wait_list_.push_back(_record);
    }

    void local_history::prune_delivery_wait_list()
    {
        const auto oldest = std::chrono::steady_clock::now() - std::chrono::hours(1);
        delivery_wait_list_.erase(std::remove_if(delivery_wait_list_.begin(), delivery_wait_list_.end(),
                                                 [oldest](const auto& _r) { return !_r.track_stat_time || _r.create_time < oldest; }),
                                  delivery_wait_list_.end());
    }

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

    void local_history::add_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp)
    {
        pending_drafts_->add(_contact, _local_timestamp);
    }

    std::string local_history::get_next_pending_draft_contact()
    {
        return pending_drafts_->get_next();
    }

    void local_history::remove_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp)
    {
        pending_drafts_->remove(_contact, _local_timestamp);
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

    namespace face_details
    {
        // Reads a value on the facade's thread and hands it to the handler on the core thread.
        template <class Handler, class Read>
        std::shared_ptr<Handler> answer(async_executer& _thread, std::shared_ptr<local_history> _history, Read _read, const char* _name)
        {
            using value_type = std::decay_t<decltype(_read(*_history))>;
            auto handler = std::make_shared<Handler>();
            auto value = std::make_shared<value_type>();
            _thread
                .run_async_function(
                    [history = std::move(_history), value, read = std::move(_read)]()
                    {
                        std::lock_guard lock(history->get_mutex());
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
    } // namespace face_details

    std::shared_ptr<async_task_handlers> face::post(std::function<int32_t(local_history&)> _work, const char* _name)
    {
        return thread_->run_async_function(
            [history = history_, work = std::move(_work)]()
            {
                std::lock_guard lock(history->get_mutex());
                return work(*history);
            },
            _name);
    }

    std::shared_ptr<async_task_handlers> face::run(std::function<int32_t(local_history&)> _work, const char* _name)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        post(std::move(_work), _name)->on_result = [handlers](int32_t _result)
        {
            if (handlers->on_result)
                handlers->on_result(_result);
        };
        return handlers;
    }

    std::shared_ptr<async_task_handlers> face::run_guarded(std::function<int32_t(local_history&)> _work, const char* _name)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        post(std::move(_work), _name)->on_result = [handlers, weak = weak_from_this()](int32_t _result)
        {
            if (!weak.lock())
                return;
            if (handlers->on_result)
                handlers->on_result(_result);
        };
        return handlers;
    }

    std::shared_ptr<request_dlg_state_handler> face::get_dlg_state(const std::string& _contact, bool _debug)
    {
        return face_details::answer<request_dlg_state_handler>(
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
        post(
            [stored, changes, _contact, _state](local_history& _history)
            {
                _history.set_dlg_state(_contact, _state, *stored, *changes);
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

    std::shared_ptr<async_task_handlers> face::free_dialog(const std::string& _contact)
    {
        return post([_contact](local_history& _history) { return _history.free_dialog(_contact); }, "face::free_dialog");
    }

    std::shared_ptr<memory_usage> face::get_memory_usage()
    {
        auto handler = std::make_shared<memory_usage>();
        auto totals = std::make_shared<std::pair<int64_t, int64_t>>();
        post(
            [totals](local_history& _history)
            {
                *totals = _history.get_memory_usage();
                return 0;
            },
            "face::get_memory_usage")
            ->on_result = [handler, totals](int32_t)
        {
            if (handler->on_result)
                handler->on_result(totals->first, totals->second);
        };
        return handler;
    }

    std::shared_ptr<async_task_handlers> face::drop_history(const std::string& _contact)
    {
        return run_guarded(
            [_contact](local_history& _history)
            {
                _history.drop_history(_contact);
                return 0;
            },
            "face::drop_history");
    }

    int64_t face::get_last_message_id(const std::string& _contact)
    {
        return history_->get_last_message_id(_contact);
    }

    std::shared_ptr<async_task_handlers> face::insert_reactions(const std::string& _contact, reactions_vector _reactions)
    {
        return post(
            [_contact, reactions = std::move(_reactions)](local_history& _history)
            {
                _history.insert_reactions(_contact, reactions);
                return 0;
            },
            "face::insert_reactions");
    }

    std::shared_ptr<reactions_handler> face::get_reactions(const std::string& _contact, std::vector<int64_t> _ids)
    {
        auto handler = std::make_shared<reactions_handler>();
        auto found = std::make_shared<reactions_vector>();
        auto missing = std::make_shared<std::vector<int64_t>>();
        post(
            [_contact, ids = std::move(_ids), found, missing](local_history& _history)
            {
                _history.get_reactions(_contact, ids, *found, *missing);
                return 0;
            },
            "face::get_reactions")
            ->on_result = [handler, found, missing](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*found, *missing);
        };
        return handler;
    }

    std::shared_ptr<get_draft_handler> face::get_draft(const std::string& _contact)
    {
        return face_details::answer<get_draft_handler>(
            *thread_, history_, [_contact](local_history& _history) { return _history.get_draft(_contact); }, "face::get_draft");
    }

    std::shared_ptr<async_task_handlers> face::set_draft(const std::string& _contact, const draft& _draft)
    {
        return run(
            [_contact, _draft](local_history& _history)
            {
                _history.set_draft(_contact, _draft);
                return 0;
            },
            "face::set_draft");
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
        return run([](local_history&) { return 0; }, "face::sync_with_history");
    }
} // namespace core::archive
