// The history message operations of the archive service and its facade.
#include <chrono>
#include <utility>

#include "common.shared/log_categories.h"
#include "contact_archive.h"
#include "core/async_task.h"
#include "core/configuration/app_config.h"
#include "history_file_reader.h"
#include "local_history.h"

namespace core::archive
{
    namespace local_history_messages_detail
    {
        bool is_full_log()
        {
            const auto options = configuration::get_app_config();
            return options && options->is_full_log_enabled();
        }
    } // namespace local_history_messages_detail

    bool local_history::get_messages(const std::string& _contact, int64_t _from, int64_t _count_early, int64_t _count_later,
                                     history_block& _out, bool& _first_load, unreadable_ids& _unreadable)
    {
        const auto archive = get_contact_archive(_contact);
        _first_load = archive->load();
        const auto started = std::chrono::steady_clock::now();
        headers_list headers;
        archive->serialize_from(_from, _count_early, _count_later, headers);
        archive->get_messages(headers, _out, _unreadable);
        if (_first_load && local_history_messages_detail::is_full_log())
        {
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
            qCInfo(lcHistory, "Local archive loading metrics for %s; %s messages headers and bodies: %d ms", _contact.c_str(),
                   archive->get_load_metrics().c_str(), int(spent));
        }
        return true;
    }

    bool local_history::get_history_block(const std::string& _contact, tools::binary_stream& _data, int64_t& _position, int64_t& _budget,
                                          int64_t& _offset, int64_t& _mark)
    {
        // The chat's archive is not registered for this: the file is read as it lies.
        const auto file = contact_archive::chat_folder(archive_path_, _contact) / contact_archive::get_db_filename();
        const int64_t budget_before = _budget;
        if (!read_history_file_block(file, _data, _position, _budget, _offset, _mark))
            return false;
        // The next call goes on from where this one stopped, so the whole window is read.
        if (_position != -1)
            _position += budget_before - _budget;
        return true;
    }

    std::shared_ptr<update_history_handler> face::update_history(const std::string& _contact,
                                                                 const std::shared_ptr<history_block>& _messages, int64_t _from,
                                                                 local_history::has_older_message_id _has_older)
    {
        qCDebug(lcHistory, "update_history, contact=%s", _contact.c_str());
        auto handler = std::make_shared<update_history_handler>();
        auto headers = std::make_shared<headers_list>();
        auto state = std::make_shared<dlg_state>();
        auto changes = std::make_shared<dlg_state_changes>();
        auto result = std::make_shared<storage::result_type>(storage::result_type{true, 0});
        post(
            [_contact, _messages, headers, state, changes, result, _from, _has_older](local_history& _history)
            {
                const auto archive = _history.get_contact_archive(_contact);
                archive->load();
                const history_block none;
                archive->insert_history_block(_messages ? *_messages : none, *headers, *state, *changes, *result, _from,
                                              _has_older == local_history::has_older_message_id::yes);
                return 0;
            },
            "face::update_history")
            ->on_result = [handler, headers, state, changes, result](int32_t)
        {
            if (handler->on_result)
                handler->on_result(headers, *state, *changes, *result);
        };
        return handler;
    }

