// The hole and gallery operations of the archive facade.
#include <utility>

#include "common.shared/config/config.h"
#include "contact_archive.h"
#include "core/async_task.h"
#include "local_history.h"

namespace core::archive
{
    namespace local_history_gallery_detail
    {
        // The commands that cut holes into a chat's cache are for developers only.
        bool is_develop_mode()
        {
            return ::config::get().is_develop();
        }
    } // namespace local_history_gallery_detail

    std::shared_ptr<request_next_hole_handler> face::get_next_hole(const std::string& _contact, int64_t _from, int64_t _depth)
    {
        auto handler = std::make_shared<request_next_hole_handler>();
        auto hole = std::make_shared<archive_hole>();
        auto error = std::make_shared<archive_hole_error>(archive_hole_error::ok);
        post(
            [_contact, _from, _depth, hole, error](local_history& _history)
            {
                const auto found = _history.get_next_hole(_contact, _from, _depth, *error);
                if (!found)
                    return -1;
                *hole = *found;
                return 0;
            },
            "face::get_next_hole")
            ->on_result = [handler, hole, error](int32_t _result)
        {
            if (handler->on_result)
                handler->on_result(_result == 0 ? hole : nullptr, *error);
        };
        return handler;
    }

    std::shared_ptr<validate_hole_request_handler> face::validate_hole_request(const std::string& _contact, const archive_hole& _hole,
                                                                               int32_t _count)
    {
        auto handler = std::make_shared<validate_hole_request_handler>();
        auto id = std::make_shared<int64_t>(0);
        post(
            [_contact, _hole, _count, id](local_history& _history)
            {
                *id = _history.validate_hole_request(_contact, _hole, _count);
                return 0;
            },
            "face::validate_hole_request")
            ->on_result = [handler, id](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*id);
        };
        return handler;
    }

    std::shared_ptr<has_hole_in_range_handler> face::has_hole_in_range(const std::string& _contact, int64_t _id, int32_t _count,
                                                                       int32_t _depth)
    {
        auto handler = std::make_shared<has_hole_in_range_handler>();
        auto has_hole = std::make_shared<bool>(false);
        post(
            [_contact, _id, _count, _depth, has_hole](local_history& _history)
            {
                *has_hole = _history.has_hole_in_range(_contact, _id, _count, _depth);
                return 0;
            },
            "face::has_hole_in_range")
            ->on_result = [handler, has_hole](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*has_hole);
        };
        return handler;
    }

    std::shared_ptr<async_task_handlers> face::make_holes(const std::string& _contact)
    {
        return run(
            [_contact](local_history& _history)
            {
                if (local_history_gallery_detail::is_develop_mode())
                    _history.make_holes(_contact);
                return 0;
            },
            "face::make_holes");
    }

    std::shared_ptr<async_task_handlers> face::make_gallery_hole(const std::string& _contact, int64_t _from, int64_t _till)
    {
        return run(
            [_contact, _from, _till](local_history& _history)
            {
                if (local_history_gallery_detail::is_develop_mode())
                    _history.get_contact_archive(_contact)->make_gallery_hole(_from, _till);
                return 0;
            },
            "face::make_gallery_hole");
    }

    std::shared_ptr<request_gallery_entries_page> face::get_gallery_entries(const std::string& _contact, const gallery_entry_id& _from,
                                                                            std::vector<std::string> _types, int _page_size)
    {
        auto handler = std::make_shared<request_gallery_entries_page>();
        auto entries = std::make_shared<std::vector<gallery_item>>();
        auto exhausted = std::make_shared<bool>(false);
        post(
            [_contact, _from, types = std::move(_types), _page_size, entries, exhausted](local_history& _history)
            {
                *entries = _history.get_contact_archive(_contact)->get_gallery_entries(_from, types, _page_size, *exhausted);
                return 0;
            },
            "face::get_gallery_entries")
            ->on_result = [handler, entries, exhausted](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*entries, *exhausted);
        };
        return handler;
    }

    std::shared_ptr<request_gallery_entries> face::get_gallery_entries_by_msg(const std::string& _contact, std::vector<std::string> _types,
                                                                              int64_t _msg_id)
    {
        auto handler = std::make_shared<request_gallery_entries>();
        auto entries = std::make_shared<std::vector<gallery_item>>();
        auto counts = std::make_shared<std::pair<int, int>>(0, 0);
        post(
            [_contact, types = std::move(_types), _msg_id, entries, counts](local_history& _history)
            {
                *entries =
                    _history.get_contact_archive(_contact)->get_gallery_entries_by_msg(_msg_id, types, counts->first, counts->second);
                return 0;
            },
            "face::get_gallery_entries_by_msg")
            ->on_result = [handler, entries, counts](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*entries, counts->first, counts->second);
        };
        return handler;
    }

    std::shared_ptr<request_gallery_holes> face::get_gallery_holes(const std::string& _contact)
    {
        auto handler = std::make_shared<request_gallery_holes>();
        auto has_hole = std::make_shared<bool>(false);
        auto edges = std::make_shared<std::pair<gallery_entry_id, gallery_entry_id>>();
        post(
            [_contact, has_hole, edges](local_history& _history)
            {
                *has_hole = _history.get_contact_archive(_contact)->get_gallery_holes(edges->first, edges->second);
                return 0;
            },
            "face::get_gallery_holes")
            ->on_result = [handler, has_hole, edges](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*has_hole, edges->first, edges->second);
        };
        return handler;
    }

    std::shared_ptr<request_gallery_state_handler> face::get_gallery_state(const std::string& _contact)
    {
        auto handler = std::make_shared<request_gallery_state_handler>();
        auto state = std::make_shared<gallery_state>();
        post(
            [_contact, state](local_history& _history)
            {
                *state = _history.get_contact_archive(_contact)->get_gallery_state();
                return 0;
            },
            "face::get_gallery_state")
            ->on_result = [handler, state](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*state);
        };
        return handler;
    }

    std::shared_ptr<async_task_handlers> face::set_gallery_state(const std::string& _contact, const gallery_state& _state,
                                                                 bool _store_patch)
    {
        return run(
            [_contact, _state, _store_patch](local_history& _history)
            {
                _history.get_contact_archive(_contact)->set_gallery_state(_state, _store_patch);
                return 0;
            },
            "face::set_gallery_state");
    }

    std::shared_ptr<request_gallery_is_hole_requested> face::is_gallery_hole_requested(const std::string& _contact)
    {
        auto handler = std::make_shared<request_gallery_is_hole_requested>();
        auto requested = std::make_shared<bool>(false);
        post(
            [_contact, requested](local_history& _history)
            {
                *requested = _history.get_contact_archive(_contact)->is_gallery_hole_requested();
                return 0;
            },
            "face::is_gallery_hole_requested")
            ->on_result = [handler, requested](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*requested);
        };
        return handler;
    }

    std::shared_ptr<async_task_handlers> face::clear_hole_request(const std::string& _contact)
    {
        return run(
            [_contact](local_history& _history)
            {
                _history.get_contact_archive(_contact)->clear_hole_request();
                return 0;
            },
            "face::clear_hole_request");
    }

    std::shared_ptr<request_merge_gallery_from_server> face::merge_gallery_from_server(const std::string& _contact,
                                                                                       const gallery_storage& _answer,
                                                                                       const gallery_entry_id& _from,
                                                                                       const gallery_entry_id& _till)
    {
        auto handler = std::make_shared<request_merge_gallery_from_server>();
        auto changes = std::make_shared<std::vector<gallery_item>>();
        // the copy is a transient object without files
        auto answer = std::make_shared<gallery_storage>(_answer);
        post(
            [_contact, answer, _from, _till, changes](local_history& _history)
            {
                _history.get_contact_archive(_contact)->merge_gallery_from_server(*answer, _from, _till, *changes);
                return 0;
            },
            "face::merge_gallery_from_server")
            ->on_result = [handler, changes](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*changes);
        };
        return handler;
    }
} // namespace core::archive
