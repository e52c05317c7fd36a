// The pending operations of the archive service and its facade, and the delivery-time statistics.
#include "local_history.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "common.shared/utils/chat_id.h"
#include "contact_archive.h"
#include "core/async_task.h"
#include "core/core.h"
#include "core/stats/graphitesender.h"

namespace core::archive
{
    namespace message_statistics
    {
        namespace message_statistics_detail
        {
            std::mutex& sink_mutex()
            {
                static std::mutex mutex;
                return mutex;
            }

            sink_function& sink()
            {
                static sink_function function;
                return function;
            }
        } // namespace message_statistics_detail

        std::string time_value(int64_t _ms)
        {
            constexpr int64_t step = 50;
            constexpr int64_t limit = 1000;
            if (_ms > limit)
                return "1000+";
            return std::to_string((_ms + step - 1) / step * step);
        }

        void send(int32_t _event, int64_t _ms)
        {
            if (_ms < 0)
                return;
            auto value = time_value(_ms);
            std::vector<std::pair<std::string, std::string>> props{{"time", value}};
            sink_function custom;
            {
                std::lock_guard lock(message_statistics_detail::sink_mutex());
                custom = message_statistics_detail::sink();
            }
            if (custom)
            {
                custom(_event, std::move(props));
                return;
            }
            if (!g_core)
                return;
            const auto metric =
                _event == created_to_sent_event ? GraphiteEvent::MessagesFromCreatedToSent : GraphiteEvent::MessagesFromCreatedToDelivered;
            // the statistics and the metrics sender are the core thread's
            g_core->run_in_core_thread(
                [_event, metric, props = std::move(props), value = QString::fromStdString(value)]() mutable
                {
                    if (!g_core)
                        return;
                    g_core->insert_event(_event, std::move(props));
                    if (const auto sender = g_core->get_graphite_sender())
                        sender->addEvent(metric, {QStringLiteral("time"), value});
                });
        }

        void set_sink_for_testing(sink_function _sink)
        {
            std::lock_guard lock(message_statistics_detail::sink_mutex());
            message_statistics_detail::sink() = std::move(_sink);
        }
    } // namespace message_statistics

    namespace local_history_pending_detail
    {
        int64_t stat_elapsed_ms(std::chrono::steady_clock::time_point _from, std::chrono::steady_clock::time_point _to)
        {
            return std::chrono::duration_cast<std::chrono::milliseconds>(_to - _from).count();
        }

        bool is_group_chat_id(const std::string& _contact)
        {
            return common::utils::isChat(QString::fromStdString(_contact));
        }

        // The core thread gets its own object, never the store's.
        not_sent_message_sptr pending_copy_of(const not_sent_message_sptr& _message)
        {
            return _message ? std::make_shared<not_sent_message>(*_message) : nullptr;
        }
    } // namespace local_history_pending_detail

    using namespace local_history_pending_detail;

    bool local_history::insert_not_sent_message(const std::string& _contact, const not_sent_message_sptr& _message)
    {
        return pending_operations_->insert_message(_contact, pending_copy_of(_message));
    }

    bool local_history::update_if_exist_not_sent_message(const std::string& _contact, const not_sent_message_sptr& _message)
    {
        return pending_operations_->update_if_exist(_contact, pending_copy_of(_message));
    }

    void local_history::remove_messages_from_not_sent(const std::string& _contact, bool _force, const history_block& _messages,
                                                      std::chrono::steady_clock::time_point _now)
    {
        const auto stats = pending_operations_->remove(_contact, _force, _messages);
        const int64_t delivered = is_group_chat_id(_contact) ? -1 : get_dlg_state(_contact).get_theirs_last_delivered();
        for (const auto& record : stats)
        {
            if (!record.track_stat_time)
                continue;
            message_statistics::send(message_statistics::created_to_sent_event, stat_elapsed_ms(record.create_time, _now));
            if (delivered == -1)
                continue;
            if (record.message_id > delivered)
                add_to_delivery_wait_list(record);
            else
                message_statistics::send(message_statistics::created_to_delivered_event, stat_elapsed_ms(record.create_time, _now));
        }
    }

    void local_history::set_dlg_state(const std::string& _contact, const dlg_state& _state, std::chrono::steady_clock::time_point _now,
                                      dlg_state& _stored, dlg_state_changes& _changes)
    {
        get_contact_archive(_contact)->set_dlg_state(_state, _changes);

        const int64_t delivered = _state.get_theirs_last_delivered();
        if (!delivery_wait_list_.empty() && delivered != -1 && !is_group_chat_id(_contact))
        {
            bool matched = false;
            for (auto& record : delivery_wait_list_)
            {
                if (record.contact != _contact || record.message_id > delivered)
                    continue;
                matched = true;
                if (!record.track_stat_time)
                    continue;
                message_statistics::send(message_statistics::created_to_delivered_event, stat_elapsed_ms(record.create_time, _now));
                record.track_stat_time = false;
            }
            if (matched)
                prune_delivery_wait_list();
        }
        _stored = get_dlg_state(_contact);
    }

