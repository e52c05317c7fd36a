// Reading a chat's history for the GUI: message windows, messages by id, mentions, context
// windows, unread counters and the set of chats the GUI shows.

#include "im.h"

#include <QtGlobal>

#include "auth_parameters.h"
#include "caches/chats_threads_cache.h"
#include "core/archive/chat_event_data.h"
#include "core/archive/local_history.h"
#include "core/archive/search_pattern_history.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/configuration/app_config.h"
#include "core/core.h"
#include "core/features.h"
#include "friendly_map.h"
#include "gui_result_completions.h"
#include "history_scope_guard.h"
#include "log_helpers.h"
#include "packets/get_history.h"
#include "packets/get_history_batch.h"

namespace core::wim
{
    namespace history_reads_detail
    {
        // One reference to a boundary object, released at the end of the scope.
        template <class T> class held
        {
        public:
            explicit held(T* _object) : object_(_object) {}
            held(const held&) = delete;
            held& operator=(const held&) = delete;
            ~held()
            {
                if (object_)
                    object_->release();
            }
            T* operator->() const { return object_; }
            T* get() const { return object_; }

        private:
            T* object_;
        };

        constexpr int32_t context_older = 100;
        constexpr int32_t context_newer = 101;
        constexpr int32_t after_search_page = 200;

        std::string patch_version_of(const archive::dlg_state& _state)
        {
            const auto& text = _state.get_history_patch_text();
            return text.empty() ? std::string("none") : text;
        }

        void append_collection(coll_helper& _target, held<iarray>& _array, const archive::history_message& _message, int64_t _time_offset)
        {
            coll_helper item(_target.get()->create_collection(), true);
            _message.serialize(item.get(), _time_offset, true);
            held<ivalue> value(_target.get()->create_value());
            value->set_as_collection(item.get());
            _array->push_back(value.get());
        }

        bool server_history_enabled()
        {
            const auto config = configuration::get_app_config();
            return !config || !config->is_server_history_disabled();
        }
    } // namespace history_reads_detail

    using history_reads_detail::held;

    // One "archive/messages/get" as it travels through its steps.
    struct im::archive_read
    {
        int64_t seq = 0;
        std::string contact;
        int64_t from = -1;
        int64_t count_early = 0;
        int64_t count_later = 0;
        bool is_first_request = false;
        bool after_search = false;
        // the read's last step lets go of it and the finishing step runs
        std::shared_ptr<history_detail::scope_guard> guard;
    };

    void im::serialize_messages_for_gui(std::string_view _name, const std::string& _contact, archive::history_block::const_iterator _first,
                                        archive::history_block::const_iterator _last, coll_helper& _coll, int64_t _time_offset,
                                        serialize_messages_mode _mode)
    {
        held<iarray> main(_coll.get()->create_array());
        held<iarray> deleted(_coll.get()->create_array());
        held<iarray> modified(_coll.get()->create_array());
        if (_first != _last)
            main->reserve(static_cast<int32_t>(std::distance(_first, _last)));

        const auto forget_thread = [this, &_contact](const archive::history_message& _message)
        {
            // watches are kept per chat; the sender of a group message does not name one
            if (_message.get_chat_data() && chats_threads_)
                chats_threads_->remove_thread_by_message(_contact, _message.get_msgid());
        };

        for (auto it = _first; it != _last; ++it)
        {
            const auto& message = *it;
            if (!message)
                continue;
            if (!message->is_patch())
            {
                // the id only: message texts stay out of the log
                qDebug("serialize message for gui, %lld", static_cast<long long>(message->get_msgid()));
                if (_mode == serialize_messages_mode::ids)
                {
                    held<ivalue> value(_coll.get()->create_value());
                    value->set_as_int64(message->get_msgid());
                    main->push_back(value.get());
                }
                else
                {
                    history_reads_detail::append_collection(_coll, main, *message, _time_offset);
                }
            }
            else if (message->is_deleted())
            {
                history_reads_detail::append_collection(_coll, deleted, *message, _time_offset);
                forget_thread(*message);
            }
            else if (message->is_modified() || (message->is_updated() && message->get_chat_event_data() &&
                                                message->get_chat_event_data()->get_type() == archive::chat_event_type::message_deleted))
            {
                history_reads_detail::append_collection(_coll, modified, *message, _time_offset);
                forget_thread(*message);
            }
        }

        _coll.set_value_as_array(_name, main.get());
        if (deleted->size() > 0)
            _coll.set_value_as_array("deleted", deleted.get());
        if (modified->size() > 0)
            _coll.set_value_as_array("modified", modified.get());
    }

