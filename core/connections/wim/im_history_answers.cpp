// What happens to a page of history the service sends: the dialog state is merged, the block is
// stored, the GUI hears what arrived and updated messages are asked for again.

#include "im.h"

#include <type_traits>
#include <algorithm>

#include <QtGlobal>

#include "auth_parameters.h"
#include "caches/chats_threads_cache.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "friendly_map.h"
#include "gui_result_completions.h"
#include "log_helpers.h"
#include "packets/get_history.h"
#include "packets/get_history_batch.h"

namespace core::wim
{
    namespace history_answers_detail
    {
        constexpr int32_t context_older = 100;
        constexpr int32_t context_newer = 101;
        // the service's status 40401: the chat has no history there
        constexpr int32_t no_history = 41;

        std::string patch_version_or_none(const archive::dlg_state& _state)
        {
            const auto& text = _state.get_history_patch_text();
            return text.empty() ? std::string("none") : text;
        }

        bool pinned_changed(const archive::dlg_state& _old, const archive::dlg_state& _new)
        {
            if (_old.has_pinned_message() != _new.has_pinned_message())
                return true;
            const auto& a = _old.get_pinned_message();
            const auto& b = _new.get_pinned_message();
            return a.get_msgid() != b.get_msgid() || a.get_update_patch_version() != b.get_update_patch_version();
        }

        bool patches_name(const std::vector<history_patch>& _patches, int64_t _id)
        {
            return std::any_of(_patches.begin(), _patches.end(),
                               [_id](const history_patch& _patch) {
                                   return _patch.message_id == _id &&
                                          (_patch.type == history_patch_type::deleted || _patch.type == history_patch_type::modified);
                               });
        }
    } // namespace history_answers_detail

    // One service answer on its way through the archive; both history requests share it.
    struct im::history_chain
    {
        std::string contact;
        int64_t seq = 0;
        int64_t from = -1;
        bool batch = false;
        bool init = false;
        bool updated = false;
        bool search = false;
        bool patched = false;
        bool context = false;
        int64_t context_id = -1;

        std::shared_ptr<archive::history_block> messages;
        std::shared_ptr<archive::dlg_state> server_state;
        archive::persons_map persons;
        std::vector<history_patch> patches;
        bool unpinned = false;
        int64_t older_msgid = -1;

        bool pinned_changed = false;
        archive::dlg_state kept_state;
        archive::dlg_state_changes kept_changes;

        // the caller's result; called at most once
        std::function<void(int32_t)> done;

        void finish(int32_t _result)
        {
            if (auto callback = std::exchange(done, nullptr))
                callback(_result);
        }
    };