    not_sent_message_sptr local_history::update_pending_messages_by_imstate(const std::string& _iid, int64_t _message_id,
                                                                            std::chrono::steady_clock::time_point _now)
    {
        auto message = pending_operations_->update_message_by_imstate(_iid, _message_id);
        if (!message)
            return nullptr;
        if (message->is_track_stat_time())
        {
            const message_stat_time record{message->get_create_time(), true, message->get_aimid(), _message_id};
            message_statistics::send(message_statistics::created_to_sent_event, stat_elapsed_ms(record.create_time, _now));
            if (!is_group_chat_id(record.contact))
                add_to_delivery_wait_list(record);
        }
        return pending_copy_of(message);
    }

    void local_history::failed_pending_message(const std::string& _iid)
    {
        pending_operations_->clear_duplicated(_iid);
    }

    void local_history::refused_pending_message(const std::string& _iid)
    {
        pending_operations_->mark_failed(_iid);
    }

    void local_history::update_message_post_time(const std::string& _iid, int64_t _time)
    {
        pending_operations_->update_message_post_time(_iid, _time);
    }

    not_sent_message_sptr local_history::get_not_sent_message_by_iid(const std::string& _iid) const
    {
        return pending_copy_of(pending_operations_->get_message_by_iid(_iid));
    }

    not_sent_message_sptr local_history::get_pending_message_by_aimid(const std::string& _contact) const
    {
        return pending_copy_of(pending_operations_->get_first_ready_to_send_by_aimid(_contact));
    }

    void local_history::get_not_sent_messages(const std::string& _contact, bool _is_scheduled, history_block& _out) const
    {
        pending_operations_->get_messages(_contact, _is_scheduled, _out);
    }

    bool local_history::has_not_sent_messages(const std::string& _contact, bool _is_scheduled) const
    {
        return pending_operations_->has_not_sent_messages(_contact, _is_scheduled);
    }

    void local_history::get_pending_file_sharing(std::list<not_sent_message_sptr>& _out) const
    {
        std::list<not_sent_message_sptr> stored;
        pending_operations_->get_pending_file_sharing(stored);
        for (const auto& message : stored)
            _out.push_back(pending_copy_of(message));
    }

    std::vector<std::string> local_history::get_pending_contacts() const
    {
        return pending_operations_->get_pending_contacts();
    }

    int32_t local_history::insert_pending_delete_message(const std::string& _contact, const delete_message& _message)
    {
        auto record = _message;
        // a record is filed under its own chat when read back
        if (record.contact.empty())
            record.contact = _contact;
        return pending_operations_->insert_pending_delete_message(_contact, record);
    }

    int32_t local_history::remove_pending_delete_message(const std::string& _contact, const delete_message& _message)
    {
        return pending_operations_->remove_pending_delete_message(_contact, _message);
    }

    bool local_history::get_pending_delete_messages(std::string& _contact, std::vector<delete_message>& _out) const
    {
        return pending_operations_->get_pending_delete_messages(_contact, _out);
    }

    std::shared_ptr<async_task_handlers> face::insert_not_sent_message(const std::string& _contact, const not_sent_message_sptr& _message)
    {
        // a copy taken now: the caller may go on changing its own object
        return run([_contact, message = pending_copy_of(_message)](local_history& _history)
                   { return _history.insert_not_sent_message(_contact, message) ? 0 : -1; },
                   "face::insert_not_sent_message");
    }

    std::shared_ptr<async_task_handlers> face::update_if_exist_not_sent_message(const std::string& _contact,
                                                                                const not_sent_message_sptr& _message)
    {
        return run([_contact, message = pending_copy_of(_message)](local_history& _history)
                   { return _history.update_if_exist_not_sent_message(_contact, message) ? 1 : 0; },
                   "face::update_if_exist_not_sent_message");
    }

    std::shared_ptr<async_task_handlers> face::remove_messages_from_not_sent(const std::string& _contact, bool _force,
                                                                             const history_block& _messages)
    {
        const auto now = std::chrono::steady_clock::now();
        return run(
            [_contact, _force, _messages, now](local_history& _history)
            {
                _history.remove_messages_from_not_sent(_contact, _force, _messages, now);
                return 0;
            },
            "face::remove_messages_from_not_sent");
    }