    void im::serialize_messages_for_gui(std::string_view _name, const std::string& _contact, const archive::history_block& _messages,
                                        coll_helper& _coll, serialize_messages_mode _mode)
    {
        serialize_messages_for_gui(_name, _contact, _messages.cbegin(), _messages.cend(), _coll, auth_params_->timeoffset, _mode);
    }

    void im::serialize_messages_for_gui(std::string_view _name, const std::string& _contact,
                                        const std::shared_ptr<archive::history_block>& _messages, coll_helper& _coll, int64_t _time_offset)
    {
        static const archive::history_block none;
        const auto& messages = _messages ? *_messages : none;
        serialize_messages_for_gui(_name, _contact, messages.cbegin(), messages.cend(), _coll, _time_offset, serialize_messages_mode::ids);
    }

    void im::serialize_messages_for_gui(std::string_view _name, const std::string& _contact, const archive::history_block& _messages,
                                        coll_helper& _coll, int64_t _time_offset)
    {
        serialize_messages_for_gui(_name, _contact, _messages.cbegin(), _messages.cend(), _coll, _time_offset,
                                   serialize_messages_mode::whole);
    }

    void im::write_message_list_head(const std::string& _contact, const archive::dlg_state& _state, coll_helper& _coll) const
    {
        _coll.set_value_as_bool("result", true);
        if (!_contact.empty())
            _coll.set_value_as_string("contact", _contact);
        _coll.set_value_as_int64("theirs_last_delivered", _state.get_theirs_last_delivered());
        _coll.set_value_as_int64("theirs_last_read", _state.get_theirs_last_read());
        _coll.set_value_as_int64("last_msg_in_index", _state.get_last_msgid());
        if (!auth_params_->aimid.empty())
            _coll.set_value_as_string("my_aimid", auth_params_->aimid);
    }

    bool im::is_history_network_error(int32_t _result)
    {
        return is_temporary_error(_result) || _result == 20 || _result == 50;
    }

    bool im::is_after_search_page_insufficient(const archive::history_block& _messages, int64_t _from, int64_t _count_early,
                                               int64_t _count_later, int64_t _last_msgid)
    {
        if (_messages.empty())
            return true;
        if (_messages.size() == 1 && _messages.front()->get_msgid() == _from)
        {
            const auto& message = *_messages.front();
            return (_count_early > 0 && message.get_prev_msgid() != -1) || (_count_later > 0 && message.get_msgid() != _last_msgid);
        }
        if (_count_later <= 0)
            return false;
        for (size_t i = _messages.size() - 1; i > 0; --i)
        {
            if (_messages[i]->get_prev_msgid() != _messages[i - 1]->get_msgid())
                return true;
        }
        return false;
    }

    void im::update_friendly_from_messages(const archive::history_block& _messages)
    {
        if (!friendly_map_)
            return;
        const auto persons = collect_message_persons(_messages);
        if (persons && !persons->empty())
            post_friendly_to_gui(friendly_map_->update_persons(persons, 0, 0));
    }

