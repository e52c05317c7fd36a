#include "local_history.h"

#include <algorithm>
#include <future>
#include <iterator>
#include <type_traits>

#include <QtGlobal>

#include "contact_archive.h"
#include "core/async_task.h"
#include "core/configuration/app_config.h"
#include "common.shared/log_categories.h"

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
        stop_waiting_for(_contact);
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

    void local_history::stop_waiting_for(const std::string& _contact)
    {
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

    dlg_state local_history::get_dlg_state(const std::string& _contact)
    {
        return get_contact_archive(_contact)->get_dlg_state();
    }

    int32_t local_history::clear_dlg_state(const std::string& _contact)
    {
        // the archive reads the stored state before it is replaced, so the old one cannot come back
        get_contact_archive(_contact)->clear_dlg_state();
        stop_waiting_for(_contact);
        return 0;
    }

    std::shared_ptr<archive_hole> local_history::get_next_hole(const std::string& _contact, int64_t _from, int64_t _depth,
                                                               archive_hole_error& _error)
    {
        auto hole = std::make_shared<archive_hole>();
        _error = get_contact_archive(_contact)->get_next_hole(_from, *hole, _depth);
        if (_error != archive_hole_error::ok)
            return nullptr;
        return hole;
    }

    int64_t local_history::validate_hole_request(const std::string& _contact, const archive_hole& _hole, int32_t _count)
    {
        // the index looks at the two ends of the hole
        return get_contact_archive(_contact)->validate_hole_request(hole_request{_hole.from, _hole.to}, _count);
    }

    bool local_history::has_hole_in_range(const std::string& _contact, int64_t _id, int32_t _count, int32_t _depth)
    {
        return get_contact_archive(_contact)->has_hole_in_range(_id, _count, _depth);
    }

    void local_history::make_holes(const std::string& _contact)
    {
        get_contact_archive(_contact)->make_holes();
    }

    draft local_history::get_draft(const std::string& _contact)
    {
        return get_contact_archive(_contact)->get_draft();
    }

    void local_history::set_draft(const std::string& _contact, const draft& _draft)
    {
        get_contact_archive(_contact)->set_draft(_draft);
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

    std::shared_ptr<request_dlg_states_handler> face::get_dlg_states(const std::vector<std::string>& _contacts)
    {
        return face_details::answer<request_dlg_states_handler>(
            *thread_, history_,
            [_contacts](local_history& _history)
            {
                std::vector<dlg_state> states;
                states.reserve(_contacts.size());
                for (const auto& contact : _contacts)
                    states.push_back(_history.get_dlg_state(contact));
                return states;
            },
            "face::get_dlg_states");
    }

    std::shared_ptr<set_dlg_state_handler> face::set_dlg_state(const std::string& _contact, const dlg_state& _state)
    {
        // the delivery statistic leaves out the time the task waits in the queue
        const auto now = std::chrono::steady_clock::now();
        auto handler = std::make_shared<set_dlg_state_handler>();
        auto stored = std::make_shared<dlg_state>();
        auto changes = std::make_shared<dlg_state_changes>();
        post(
            [stored, changes, _contact, _state, now](local_history& _history)
            {
                _history.set_dlg_state(_contact, _state, now, *stored, *changes);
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

    std::shared_ptr<async_task_handlers> face::clear_dlg_state(const std::string& _contact)
    {
        return run([_contact](local_history& _history) { return _history.clear_dlg_state(_contact); }, "face::clear_dlg_state");
    }

    std::shared_ptr<get_unreads_handler> face::get_unreads(const std::string& _contact)
    {
        return face_details::answer<get_unreads_handler>(
            *thread_, history_,
            [_contact](local_history& _history)
            {
                const auto counters = _history.get_contact_archive(_contact)->get_unreads();
                return unreads{counters.attention, int32_t(counters.unreads), int32_t(counters.unread_mentions)};
            },
            "face::get_unreads");
    }

    std::shared_ptr<async_task_handlers> face::update_attention_attribute(const std::string& _contact, bool _attention)
    {
        return run(
            [_contact, _attention](local_history& _history)
            {
                // the archive reads the stored state first, so nothing else in it is lost
                _history.get_contact_archive(_contact)->update_attention_attribute(_attention);
                return 0;
            },
            "face::update_attention_attribute");
    }

    std::shared_ptr<get_mentions_handler> face::get_mentions(const std::string& _contact)
    {
        auto handler = std::make_shared<get_mentions_handler>();
        auto messages = std::make_shared<history_block>();
        auto loaded = std::make_shared<bool>(false);
        post(
            [_contact, messages, loaded](local_history& _history)
            {
                const auto archive = _history.get_contact_archive(_contact);
                *loaded = archive->load();
                *messages = archive->get_mentions();
                return 0;
            },
            "face::get_mentions")
            ->on_result = [handler, messages, loaded](int32_t)
        {
            if (handler->on_result)
                handler->on_result(messages, *loaded ? 1 : 0);
        };
        return handler;
    }

    std::shared_ptr<async_task_handlers> face::add_mention(const std::string& _contact, const history_message_sptr& _message)
    {
        return run(
            [_contact, _message](local_history& _history)
            {
                if (_message)
                    _history.get_contact_archive(_contact)->add_mention(_message);
                return 0;
            },
            "face::add_mention");
    }

    std::shared_ptr<get_thread_updates_handler> face::get_thread_updates(const std::string& _contact,
                                                                         const std::shared_ptr<std::vector<int64_t>>& _ids)
    {
        auto handler = std::make_shared<get_thread_updates_handler>();
        auto found = std::make_shared<std::vector<thread_update>>();
        auto missing = std::make_shared<std::vector<int64_t>>();
        post(
            [_contact, _ids, found, missing](local_history& _history)
            {
                if (_ids)
                    _history.get_contact_archive(_contact)->get_thread_updates(*_ids, *found, *missing);
                return 0;
            },
            "face::get_thread_updates")
            ->on_result = [handler, found, missing](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*found, *missing);
        };
        return handler;
    }

    std::shared_ptr<async_task_handlers> face::insert_thread_updates(const std::string& _contact,
                                                                     const std::shared_ptr<std::vector<thread_update>>& _updates)
    {
        return run(
            [_contact, _updates](local_history& _history)
            {
                if (_updates)
                    _history.get_contact_archive(_contact)->insert_thread_updates(*_updates);
                return 0;
            },
            "face::insert_thread_updates");
    }

    std::shared_ptr<get_scheduled_state_handler> face::get_scheduled_state(const std::string& _contact)
    {
        if (lcScheduled().isInfoEnabled())
            qCInfo(lcScheduled, "for contact=%s", _contact.c_str());
        return face_details::answer<get_scheduled_state_handler>(
            *thread_, history_,
            [_contact](local_history& _history) { return _history.get_contact_archive(_contact)->get_scheduled_state(); },
            "face::get_scheduled_state");
    }

    std::shared_ptr<set_scheduled_state_handler> face::set_scheduled_state(const std::string& _contact, const scheduled_state& _state)
    {
        if (lcScheduled().isInfoEnabled())
            qCInfo(lcScheduled, "for contact=%s", _contact.c_str());
        auto handler = std::make_shared<set_scheduled_state_handler>();
        post(
            [_contact, _state](local_history& _history)
            {
                _history.get_contact_archive(_contact)->set_scheduled_state(_state);
                return 0;
            },
            "face::set_scheduled_state")
            ->on_result = [handler](int32_t)
        {
            if (handler->on_result)
                handler->on_result();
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

    std::shared_ptr<async_task_handlers> face::insert_reactions(const std::string& _contact,
                                                                const std::shared_ptr<reactions_vector>& _reactions)
    {
        return post(
            [_contact, _reactions](local_history& _history)
            {
                if (_reactions)
                    _history.get_contact_archive(_contact)->insert_reactions(*_reactions);
                return 0;
            },
            "face::insert_reactions");
    }

    std::shared_ptr<get_reactions_handler> face::get_reactions(const std::string& _contact,
                                                               const std::shared_ptr<std::vector<int64_t>>& _ids)
    {
        auto handler = std::make_shared<get_reactions_handler>();
        auto found = std::make_shared<reactions_vector>();
        auto missing = std::make_shared<std::vector<int64_t>>();
        post(
            [_contact, _ids, found, missing](local_history& _history)
            {
                if (_ids)
                    _history.get_contact_archive(_contact)->get_reactions(*_ids, *found, *missing);
                return 0;
            },
            "face::get_reactions")
            ->on_result = [handler, found, missing](int32_t)
        {
            if (handler->on_result)
                handler->on_result(found, missing);
        };
        return handler;
    }

    std::shared_ptr<get_draft_handler> face::get_draft(const std::string& _contact)
    {
        return face_details::answer<get_draft_handler>(
            *thread_, history_, [_contact](local_history& _history) { return _history.get_draft(_contact); }, "face::get_draft");
    }

    std::shared_ptr<set_draft_handler> face::set_draft(const std::string& _contact, const draft& _draft)
    {
        auto handler = std::make_shared<set_draft_handler>();
        post(
            [_contact, _draft](local_history& _history)
            {
                _history.set_draft(_contact, _draft);
                return 0;
            },
            "face::set_draft")
            ->on_result = [handler](int32_t)
        {
            if (handler->on_result)
                handler->on_result();
        };
        return handler;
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