    std::shared_ptr<async_task_handlers> face::remove_messages_from_not_sent(const std::string& _contact, bool _force,
                                                                             const history_message_sptr& _message)
    {
        return remove_messages_from_not_sent(_contact, _force, history_block{_message});
    }

    std::shared_ptr<async_task_handlers> face::remove_messages_from_not_sent2(const std::string& _contact, bool _force,
                                                                              const history_block& _messages,
                                                                              const history_block& _more_messages)
    {
        const auto now = std::chrono::steady_clock::now();
        return run(
            [_contact, _force, _messages, _more_messages, now](local_history& _history)
            {
                if (!_messages.empty())
                    _history.remove_messages_from_not_sent(_contact, _force, _messages, now);
                if (!_more_messages.empty())
                    _history.remove_messages_from_not_sent(_contact, _force, _more_messages, now);
                return 0;
            },
            "face::remove_messages_from_not_sent2");
    }

    std::shared_ptr<not_sent_messages_handler> face::update_pending_messages_by_imstate(const std::string& _iid, int64_t _message_id,
                                                                                        int64_t)
    {
        const auto now = std::chrono::steady_clock::now();
        auto handler = std::make_shared<not_sent_messages_handler>();
        auto message = std::make_shared<not_sent_message_sptr>();
        post(
            [_iid, _message_id, now, message](local_history& _history)
            {
                *message = _history.update_pending_messages_by_imstate(_iid, _message_id, now);
                return *message ? 0 : -1;
            },
            "face::update_pending_messages_by_imstate")
            ->on_result = [handler, message](int32_t _result)
        {
            if (handler->on_result)
                handler->on_result(_result == 0 ? *message : nullptr);
        };
        return handler;
    }