    void im::request_thread_updates(const std::string& _contact, const archive::history_block& _messages)
    {
        if (!features::threads_enabled())
            return;
        auto ids = std::make_shared<std::vector<int64_t>>();
        for (const auto& message : _messages)
        {
            if (!message || message->get_msgid() <= 0 || !message->is_thread_message() || message->is_deleted())
                continue;
            const auto& event = message->get_chat_event_data();
            if (event && event->get_type() == archive::chat_event_type::message_deleted)
                continue;
            ids->push_back(message->get_msgid());
        }
        if (ids->empty())
            return;
        get_archive_face()->get_thread_updates(_contact, ids)->on_result =
            [weak = weak_self()](const std::vector<archive::thread_update>& _found, const std::vector<int64_t>&)
        {
            if (!weak.lock() || !features::threads_enabled())
                return;
            std::vector<const archive::thread_update*> valid;
            for (const auto& update : _found)
            {
                if (update.is_valid())
                    valid.push_back(&update);
            }
            if (valid.empty())
                return;
            gui_results::post("threads/update", 0,
                              [&valid](coll_helper& _coll)
                              {
                                  held<iarray> updates(_coll.get()->create_array());
                                  updates->reserve(static_cast<int32_t>(valid.size()));
                                  for (const auto* update : valid)
                                  {
                                      coll_helper item(_coll.get()->create_collection(), true);
                                      update->serialize(item);
                                      held<ivalue> value(_coll.get()->create_value());
                                      value->set_as_collection(item.get());
                                      updates->push_back(value.get());
                                  }
                                  _coll.set_value_as_array("updates", updates.get());
                              });
        };
    }

    void im::drop_history_and_notify(const std::string& _contact)
    {
        get_archive_face()->drop_history(_contact)->on_result = [weak = weak_self(), _contact](int32_t)
        {
            if (const auto self = weak.lock())
                self->notify_history_droppped(_contact, -1);
        };
    }

    void im::get_archive_messages(int64_t _seq, const std::string& _contact, int64_t _from, int64_t _count_early, int64_t _count_later,
                                  bool /*_need_prefetch*/, bool _is_first_request, bool _after_search)
    {
        if (_contact.empty())
            return;
        add_opened_dialog(_contact);

        auto read = std::make_shared<archive_read>();
        read->seq = _seq;
        read->contact = _contact;
        read->from = _from;
        read->count_early = _count_early;
        read->count_later = _count_later;
        read->is_first_request = _is_first_request;
        read->after_search = _after_search;
        read->guard = history_detail::make_scope_guard(
            [weak = weak_self(), _seq, _contact, _is_first_request]
            {
                if (const auto self = weak.lock())
                    self->finish_archive_messages_read(_seq, _contact, _is_first_request);
            });

        get_archive_face()->get_messages(_contact, _from, _count_early, _count_later)->on_result =
            [weak = weak_self(), read](std::shared_ptr<archive::history_block> _messages, archive::first_load _first_load,
                                       std::shared_ptr<archive::unreadable_ids> _errors)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_errors && !_errors->empty())
            {
                write_files_error_in_log("get_messages", *_errors);
                qWarning("Error after archive get messages. Call drop history for contact: %s", read->contact.c_str());
                self->drop_history_and_notify(read->contact);
                return;
            }
            if (_first_load == 1)
                self->get_messages_for_update(read->contact);
            else
                self->update_dialog_if_pending(read->contact);