    template <typename Packet>
    void im::start_history_chain(const std::shared_ptr<Packet>& _packet, const std::shared_ptr<history_chain>& _chain,
                                 const std::shared_ptr<history_handler<Packet>>& _handler)
    {
        _chain->done = [_handler, _packet](int32_t _result)
        {
            if (_handler->on_result)
                _handler->on_result(_result, _packet);
        };

        post_packet(_packet)->on_result = [weak = weak_self(), _packet, _chain](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result == 0)
            {
                _chain->messages = _packet->get_messages();
                _chain->server_state = _packet->get_dlg_state();
                _chain->persons = _packet->get_persons();
                _chain->patches = _packet->get_patches();
                _chain->unpinned = _packet->get_unpinned();
                if constexpr (std::is_same_v<Packet, get_history>)
                    _chain->older_msgid = _packet->get_older_msgid();
            }
            self->on_history_answer(_chain, _result);
        };
    }

    std::shared_ptr<im::history_handler<get_history>> im::get_history_from_server(const get_history_params& _params)
    {
        auto handler = std::make_shared<history_handler<get_history>>();
        auto params = build_packet_params();
        auto packet = std::make_shared<get_history>(params, _params, params.locale);

        auto chain = std::make_shared<history_chain>();
        chain->contact = _params.aimid;
        chain->seq = _params.seq;
        chain->from = _params.from_msg_id;
        chain->init = _params.init;
        chain->updated = _params.updated;
        chain->search = _params.from_search;
        chain->patched = _params.patched;
        start_history_chain(packet, chain, handler);
        return handler;
    }

    std::shared_ptr<im::history_handler<get_history_batch>> im::get_history_batch_from_server(const get_history_batch_params& _params)
    {
        auto handler = std::make_shared<history_handler<get_history_batch>>();
        auto params = build_packet_params();
        auto locale = params.locale;
        auto packet = std::make_shared<get_history_batch>(std::move(params), _params, std::move(locale));

        auto chain = std::make_shared<history_chain>();
        chain->contact = _params.aimid;
        chain->seq = _params.seq;
        chain->batch = true;
        chain->context = _params.context;
        chain->context_id = _params.ids.empty() ? -1 : _params.ids.back();
        start_history_chain(packet, chain, handler);
        return handler;
    }

    std::shared_ptr<async_task_handlers> im::get_history_batch_for_ids(const std::string& _contact, const std::string& _patch_version,
                                                                       std::vector<int64_t> _ids)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        get_history_batch_params params(_contact, std::move(_ids), _patch_version);
        get_history_batch_from_server(params)->on_result = [handlers](int32_t _result, const std::shared_ptr<get_history_batch>&)
        {
            if (handlers->on_result)
                handlers->on_result(_result);
        };
        return handlers;
    }

    void im::on_history_answer(const std::shared_ptr<history_chain>& _chain, int32_t _result)
    {
        if (!_chain->batch && _chain->init && _result == history_answers_detail::no_history)
        {
            gui_results::post("messages/empty", _chain->seq,
                              [&](coll_helper& _coll)
                              {
                                  if (!_chain->contact.empty())
                                      _coll.set_value_as_string("contact", _chain->contact);
                              });
            _chain->finish(_result);
            return;
        }
        if (_result != 0)
        {
            _chain->finish(_result);
            return;
        }
        if (!_chain->messages)
            _chain->messages = std::make_shared<archive::history_block>();
        if (!_chain->server_state)
            _chain->server_state = std::make_shared<archive::dlg_state>();

        if (_chain->persons && !_chain->persons->empty() && friendly_map_)
            post_friendly_to_gui(friendly_map_->update_persons(_chain->persons, 0, 0));

        if (_chain->patched)
        {
            gui_results::post("messages/received/patched/modified", _chain->seq,
                              [&](coll_helper& _coll)
                              {
                                  if (!_chain->contact.empty())
                                      _coll.set_value_as_string("contact", _chain->contact);
                                  auto* ids = _coll.get()->create_array();
                                  for (const auto& patch : _chain->patches)
                                  {
                                      if (patch.type != history_patch_type::deleted && patch.type != history_patch_type::modified)
                                          continue;
                                      auto* value = _coll.get()->create_value();
                                      value->set_as_int64(patch.message_id);
                                      ids->push_back(value);
                                      value->release();
                                      if (chats_threads_)
                                          chats_threads_->remove_thread_by_message(_chain->contact, patch.message_id);
                                  }
                                  _coll.set_value_as_array("msg_ids", ids);
                                  ids->release();
                              });
        }

        if (!_chain->batch)
            qDebug("processing incoming history from a server contact=<%s> history-patch=<%s> messages-size=<%d>", _chain->contact.c_str(),
                   _chain->server_state->get_history_patch_text().c_str(), static_cast<int>(_chain->messages->size()));

        get_archive_face()->get_dlg_state(_chain->contact)->on_result = [weak = weak_self(), _chain](const archive::dlg_state& _stored)
        {
            if (const auto self = weak.lock())
                self->on_history_state_merged(_chain, _stored);
        };
    }

    void im::on_history_state_merged(const std::shared_ptr<history_chain>& _chain, const archive::dlg_state& _stored)
    {
        auto& server = *_chain->server_state;
        server.set_official(_stored.get_official());
        server.set_suspicious(_stored.get_suspicious());
        server.set_stranger(_stored.get_stranger());
        server.set_friendly(_stored.get_friendly());
        if (!_chain->batch)
            server.set_last_read_mention(_stored.get_last_read_mention());

        const auto& messages = *_chain->messages;
        if (!_chain->batch && _chain->from == -1 && !messages.empty())
        {
            int64_t highest = messages.front()->get_msgid();
            for (const auto& message : messages)
                highest = std::max(highest, message->get_msgid());
            // the archive knows newer messages than the service's newest page: it no longer matches
            if (get_archive_face()->get_last_message_id(_chain->contact) > highest)
            {
                drop_history_and_notify(_chain->contact);
                return;
            }
            for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            {
                const auto& message = **it;
                if (!message.is_deleted() && !message.is_patch() && !message.is_modified())
                {
                    server.set_last_message(message);
                    break;
                }
            }
        }

        if (!server.has_pinned_message() && _stored.has_pinned_message() && !_chain->unpinned)
        {
            const bool patched_away =
                !_chain->batch && history_answers_detail::patches_name(_chain->patches, _stored.get_pinned_message().get_msgid());
            if (!patched_away)
                server.set_pinned_message(_stored.get_pinned_message());
        }
        _chain->pinned_changed = history_answers_detail::pinned_changed(_stored, server);

        get_archive_face()->set_dlg_state(_chain->contact, server)->on_result =
            [weak = weak_self(), _chain](const archive::dlg_state& _state, const archive::dlg_state_changes& _changes)
        {
            if (const auto self = weak.lock())
                self->on_history_state_stored(_chain, _state, _changes);
        };
    }

    void im::on_history_state_stored(const std::shared_ptr<history_chain>& _chain, const archive::dlg_state& _state,
                                     const archive::dlg_state_changes& _changes)
    {
        _chain->kept_state = _state;
        _chain->kept_changes = _changes;
        const auto& messages = *_chain->messages;

        const bool cleared =
            std::any_of(messages.begin(), messages.end(), [](const auto& _m) { return _m->is_patch() && _m->is_cleared(); });
        if (cleared)
        {
            get_archive_face()->drop_history(_chain->contact)->on_result = [weak = weak_self(), contact = _chain->contact](int32_t)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                gui_results::post("messages/clear", 0,
                                  [&](coll_helper& _coll)
                                  {
                                      _coll.set_value_as_bool("result", true);
                                      if (!contact.empty())
                                          _coll.set_value_as_string("contact", contact);
                                  });
                if (self->is_opened_dialog(contact))
                    self->download_holes(contact);
            };
            return;
        }

        get_archive_face()->remove_messages_from_not_sent(_chain->contact, false, messages)->on_result =
            [weak = weak_self(), _chain](int32_t)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (!_chain->batch)
            {
                for (const auto& message : *_chain->messages)
                {
                    if ((message->is_deleted() || message->is_modified()) && !message->is_outgoing())
                        self->remove_message_file_cache(_chain->contact, message->get_msgid());
                }
            }
            const int64_t anchor = (_chain->batch || _chain->updated) ? -1 : _chain->from;
            const bool has_older = _chain->batch || _chain->older_msgid != -1;
            self->get_archive_face()
                ->update_history(_chain->contact, _chain->messages, anchor,
                                 has_older ? archive::local_history::has_older_message_id::yes
                                           : archive::local_history::has_older_message_id::no)
                ->on_result = [weak, _chain](std::shared_ptr<archive::headers_list> _headers, const archive::dlg_state&,
                                             const archive::dlg_state_changes& _changes, archive::storage::result_type _result)
            {
                if (const auto self = weak.lock())
                    self->on_history_block_stored(_chain, _headers, _changes, _result);
            };
        };
    }

    void im::on_history_block_stored(const std::shared_ptr<history_chain>& _chain, const std::shared_ptr<archive::headers_list>& _headers,
                                     const archive::dlg_state_changes& _changes, const archive::storage::result_type& _result)
    {
        const auto& contact = _chain->contact;
        update_call_log(contact, _headers, _chain->kept_state.get_del_up_to());
        if (is_opened_dialog(contact))
        {
            if (!_chain->batch)
            {
                std::string_view name = "messages/received/server";
                auto mode = serialize_messages_mode::ids;
                if (_chain->init)
                    name = "messages/received/init";
                else if (_chain->from == -1)
                    name = "messages/received/dlg_state";
                else if (_chain->search)
                    name = "messages/received/search_mode";
                else if (_chain->updated)
                    name = "messages/received/updated";
                if (_chain->init || _chain->from == -1 || _chain->search)
                    mode = serialize_messages_mode::whole;
                gui_results::post(name, _chain->seq,
                                  [&](coll_helper& _coll)
                                  {
                                      write_message_list_head(contact, _chain->kept_state, _coll);
                                      serialize_messages_for_gui(mode == serialize_messages_mode::ids ? "ids" : "messages", contact,
                                                                 *_chain->messages, _coll, mode);
                                  });
            }
            else if (!_chain->messages->empty())
            {
                if (_chain->context)
                {
                    using namespace history_answers_detail;
                    get_archive_face()->get_messages(contact, _chain->context_id, context_older, context_newer)->on_result =
                        [weak = weak_self(), _chain](std::shared_ptr<archive::history_block> _messages, archive::first_load,
                                                     std::shared_ptr<archive::unreadable_ids>)
                    {
                        const auto self = weak.lock();
                        if (!self)
                            return;
                        const auto messages = _messages ? _messages : std::make_shared<archive::history_block>();
                        gui_results::post("messages/received/context", _chain->seq,
                                          [&](coll_helper& _coll)
                                          {
                                              self->write_message_list_head(_chain->contact, _chain->kept_state, _coll);
                                              self->serialize_messages_for_gui("messages", _chain->contact, *messages, _coll,
                                                                               serialize_messages_mode::whole);
                                          });
                    };
                }
                else
                {
                    gui_results::post("messages/received/updated", _chain->seq,
                                      [&](coll_helper& _coll)
                                      {
                                          write_message_list_head(contact, _chain->kept_state, _coll);
                                          serialize_messages_for_gui("ids", contact, *_chain->messages, _coll,
                                                                     serialize_messages_mode::ids);
                                      });
                }
            }
        }

        if (!_result.success)
        {
            qCritical("%s error is %d", "update_history", static_cast<int>(_result.error_code));
            if (!_chain->batch)
            {
                qWarning("Error after archive update history. Call drop history for contact: %s", contact.c_str());
                drop_history_and_notify(contact);
                return;
            }
        }

        post_outgoing_count_to_gui(contact);
        std::vector<int64_t> updated_ids;
        if (_headers)
        {
            for (const auto& header : *_headers)
            {
                if (header.is_updated() && !header.is_patch())
                    updated_ids.push_back(header.get_id());
            }
        }

        const bool post_state = _changes.last_message_changed ||
                                (_chain->kept_changes.last_message_changed && !_chain->kept_changes.initial_fill) || _chain->pinned_changed;
        store_server_reactions(contact, *_chain->messages, true);
        if (post_state)
        {
            post_dlg_state_to_gui(contact, false, true, false)->on_result =
                [weak = weak_self(), _chain, ids = std::move(updated_ids)](int32_t)
            {
                if (const auto self = weak.lock())
                    self->finish_history_chain(_chain, ids);
            };
            return;
        }
        finish_history_chain(_chain, std::move(updated_ids));
    }

    void im::finish_history_chain(const std::shared_ptr<history_chain>& _chain, std::vector<int64_t> _updated_ids)
    {
        if (_updated_ids.empty())
        {
            _chain->finish(0);
            return;
        }
        if (_chain->batch)
        {
            // messages that come back from a refresh still marked updated wait for the next
            // follow-up pass rather than being asked for again at once
            failed_messages_update_.insert(_chain->contact);
            _chain->finish(0);
            return;
        }
        get_history_batch_for_ids(_chain->contact, history_answers_detail::patch_version_or_none(_chain->kept_state),
                                  std::move(_updated_ids))
            ->on_result = [_chain](int32_t) { _chain->finish(0); };
    }
} // namespace core::wim