    std::shared_ptr<async_task_handlers> face::failed_pending_message(const std::string& _iid)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        post(
            [_iid](local_history& _history)
            {
                _history.failed_pending_message(_iid);
                return 0;
            },
            "face::failed_pending_message")
            ->on_result = [handlers](int32_t)
        {
            if (handlers->on_result)
                handlers->on_result(0);
        };
        return handlers;
    }

    std::shared_ptr<async_task_handlers> face::refused_pending_message(const std::string& _iid)
    {
        return run(
            [_iid](local_history& _history)
            {
                _history.refused_pending_message(_iid);
                return 0;
            },
            "face::refused_pending_message");
    }

    std::shared_ptr<async_task_handlers> face::update_message_post_time(const std::string& _iid, int64_t _time)
    {
        return run(
            [_iid, _time](local_history& _history)
            {
                _history.update_message_post_time(_iid, _time);
                return 0;
            },
            "face::update_message_post_time");
    }

    namespace local_history_pending_detail
    {
        // The message a task finds, or an empty pointer when the task found none.
        std::shared_ptr<not_sent_messages_handler> deliver_pending_message(std::shared_ptr<async_task_handlers> _task,
                                                                           std::shared_ptr<not_sent_message_sptr> _message)
        {
            auto handler = std::make_shared<not_sent_messages_handler>();
            _task->on_result = [handler, _message](int32_t _result)
            {
                if (handler->on_result)
                    handler->on_result(_result == 0 ? *_message : nullptr);
            };
            return handler;
        }
    } // namespace local_history_pending_detail

    std::shared_ptr<not_sent_messages_handler> face::get_not_sent_message_by_iid(const std::string& _iid)
    {
        auto message = std::make_shared<not_sent_message_sptr>();
        return deliver_pending_message(post(
                                           [_iid, message](local_history& _history)
                                           {
                                               *message = _history.get_not_sent_message_by_iid(_iid);
                                               return *message ? 0 : -1;
                                           },
                                           "face::get_not_sent_message_by_iid"),
                                       message);
    }

    std::shared_ptr<not_sent_messages_handler> face::get_pending_message_by_aimid(const std::string& _contact)
    {
        auto message = std::make_shared<not_sent_message_sptr>();
        return deliver_pending_message(post(
                                           [_contact, message](local_history& _history)
                                           {
                                               *message = _history.get_pending_message_by_aimid(_contact);
                                               return *message ? 0 : -1;
                                           },
                                           "face::get_pending_message_by_aimid"),
                                       message);
    }

    std::shared_ptr<request_buddies_handler> face::get_not_sent_messages(const std::string& _contact, bool _is_scheduled, bool _debug)
    {
        auto handler = std::make_shared<request_buddies_handler>();
        auto messages = std::make_shared<history_block>();
        post(
            [_contact, _is_scheduled, _debug, messages](local_history& _history)
            {
                if (_debug)
                    qDebug("-> get_not_sent_messages(%s, %d)", _contact.c_str(), int(_is_scheduled));
                _history.get_not_sent_messages(_contact, _is_scheduled, *messages);
                return 0;
            },
            "face::get_not_sent_messages")
            ->on_result = [handler, messages](int32_t)
        {
            if (handler->on_result)
                handler->on_result(messages, 0, std::make_shared<std::vector<std::pair<int64_t, int32_t>>>());
        };
        return handler;
    }

    std::shared_ptr<has_not_sent_handler> face::has_not_sent_messages(const std::string& _contact, bool _is_scheduled)
    {
        auto handler = std::make_shared<has_not_sent_handler>();
        auto found = std::make_shared<bool>(false);
        post(
            [_contact, _is_scheduled, found](local_history& _history)
            {
                *found = _history.has_not_sent_messages(_contact, _is_scheduled);
                return 0;
            },
            "face::has_not_sent_messages")
            ->on_result = [handler, found](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*found);
        };
        return handler;
    }

    std::shared_ptr<pending_messages_handler> face::get_pending_file_sharing()
    {
        auto handler = std::make_shared<pending_messages_handler>();
        auto messages = std::make_shared<std::list<not_sent_message_sptr>>();
        post(
            [messages](local_history& _history)
            {
                _history.get_pending_file_sharing(*messages);
                return 0;
            },
            "face::get_pending_file_sharing")
            ->on_result = [handler, messages](int32_t)
        {
            // always answered, also with an empty list
            handler->on_result(*messages);
        };
        return handler;
    }

    std::shared_ptr<pending_contacts_handler> face::get_pending_contacts()
    {
        auto handler = std::make_shared<pending_contacts_handler>();
        auto contacts = std::make_shared<std::vector<std::string>>();
        post(
            [contacts](local_history& _history)
            {
                *contacts = _history.get_pending_contacts();
                return 0;
            },
            "face::get_pending_contacts")
            ->on_result = [handler, contacts](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*contacts);
        };
        return handler;
    }

    std::shared_ptr<insert_pending_delete_message_handler> face::insert_pending_delete_message(const std::string& _contact,
                                                                                               const delete_message& _message)
    {
        auto handler = std::make_shared<insert_pending_delete_message_handler>();
        post([_contact, _message](local_history& _history) { return _history.insert_pending_delete_message(_contact, _message); },
             "face::insert_pending_delete_message")
            ->on_result = [handler, id = _message.message_id, iid = _message.internal_id](int32_t)
        {
            if (handler->on_result)
                handler->on_result(id, iid);
        };
        return handler;
    }

    void face::remove_pending_delete_message(const std::string& _contact, const delete_message& _message)
    {
        post([_contact, _message](local_history& _history) { return _history.remove_pending_delete_message(_contact, _message); },
             "face::remove_pending_delete_message");
    }

    void face::get_pending_delete_message(std::function<void(bool, const std::string&, const std::vector<delete_message>&)> _on_result)
    {
        auto contact = std::make_shared<std::string>();
        auto messages = std::make_shared<std::vector<delete_message>>();
        post([contact, messages](local_history& _history) { return _history.get_pending_delete_messages(*contact, *messages) ? 0 : -1; },
             "face::get_pending_delete_message")
            ->on_result = [on_result = std::move(_on_result), contact, messages](int32_t _result)
        {
            if (on_result)
                on_result(_result != 0, *contact, *messages);
        };
    }

    std::shared_ptr<async_task_handlers> face::add_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp)
    {
        return run(
            [_contact, _local_timestamp](local_history& _history)
            {
                _history.add_pending_draft_contact(_contact, _local_timestamp);
                return 0;
            },
            "face::add_pending_draft_contact");
    }

    std::shared_ptr<get_pending_draft_contact_handler> face::get_next_pending_draft_contact()
    {
        auto handler = std::make_shared<get_pending_draft_contact_handler>();
        auto contact = std::make_shared<std::string>();
        post(
            [contact](local_history& _history)
            {
                *contact = _history.get_next_pending_draft_contact();
                return 0;
            },
            "face::get_next_pending_draft_contact")
            ->on_result = [handler, contact](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*contact);
        };
        return handler;
    }

    std::shared_ptr<async_task_handlers> face::remove_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp)
    {
        return run(
            [_contact, _local_timestamp](local_history& _history)
            {
                _history.remove_pending_draft_contact(_contact, _local_timestamp);
                return 0;
            },
            "face::remove_pending_draft_contact");
    }
} // namespace core::archive