            self->get_archive_face()->get_dlg_state(read->contact, true)->on_result =
                [weak, read, messages = std::move(_messages)](const archive::dlg_state& _state)
            {
                if (const auto self = weak.lock())
                    self->on_archive_messages_read(read, messages ? messages : std::make_shared<archive::history_block>(), _state);
            };
        };
    }

    void im::on_archive_messages_read(const std::shared_ptr<archive_read>& _read, std::shared_ptr<archive::history_block> _messages,
                                      const archive::dlg_state& _state)
    {
        const auto& contact = _read->contact;
        if (_read->after_search &&
            is_after_search_page_insufficient(*_messages, _read->from, _read->count_early, _read->count_later, _state.get_last_msgid()))
        {
            int64_t from = _read->from;
            int32_t count = -1;
            if (_read->count_later > 0)
            {
                from = _read->from - 1;
                count = history_reads_detail::after_search_page;
            }
            else if (_read->count_early > 0)
            {
                count = -history_reads_detail::after_search_page;
            }
            get_history_params params(contact, from, -1, count, history_reads_detail::patch_version_of(_state), _read->seq);
            params.from_search = true;
            // the read stays open (and its guard held) until the service has answered
            get_history_from_server(params)->on_result = [weak = weak_self(), _read](int32_t _result, const std::shared_ptr<get_history>&)
            {
                if (_result == 0 || !weak.lock())
                    return;
                gui_results::post("messages/load_after_search/error", _read->seq,
                                  [&](coll_helper& _coll)
                                  {
                                      if (!_read->contact.empty())
                                          _coll.set_value_as_string("contact", _read->contact);
                                      _coll.set_value_as_int64("from", _read->from);
                                      _coll.set_value_as_int64("count_early", _read->count_early);
                                      _coll.set_value_as_int64("count_later", _read->count_later);
                                      _coll.set_value_as_bool("is_network_error", is_history_network_error(_result));
                                  });
            };
        }
        else
        {
            update_friendly_from_messages(*_messages);
            auto answer = std::make_shared<coll_helper>(g_core ? g_core->create_collection() : nullptr, true);
            if (answer->get())
            {
                write_message_list_head(contact, _state, *answer);
                serialize_messages_for_gui("messages", contact, *_messages, *answer, serialize_messages_mode::whole);
                if (_read->is_first_request || _read->from == -1)
                {
                    get_archive_face()->get_not_sent_messages(contact, false)->on_result =
                        [weak = weak_self(), answer, _read](std::shared_ptr<archive::history_block> _pending, archive::first_load,
                                                            std::shared_ptr<archive::unreadable_ids>)
                    {
                        const auto self = weak.lock();
                        if (!self)
                            return;
                        if (_pending && !_pending->empty())
                            self->serialize_messages_for_gui("pending_messages", _read->contact, *_pending, *answer,
                                                             serialize_messages_mode::whole);
                        gui_results::post_ready("archive/messages/get/result", _read->seq, *answer);
                    };
                }
                else
                {
                    gui_results::post_ready("archive/messages/get/result", _read->seq, *answer);
                }
            }
        }

        store_server_reactions(contact, *_messages, false);
        request_thread_updates(contact, *_messages);
    }

    void im::finish_archive_messages_read(int64_t _seq, const std::string& _contact, bool _is_first_request)
    {
        if (!_is_first_request)
        {
            write_ignore_download_holes(_contact, "!_first_request");
            return;
        }
        if (!history_reads_detail::server_history_enabled())
        {
            write_ignore_download_holes(_contact, "!is_server_history_enabled");
            return;
        }
        get_archive_face()->get_dlg_state(_contact)->on_result = [weak = weak_self(), _seq, _contact](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            get_history_params params(_contact, -1, -1, -1, history_reads_detail::patch_version_of(_state), _seq);
            params.init = true;
            self->get_history_from_server(params)->on_result =
                [fallback = gui_results::make_history_fallback(std::weak_ptr<im>(self), _contact, _seq)](
                    int32_t _result, const std::shared_ptr<get_history>&) { fallback(_result); };
        };
    }

    void im::get_archive_messages_buddies(int64_t _seq, const std::string& _contact, std::shared_ptr<std::vector<int64_t>> _ids,
                                          bool _is_updated_messages)
    {
        if (!_ids)
            _ids = std::make_shared<std::vector<int64_t>>();
        qDebug("get messages buddies: contact=%s message_count=%d", _contact.c_str(), static_cast<int>(_ids->size()));
        const auto requested = _ids->size();
        get_archive_face()->get_messages_buddies(_contact, _ids)->on_result =
            [weak = weak_self(), _seq, _contact, requested, _is_updated_messages](std::shared_ptr<archive::history_block> _messages,
                                                                                  archive::first_load _first_load,
                                                                                  std::shared_ptr<archive::unreadable_ids> _errors)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            const bool has_errors = _errors && !_errors->empty();
            if (has_errors)
                write_files_error_in_log("get_messages_buddies", *_errors);
            if (_first_load == 1 || has_errors)
                self->get_messages_for_update(_contact);
            else
                self->update_dialog_if_pending(_contact);
            if (!_messages)
                _messages = std::make_shared<archive::history_block>();
            self->update_friendly_from_messages(*_messages);

            self->get_archive_face()->get_dlg_state(_contact)->on_result =
                [weak, _seq, _contact, requested, _is_updated_messages, _messages](const archive::dlg_state& _state)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                gui_results::post("archive/buddies/get/result", _seq,
                                  [&](coll_helper& _coll)
                                  {
                                      self->write_message_list_head(_contact, _state, _coll);
                                      _coll.set_value_as_bool("result", requested != 0 && _messages->size() == requested);
                                      self->serialize_messages_for_gui("messages", _contact, *_messages, _coll,
                                                                       serialize_messages_mode::whole);
                                      _coll.set_value_as_bool("updated", _is_updated_messages);
                                  });
            };
        };
    }

    void im::get_mentions(int64_t _seq, std::string_view _contact)
    {
        std::string contact(_contact);
        get_archive_face()->get_mentions(contact)->on_result =
            [weak = weak_self(), _seq, contact](std::shared_ptr<archive::history_block> _mentions, archive::first_load _first_load)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_first_load == 1)
                self->add_dialog_to_update(contact);
            self->get_archive_face()->get_dlg_state(contact)->on_result = [weak, _seq, contact, _mentions](const archive::dlg_state& _state)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                archive::history_block unread;
                if (_mentions)
                {
                    const auto last_read = _state.get_last_read_mention();
                    for (const auto& mention : *_mentions)
                    {
                        if (mention && (last_read <= 0 || mention->get_msgid() > last_read))
                            unread.push_back(mention);
                    }
                }
                gui_results::post("archive/mentions/get/result", _seq,
                                  [&](coll_helper& _coll)
                                  {
                                      self->write_message_list_head(contact, _state, _coll);
                                      _coll.set_value_as_bool("result", !unread.empty());
                                      self->serialize_messages_for_gui("messages", contact, unread, _coll, serialize_messages_mode::whole);
                                  });
            };
        };
    }

    void im::get_message_context(int64_t _seq, const std::string& _contact, int64_t _msgid)
    {
        if (_contact.empty() || _msgid < 0)
            return;
        add_opened_dialog(_contact);
        get_archive_face()->get_dlg_state(_contact)->on_result =
            [weak = weak_self(), _seq, _contact, _msgid](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            using namespace history_reads_detail;
            self->get_archive_face()->has_hole_in_range(_contact, _msgid, context_older, context_newer)->on_result =
                [weak, _seq, _contact, _msgid, _state](bool _has_hole)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                if (!_has_hole)
                {
                    self->get_archive_face()->get_messages(_contact, _msgid, context_older, context_newer)->on_result =
                        [weak, _seq, _contact, _state](std::shared_ptr<archive::history_block> _messages, archive::first_load,
                                                       std::shared_ptr<archive::unreadable_ids>)
                    {
                        const auto self = weak.lock();
                        if (!self || !_messages)
                            return;
                        self->update_friendly_from_messages(*_messages);
                        gui_results::post("archive/messages/get/result", _seq,
                                          [&](coll_helper& _coll)
                                          {
                                              self->write_message_list_head(_contact, _state, _coll);
                                              self->serialize_messages_for_gui("messages", _contact, *_messages, _coll,
                                                                               serialize_messages_mode::whole);
                                          });
                    };
                    return;
                }
                get_history_batch_params params(_contact, patch_version_of(_state), _msgid, context_older, context_newer, _seq);
                self->get_history_batch_from_server(params)->on_result =
                    [weak, _seq, _contact, _msgid](int32_t _result, const std::shared_ptr<get_history_batch>&)
                {
                    if (_result == 0 || !weak.lock())
                        return;
                    gui_results::post("messages/context/error", _seq,
                                      [&](coll_helper& _coll)
                                      {
                                          _coll.set_value_as_string("contact", _contact);
                                          _coll.set_value_as_int64("id", _msgid);
                                          _coll.set_value_as_bool("is_network_error", is_history_network_error(_result));
                                      });
                };
            };
        };
    }

    void im::get_unreads(const std::string& _contact)
    {
        get_archive_face()->get_unreads(_contact)->on_result = [weak = weak_self(), _contact](archive::unreads _unreads)
        {
            if (!weak.lock())
                return;
            gui_results::post("unreads", 0,
                              [&](coll_helper& _coll)
                              {
                                  if (!_contact.empty())
                                      _coll.set_value_as_string("contact", _contact);
                                  _coll.set_value_as_int("unreads", _unreads.unread_count);
                                  _coll.set_value_as_int("unreads_mentions", _unreads.unreads_mentions);
                                  _coll.set_value_as_int("attention", _unreads.attention ? 1 : 0);
                              });
        };
    }

    void im::get_messages_for_update(const std::string& _contact)
    {
        get_archive_face()->get_messages_for_update(_contact)->on_result =
            [weak = weak_self(), _contact](std::shared_ptr<std::vector<int64_t>> _ids)
        {
            const auto self = weak.lock();
            if (!self || !_ids || _ids->empty())
                return;
            self->get_archive_face()->get_dlg_state(_contact)->on_result = [weak, _contact, _ids](const archive::dlg_state& _state)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                self->get_history_batch_for_ids(_contact, history_reads_detail::patch_version_of(_state), *_ids)->on_result =
                    [weak, _contact](int32_t _result)
                {
                    const auto self = weak.lock();
                    if (self && is_temporary_error(_result))
                        self->failed_messages_update_.insert(_contact);
                };
            };
        };
    }

    void im::add_opened_dialog(const std::string& _contact)
    {
        if (!opened_dialogs_.insert(_contact).second)
            return;

        get_search_pattern_history()->get_patterns(_contact, async_tasks_)->on_result =
            [weak = weak_self(), _contact](const std::vector<std::string>& _patterns)
        {
            if (_patterns.empty() || !weak.lock())
                return;
            gui_results::post("dialogs/search/pattern_history", 0,
                              [&](coll_helper& _coll)
                              {
                                  _coll.set_value_as_string("contact", _contact);
                                  held<iarray> patterns(_coll.get()->create_array());
                                  patterns->reserve(static_cast<int32_t>(_patterns.size()));
                                  for (const auto& pattern : _patterns)
                                  {
                                      held<ivalue> value(_coll.get()->create_value());
                                      value->set_as_string(pattern.c_str(), static_cast<int32_t>(pattern.size()));
                                      patterns->push_back(value.get());
                                  }
                                  _coll.set_value_as_array("patterns", patterns.get());
                              });
        };

        load_smartreply_suggests(_contact);
        post_dlg_state_to_gui(_contact, false, false, true);
        write_add_opened_dialog(_contact);
    }

    void im::remove_opened_dialog(const std::string& _contact)
    {
        if (opened_dialogs_.erase(_contact) != 0)
            write_remove_opened_dialog(_contact);
        get_archive_face()->free_dialog(_contact)->on_result = gui_results::make_messages_clear(std::weak_ptr<im>(weak_self()), _contact);
        dialogs_to_update_.erase(_contact);
        if (search_history_)
            search_history_->free_dialog(_contact, async_tasks_);
    }
} // namespace core::wim