    std::shared_ptr<request_buddies_handler> face::get_messages(const std::string& _contact, int64_t _from, int64_t _count_early,
                                                                int64_t _count_later)
    {
        auto handler = std::make_shared<request_buddies_handler>();
        auto messages = std::make_shared<history_block>();
        auto loaded = std::make_shared<bool>(false);
        auto unreadable = std::make_shared<unreadable_ids>();
        post([_contact, _from, _count_early, _count_later, messages, loaded, unreadable](local_history& _history)
             { return _history.get_messages(_contact, _from, _count_early, _count_later, *messages, *loaded, *unreadable) ? 0 : -1; },
             "face::get_messages")
            ->on_result = [weak = weak_from_this(), handler, messages, loaded, unreadable, _contact](int32_t)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            // a window read is the moment to see whether the chat's index wants rewriting
            self->post(
                [_contact](local_history& _history)
                {
                    _history.get_contact_archive(_contact)->optimize();
                    return 0;
                },
                "face::get_messages_on_result");
            if (handler->on_result)
                handler->on_result(messages, *loaded ? 1 : 0, unreadable);
        };
        return handler;
    }

    std::shared_ptr<request_buddies_handler> face::get_messages_buddies(const std::string& _contact,
                                                                        const std::shared_ptr<std::vector<int64_t>>& _ids)
    {
        auto handler = std::make_shared<request_buddies_handler>();
        auto messages = std::make_shared<history_block>();
        auto loaded = std::make_shared<bool>(false);
        auto unreadable = std::make_shared<unreadable_ids>();
        post(
            [_contact, _ids, messages, loaded, unreadable](local_history& _history)
            {
                const auto archive = _history.get_contact_archive(_contact);
                *loaded = archive->load();
                if (_ids)
                    archive->get_messages_buddies(*_ids, *messages, *unreadable);
                return 0;
            },
            "face::get_messages_buddies")
            ->on_result = [handler, messages, loaded, unreadable](int32_t)
        {
            if (handler->on_result)
                handler->on_result(messages, *loaded ? 1 : 0, unreadable);
        };
        return handler;
    }

    std::shared_ptr<request_msg_ids_handler> face::get_messages_for_update(const std::string& _contact)
    {
        auto handler = std::make_shared<request_msg_ids_handler>();
        auto ids = std::make_shared<std::vector<int64_t>>();
        post(
            [_contact, ids](local_history& _history)
            {
                *ids = _history.get_contact_archive(_contact)->get_messages_for_update();
                return 0;
            },
            "face::get_messages_for_update")
            ->on_result = [handler, ids](int32_t)
        {
            if (handler->on_result)
                handler->on_result(ids);
        };
        return handler;
    }

    std::shared_ptr<filter_deleted_handler> face::filter_deleted_messages(const std::string& _contact, std::vector<int64_t> _ids)
    {
        auto handler = std::make_shared<filter_deleted_handler>();
        auto ids = std::make_shared<std::vector<int64_t>>(std::move(_ids));
        auto loaded = std::make_shared<bool>(false);
        post(
            [_contact, ids, loaded](local_history& _history)
            {
                const auto archive = _history.get_contact_archive(_contact);
                *loaded = archive->load();
                archive->filter_deleted_messages(*ids);
                return 0;
            },
            "face::filter_deleted_messages")
            ->on_result = [handler, ids, loaded](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*ids, *loaded ? 1 : 0);
        };
        return handler;
    }

    std::shared_ptr<get_locale_handler> face::get_locale(const std::string& _contact)
    {
        auto handler = std::make_shared<get_locale_handler>();
        auto locale = std::make_shared<std::optional<std::string>>();
        post(
            [_contact, locale](local_history& _history)
            {
                *locale = _history.get_contact_archive(_contact)->get_locale();
                return 0;
            },
            "face::get_locale")
            ->on_result = [handler, locale](int32_t)
        {
            if (handler->on_result)
                handler->on_result(std::move(*locale));
        };
        return handler;
    }

    std::shared_ptr<request_history_file_handler> face::get_history_block(const std::shared_ptr<history_file_chats>& _chats,
                                                                          const std::shared_ptr<history_file_chats>& _rest,
                                                                          const std::shared_ptr<tools::binary_stream>& _data,
                                                                          std::function<bool()> _is_cancelled)
    {
        auto handler = std::make_shared<request_history_file_handler>();
        auto layout = std::make_shared<history_file_layout>();
        post(
            [_chats, _rest, _data, layout, cancelled = std::move(_is_cancelled)](local_history& _history)
            {
                layout->clear();
                if (!_chats || !_rest || !_data)
                    return -1;
                int64_t budget = history_block_max_size;
                int64_t offset = 0;
                bool any_read = false;
                size_t taken = 0;
                for (; taken < _chats->size() && budget > 0; ++taken)
                {
                    if (cancelled && cancelled())
                        return -1;
                    auto& [contact, position, mark] = (*_chats)[taken];
                    const int64_t start = offset;
                    if (position && mark)
                    {
                        if (_history.get_history_block(contact, *_data, *position, budget, offset, *mark))
                            any_read = true;
                        else
                            *position = -2;
                    }
                    layout->emplace_back(contact, start);
                }
                layout->emplace_back(std::string(), offset);
                _rest->insert(_rest->end(), _chats->begin() + ptrdiff_t(taken), _chats->end());
                _chats->resize(taken);
                return any_read ? 0 : -1;
            },
            "face::get_history_block")
            ->on_result = [weak = weak_from_this(), handler, layout, _rest, _data](int32_t)
        {
            if (!weak.lock())
                return;
            if (handler->on_result)
                handler->on_result(layout, _rest, _data);
        };
        return handler;
    }

    std::shared_ptr<async_task_handlers> face::delete_messages_up_to(const std::string& _contact, int64_t _id)
    {
        return run(
            [_contact, _id](local_history& _history)
            {
                qCDebug(lcHistory, "deleting history contact=<%s> up-to=<%lld>", _contact.c_str(), (long long)_id);
                const auto archive = _history.get_contact_archive(_contact);
                archive->load();
                archive->delete_messages_up_to(_id);
                return 0;
            },
            "face::delete_messages_up_to");
    }

    std::shared_ptr<async_task_handlers> face::invalidate_history(const std::string& _contact)
    {
        return run(
            [_contact](local_history& _history)
            {
                _history.get_contact_archive(_contact)->invalidate_history();
                return 0;
            },
            "face::invalidate_history");
    }

    std::shared_ptr<async_task_handlers> face::invalidate_message_data(const std::string& _contact, std::vector<int64_t> _ids)
    {
        return run(
            [_contact, ids = std::move(_ids)](local_history& _history)
            {
                _history.get_contact_archive(_contact)->invalidate_message_data(ids);
                return 0;
            },
            "face::invalidate_message_data");
    }

    std::shared_ptr<async_task_handlers> face::invalidate_message_data(const std::string& _contact, int64_t _id, int64_t _older,
                                                                       int64_t _newer)
    {
        return run(
            [_contact, _id, _older, _newer](local_history& _history)
            {
                _history.get_contact_archive(_contact)->invalidate_message_data(_id, _older, _newer);
                return 0;
            },
            "face::invalidate_message_data");
    }

    std::shared_ptr<async_task_handlers> face::update_message_data(const std::string& _contact, const history_message& _message)
    {
        return run_guarded(
            [_contact, message = _message](local_history& _history)
            {
                const auto archive = _history.get_contact_archive(_contact);
                // the stored body is found through the index, which must be read first
                archive->load();
                archive->update_message_data(message);
                return 0;
            },
            "face::update_message_data");
    }
} // namespace core::archive
